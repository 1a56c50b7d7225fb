/*
 * Gives the modeless setup dialogs their shared layout of one frame over OK and Cancel, brings
 * them to the front, and retires them: Unload hides the dialog, flags it and schedules its
 * deletion, and the close box goes through Unload as well.
 */
#include "ui/setup/ModelessDialog.h"

#include "ui/main/ControlFactory.h"
#include "ui/setup/ButtonRow.h"
#include "ui/setup/DialogKeys.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

ModelessDialog::ModelessDialog(QWidget *parent) : QDialog(parent) {}

void ModelessDialog::layOut(QGroupBox *frame, std::function<void()> ok, std::function<void()> cancel)
{
    cmdOK = ControlFactory::button(this, QStringLiteral("cmdOK"), QStringLiteral("OK"));
    cmdCancel = ControlFactory::button(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"));
    auto *all = new QVBoxLayout(this);
    all->addWidget(frame);
    all->addLayout(buttonRow({cmdOK, cmdCancel}));
    // SetFixedSize fixes the window at its layout's size hint, so the operator cannot resize it.
    all->setSizeConstraint(QLayout::SetFixedSize);
    DialogKeys::plainDialog(this, cmdCancel);
    connect(cmdOK, &QPushButton::clicked, this, std::move(ok));
    connect(cmdCancel, &QPushButton::clicked, this, std::move(cancel));
}

void ModelessDialog::showInFront()
{
    show();
    raise();
    activateWindow();
}

void ModelessDialog::Unload()
{
    // deleteLater keeps the object alive until control returns to the event loop, so a QPointer to
    // it is still set meanwhile; the flag makes Loaded report no dialog at once, and the next
    // opening loads a new one.
    hide();
    m_unloaded = true;
    deleteLater();
}

void ModelessDialog::closeEvent(QCloseEvent *event)
{
    Unload();
    QDialog::closeEvent(event);
}

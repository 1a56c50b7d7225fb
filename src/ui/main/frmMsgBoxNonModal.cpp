#include "ui/main/frmMsgBoxNonModal.h"

#include "settings/AlwaysOnTopModule.h"
#include "ui/main/ControlFactory.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

frmMsgBoxNonModal::frmMsgBoxNonModal() : QDialog(nullptr)
{
    setObjectName(QStringLiteral("frmMsgBoxNonModal"));
    setWindowTitle(QStringLiteral("MsgBox Caption"));
    setModal(false);
    setMinimumWidth(400);

    Picture1 = ControlFactory::plainLabel(this, QStringLiteral("Picture1"), QString());
    Picture1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48));
    Label_Txt = ControlFactory::plainLabel(this, QStringLiteral("Label_Txt"), QString());
    Label1 = ControlFactory::plainLabel(this, QStringLiteral("Label1"), QString());
    OKButton = ControlFactory::button(this, QStringLiteral("OKButton"), QStringLiteral("OK"));
    OKButton->setDefault(true);
    OKButton->setMinimumWidth(90);

    auto *texts = new QVBoxLayout;
    texts->addWidget(Label_Txt);
    texts->addWidget(Label1);
    texts->addStretch(1);
    auto *top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(Picture1, 0, Qt::AlignTop);
    top->addLayout(texts, 1);
    auto *all = new QVBoxLayout(this);
    all->setContentsMargins(16, 16, 16, 12);
    all->addLayout(top);
    all->addWidget(OKButton, 0, Qt::AlignHCenter);

    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
}

void frmMsgBoxNonModal::ShowMessage(const QString &title, const QString &text)
{
    frmMsgBoxNonModal &box = instance();
    box.setWindowTitle(title);
    // The message's line breaks are CR LF pairs.
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    box.Label_Txt->setText(shown);
    box.adjustSize();
    // Kept on top from before it shows: a window shown and at once shown
    // anew for the flag can be lost to a window manager still taking it.
    AlwaysOnTopModule::SetAlwaysOnTop(&box, true);
    box.show();
    box.raise();
}

// Hidden, not unloaded: the next message reuses the window.
void frmMsgBoxNonModal::OKButton_Click() { hide(); }

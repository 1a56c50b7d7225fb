/*
 * Builds the shared entry dialog and screens what is typed into its box. The filter on the box
 * hands each key press to typed, which runs OK on Enter and asks the subclass's keyPasses about
 * every other character, swallowing those it refuses.
 */
#include "receiver/EntryDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

EntryDialog::EntryDialog(RXControl &rx, const QString &caption, const QString &labelName, const QString &boxName, bool labelAbove, QWidget *parent)
    : QDialog(parent), m_rx(rx)
{
    setWindowTitle(caption);
    setModal(false);
    auto *grid = new QGridLayout(this);
    Label = new QLabel(this);
    Label->setObjectName(labelName);
    // Its text may carry a bank's name from the bank file: shown as written.
    Label->setTextFormat(Qt::PlainText);
    Box = new QLineEdit(this);
    Box->setObjectName(boxName);
    Box->installEventFilter(this);
    OK = new QPushButton(QStringLiteral("OK"), this);
    OK->setObjectName(QStringLiteral("OK"));
    // Neither button is auto-default, so no button becomes the default one that Enter would press;
    // Enter is handled by the box's filter alone.
    OK->setAutoDefault(false);
    Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    Cancel->setObjectName(QStringLiteral("Cancel"));
    Cancel->setAutoDefault(false);
    // A label above leaves the box a row of its own across three columns, and twice the least
    // width.
    Box->setMinimumWidth(labelAbove ? 220 : 110);
    if (labelAbove) {
        grid->addWidget(Label, 0, 0, 1, 3);
        grid->addWidget(Box, 1, 0, 1, 3);
    } else {
        grid->addWidget(Label, 1, 0);
        grid->addWidget(Box, 1, 1);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OK);
    buttons->addWidget(Cancel);
    grid->addLayout(buttons, 2, 0, 1, 3);
    connect(OK, &QPushButton::clicked, this, [this] { OK_Click(); });
    connect(Cancel, &QPushButton::clicked, this, &QDialog::close);
}

void EntryDialog::openWith(const QString &text)
{
    Box->setText(text);
    show();
    raise();
    activateWindow();
    Box->setFocus();
    // Wholly selected, the old text is replaced by the first character typed.
    Box->selectAll();
}

bool EntryDialog::typed(QKeyEvent *key)
{
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        OK_Click();
        return true;
    }
    int code = 0;
    if (key->key() == Qt::Key_Backspace)
        code = 8;
    else if (!key->text().isEmpty())
        code = key->text().at(0).unicode();
    // Keys that type nothing (arrows, Home, Delete) edit the box as usual.
    if (code == 0 || code == 127)
        return false;
    // True eats the press, so a refused character never reaches the box.
    return !keyPasses(code);
}

bool EntryDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Box && event->type() == QEvent::KeyPress)
        return typed(static_cast<QKeyEvent *>(event));
    return QDialog::eventFilter(watched, event);
}

// The debug trace switch: the button's caption tells whether the trace of
// the device traffic and the status messages is being written.
#include "ui/main/frmZelvane.h"

#include "platform/MessageBox.h"
#include "settings/DebugTrace.h"

#include <QPointer>

void frmZelvane::Command2_Click()
{
    if (Command2->text() != DebugTrace::OffCaption) {
        Command2->setText(DebugTrace::OffCaption);
        DebugTrace::SwitchOff();
        return;
    }
    QPointer<QPushButton> button(Command2);
    QString error;
    const bool on = DebugTrace::SwitchOn(error, [button](const QString &reason) {
        if (button)
            button->setText(DebugTrace::OffCaption);
        platform::MsgBox(QStringLiteral("Could not write to the debug trace file.\r\n\r\n") + reason
                             + QStringLiteral("\r\n\r\nThe trace is switched off."),
                         platform::vbExclamation);
    });
    if (on) {
        Command2->setText(DebugTrace::OnCaption);
        return;
    }
    // The switch stays off: no writer may believe a trace is being kept.
    platform::MsgBox(QStringLiteral("Could not create the debug trace file.\r\n\r\n") + error, platform::vbExclamation);
}

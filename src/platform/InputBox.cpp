/*
 * Asks the operator for one line of text. A service set by setInputBoxService answers in place of
 * the screen, and otherwise a modal QInputDialog does. Without a widget application the answer is
 * empty.
 */
#include "platform/InputBox.h"

#include "platform/MessageBox.h"

#include <QApplication>
#include <QInputDialog>

namespace platform {

namespace {
InputBoxService *g_service = nullptr;
}

QString InputBox(const QString &prompt, const QString &title, const QString &preset, bool masked)
{
    const QString t = title.isEmpty() ? programTitle() : title;
    if (g_service)
        return g_service->ask(prompt, t, preset, masked);
    // Without a QApplication (only a core application, or none at all) no box can be shown, so the
    // answer is the empty text, as for Cancel.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return {};
    QInputDialog box;
    box.setWindowTitle(t);
    box.setLabelText(prompt);
    box.setTextValue(preset);
    box.setTextEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    return box.exec() == QDialog::Accepted ? box.textValue() : QString();
}

void setInputBoxService(InputBoxService *service) { g_service = service; }

} // namespace platform

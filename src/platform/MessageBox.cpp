#include "platform/MessageBox.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPointer>

namespace platform {

namespace {
MessageBoxService *g_service = nullptr;

// The answer of a box's default button.
int defaultButtonAnswer(int flags)
{
    const int defIndex = (flags & vbDefaultButton3) ? 2 : (flags & vbDefaultButton2) ? 1 : 0;
    static const QList<QList<int>> answers = {
        {vbOK}, {vbOK, vbCancel}, {vbAbort, vbRetry, vbIgnore}, {vbYes, vbNo, vbCancel}, {vbYes, vbNo}, {vbRetry, vbCancel},
    };
    const QList<int> &set = answers.value(flags & 7, answers[0]);
    return set.value(defIndex, set[0]);
}

struct Button {
    QMessageBox::StandardButton qt;
    int vb;
};

// Text, icon and buttons of a box as the flags define them; the buttons in
// their order with their answers.
QList<Button> configure(QMessageBox &box, const QString &prompt, int flags, const QString &title)
{
    box.setTextFormat(Qt::PlainText);
    // The program's texts break their lines with CR LF or with a lone CR.
    QString shown = prompt;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setText(shown);
    box.setWindowTitle(title);
    switch (flags & 0x70) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    QList<Button> buttons;
    switch (flags & 7) {
    case vbOKCancel: buttons = {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}}; break;
    case vbAbortRetryIgnore: buttons = {{QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}}; break;
    case vbYesNoCancel: buttons = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}}; break;
    case vbYesNo: buttons = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}}; break;
    case vbRetryCancel: buttons = {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}}; break;
    default: buttons = {{QMessageBox::Ok, vbOK}}; break;
    }
    QMessageBox::StandardButtons set;
    for (const Button &b : buttons)
        set |= b.qt;
    box.setStandardButtons(set);
    const int defIndex = (flags & vbDefaultButton3) ? 2 : (flags & vbDefaultButton2) ? 1 : 0;
    if (defIndex < buttons.size())
        box.setDefaultButton(buttons[defIndex].qt);
    return buttons;
}

int realBox(const QString &prompt, int flags, const QString &title)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return vbOK; // no screen to show it on
    QMessageBox box;
    const QList<Button> buttons = configure(box, prompt, flags, title);
    box.setWindowFlag(Qt::WindowStaysOnTopHint, (flags & vbSystemModal) != 0);
    const int r = box.exec();
    for (const Button &b : buttons)
        if (b.qt == r)
            return b.vb;
    // Closed by the window's close box: the classic answer is Cancel where
    // there is one, else the only button.
    return (flags & 7) == vbOKOnly ? vbOK : vbCancel;
}
} // namespace

QString programTitle() { return QStringLiteral("Tarvix2"); }

int MsgBox(const QString &prompt, int flags, const QString &title)
{
    const QString t = title.isEmpty() ? programTitle() : title;
    return g_service ? g_service->show(prompt, flags, t) : realBox(prompt, flags, t);
}

void ShowNonModal(const QString &prompt, int flags, const QString &title)
{
    const QString t = title.isEmpty() ? programTitle() : title;
    if (g_service) {
        g_service->show(prompt, flags, t);
        return;
    }
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    static QPointer<QMessageBox> box;
    if (!box) {
        box = new QMessageBox;
        box->setModal(false);
        box->setAttribute(Qt::WA_DeleteOnClose);
        // Nothing holds it in sight as a modal box is held: it stays above
        // the program's windows (above all windows, as a system-modal box)
        // until it is answered, whichever window the operator works in or
        // closes meanwhile.
        box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }
    configure(*box, prompt, flags, t);
    box->show();
    box->raise();
}

void setMessageBoxService(MessageBoxService *service) { g_service = service; }

MessageBoxService *messageBoxService() { return g_service; }

int RecordingMessageBoxes::show(const QString &prompt, int flags, const QString &title)
{
    calls.append({prompt, flags, title});
    return answers.isEmpty() ? defaultAnswer : answers.takeFirst();
}

int LoggingMessageBoxes::show(const QString &prompt, int flags, const QString &title)
{
    QFile f(m_path);
    if (f.open(QIODevice::Append)) {
        QString text = prompt;
        text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
        f.write((title + QLatin1Char('\t') + QString::number(flags) + QLatin1Char('\t') + text + QLatin1Char('\n')).toUtf8());
    }
    return defaultButtonAnswer(flags);
}

} // namespace platform

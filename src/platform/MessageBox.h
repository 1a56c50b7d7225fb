#pragma once
#include <QList>
#include <QString>

namespace platform {

// Classic message-box button and icon flags and answers; callers combine
// them exactly as the program's messages are defined.
enum MsgBoxFlags : int {
    vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4, vbRetryCancel = 5,
    vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
    vbDefaultButton2 = 256, vbDefaultButton3 = 512,
    vbSystemModal = 4096,
};
enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// The program's own title, the caption of every box that names none.
QString programTitle();

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    virtual int show(const QString &prompt, int flags, const QString &title) = 0;
};

// Shows a modal box (plain text, never rich text) and returns the answer.
int MsgBox(const QString &prompt, int flags = vbOKOnly, const QString &title = QString());

// Shows a box that nobody waits for: the program goes on at once, the answer
// is not kept, and a newer box replaces one still showing. It stays above
// the program's windows until it is answered. A service in place of the real
// boxes takes it as any other box.
void ShowNonModal(const QString &prompt, int flags = vbOKOnly, const QString &title = QString());

// nullptr restores the real, on-screen boxes.
void setMessageBoxService(MessageBoxService *service);
// The service in place of the real boxes, or nullptr.
MessageBoxService *messageBoxService();

// For tests: records every box and answers from a script (then with the
// default answer), never blocking.
class RecordingMessageBoxes : public MessageBoxService {
public:
    struct Call {
        QString prompt;
        int flags;
        QString title;
    };
    int show(const QString &prompt, int flags, const QString &title) override;

    QList<Call> calls;
    QList<int> answers;      // consumed front first
    int defaultAnswer = vbOK;
};

// For a program run by a test as a process: every box is appended to a file
// (title, a tab, the flags, a tab, the prompt with line breaks as "\n", a
// line end) and answered with its default button, never shown.
class LoggingMessageBoxes : public MessageBoxService {
public:
    explicit LoggingMessageBoxes(const QString &path) : m_path(path) {}
    int show(const QString &prompt, int flags, const QString &title) override;

private:
    QString m_path;
};

class ScopedMessageBoxes {
public:
    explicit ScopedMessageBoxes(MessageBoxService *s) { setMessageBoxService(s); }
    ~ScopedMessageBoxes() { setMessageBoxService(nullptr); }
    ScopedMessageBoxes(const ScopedMessageBoxes &) = delete;
    ScopedMessageBoxes &operator=(const ScopedMessageBoxes &) = delete;
};

} // namespace platform

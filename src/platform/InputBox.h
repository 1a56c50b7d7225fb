#pragma once
#include <QList>
#include <QString>

namespace platform {

class InputBoxService {
public:
    virtual ~InputBoxService() = default;
    // The answer, or the empty text for Cancel.
    virtual QString ask(const QString &prompt, const QString &title, const QString &preset, bool masked) = 0;
};

// Asks for one line of text in a modal box with OK and Cancel; Cancel gives
// the empty text. A masked box does not echo what is typed (passwords).
QString InputBox(const QString &prompt, const QString &title, const QString &preset = QString(), bool masked = false);

// nullptr restores the real, on-screen box.
void setInputBoxService(InputBoxService *service);

// For tests: records every question and answers from a script (then empty).
class RecordingInputBoxes : public InputBoxService {
public:
    struct Call {
        QString prompt, title, preset;
        bool masked;
    };
    QString ask(const QString &prompt, const QString &title, const QString &preset, bool masked) override
    {
        calls.append({prompt, title, preset, masked});
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    QList<Call> calls;
    QList<QString> answers;
};

class ScopedInputBoxes {
public:
    explicit ScopedInputBoxes(InputBoxService *s) { setInputBoxService(s); }
    ~ScopedInputBoxes() { setInputBoxService(nullptr); }
    ScopedInputBoxes(const ScopedInputBoxes &) = delete;
    ScopedInputBoxes &operator=(const ScopedInputBoxes &) = delete;
};

} // namespace platform

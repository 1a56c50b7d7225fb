#pragma once
#include <QList>
#include <QString>

namespace platform {

// The program's help file, in the program folder.
QString helpFileName();

// Where help requests go. The help viewers on this system open the file at
// its default topic; the context number (0: default topic) is passed on for
// a viewer that can use it.
class HelpService {
public:
    virtual ~HelpService() = default;
    virtual void show(const QString &file, int context) = 0;
};

// Opens the program's help file at a context (0: its default topic). The
// real service hands the file to the desktop's opener, else to a CHM viewer
// found on the PATH; a missing file or the lack of any viewer is said in a
// box.
void ShowHelp(int context = 0);

// nullptr restores the real service.
void setHelpService(HelpService *service);

// For tests: records the requests and opens nothing.
class RecordingHelp : public HelpService {
public:
    struct Call {
        QString file;
        int context;
    };
    void show(const QString &file, int context) override { calls.append({file, context}); }
    QList<Call> calls;
};

class ScopedHelpService {
public:
    explicit ScopedHelpService(HelpService *s) { setHelpService(s); }
    ~ScopedHelpService() { setHelpService(nullptr); }
    ScopedHelpService(const ScopedHelpService &) = delete;
    ScopedHelpService &operator=(const ScopedHelpService &) = delete;
};

} // namespace platform

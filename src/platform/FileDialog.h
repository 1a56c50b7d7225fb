#pragma once
#include <QList>
#include <QString>

#include <optional>

namespace platform {

// The classic common file dialog's flags the program uses.
enum FileDialogFlags : int {
    cdlOFNOverwritePrompt = 2,  // ask before replacing an existing file
    cdlOFNHideReadOnly = 4,     // no read-only check box
    cdlOFNNoChangeDir = 8,      // the process's current folder stays as it is
    cdlOFNPathMustExist = 2048, // only existing folders
    cdlOFNFileMustExist = 4096, // only existing files
};

// One Open or Save As dialog as the program asks for it.
struct FileDialogRequest {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    QString title;
    int flags = 0;
    // Classic filter text: description and pattern pairs separated by "|"
    // ("Text Files (*.txt)|*.txt|All Files (*.*)|*.*").
    QString filter;
    QString defaultExt; // ".txt": added to a chosen name that has no extension
    QString initialFolder;
    QString initialFileName;
};

class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    // The chosen file's full path; nothing when the dialog was cancelled.
    virtual std::optional<QString> show(const FileDialogRequest &request) = 0;
};

// Shows the dialog modally and returns the chosen file's full path, or
// nothing when the operator cancelled it.
std::optional<QString> ShowFileDialog(const FileDialogRequest &request);

// nullptr restores the real dialogs.
void setFileDialogService(FileDialogService *service);

// The Qt filter of a classic filter text: "Text Files (*.txt);;All Files (*.*)".
QString QtFilter(const QString &classicFilter);

// For tests: records every request and answers from a script (front first;
// an empty answer is a cancelled dialog, as is an exhausted script).
class RecordingFileDialogs : public FileDialogService {
public:
    std::optional<QString> show(const FileDialogRequest &request) override;

    QList<FileDialogRequest> calls;
    QList<std::optional<QString>> answers;
};

class ScopedFileDialogs {
public:
    explicit ScopedFileDialogs(FileDialogService *s) { setFileDialogService(s); }
    ~ScopedFileDialogs() { setFileDialogService(nullptr); }
    ScopedFileDialogs(const ScopedFileDialogs &) = delete;
    ScopedFileDialogs &operator=(const ScopedFileDialogs &) = delete;
};

} // namespace platform

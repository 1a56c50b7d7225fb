#include "settings/Store.h"

#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/FileIdentity.h"
#include "platform/MessageBox.h"
#include "platform/PlainFile.h"
#include "platform/ProgramExit.h"
#include "platform/ProgramFolder.h"
#include "platform/TextLines.h"
#include "settings/Utilities.h"
#include "settings/VbRules.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <cerrno>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace Store {

namespace {

const QString kIni = QStringLiteral(".ini");
const QString kBak = QStringLiteral(".bak");
const QString kFatalTitle = QStringLiteral("Fatal Error");

std::function<void(int)> g_showCode;
std::function<void(const QString &)> g_setText;
std::function<void(long, const QString &, const QString &)> g_errorWatcher;

void setStatusText(const QString &text)
{
    if (g_setText)
        g_setText(text);
    else
        Utilities::SetStatusText(text);
}

// ---------------------------------------------------------------------------
// Reading files, with a cache of the parsed lines.
//
// The start-up load reads well over a hundred keys, each call looking at its
// file again. The cache keeps each file's lines and is checked against the
// file on every call (device, inode, size, modification and change time), so
// an edit by another program is seen at once. Time stamps are coarse, so an
// entry whose file was modified shortly before it was read could hide a
// second modification within the same tick; such an entry is only trusted
// after its bytes have been compared with the file again.

struct ParsedFile {
    QByteArray bytes;
    QStringList lines;
};

struct FileId {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{};
    timespec ctime{};

    static FileId of(const struct stat &st) { return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim}; }
    bool operator==(const FileId &o) const
    {
        return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec
            && mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec;
    }
};

struct CacheEntry {
    FileId id;
    bool trusted = false;
    std::shared_ptr<const ParsedFile> data;
};

constexpr qsizetype kMaxCachedBytes = 4 * 1024 * 1024;
// No settings file comes near this; a larger one is refused, not loaded.
constexpr off_t kMaxFileBytes = 64 * 1024 * 1024;
constexpr int kMaxCacheEntries = 64;
// Longer than any file system's time stamp tick.
constexpr qint64 kRacyWindowNs = 2'000'000'000;

std::mutex g_cacheMutex;
QHash<QString, CacheEntry> g_cache;

qint64 toNs(const timespec &t) { return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

[[noreturn]] void throwForErrno(int err)
{
    if (err == ENOENT || err == ENOTDIR)
        throw vb::VbError(53, "File not found");
    throw vb::VbError(75, "Path/File access error");
}

QByteArray nativePath(const QString &path) { return QFile::encodeName(path); }

// The file's lines; throws vb::VbError 53 (missing), 75 (not a plain file,
// or unreadable) or 7 (larger than any settings file).
std::shared_ptr<const ParsedFile> loadFile(const QString &path)
{
    // Even the look at the file as the owner of the program folder would
    // take it (a run as root).
    const platform::FileIdentityScope identity;
    if (!identity)
        throw vb::VbError(75, "Path/File access error");
    const QByteArray native = nativePath(path);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0)
        throwForErrno(errno);
    if (!S_ISREG(st.st_mode))
        throw vb::VbError(75, "Path/File access error");

    std::lock_guard<std::mutex> lock(g_cacheMutex);
    auto it = g_cache.find(path);
    if (it != g_cache.end() && it->trusted && it->id == FileId::of(st))
        return it->data;

    timespec before{};
    ::clock_gettime(CLOCK_REALTIME, &before);
    platform::PlainFileRead read = platform::readPlainFile(path, kMaxFileBytes);
    switch (read.status) {
    case platform::PlainFileRead::Status::Ok:
        break;
    case platform::PlainFileRead::Status::Missing:
        throw vb::VbError(53, "File not found");
    case platform::PlainFileRead::Status::TooLarge:
        throw vb::VbError(7, "Out of memory");
    default:
        throw vb::VbError(75, "Path/File access error");
    }
    const struct stat &after = read.info;

    std::shared_ptr<const ParsedFile> data;
    it = g_cache.find(path);
    if (it != g_cache.end() && it->data->bytes == read.bytes) {
        data = it->data;
    } else {
        auto parsed = std::make_shared<ParsedFile>();
        parsed->lines = platform::splitLines(vb::fromBytes(read.bytes));
        parsed->bytes = std::move(read.bytes);
        data = std::move(parsed);
    }
    if (data->bytes.size() > kMaxCachedBytes) {
        g_cache.remove(path);
        return data;
    }
    if (g_cache.size() >= kMaxCacheEntries && !g_cache.contains(path))
        g_cache.clear();
    CacheEntry entry;
    entry.id = FileId::of(after);
    entry.trusted = toNs(after.st_mtim) < toNs(before) - kRacyWindowNs
        && toNs(after.st_ctim) < toNs(before) - kRacyWindowNs;
    entry.data = data;
    g_cache.insert(path, std::move(entry));
    return data;
}

void forget(const QString &path)
{
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    g_cache.remove(path);
}

// The files whose restore from their shadow was refused in this run (one
// made read-only, a link to where the program may not write). Every read
// of such a file goes to the shadow again; the refusal is told once.
QSet<QString> g_refusedRestores;

// ---------------------------------------------------------------------------
// Key matching.

// Upper case of single-byte text: ASCII letters and the Latin-1 letters
// (whose upper case lies 0x20 below, except the division sign).
inline char16_t foldChar(char16_t c)
{
    if (c >= u'a' && c <= u'z')
        return char16_t(c - 0x20);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return char16_t(c - 0x20);
    return c;
}

QString foldKey(const QString &key)
{
    QString k = key;
    for (QChar &c : k)
        c = QChar(foldChar(c.unicode()));
    return k;
}

bool beginsWithFolded(const QString &line, const QString &foldedKey)
{
    const qsizetype n = foldedKey.size();
    if (line.size() < n)
        return false;
    const QChar *l = line.constData();
    const QChar *k = foldedKey.constData();
    for (qsizetype i = 0; i < n; ++i)
        if (foldChar(l[i].unicode()) != k[i].unicode())
            return false;
    return true;
}

inline bool isHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}

inline int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u <= u'9')
        return u - u'0';
    return (u | 0x20) - u'a' + 10;
}

// Line breaks inside a value would split its line in two; written as
// escapes they read back as the same characters.
QString escapeLineBreaks(const QString &value)
{
    if (!value.contains(u'\r') && !value.contains(u'\n'))
        return value;
    QString out;
    out.reserve(value.size() + 8);
    for (QChar c : value) {
        if (c == u'\r')
            out += QStringLiteral("&h0D");
        else if (c == u'\n')
            out += QStringLiteral("&h0A");
        else
            out += c;
    }
    return out;
}

QString timeStamp() { return vb::Format(platform::clock().now(), QStringLiteral("hh:mm:ss")); }

} // namespace

QStringList ReadFileLines(const QString &path, bool *lastLineEnded)
{
    const auto data = loadFile(path);
    if (lastLineEnded)
        *lastLineEnded = data->bytes.isEmpty() || data->bytes.endsWith('\n') || data->bytes.endsWith('\r');
    return data->lines;
}

void RemoveStaleTemporaries()
{
    platform::removeStaleTemporaries(platform::programFolder(), [](const QString &name) {
        return name.endsWith(kIni, Qt::CaseInsensitive) || name.endsWith(kBak);
    });
}

void ReportSaveError(const QString &fileName)
{
    setStatusText(timeStamp() + QStringLiteral("> Err saving ") + fileName);
}

void ShowStatusCode(int code)
{
    if (g_showCode)
        g_showCode(code);
    else
        Utilities::ShowStatusMsg(code);
}

void SetStatusSinks(std::function<void(int)> showCode, std::function<void(const QString &)> setText)
{
    g_showCode = std::move(showCode);
    g_setText = std::move(setText);
}

QString ShadowName(const QString &fileName)
{
    if (!fileName.contains(kIni))
        return {};
    QString s = fileName;
    return s.replace(kIni, kBak);
}

QString ExpandHexEscapes(const QString &text)
{
    QString s = text;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = s.indexOf(QStringLiteral("&h"), from, Qt::CaseSensitive);
        if (at < 0)
            return s;
        if (at + 4 > s.size() || !isHexDigit(s[at + 2]) || !isHexDigit(s[at + 3]))
            throw vb::VbError(13, "Type mismatch");
        s.replace(at, 4, QChar(char16_t(hexValue(s[at + 2]) * 16 + hexValue(s[at + 3]))));
        // The new character may complete an "&h" that begins just before it.
        from = at > 0 ? at - 1 : 0;
    }
}

QString ReadINI(const QString &fileName, const QString &key, bool showError)
{
    const QString foldedKey = foldKey(key);
    QString name = fileName;
    bool readingShadow = false;
    bool fileFailed = false; // the shadow is read because the file itself could not be

    for (;;) {
        bool failed = false;
        try {
            const auto data = loadFile(platform::programFile(name));
            for (const QString &line : data->lines) {
                if (!beginsWithFolded(line, foldedKey))
                    continue;
                const qsizetype eq = line.indexOf(u'=');
                const QString value = ExpandHexEscapes(eq < 0 ? line : line.mid(eq + 1));
                if (readingShadow) {
                    // The file is damaged or lost its key: bring it back from
                    // the copy. Failing that, the value is still good, and the
                    // operator is told once that the file could not be saved.
                    const QString file = platform::programFile(fileName);
                    // A refused restore leaves the file as it was, and what
                    // was read of it stays good for the next key.
                    if (platform::replaceFileAtomically(file, data->bytes)) {
                        forget(file);
                        g_refusedRestores.remove(file);
                    } else if (g_refusedRestores.contains(file)) {
                        return value;
                    } else {
                        g_refusedRestores.insert(file);
                        LogError(75, QStringLiteral("Path/File access error"), QStringLiteral("Store.ReadINI"));
                        ReportSaveError(fileName);
                    }
                    platform::MsgBox(QStringLiteral("An error occured while trying to open '") + name
                            + QStringLiteral("' file. Tarvix2 had to use the backup copy of the INI file. Please check "
                                             "that the software is correctly installed in the computer and that the "
                                             "computer is always closed properly."),
                        platform::vbCritical, kFatalTitle);
                }
                return value;
            }
        } catch (const vb::VbError &) {
            if (readingShadow && fileFailed)
                throw;
            failed = true;
        }

        if (!failed) {
            if (!showError)
                return {};
            ShowStatusCode(2);
            if (!name.contains(kIni))
                return {};
        }

        if (!name.contains(kIni)) {
            platform::MsgBox(QStringLiteral("An error occured while trying to seek key '") + key
                    + QStringLiteral("' from file '") + name
                    + QStringLiteral("' file. Tarvix2 is going to close. Please check that the software is correctly "
                                     "installed in the computer."),
                platform::vbCritical, kFatalTitle);
            platform::EndProgram(1);
        }
        name = ShadowName(name);
        readingShadow = true;
        fileFailed = failed;
    }
}

void WriteINI(const QString &fileName, const QString &key, const QString &value)
{
    const QString path = platform::programFile(fileName);
    QStringList lines;
    try {
        lines = loadFile(path)->lines;
    } catch (const vb::VbError &) {
        lines.clear();
    }

    const QString foldedKey = foldKey(key);
    const QString newLine = key + QLatin1Char('=') + escapeLineBreaks(value);
    int replaced = 0;
    for (QString &line : lines) {
        if (line.indexOf(u'=') == key.size() && beginsWithFolded(line, foldedKey)) {
            line = newLine;
            ++replaced;
        }
    }
    const auto reportFailure = [&fileName] { ReportSaveError(fileName); };
    if (replaced == 0) {
        reportFailure();
        return;
    }

    QByteArray bytes;
    for (const QString &line : std::as_const(lines)) {
        bytes += vb::toBytes(line);
        bytes += "\r\n";
    }
    // Both new texts are on the disk before either file is replaced, so a
    // file that may not be written (one made read-only) leaves both as they
    // were. The shadow is replaced first: while the file is being replaced
    // the shadow already holds the new text, and the file still the old.
    // A shadow made anew belongs to whoever owns the file it shadows.
    QStringList targets;
    if (const QString shadow = ShadowName(fileName); !shadow.isEmpty())
        targets << platform::programFile(shadow);
    targets << path;
    platform::AtomicFileSet files;
    bool ok = true;
    for (const QString &target : std::as_const(targets))
        ok = ok && files.prepare(target, bytes, platform::AtomicFileSet::Fault::None, path) == platform::AtomicFileSet::Result::Ok;
    ok = ok && files.commit() == platform::AtomicFileSet::Result::Ok;
    for (const QString &target : std::as_const(targets))
        forget(target);
    if (!ok) {
        LogError(75, QStringLiteral("Path/File access error"), QStringLiteral("Store.WriteINI"));
        reportFailure();
    }
}

void UnloadForms(const QString &nameToKeep)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows)
        if (w->objectName() != nameToKeep)
            w->close();
}

void LogError(long number, const QString &description, const QString &place)
{
    if (g_errorWatcher)
        g_errorWatcher(number, description, place);
}

void SetErrorWatcher(std::function<void(long, const QString &, const QString &)> watcher) { g_errorWatcher = std::move(watcher); }

} // namespace Store

#include "settings/MemBanks.h"

#include "platform/AtomicFile.h"
#include "platform/MessageBox.h"
#include "platform/ProgramExit.h"
#include "platform/ProgramFolder.h"
#include "settings/ReceiverConfig.h"
#include "settings/SettingsLoadTarget.h"
#include "settings/Store.h"
#include "settings/Utilities.h"
#include "settings/VbRules.h"

#include <QFileInfo>
#include <QStringList>

MemBankRec::MemBankRec() { Channel.fill(FixedText::Cleared(ChannelWidth)); }

namespace {

std::array<MemBankRec, MemBankCount> g_banks;
std::function<bool(const QString &)> g_faultHook;

constexpr int kMaxHeaderLines = 1101;

[[noreturn]] void bankFatal()
{
    platform::MsgBox(QStringLiteral("An error occured while retrieving data from 'Mem_Bankx.INI' file. Tarvix2 is "
                                    "going to close. Please check that the software is correctly installed in the "
                                    "computer."),
        platform::vbCritical, QStringLiteral("Fatal Error"));
    platform::EndProgram(1);
}

QString valueOf(const QString &line)
{
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? line : line.mid(eq + 1);
}

// A channel value as the bank holds it: a number (written with "." in the
// file) in the fixed pattern; any other text, such as the blanks of an
// erased channel, as it stands.
QString channelText(const QString &value)
{
    // Blank channels are most of a bank: no number to look for.
    if (value.trimmed().isEmpty())
        return FixedText::Assign(value, MemBankRec::ChannelWidth);
    try {
        const double f = Utilities::FileNumber(value);
        return FixedText::Assign(Utilities::FormatDot(f, QStringLiteral("0000.0000000")), MemBankRec::ChannelWidth);
    } catch (const vb::VbError &e) {
        if (e.number != 13)
            throw;
    }
    return FixedText::Assign(value, MemBankRec::ChannelWidth);
}

// A channel number in three digits, as its line begins.
QString channelNumber(int i) { return QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')); }

// The channel a line holds: three digits and "=" ("012=0145.5000000");
// -1 for any other line.
int channelOfLine(const QString &line)
{
    if (line.size() < 4 || line[3] != u'=')
        return -1;
    int i = 0;
    for (int k = 0; k < 3; ++k) {
        const char16_t c = line[k].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        i = i * 10 + (c - u'0');
    }
    return i;
}

using ChannelLines = std::array<QString, MemBankRec::ChannelCount>;

// A bank file's lines, the last apart when it has no line end: there a write
// was cut off, and the line may be half of one.
struct BankFileLines {
    QStringList whole;
    QString cut; // null when the file ends with a line end
};

BankFileLines readBankFile(const QString &path)
{
    BankFileLines f;
    bool ended = true;
    f.whole = Store::ReadFileLines(path, &ended);
    if (!ended && !f.whole.isEmpty())
        f.cut = f.whole.takeLast();
    return f;
}

// Gives each channel of `channels` that has no line yet its first line
// among `lines`; returns the number given.
int addChannelLines(ChannelLines &channels, const QStringList &lines)
{
    int added = 0;
    for (const QString &line : lines) {
        const int i = channelOfLine(line);
        if (i < 0 || !channels[std::size_t(i)].isNull())
            continue;
        channels[std::size_t(i)] = line;
        ++added;
    }
    return added;
}

// The line of each channel (null where there is none): each line by its
// number, wherever it stands, so that a line lost to a hand edit costs only
// its own channel. A bank file that lacks channels (cut short by a crash or
// a full disk) gets them from its shadow, which is kept for exactly this.
// The file's own last line, even without its line end, is the newest of its
// channel: it gives way only to a shadow line that strictly extends it, the
// whole of a line the file was cut inside. `fileLacks` tells whether the file
// itself lacks a channel. A shadow that cannot be read adds nothing.
ChannelLines bankChannelLines(const QString &fileName, const BankFileLines &file, bool &fileLacks)
{
    ChannelLines channels;
    const int whole = addChannelLines(channels, file.whole);
    fileLacks = whole + addChannelLines(channels, {file.cut}) < MemBankRec::ChannelCount;
    // The shadow is asked whenever a whole line is missing, also when the
    // half line where the file was cut is that of its last channel.
    const QString shadow = Store::ShadowName(fileName);
    if (whole == MemBankRec::ChannelCount || shadow.isEmpty())
        return channels;

    BankFileLines copy;
    try {
        copy = readBankFile(platform::programFile(shadow));
    } catch (const vb::VbError &) {
        return channels;
    }
    ChannelLines shadowLines;
    addChannelLines(shadowLines, copy.whole);
    addChannelLines(shadowLines, {copy.cut});
    if (const int cutChannel = channelOfLine(file.cut); cutChannel >= 0) {
        QString &mine = channels[std::size_t(cutChannel)];
        const QString &theirs = shadowLines[std::size_t(cutChannel)];
        if (mine == file.cut && theirs.size() > mine.size() && theirs.startsWith(mine))
            mine = theirs;
    }
    for (std::size_t i = 0; i < channels.size(); ++i)
        if (channels[i].isNull())
            channels[i] = shadowLines[i];
    return channels;
}

} // namespace

std::array<MemBankRec, MemBankCount> &MemBank() { return g_banks; }

void ResetMemBanks() { g_banks = {}; }

namespace Store {

void SetBankWriteFaultHook(std::function<bool(const QString &path)> hook) { g_faultHook = std::move(hook); }

void LoadMemBanks()
{
    SettingsLoadTarget &target = LoadTarget();
    try {
        for (int b = 0; b < MemBankCount; ++b) {
            MemBankRec &bank = g_banks[b];
            bank.BankName.clear();
            const QString file = QStringLiteral("Mem_Bank") + QString::number(b) + QStringLiteral(".ini");
            if (!QFileInfo(platform::programFile(file)).isFile())
                continue;
            bank.BankName = ReadINI(file, QStringLiteral("BankName"), true);
            bank.WriteProtect = qint16(vb::CInt(vb::CDbl(ReadINI(file, QStringLiteral("WriteProtect"), true))));
            if (!bank.BankName.isEmpty())
                LoadMemBankChannels(file, b);
            else
                bank.BankName = QStringLiteral("Not Available");
            target.setMemBankListEntry(b, bank.BankName);
        }
    } catch (const platform::ProgramEnded &) {
        throw;
    } catch (const std::exception &) {
        bankFatal();
    }
}

void LoadMemBankChannels(const QString &fileName, int bank)
{
    try {
        if (bank < 0 || bank >= MemBankCount)
            throw vb::VbError(9, "Subscript out of range");
        MemBankRec &rec = g_banks[bank];
        bool fileLacks = false;
        const ChannelLines lines = bankChannelLines(fileName, readBankFile(platform::programFile(fileName)), fileLacks);
        for (std::size_t i = 0; i < MemBankRec::ChannelCount; ++i)
            if (!lines[i].isNull())
                rec.Channel[i] = channelText(valueOf(lines[i]));
        if (fileLacks)
            Utilities::ShowStatusMsg(7);
    } catch (const platform::ProgramEnded &) {
        throw;
    } catch (const std::exception &) {
        bankFatal();
    }
}

bool IsStorableBankName(const QString &name)
{
    if (name.contains(u'\r') || name.contains(u'\n'))
        return false;
    try {
        ExpandHexEscapes(name);
    } catch (const vb::VbError &) {
        return false;
    }
    return true;
}

void SaveMemBank(const QString &fileName)
{
    const int b = int(vb::Val(vb::Mid(fileName, 9, 1)));
    if (b < 0 || b >= MemBankCount)
        throw vb::VbError(9, "Subscript out of range");
    const MemBankRec &bank = g_banks[b];
    if (bank.WriteProtect != 0)
        throw vb::VbError(75, "Path/File access error");
    if (!IsStorableBankName(bank.BankName))
        throw vb::VbError(5, "Invalid procedure call or argument");

    const QString path = platform::programFile(fileName);
    const BankFileLines file = readBankFile(path);
    QStringList lines = file.whole;
    if (!file.cut.isNull())
        lines << file.cut;

    // The header: every line before the first channel line.
    QStringList header;
    for (const QString &line : std::as_const(lines)) {
        if (channelOfLine(line) >= 0 || header.size() >= kMaxHeaderLines)
            break;
        header << line;
    }
    // The line each channel has in the file or its shadow, for the channels
    // never read.
    bool fileLacks = false;
    const ChannelLines fileChannels = bankChannelLines(fileName, file, fileLacks);
    const QString nameKey = QStringLiteral("BankName");
    int named = 0;
    for (QString &line : header) {
        if (line.indexOf(u'=') == nameKey.size() && line.startsWith(nameKey, Qt::CaseInsensitive)) {
            line = nameKey + QLatin1Char('=') + bank.BankName;
            ++named;
        }
    }
    if (named == 0)
        Store::ReportSaveError(fileName);

    QByteArray bytes;
    bytes.reserve((header.size() + MemBankRec::ChannelCount) * 20);
    for (const QString &line : std::as_const(header)) {
        bytes += vb::toBytes(line);
        bytes += "\r\n";
    }
    for (std::size_t i = 0; i < MemBankRec::ChannelCount; ++i) {
        // A channel never read (NUL characters) keeps the line of the file
        // or its shadow, so a bank whose channels were not read at start-up
        // (it had no name) loses none when it is saved. Where neither has a
        // line, it is written as blanks: it stays blank and the file stays
        // text.
        if (FixedText::IsCleared(bank.Channel[i]) && !fileChannels[i].isNull()) {
            bytes += vb::toBytes(fileChannels[i]);
        } else {
            QString text = bank.Channel[i];
            text.replace(QChar(0), QLatin1Char(' '));
            bytes += vb::toBytes(channelNumber(int(i)) + QLatin1Char('=') + text);
        }
        bytes += "\r\n";
    }

    // Both new texts go to the disk before either file is replaced.
    using platform::AtomicFileSet;
    const auto fault = [](const QString &target) {
        return g_faultHook && g_faultHook(target) ? AtomicFileSet::Fault::DiskFull : AtomicFileSet::Fault::None;
    };
    AtomicFileSet files;
    QStringList targets{path};
    if (const QString shadow = ShadowName(fileName); !shadow.isEmpty())
        targets << platform::programFile(shadow);
    for (const QString &target : std::as_const(targets)) {
        // A shadow made anew belongs to whoever owns the bank file.
        switch (files.prepare(target, bytes, fault(target), path)) {
        case AtomicFileSet::Result::Ok:
            break;
        case AtomicFileSet::Result::CannotCreate:
        case AtomicFileSet::Result::NotWritable:
            throw vb::VbError(75, "Path/File access error");
        default:
            throw vb::VbError(57, "Device I/O error");
        }
    }
    if (files.commit() != AtomicFileSet::Result::Ok)
        throw vb::VbError(75, "Path/File access error");
}

} // namespace Store

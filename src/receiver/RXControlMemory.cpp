// Memory channels: stepping through them, writing and erasing the shown
// channel, choosing one by number, and naming a bank. Every change of a
// bank is saved to its file at once.
#include "receiver/RXControl.h"

#include "platform/MessageBox.h"
#include "settings/Globals.h"
#include "settings/MemBanks.h"
#include "settings/ReceiverConfig.h"
#include "settings/Store.h"
#include "settings/Utilities.h"
#include "settings/VbRules.h"

#include <stdexcept>

namespace {

QString bankFile(int bank) { return QStringLiteral("Mem_Bank%1.ini").arg(bank); }
bool validBank(int bank) { return bank >= 0 && bank < MemBankCount; }
bool validChannel(int number) { return number >= 0 && number < MemBankRec::ChannelCount; }
bool isBlank(const QString &channel) { return !channel.contains(u'.'); }

} // namespace

void RXControl::showChannel(int number)
{
    Values.MemChannel = number;
    emit channelShown(vb::Format(double(number), QStringLiteral("000")));
}

// The file of a bank that cannot be written keeps the bank as it was; so
// does the bank in memory (what the operator sees is what is stored), and
// the status line says which file failed.
bool RXControl::saveBank(int bank, const std::function<void()> &revert)
{
    const QString file = bankFile(bank);
    try {
        Store::SaveMemBank(file);
        return true;
    } catch (const std::runtime_error &) {
        revert();
        Store::ReportSaveError(file);
        return false;
    }
}

bool RXControl::onBlankChannel() const
{
    const int bank = MemBankIndex(), number = MemChannel();
    return ChannelMode() && validBank(bank) && validChannel(number) && isBlank(MemBank()[std::size_t(bank)].Channel[std::size_t(number)]);
}

bool RXControl::TuneToShownChannel()
{
    const int bank = MemBankIndex(), number = MemChannel();
    if (!validBank(bank) || !validChannel(number))
        return false;
    const QString &channel = MemBank()[std::size_t(bank)].Channel[std::size_t(number)];
    if (isBlank(channel)) {
        ShowFrequency(QLatin1String(BlankChannel));
        return false;
    }
    // The tuning step list follows the channel's frequency.
    SetCurrentFreq(AlignTuneInc(vb::Val(channel)));
    ShowFrequency();
    if (CurF >= 10000)
        takeStep(false);
    return true;
}

void RXControl::MemChStep(bool up, bool down)
{
    int number = qMax(0, MemChannel());
    if (up) {
        number = number >= MemBankRec::ChannelCount - 1 ? 0 : number + 1;
        showChannel(number);
    }
    if (down) {
        number = number <= 0 ? MemBankRec::ChannelCount - 1 : number - 1;
        showChannel(number);
    }
    if (!ChannelMode())
        return; // the number moves, the receiver stays
    if (TuneToShownChannel()) {
        FreqCmd(CurF, true);
        emit frequencyRequested(CurF);
    }
}

void RXControl::MemChWrite()
{
    const int bank = MemBankIndex(), number = MemChannel();
    if (!validBank(bank) || !validChannel(number))
        return;
    MemBankRec &b = MemBank()[std::size_t(bank)];
    if (FrequencyDisplay() == QLatin1String(BlankChannel) || b.WriteProtect != 0) {
        report(13);
        return;
    }
    QString &channel = b.Channel[std::size_t(number)];
    if (!isBlank(channel)
        && platform::MsgBox(QStringLiteral("Warning - channel not blank - click Ok button to overwrite"), platform::vbOKCancel | platform::vbQuestion,
               QStringLiteral("Memory not blank"))
            != platform::vbOK)
        return;
    const QString before = channel;
    channel = FixedText::Assign(Utilities::FormatDot(CurF, QStringLiteral("0000.0000000")), MemBankRec::ChannelWidth);
    if (!saveBank(bank, [&] { channel = before; }))
        return;
    MemChStep(false, false);
    if (ChannelMode() && FrequencyDisplay() != QLatin1String(BlankChannel))
        FreqCmd(0, false);
    report(15);
}

void RXControl::MemChErase()
{
    const int bank = MemBankIndex(), number = MemChannel();
    if (!validBank(bank) || !validChannel(number))
        return;
    MemBankRec &b = MemBank()[std::size_t(bank)];
    if (b.WriteProtect != 0) {
        report(13);
        return;
    }
    QString &channel = b.Channel[std::size_t(number)];
    const QString before = channel;
    channel = FixedText::Assign(QString(), MemBankRec::ChannelWidth);
    if (saveBank(bank, [&] { channel = before; }))
        report(14);
}

void RXControl::MemChSelection(const QString &text)
{
    // Digits only: the box takes no other key, and pasted text is held to
    // the same rule.
    const QString t = text.trimmed();
    bool digits = !t.isEmpty();
    for (QChar c : t)
        digits = digits && c >= u'0' && c <= u'9';
    const double n = digits ? vb::Val(t) : -1;
    if (n < 0 || n >= MemBankRec::ChannelCount) {
        report(10);
        return;
    }
    showChannel(int(n));
    MemChStep(false, false);
    if (ChannelMode() && FrequencyDisplay() != QLatin1String(BlankChannel))
        FreqCmd(0, false);
    if (RadioOn)
        CheckAntennaRange();
}

void RXControl::MemBankRename(const QString &name)
{
    const int bank = MemBankIndex();
    bool usable = !name.isEmpty();
    for (QChar c : name)
        usable = usable && c.unicode() != 8 && IsBankNameKey(c.unicode());
    if (!usable) {
        report(9);
        return;
    }
    if (!validBank(bank) || MemBank()[std::size_t(bank)].WriteProtect != 0)
        return;
    QString &bankName = MemBank()[std::size_t(bank)].BankName;
    const QString before = bankName;
    bankName = name.left(16);
    if (saveBank(bank, [&] { bankName = before; }))
        emit memBankRenamed(bank, bankName);
}

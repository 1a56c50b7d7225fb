#pragma once
#include <QString>
#include <QtGlobal>

#include <array>
#include <functional>

// One memory bank: a name, a write protection and 1000 channels, each the
// frequency in MHz as a 12-character text "0000.0000000" (with "." in every
// locale). A channel whose text holds no "." is blank.
struct MemBankRec {
    static constexpr int ChannelCount = 1000;
    static constexpr int ChannelWidth = 12;

    MemBankRec();

    QString BankName;
    qint16 WriteProtect = 0; // non-zero: channels and name may not change
    std::array<QString, ChannelCount> Channel;
};

constexpr int MemBankCount = 10;

std::array<MemBankRec, MemBankCount> &MemBank();

namespace Store {

// Reads Mem_Bank0.ini .. Mem_Bank9.ini into MemBank() and names the banks in
// the bank list. A bank file that is not there is skipped; a bank file that
// cannot be read ends the program after its box.
void LoadMemBanks();
// Reads the channel lines of one bank file into MemBank(bank): each line
// "nnn=" by its number wherever it stands (the first of a number counts).
// Status code 7 says that the file lacks a channel; the channels it lacks
// are taken from its ".bak" shadow where that holds them (a file cut short
// by a crash or a full disk: its half last line counts only where the
// shadow has none). A channel without a line in either keeps what it held.
void LoadMemBankChannels(const QString &fileName, int bank);
// Writes the bank named by the file name ("Mem_Bank" + digit + ".ini"): its
// header lines (those before the first channel line) with the new name, then
// the 1000 channel lines in order; a channel never read (cleared) keeps the
// line the file, or where it lacks one its shadow, holds for it (as
// LoadMemBankChannels finds it). Its ".bak" shadow gets the same text. Each
// file is replaced in one step, and neither is replaced before both new
// texts are safely on the disk, so a failure at any point leaves the old
// bank whole.
// Throws vb::VbError, nothing written, when: the file is missing (53); the
// file or its shadow is read-only (see platform::AtomicFileSet), no plain
// file (a pipe or folder in its place), or the bank is write-protected (75);
// the file is larger than 64 MB (7); the bank name could not be read back at
// the next start (5, see IsStorableBankName); the disk refuses the new text
// (57).
void SaveMemBank(const QString &fileName);
// False for a name that the next start-up could not read back: one holding
// a line break, or "&h" not followed by two hexadecimal digits (also one
// made by an earlier escape).
bool IsStorableBankName(const QString &name);

// Test seam: called before each file's new text is written; returning true
// makes that write fail as a full disk would.
void SetBankWriteFaultHook(std::function<bool(const QString &path)> hook);

} // namespace Store

// Clears every bank (tests).
void ResetMemBanks();

#pragma once
#include <QString>

#include <vector>

// One DF operating mode: a named preset of the processor's reception
// settings. Shared with the operating-mode editor.
struct OpModeRecord {
    QString Name;
    int RecepMode = 0;    // 0..3
    int Bandwidth = 0;    // 0..3
    int IntegTime = 0;    // 0..7
    int AxisTones = 0;    // 0..3
    int AGCDecayTime = 0; // 0..3
};

// The DF processor's fifteen operating modes and the selected one. Built from
// the built-in defaults with the operator's edits from the registry
// ("Operating Modes": "Name<n>", "Settings<n>" for n = 1..15) laid over them;
// the selection is "Oper Mode" under the settings key. Everything is written
// back when the object is destroyed.
//
// Index arguments are 0-based; an index outside 0..OpModeCount-1 reads 0 or
// "", writes nothing, and is reported to the error hook.
class OpModeData {
public:
    OpModeData();
    ~OpModeData();
    OpModeData(const OpModeData &) = delete;
    OpModeData &operator=(const OpModeData &) = delete;

    int AGCDecayTime(int index) const;
    void setAGCDecayTime(int index, int value);
    int AxisTones(int index) const;
    void setAxisTones(int index, int value);
    int Bandwidth(int index) const;
    void setBandwidth(int index, int value);

    // The built-in values of a mode, for restoring defaults.
    int DefaultAGCDecayTime(int index) const;
    int DefaultAxisTones(int index) const;
    int DefaultBandwidth(int index) const;
    int DefaultIntegTime(int index) const;
    int DefaultRecepMode(int index) const;
    QString DefaultOpModeName(int index) const;

    int IntegTime(int index) const;
    void setIntegTime(int index, int value);

    int OpModeCount() const { return int(m_modes.size()); }

    QString OpModeName(int index) const;
    // Keeps the first 15 characters.
    void setOpModeName(int index, const QString &name);

    int RecepMode(int index) const;
    void setRecepMode(int index, int value);

    // Writes every mode's name and settings to the registry now (the
    // destruction writes them too, with the selection).
    void SaveModes() const;

    int SelOpMode() const { return m_selOpMode; }
    // Stored as given; the readers of the selection check it.
    void setSelOpMode(int index) { m_selOpMode = index; }

    static constexpr int MaxNameLength = 15;

private:
    OpModeRecord *record(int index, const char *member);
    const OpModeRecord *record(int index, const char *member) const;

    std::vector<OpModeRecord> m_modes;
    int m_selOpMode = 0;
};

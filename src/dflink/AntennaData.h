#pragma once
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// One DF antenna model with its frequency bands.
struct AntennaRecord {
    static constexpr int MaxBands = 16;
    QString Name;
    int BandCount = 0;
    std::array<QString, MaxBands> BandDescr; // "80 - 250 MHz"
    std::array<int, MaxBands> BandOffset{};   // bearing offset, tenths of a degree
};

// The DF antenna models the operator chooses from, and the chosen model and
// band. The list comes from "DFAntenna.txt" in the program folder, or from the
// built-in catalogue when that file cannot be opened; while the DF processor
// has reported its antenna the list is that one antenna.
// The selection is read from the registry ("Ant Type", "Ant Band") when the
// object is made and written back when it is destroyed.
class AntennaData {
public:
    AntennaData();
    ~AntennaData();
    AntennaData(const AntennaData &) = delete;
    AntennaData &operator=(const AntennaData &) = delete;

    // Of the selected model.
    int BandCount() const;
    // Band text of the selected model; "" (reported to the error hook) for an
    // index outside its bands.
    QString BandDescr(int index) const;
    // The band's bearing offset as a decimal text; "0" for index -1 and (also
    // reported) for any index outside the bands.
    QString BandOffset(int index) const;
    // The same offset as a number (tenths of a degree), for the bearing path,
    // which reads it for every bearing line.
    int BandOffsetTenths(int index) const;

    // True while the list holds the antenna the DF processor reported.
    bool KnownData() const { return m_knownData; }
    void setKnownData(bool known) { m_knownData = known; }

    int ModelCount() const { return int(m_antennas.size()); }
    // "" (reported) for an index outside the list.
    QString ModelName(int index) const;

    int SelAntIndex() const { return m_selAntIndex; }
    // Clamped to 0..ModelCount-1.
    void setSelAntIndex(int index);
    int SelBandIndex() const { return m_selBandIndex; }
    // Clamped to the bands of the selected model (0 when it has none).
    void setSelBandIndex(int index);

    // Installs the processor's antenna as the only model. A band text may end
    // in "/" and an offset; the offset is taken off the text, also in the
    // caller's list, and kept by the antenna file's rule (|offset| <= 3599).
    // At most 16 bands, and no more than the list holds.
    void SetKnownData(const QString &ModelName, int BandCount, QStringList &BandDescr);
    // Back to the file's (or built-in) list, keeping the selected model by
    // name where it still exists and clamping the band. KnownData stays.
    void ResetData();
    // Builds the list from "DFAntenna.txt" or the built-in catalogue.
    void InitData();

    static constexpr int BuiltInModelCount = 27;

private:
    void readFileLine(const QString &line);
    void loadBuiltIn();
    const AntennaRecord &selected() const { return m_antennas[size_t(m_selAntIndex)]; }

    std::vector<AntennaRecord> m_antennas;
    int m_selAntIndex = 0;
    int m_selBandIndex = 0;
    bool m_knownData = false;
};

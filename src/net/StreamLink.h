#pragma once
#include <QString>
#include <QtGlobal>

#include <optional>

// What the audio stream window needs of the station link: the master
// stations it may stream to, by their place in the station table, and this
// station's own name and number.
class StreamLink {
public:
    struct Station {
        QString Name;
        QString StationIP;
        qint32 StationPort = 0; // the master's packet port; its stream server listens one above
        int ID = 0;
    };

    virtual ~StreamLink() = default;
    // Nothing for an index outside the table.
    virtual std::optional<Station> StationAt(int index) const = 0;
    virtual QString MyStationName() const = 0;
    virtual int MyStationID() const = 0;
};

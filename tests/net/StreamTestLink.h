/*
 * Stands in for a StreamLink in tests, answering station lookups from a map the test fills and
 * reporting a settable own name and ID.
 */
#pragma once
#include "net/StreamLink.h"

#include <QMap>

// A station table for the stream window's tests.
class StreamTestLink : public StreamLink {
public:
    QMap<int, Station> stations;
    QString myName = QStringLiteral("Station7");
    int myID = 5;

    std::optional<Station> StationAt(int index) const override
    {
        // An index with no entry gives nullopt, not a default-built Station.
        if (!stations.contains(index))
            return std::nullopt;
        return stations.value(index);
    }
    QString MyStationName() const override { return myName; }
    int MyStationID() const override { return myID; }
};

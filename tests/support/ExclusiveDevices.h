#pragma once

// While it lives, the calling thread opens devices as an ordinary user does:
// a serial device that another descriptor holds for exclusive use refuses
// to open again ("device busy"), which the administrator capability would
// otherwise override. Harmless without that capability (nothing to drop).
class ExclusiveDevicesAsForAnyUser {
public:
    ExclusiveDevicesAsForAnyUser();
    ~ExclusiveDevicesAsForAnyUser();
    ExclusiveDevicesAsForAnyUser(const ExclusiveDevicesAsForAnyUser &) = delete;
    ExclusiveDevicesAsForAnyUser &operator=(const ExclusiveDevicesAsForAnyUser &) = delete;

    // True when the capability was in force and is now dropped.
    bool dropped() const { return m_dropped; }

private:
    bool m_dropped = false;
};

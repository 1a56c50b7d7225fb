#include "support/ExclusiveDevices.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The effective set is per thread; the permitted set keeps the capability so
// that it can be taken back.
bool setAdminEffective(bool on, bool *wasOn)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    const unsigned word = CAP_TO_INDEX(CAP_SYS_ADMIN);
    const unsigned mask = CAP_TO_MASK(CAP_SYS_ADMIN);
    if (wasOn)
        *wasOn = (data[word].effective & mask) != 0;
    if (on)
        data[word].effective |= mask;
    else
        data[word].effective &= ~mask;
    return ::syscall(SYS_capset, &header, data) == 0;
}

} // namespace

ExclusiveDevicesAsForAnyUser::ExclusiveDevicesAsForAnyUser()
{
    bool wasOn = false;
    m_dropped = setAdminEffective(false, &wasOn) && wasOn;
}

ExclusiveDevicesAsForAnyUser::~ExclusiveDevicesAsForAnyUser()
{
    if (m_dropped)
        setAdminEffective(true, nullptr);
}

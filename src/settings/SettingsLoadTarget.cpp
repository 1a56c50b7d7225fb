/*
 * Keeps the installed load target; LoadTarget falls back to a do-nothing target, so callers always
 * get a usable reference, even before a window installs itself.
 */
#include "settings/SettingsLoadTarget.h"

#include "settings/ReceiverConfig.h"

namespace {
NullLoadTarget g_null;
SettingsLoadTarget *g_target = nullptr;
} // namespace

void NullLoadTarget::setCurrentFreq(double mhz) { CurF = mhz; }

QString NullLoadTarget::ifBandwidthOptionCaption(int k) const { return Store::DesignIFBandwidthCaption(k); }

namespace Store {

void SetLoadTarget(SettingsLoadTarget *target) { g_target = target; }

SettingsLoadTarget &LoadTarget() { return g_target ? *g_target : g_null; }

QString DesignIFBandwidthCaption(int k)
{
    static const char *const captions[] = {"6", "15", "30", "200"};
    // Indices outside 0..3, such as 4 or -1, give an empty caption.
    return k >= 0 && k < 4 ? QString::fromLatin1(captions[k]) : QString();
}

} // namespace Store

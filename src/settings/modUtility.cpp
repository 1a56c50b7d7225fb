/*
 * Gives pumping waits timed on the monotonic clock, registry string and number accessors that
 * return Win32-style error codes, and the checked-index lookup for option-button arrays. Each
 * registry call builds its store path with KeyPath from the root handle and sub-key, so a read and
 * a write with the same root, sub-key and name reach the same entry.
 */
#include "settings/modUtility.h"

#include "platform/Clock.h"
#include "platform/RegistryStore.h"

#include <QAbstractButton>

#include <algorithm>

namespace modUtility {

void PumpStep(int maxMs) { platform::clock().pumpEvents(maxMs); }

void Wait(double seconds)
{
    // Measured on the monotonic clock, so a wait across midnight (or a clock
    // change) lasts exactly what was asked.
    auto &clk = platform::clock();
    // The deadline is fixed once, before any pumping, and rounded to the nearest millisecond:
    // 0.0155 s gives 15.5 + 0.5, so 16 ms.
    const qint64 end = clk.monotonicMs() + qint64(seconds * 1000.0 + 0.5);
    qint64 left = end - clk.monotonicMs();
    do {
        // No step reaches past the end; a wait of nothing still pauses once.
        PumpStep(left > 0 ? int(std::min<qint64>(PumpStepMs, left)) : PumpStepMs);
        left = end - clk.monotonicMs();
    } while (left > 0);
}

namespace {
QString rootName(qint32 root)
{
    if (root == HKEY_CURRENT_USER)
        return QStringLiteral("HKEY_CURRENT_USER");
    if (root == HKEY_LOCAL_MACHINE)
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    // Any other root shows as its eight-digit hex value, so 0x80000003 gives "HKEY_80000003".
    return QStringLiteral("HKEY_%1").arg(quint32(root), 8, 16, QLatin1Char('0'));
}
} // namespace

QString KeyPath(qint32 root, const QString &subKey) { return rootName(root) + QLatin1Char('\\') + subKey; }

qint32 GetRegString(qint32 root, const QString &subKey, const QString &name, QString &value)
{
    // Cleared before the read, so that every failing return leaves an empty string.
    value.clear();
    QVariant v;
    if (!platform::RegistryStore::read(KeyPath(root, subKey), name, v))
        return ERROR_FILE_NOT_FOUND;
    const QString s = v.toString();
    // The value must fit the 256-character buffer with its terminator.
    if (s.size() > 255)
        return ERROR_MORE_DATA;
    value = s;
    return ERROR_SUCCESS;
}

qint32 SaveRegString(qint32 root, const QString &subKey, const QString &name, const QString &value)
{
    return platform::RegistryStore::write(KeyPath(root, subKey), name, value) ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

qint32 GetRegLong(qint32 root, const QString &subKey, const QString &name, qint32 &value)
{
    // Set before any check, so that every error return leaves -9999.
    value = -9999;
    QVariant v;
    if (!platform::RegistryStore::read(KeyPath(root, subKey), name, v))
        return ERROR_FILE_NOT_FOUND;
    bool ok = false;
    // Parsed as 64-bit so that out-of-range text is caught: "3000000000" parses but exceeds
    // INT32_MAX and gives ERROR_INVALID_DATA, while "12abc" fails to parse at all.
    const qint64 n = v.toString().trimmed().toLongLong(&ok);
    if (!ok || n < INT32_MIN || n > INT32_MAX)
        return ERROR_INVALID_DATA;
    value = qint32(n);
    return ERROR_SUCCESS;
}

qint32 SaveRegLong(qint32 root, const QString &subKey, const QString &name, qint32 value)
{
    return platform::RegistryStore::write(KeyPath(root, subKey), name, value) ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

int GetOptionIndex(const QMap<int, QAbstractButton *> &options)
{
    if (options.isEmpty())
        return 0;
    for (auto it = options.cbegin(); it != options.cend(); ++it)
        if (it.value() && it.value()->isChecked())
            return it.key();
    // A QMap iterates by ascending key, so firstKey is the lowest index; null buttons were skipped
    // above.
    return options.firstKey();
}

} // namespace modUtility

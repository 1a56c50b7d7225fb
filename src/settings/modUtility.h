#pragma once
#include <QMap>
#include <QString>

class QAbstractButton;

namespace modUtility {

// Root key handles of the per-user and the machine registry branches.
constexpr qint32 HKEY_CURRENT_USER = qint32(0x80000001u);
constexpr qint32 HKEY_LOCAL_MACHINE = qint32(0x80000002u);
// The program's key paths.
inline const QString SettingsKey = QStringLiteral("Software\\Quendrik\\Tarvix2b\\Settings");
inline const QString OperatingModesKey = QStringLiteral("Software\\Quendrik\\Tarvix2b\\Operating Modes");

// Error codes of the registry calls.
constexpr qint32 ERROR_SUCCESS = 0;
constexpr qint32 ERROR_FILE_NOT_FOUND = 2;
constexpr qint32 ERROR_INVALID_DATA = 13;
constexpr qint32 ERROR_MORE_DATA = 234;
constexpr qint32 ERROR_WRITE_FAULT = 29;

// The longest pause between two looks at the clock (or at an awaited flag)
// in a pumping wait.
constexpr int PumpStepMs = 10;

// One step of a pumping wait: handles events, pausing at most `maxMs` for
// them (less as soon as some have been handled). Anything an event can do
// may happen inside.
void PumpStep(int maxMs = PumpStepMs);

// Pumps events until the time has passed, measured from the call; looks at
// the clock at least every 10 ms and always pauses at least once. Anything an
// event can do may happen inside.
void Wait(double seconds);

// Where a key of a root lives in the registry store.
QString KeyPath(qint32 root, const QString &subKey);

// Registry accessors: 0 on success, else the error code. A missing string
// gives ""; a missing number gives -9999.
qint32 GetRegString(qint32 root, const QString &subKey, const QString &name, QString &value);
qint32 SaveRegString(qint32 root, const QString &subKey, const QString &name, const QString &value);
qint32 GetRegLong(qint32 root, const QString &subKey, const QString &name, qint32 &value);
qint32 SaveRegLong(qint32 root, const QString &subKey, const QString &name, qint32 value);

// An option-button array: index -> button, visited in index order. Gives the
// index of the first checked button, or the lowest index when none is.
int GetOptionIndex(const QMap<int, QAbstractButton *> &options);
// The same for an array of a button kind (option buttons, check boxes).
template <class Button>
int GetOptionIndex(const QMap<int, Button *> &options)
{
    QMap<int, QAbstractButton *> buttons;
    for (auto it = options.cbegin(); it != options.cend(); ++it)
        buttons.insert(it.key(), it.value());
    return GetOptionIndex(buttons);
}

} // namespace modUtility

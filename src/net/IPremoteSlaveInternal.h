#pragma once
// Helpers shared by the station link's source files (one module, split by
// concern): the error trap of its routines and the conversions of packet
// members, which refuse what does not fit instead of failing later.
#include "net/IPremoteSlave.h"
#include "settings/ErrorTrap.h"

#include <optional>
#include <utility>

namespace IPremoteSlave::detail {

inline QString place(const char *routine)
{
    return QLatin1Char('\'') + QLatin1String(routine) + QLatin1String("' of Module 'IPremoteSlave'");
}

// The status shown for a received packet whose members do not fit its
// command.
inline QString propertiesError(const QString &cmd)
{
    return QStringLiteral("Error processing '") + cmd + QStringLiteral("' properties in 'R' Packet");
}

// Runs a routine's body; a run-time error goes to the error hook with the
// routine's place. False when one did.
template <class F>
bool trapped(const char *routine, F &&body)
{
    return ErrorTrap::Logged(place(routine), std::forward<F>(body));
}

// A member as a Boolean: true and false, numbers (not 0 is true) and the
// texts a Boolean converts from; nothing else.
std::optional<bool> toBool(const JSON::Value &v);
// A member as a number: numbers, and texts that hold a finite number, by
// their value; nothing else.
std::optional<double> toNumber(const JSON::Value &v);
// A member as a whole number of 32 bits (numbers and number texts, halves to
// the even neighbour); nothing else.
std::optional<qint32> toLong(const JSON::Value &v);
// A member as text: texts as they are, numbers in decimal, Booleans as the
// words True and False; nothing for containers.
std::optional<QString> toText(const JSON::Value &v);
// A master's text cut to at most `most` characters, never between the two
// halves of a character.
QString bounded(const QString &text, qsizetype most);
// A number in 32 bits as JSON writes it.
inline JSON::Value number(qint32 n) { return JSON::Value(n); }
// "R", the object's text, CR LF.
QString framed(const JSON::ObjectPtr &packet);

} // namespace IPremoteSlave::detail

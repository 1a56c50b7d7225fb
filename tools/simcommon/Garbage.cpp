/*
 * Steps a 32-bit xorshift once per byte and keeps the state's low byte, so one seed always gives
 * one sequence.
 */
#include "simcommon/Garbage.h"

namespace simcommon {

QByteArray garbage(int n, quint32 seed)
{
    QByteArray out;
    out.reserve(n);
    // A zero state would stay zero forever.
    quint32 x = seed ? seed : 0x9E3779B9u;
    for (int i = 0; i < n; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        out.append(char(x & 0xFF));
    }
    return out;
}

} // namespace simcommon

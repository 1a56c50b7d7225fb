#pragma once
#include <QByteArray>

namespace simcommon {

// n pseudo-random bytes (every value 0..255 occurs), the same for the same
// seed: noise a simulated device sends, reproducible in tests.
QByteArray garbage(int n, quint32 seed);

} // namespace simcommon

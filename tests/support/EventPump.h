#pragma once
#include <functional>

// Runs the event loop until done() holds, for about five seconds of real time
// at most, so that a failing test ends instead of hanging. Gives done() at the
// end.
bool pumpUntil(const std::function<bool()> &done);

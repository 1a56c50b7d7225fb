#pragma once
#include <functional>

// Runs the event loop until done() holds, for limitMs of real time at most
// (about five seconds unless told), so that a failing test ends instead of
// hanging. Gives done() at the end.
bool pumpUntil(const std::function<bool()> &done, int limitMs = 5000);

#pragma once
#include <functional>

// Runs the event loop until done() holds, for limitMs of real time at most,
// so that a failing test ends instead of hanging. Gives done() at the end.
// The limit unless told is far beyond what a wait takes on a loaded machine:
// a test that holds only waits as long as its condition needs.
bool pumpUntil(const std::function<bool()> &done, int limitMs = 30000);

#pragma once
#include <cstdlib>

// A broken property of the code under fuzzing: abort, so the fuzzer keeps
// the input that showed it.
inline void check(bool ok)
{
    if (!ok)
        std::abort();
}

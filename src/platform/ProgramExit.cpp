#include "platform/ProgramExit.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {
std::function<void(int)> g_handler;
}

void EndProgram(int code)
{
    if (g_handler)
        g_handler(code);
    std::fflush(nullptr);
    std::_Exit(code);
}

void setEndProgramHandler(std::function<void(int)> handler) { g_handler = std::move(handler); }

ScopedEndProgramTrap::ScopedEndProgramTrap()
{
    setEndProgramHandler([this](int code) {
        ++ends;
        throw ProgramEnded(code);
    });
}

ScopedEndProgramTrap::~ScopedEndProgramTrap() { setEndProgramHandler({}); }

} // namespace platform

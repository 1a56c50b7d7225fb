#pragma once
#include <functional>
#include <stdexcept>

class QSerialPort;

namespace platform {

// Thrown by the test hook so that the code after an "end the program" call
// never runs in a test, just as it never runs in the program.
struct ProgramEnded : std::runtime_error {
    explicit ProgramEnded(int c) : std::runtime_error("program ended"), code(c) {}
    int code;
};

// Ends the program at once, without running any window's unload handling,
// but with every serial port released (below). Never returns.
[[noreturn]] void EndProgram(int code = 0);

// A serial port holds a lock file while it is open, and a lock file left
// behind by an ended program keeps the port busy for every other user of the
// station. Whoever makes a port hands it over here once; however the program
// ends, every such port still open is closed (its lock file removed) before
// the process ends. A port that is destroyed first simply drops out.
void releaseAtProgramEnd(QSerialPort *port);
// Closes every port handed over that is still open.
void releaseSerialPorts();

// Replaces what EndProgram does; the handler must not return (throw, exit).
// An empty handler restores the real exit.
void setEndProgramHandler(std::function<void(int)> handler);

// For tests: EndProgram throws ProgramEnded and the count is kept.
class ScopedEndProgramTrap {
public:
    ScopedEndProgramTrap();
    ~ScopedEndProgramTrap();
    ScopedEndProgramTrap(const ScopedEndProgramTrap &) = delete;
    ScopedEndProgramTrap &operator=(const ScopedEndProgramTrap &) = delete;
    int ends = 0;
};

} // namespace platform

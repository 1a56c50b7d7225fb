#pragma once
// The error trap of the program's routines and control events: a run-time
// error ends the routine (or the one statement) it happened in and is handled
// there, instead of reaching whatever called it.
#include "platform/ProgramExit.h"
#include "settings/Store.h"
#include "settings/VbRules.h"

#include <QString>

#include <exception>
#include <utility>

namespace ErrorTrap {

// Runs the body. A run-time error ends it and goes to the handler with its
// number (the classic number of a vb::VbError, 0 for any other error) and
// its description. The end of the program is no error and passes through.
// False when the body failed.
template <class Body, class Handler>
bool Run(Body &&body, Handler &&handler)
{
    try {
        std::forward<Body>(body)();
        return true;
    } catch (const platform::ProgramEnded &) {
        throw;
    } catch (const vb::VbError &e) {
        handler(long(e.number), QString::fromLatin1(e.what()));
    } catch (const std::exception &e) {
        handler(0L, QString::fromLatin1(e.what()));
    }
    return false;
}

// The common trap: the error goes to the error hook with the place of the
// routine ("'ValidateResponse' of Module 'RXControl'", or a control event's
// name).
template <class Body>
bool Logged(const QString &place, Body &&body)
{
    return Run(std::forward<Body>(body), [&place](long number, const QString &description) { Store::LogError(number, description, place); });
}

} // namespace ErrorTrap

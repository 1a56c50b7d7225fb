/*
 * Polls the platform KeyState singleton, acting only when a key is DownAndPressed.
 */
#include "settings/CaptureKey.h"

#include "platform/KeyState.h"
#include "platform/ProgramExit.h"

namespace CaptureKey {

using platform::KeyState;

void CheckEscape()
{
    // Code 27 is Esc; the program ends with exit code 0.
    if (KeyState::instance().query(27) == KeyState::DownAndPressed)
        platform::EndProgram(0);
}

bool LeftButtonClicked() { return KeyState::instance().query(1) == KeyState::DownAndPressed; }

} // namespace CaptureKey

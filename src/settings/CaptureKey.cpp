#include "settings/CaptureKey.h"

#include "platform/KeyState.h"
#include "platform/ProgramExit.h"

namespace CaptureKey {

void CheckEscape()
{
    if (platform::KeyState::instance().query(27) == -32767)
        platform::EndProgram(0);
}

bool LeftButtonClicked() { return platform::KeyState::instance().query(1) == -32767; }

} // namespace CaptureKey

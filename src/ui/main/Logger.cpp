#include "ui/main/Logger.h"

namespace Logger {

int SMeterValue = 0;

} // namespace Logger

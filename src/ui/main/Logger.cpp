/*
 * Storage for the sampled bearing-path values, each starting at zero.
 */
#include "ui/main/Logger.h"

namespace Logger {

int SMeterValue = 0;
double BearingValue = 0;
double MagnitudeValue = 0;

} // namespace Logger

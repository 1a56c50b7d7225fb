/*
 * Holds the single seams table; ResetMainSeams replaces it wholesale.
 */
#include "ui/main/MainWindowSeams.h"

namespace {
MainWindowSeams g_seams;
}

MainWindowSeams &MainSeams() { return g_seams; }

void ResetMainSeams() { g_seams = MainWindowSeams{}; }

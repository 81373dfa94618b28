// The CD player tool. Only its probe exists so far: the tool box asks it whether to offer the
// player at all.
#pragma once

#include "Win32.h"

// Nonzero when a CD-audio device is there to play.
int CDTool_Probe(void);

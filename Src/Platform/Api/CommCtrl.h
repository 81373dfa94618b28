// COMCTL32: the common controls.
#pragma once

#include "Types.h"

void WINAPI InitCommonControls();

// The meter box: the free share of the processor, of physical memory and of each fixed disk,
// beside a picture of the words Free Resources, refreshed by a timer.
#pragma once

#include "Win32.h"

int PMBox_Create(void);
int PMBox_Resize(LONG x, LONG y, LONG width, LONG height);
void CALLBACK PMBox_Update(HWND hwnd, UINT msg, UINT_PTR id, DWORD time);
void PMBox_Cleanup(void);

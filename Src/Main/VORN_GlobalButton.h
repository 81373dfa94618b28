// The global box: buttons that belong to no category and are always shown.
#pragma once

#include "Win32.h"

int GlobalButton_Init(void);
int GlobalButton_Rebuild(void);
void GlobalButton_Click(DWORD index);
const char* GlobalButton_GetCaption(DWORD index);
int GlobalButton_Resize(LONG x, LONG y, LONG width, LONG height);
void GlobalButton_Cleanup(void);

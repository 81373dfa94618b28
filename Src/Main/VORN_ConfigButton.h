// The configuration box: three fixed icon buttons at the foot of the toolbar, to start the
// configuration program, open the help file and run the shutdown dialog.
#pragma once

#include "Win32.h"

int ConfigButton_Init(void);
void ConfigButton_Action(DWORD index);
int ConfigButton_Resize(LONG x, LONG y, LONG width, LONG height);
int ConfigButton_Show(void);
void ConfigButton_Cleanup(void);
void ConfigButton_Notify(void);

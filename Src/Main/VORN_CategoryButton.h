// The category box: one button per category; choosing one refills the application box.
#pragma once

#include "Win32.h"

// The current category's index in the loaded model; -1 for none.
extern INT g_CategoryCurrent;

int CategoryButton_Init(void);
int CategoryButton_Rebuild(void);
void CategoryButton_Select(DWORD index);
const char* CategoryButton_GetCaption(DWORD index);
int CategoryButton_Resize(LONG x, LONG y, LONG width, LONG height);
void CategoryButton_Cleanup(void);

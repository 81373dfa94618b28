// The application box: the buttons of the current category, with an icon cache per category,
// and the launching of files through the shell.
#pragma once

#include "Win32.h"

int AppButton_Init(void);
int AppButton_Rebuild(void);
int AppButton_ShowCategory(void);
void AppButton_Click(DWORD index);
const char* AppButton_GetCaption(DWORD index);
HICON AppButton_GetIcon(const char* path, int small, LPCSTR stockIcon);
int AppButton_Launch(HWND owner, const char* path);
int AppButton_Resize(LONG x, LONG y, LONG width, LONG height);
void AppButton_Cleanup(void);

// The concatenation of up to four texts in a new heap block of exactly the needed length;
// NULL when it cannot be had. The caller frees it.
char* AppButton_JoinPath(const char* a, const char* b, const char* c, const char* d);

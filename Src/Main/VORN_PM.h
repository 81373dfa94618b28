// The PERFMETER control: a bar filled to a percentage from the left, with a short text centred
// over it, white over the bar and in the bar's colour beside it.
#pragma once

#include "Win32.h"

#define PMM_SETVALUE (WM_USER + 1)  // wParam: percentage 0-100, lParam: text (16 characters)

int PM_Register(HINSTANCE hInstance);
void PM_Unregister(void);
LRESULT CALLBACK PM_WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

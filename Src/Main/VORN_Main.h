// The entry point, the reload of the configuration, and the toolbar window's procedure.
#pragma once

#include "Win32.h"

// Messages the configuration program posts to the toolbar window.
#define WM_VORN_RELOAD (WM_USER + 1)
#define WM_VORN_RESERVED (WM_USER + 2)

// The instance handle, for every module's classes, windows and resources.
extern HINSTANCE g_hInst;

// Loads the configuration and rebuilds every box; initial is 1 at start-up, 0 on request.
int Main_Reload(int initial);

LRESULT CALLBACK ToolWin_WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The shutdown dialog: shut the computer down, restart it, or only leave the launcher.
#pragma once

#include "Win32.h"

// 1 when a choice was carried out, 0 for NO, -1 when the dialog was closed or not created.
int Shutdown_Dialog(HINSTANCE hInstance, HWND owner);
INT_PTR CALLBACK Shutdown_DlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

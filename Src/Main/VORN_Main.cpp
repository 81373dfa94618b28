// The launcher's entry point. Start reading at WinMain: one instance only, the splash screen,
// the modules started in order, the configuration loaded by Main_Reload, the splash closed,
// then the message loop until the user leaves.
// ToolWin_WndProc turns the toolbar window's messages into reloads, docking and autohide.
#include "VORN_Main.h"

#include "VORN_AppButton.h"
#include "VORN_Button.h"
#include "VORN_CategoryButton.h"
#include "VORN_ConfigButton.h"
#include "VORN_Data.h"
#include "VORN_GlobalButton.h"
#include "VORN_PMBox.h"
#include "VORN_Splash.h"
#include "VORN_ToolBox.h"
#include "VORN_ToolWin.h"

HINSTANCE g_hInst = NULL;

// Held for the life of the process; its existence tells a second copy to stay away.
static HANDLE s_hMutex = NULL;

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
    (void)lpCmdLine;

    s_hMutex = CreateMutexA(NULL, FALSE, "Vornbar_Mutex");
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        return 0;
    }

    InitCommonControls();
    // A missing splash file never stops the start.
    Splash_Show(hInstance);
    g_hInst = hInstance;

    if (!Data_Init()) {
        return 0;
    }
    if (!ToolWin_Init(hPrevInstance, nCmdShow)) {
        return 0;
    }
    if (!Button_Init(hInstance)) {
        return 0;
    }
    if (!CategoryButton_Init()) {
        return 0;
    }
    if (!AppButton_Init()) {
        return 0;
    }
    if (!GlobalButton_Init()) {
        return 0;
    }
    if (!PMBox_Create()) {
        return 0;
    }
    if (!ConfigButton_Init()) {
        return 0;
    }
    if (!ToolBox_Create()) {
        return 0;
    }
    if (!Main_Reload(1)) {
        return 0;
    }
    Splash_Close();
    ToolWin_Show(nCmdShow);

    MSG msg;
    while (GetMessageA(&msg, NULL, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return (int)msg.wParam;
}

int Main_Reload(int initial) {
    Data_Free();
    if (!Data_Load()) {
        if (!initial) {
            return 0;
        }
        if (!Data_RestoreBasic()) {
            return 0;
        }
        // A fresh copy of the basic file: the configuration program opens at once to set it up.
        ConfigButton_Action(0);
        if (!Data_Load()) {
            return 0;
        }
    }
    // At start-up the toolbar is docked before the boxes are filled; on a reload after them,
    // so that a changed edge, autohide or topmost setting takes effect.
    if (initial && !ToolWin_Dock()) {
        return 0;
    }
    if (!AppButton_Rebuild() || !CategoryButton_Rebuild() || !GlobalButton_Rebuild() ||
        !ToolBox_Rebuild()) {
        return 0;
    }
    CategoryButton_Select(0);
    if (!initial && !ToolWin_Dock()) {
        return 0;
    }
    return 1;
}

LRESULT CALLBACK ToolWin_WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_NCHITTEST:
            return ToolWin_NcHitTest(hwnd, (SHORT)LOWORD(lParam), (SHORT)HIWORD(lParam));
        case WM_ACTIVATE: ToolWin_Activate(hwnd, LOWORD(wParam), lParam, HIWORD(wParam)); return 0;
        case WM_TIMER: ToolWin_Timer(hwnd, wParam); return 0;
        case WM_VORN_APPBAR: ToolWin_AppBarCallback(hwnd, (UINT)wParam, lParam); return 0;
        case WM_VORN_RELOAD: Main_Reload(0); return 0;
        case WM_VORN_RESERVED: ConfigButton_Notify(); return 0;
        default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

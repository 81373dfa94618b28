// The toolbar window: its frame borders, the layout of the boxes, the docking at the screen
// edge as a shell appbar, and autohide with its slide.
#pragma once

#include "VORN_Data.h"
#include "Win32.h"

// A box's rectangle in toolbar client coordinates.
struct BoxArea {
    LONG x;
    LONG y;
    LONG width;
    LONG height;
};

// The boxes whose areas the toolbar lays out and the frame borders resize.
enum ToolWinBox {
    TOOLWIN_BOX_APP,
    TOOLWIN_BOX_CATEGORY,
    TOOLWIN_BOX_GLOBAL,
    TOOLWIN_BOX_TOOL,
    TOOLWIN_BOX_METER,
    TOOLWIN_BOX_CONFIG,
    TOOLWIN_BOX_COUNT
};

// The appbar callback message the shell sends to the toolbar.
#define WM_VORN_APPBAR (WM_USER + 3)

extern HWND g_hToolWin;      // the toolbar window, parent of every box
extern int g_ToolWinHidden;  // the toolbar is slid out to its two-pixel strip
// The toolbar lies across the screen, at the top or bottom edge: its layout is the upright
// one turned on its side, and every box turns its grid with it.
extern int g_ToolWinAcross;

int ToolWin_Init(HINSTANCE hPrevInstance, int nCmdShow);
void ToolWin_Show(int nCmdShow);
void ToolWin_Destroy(void);
void ToolWin_Cleanup(void);
int ToolWin_Layout(void);
BoxArea ToolWin_FracToRect(const AreaFractions* fractions, const RECT* client, UINT insets);
AreaFractions ToolWin_RectToFrac(const BoxArea* area, const RECT* client, UINT insets);
const BoxArea* ToolWin_GetBoxArea(int box);

LRESULT CALLBACK ToolWin_BorderWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
int ToolWin_BeginDrag(HWND border, LPARAM lParam);
int ToolWin_DragBorder(HWND border, LPARAM lParam);
int ToolWin_EndDrag(HWND border, LPARAM lParam);

int ToolWin_RegisterAppBar(void);
int ToolWin_UnregisterAppBar(void);
int ToolWin_Dock(void);
void ToolWin_SetPos(RECT* rc);
int ToolWin_SetAutoHide(int on);
void ToolWin_SetTopmost(int on);
void ToolWin_GetHiddenRect(RECT* rc);
void ToolWin_AppBarCallback(HWND hwnd, UINT notification, LPARAM lParam);
void ToolWin_Activate(HWND hwnd, UINT state, LPARAM lParam, BOOL minimised);
void ToolWin_Timer(HWND hwnd, UINT_PTR id);
LRESULT ToolWin_NcHitTest(HWND hwnd, int x, int y);
void ToolWin_Hide(void);
void ToolWin_Unhide(void);
void ToolWin_StartUnhideTimer(void);
void ToolWin_Slide(const RECT* target);

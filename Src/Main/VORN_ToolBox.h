// The tool box: a strip of small tool buttons over a tool area that holds one tool at a time
// (CD player, document history, phone dialer), as VORNTool.Cfg offers them.
#pragma once

#include "Win32.h"

// The selector strip's height, a small icon and its button's margins (20 pixels at 96 dpi); the
// tool area lies below it.
#define TOOLBOX_STRIP_HEIGHT (GetSystemMetrics(SM_CYSMICON) + 4)
// The position of a tool that is not offered.
#define TOOLBOX_NOT_OFFERED 100

int ToolBox_Create(void);
int ToolBox_Rebuild(void);
void ToolBox_Select(DWORD index);
int ToolBox_Resize(LONG x, LONG y, LONG width, LONG height);
LRESULT CALLBACK ToolBox_WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void ToolBox_Cleanup(void);

// For tests: the tool box window, the selector strip position of the current tool (-1: none)
// and the two button boxes.
HWND ToolBox_Window(void);
int ToolBox_Current(void);
int ToolBox_ContentBox(void);
int ToolBox_SelectorBox(void);

// The document history tool: the user's seven most recently used documents, from the shortcuts
// of the Recent folder below the Windows directory, newest first.
#pragma once

#include "Win32.h"

#define DHTOOL_MAX_DOCUMENTS 7

int DHTool_Create(HWND parent, HINSTANCE instance, int box);
int DHTool_Resize(LONG x, LONG y, LONG width, LONG height);
LRESULT CALLBACK DHTool_WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void DHTool_Destroy(void);

void DHTool_Scan(void);
int DHTool_AddEntry(const char* folder, const char* fileName);
void DHTool_ClearList(void);
void DHTool_Open(DWORD index);
const char* DHTool_GetCaption(DWORD index);

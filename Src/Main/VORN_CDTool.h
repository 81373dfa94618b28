// The CD player tool: audio CDs through the MCI "cdaudio" device, with a display of the state,
// track and time, six control buttons in the tool box's button box, and a volume trackbar for
// the aux CD-audio device.
#pragma once

#include "Win32.h"

// The CD tool's states.
#define CDTOOL_NO_AUDIO_CD 0
#define CDTOOL_PLAYING 1
#define CDTOOL_STOPPED 2

// Nonzero when a CD-audio aux device is there; it keeps that device for the volume.
int CDTool_Probe(void);
int CDTool_Create(HWND parent, HINSTANCE instance, int box);
int CDTool_Resize(LONG x, LONG y, LONG width, LONG height);
LRESULT CALLBACK CDTool_WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void CDTool_Destroy(void);
void CDTool_OnButton(DWORD index);
void CALLBACK CDTool_Poll(HWND hwnd, UINT msg, UINT_PTR id, DWORD time);

// For tests: the state, the track count, position (TMSF) and track length (MSF) the tool holds,
// its display and trackbar windows, and the display's line height.
int CDTool_State(void);
DWORD CDTool_TrackCount(void);
DWORD CDTool_Position(void);
DWORD CDTool_TrackLength(void);
HWND CDTool_Display(void);
HWND CDTool_Trackbar(void);
int CDTool_LineHeight(void);

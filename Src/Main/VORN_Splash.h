// The splash screen: while the launcher starts, a window in the middle of the screen shows the
// animation Media\Splash.avi on its left and the bitmap Media\Splash.bmp on its right, and the
// start-up sound plays. A missing file never stops the start.
#pragma once

#include "Win32.h"

// Nonzero when the window is up with its bitmap and the clip plays; 0 at the first step that
// failed (the caller goes on all the same).
int Splash_Show(HINSTANCE hInstance);

// Takes the window away with its controls, its class and its bitmap; returns 1.
int Splash_Close(void);

// A bitmap compatible with hdc from a BMP file of 1, 4 or 8 bits a pixel with its whole colour
// table; NULL, after the error box, for a file that cannot be read or is no such bitmap.
HBITMAP Splash_LoadBitmap(const char* path, HDC hdc);

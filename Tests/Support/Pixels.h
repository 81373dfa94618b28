// Pixels for tests: windows to draw on, probes of a window's client pixels, the bounding box of
// what was drawn, and PNG files read back with libpng.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Platform/Win32.h"

namespace vorn::test {

// A visible popup window of the given size at (x, y) on the screen, filled with the background
// colour through its class brush and already painted.
HWND makeCanvas(int width, int height, COLORREF background, int x = 0, int y = 0);

// A client pixel as it stands in the window's buffer; CLR_INVALID outside the client area.
COLORREF pixelAt(HWND hwnd, int x, int y);

// The smallest rectangle around every pixel of area (client coordinates) that is not the
// background colour; empty (all zero) when there is none.
RECT inkBox(HWND hwnd, const RECT& area, COLORREF background);

// How many pixels of area have exactly this colour.
int countPixels(HWND hwnd, const RECT& area, COLORREF color);

struct PngPicture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;  // 3 bytes a pixel, rows top to bottom
    COLORREF at(int x, int y) const;
};

std::optional<PngPicture> readPng(const std::string& path);

}  // namespace vorn::test

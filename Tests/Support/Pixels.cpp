/*
 * Creates windows with a known background and measures what was drawn on them, one probed pixel at
 * a time. inkBox and countPixels both scan through pixelAt, so they see the same buffer and take
 * areas whose right and bottom edges are excluded. PNG files go a separate way: readPng decodes
 * them into packed RGB, which PngPicture::at turns into a COLORREF to compare with probed pixels.
 */
#include "Pixels.h"

#include <png.h>

#include <algorithm>
#include <cstring>

#include "Platform/User/WindowSurface.h"

namespace vorn::test {

namespace {

// DefWindowProcA erases with the class brush, which is how the canvas gets its background.
LRESULT CALLBACK Canvas_Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

HWND makeCanvas(int width, int height, COLORREF background, int x, int y) {
    static int serial = 0;
    // The background belongs to the class, so each canvas needs a class name of its own; a second
    // registration under the same name would fail.
    std::string name = "VornCanvas" + std::to_string(++serial);
    WNDCLASSA wc{};
    wc.lpfnWndProc = Canvas_Proc;
    wc.hbrBackground = CreateSolidBrush(background);
    wc.lpszClassName = name.c_str();
    RegisterClassA(&wc);
    HWND hwnd = CreateWindowExA(0, name.c_str(), "Canvas", WS_POPUP | WS_VISIBLE, x, y, width,
                                height, nullptr, nullptr, nullptr, nullptr);
    // Sends the pending WM_PAINT at once, so that no message loop has to run before the caller
    // draws or probes.
    UpdateWindow(hwnd);
    return hwnd;
}

COLORREF pixelAt(HWND hwnd, int x, int y) {
    return vorn::user::probePixel(hwnd, x, y);
}

RECT inkBox(HWND hwnd, const RECT& area, COLORREF background) {
    RECT box{0, 0, 0, 0};
    bool any = false;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            COLORREF c = pixelAt(hwnd, x, y);
            // Pixels outside the client area count as neither ink nor background.
            if (c == background || c == CLR_INVALID) continue;
            if (!any) {
                // Right and bottom are exclusive: a single dot at (3, 5) gives {3, 5, 4, 6}.
                box = RECT{x, y, x + 1, y + 1};
                any = true;
            }
            box.left = std::min<LONG>(box.left, x);
            box.top = std::min<LONG>(box.top, y);
            box.right = std::max<LONG>(box.right, x + 1);
            box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    }
    return box;
}

int countPixels(HWND hwnd, const RECT& area, COLORREF color) {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) count += pixelAt(hwnd, x, y) == color ? 1 : 0;
    }
    return count;
}

COLORREF PngPicture::at(int x, int y) const {
    // In a picture 10 wide, pixel (2, 1) starts at byte (1 * 10 + 2) * 3 = 36. There is no range
    // check, so x and y must lie inside the picture.
    const unsigned char* p = rgb.data() + (static_cast<size_t>(y) * width + x) * 3;
    return RGB(p[0], p[1], p[2]);
}

std::optional<PngPicture> readPng(const std::string& path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    // libpng's simplified API wants the struct zeroed and the version set before the first call.
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return std::nullopt;
    }
    // Must be set before PNG_IMAGE_SIZE, which computes the buffer size from it.
    image.format = PNG_FORMAT_RGB;
    PngPicture picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows without padding, as at() expects.
    if (png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return std::nullopt;
    }
    return picture;
}

}  // namespace vorn::test

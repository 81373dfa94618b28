// Bitmap objects, memory device contexts, BitBlt and LoadBitmapA.
#include <cstring>

#include "../Api/Kernel.h"
#include "../Api/User.h"
#include "DeviceContext.h"
#include "Dib.h"
#include "GdiObjects.h"
#include "Raster.h"

namespace {

// At this limit a bitmap has 268,435,456 pixels, a count that still fits in a 32-bit int.
constexpr int kMaxSide = 16384;

}  // namespace

HDC WINAPI CreateCompatibleDC(HDC hdc) {
    // Null is allowed and needs no lookup; only a handle that is given but unknown fails.
    if (hdc != nullptr && vorn::gdi::findDc(hdc) == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    HGDIOBJ stock = vorn::gdi::stockBitmap();
    auto* bitmap = vorn::gdi::findObjectOf<vorn::gdi::Bitmap>(stock);
    // The context starts on the stock bitmap with a region of one pixel, so a caller has to select
    // a bitmap of its own before drawing anything larger.
    HDC memory =
        vorn::gdi::createDc(bitmap->pixels, POINT{0, 0}, vorn::gdi::Region(RECT{0, 0, 1, 1}));
    if (vorn::gdi::DeviceContext* dc = vorn::gdi::findDc(memory)) {
        // DeleteDC accepts only contexts carrying this mark.
        dc->memory = true;
        dc->bitmap = stock;
    }
    return memory;
}

BOOL WINAPI DeleteDC(HDC hdc) {
    vorn::gdi::DeviceContext* dc = vorn::gdi::findDc(hdc);
    // Window contexts go back through ReleaseDC.
    if (dc == nullptr || !dc->memory) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return vorn::gdi::deleteDc(hdc) ? TRUE : FALSE;
}

HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int cx, int cy) {
    if (vorn::gdi::findDc(hdc) == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (cx <= 0 || cy <= 0 || cx > kMaxSide || cy > kMaxSide) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return vorn::gdi::createBitmap(std::make_shared<vorn::gdi::PixelBuffer>(cx, cy, 0));
}

BOOL WINAPI BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC source, int sx, int sy, DWORD rop) {
    // Only SRCCOPY reads the source here. Any other operation goes to PatBlt, which is given
    // neither the source context nor its coordinates.
    if (rop != SRCCOPY) return PatBlt(hdc, x, y, cx, cy, rop);
    vorn::gdi::DeviceContext* dst = vorn::gdi::findDc(hdc);
    vorn::gdi::DeviceContext* src = vorn::gdi::findDc(source);
    if (dst == nullptr || src == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // An empty size or a source without a target counts as success with nothing drawn.
    if (cx <= 0 || cy <= 0 || !src->target) return TRUE;
    // Only the corners are converted to device coordinates; cx and cy are used as pixel counts, so
    // nothing is scaled.
    POINT from = src->toDevice(sx, sy);
    // A copy first, so that a blit within one buffer reads what was there before.
    vorn::gdi::PixelBuffer copy(cx, cy, 0);
    // Marks the pixels that really came from the source. Copying 4 columns from x = 8 of a source
    // 10 wide marks columns 0 and 1, and the destination keeps its own pixels under 2 and 3.
    std::vector<bool> present(static_cast<size_t>(cx) * static_cast<size_t>(cy), false);
    for (int row = 0; row < cy; ++row) {
        for (int col = 0; col < cx; ++col) {
            if (!src->target->contains(from.x + col, from.y + row)) continue;
            copy.row(row)[col] = src->target->row(from.y + row)[from.x + col];
            present[static_cast<size_t>(row * cx + col)] = true;
        }
    }
    POINT to = dst->toDevice(x, y);
    // The callback gets runs of destination pixels in device coordinates, x1 excluded, so
    // subtracting the target corner gives the place in the copy.
    vorn::gdi::forEachSpan(*dst, RECT{to.x, to.y, to.x + cx, to.y + cy},
                           [&](vorn::gdi::Pixel* line, int x0, int x1, int rowY) {
                               int row = rowY - to.y;
                               for (int px = x0; px < x1; ++px) {
                                   int col = px - to.x;
                                   if (present[static_cast<size_t>(row * cx + col)]) {
                                       line[px] = copy.row(row)[col];
                                   }
                               }
                           });
    return TRUE;
}

HBITMAP WINAPI LoadBitmapA(HINSTANCE instance, LPCSTR name) {
    // The system's own bitmaps (OBM_*) are not provided.
    if (instance == nullptr) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    HRSRC info = FindResourceA(instance, name, RT_BITMAP);
    // No error is set here, unlike for data that is found but cannot be decoded.
    if (info == nullptr) return nullptr;
    const auto* data = static_cast<const std::uint8_t*>(LockResource(LoadResource(instance, info)));
    std::optional<vorn::gdi::DibImage> dib =
        vorn::gdi::decodeDib(data, SizeofResource(instance, info), false);
    if (!dib) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    auto pixels = std::make_shared<vorn::gdi::PixelBuffer>(dib->width, dib->height, 0);
    // The top byte is dropped, so alpha in the resource does not reach the bitmap. The buffer was
    // made from the same width and height, so the index is valid for both as long as argb holds
    // one entry per pixel.
    for (size_t i = 0; i < dib->argb.size(); ++i) pixels->pixels[i] = dib->argb[i] & 0xFFFFFFu;
    return vorn::gdi::createBitmap(std::move(pixels));
}

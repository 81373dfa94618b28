// CreateDIBitmap: a device-dependent bitmap (the layer's 32-bit pixels) from a DIB's header,
// and with CBM_INIT from its colour table and rows.
#include <algorithm>
#include <new>

#include "../Api/Gdi.h"
#include "../Api/Kernel.h"
#include "DeviceContext.h"
#include "Dib.h"
#include "GdiObjects.h"

namespace {

constexpr LONG kMaxSide = 16384;

HBITMAP fail(DWORD error) {
    SetLastError(error);
    return nullptr;
}

// Copies the decoded rows into the bitmap; a DIB of another size fills what they share.
void copyRows(const vorn::gdi::DibImage& image, vorn::gdi::PixelBuffer& pixels) {
    int width = std::min(image.width, pixels.width);
    for (int y = 0; y < std::min(image.height, pixels.height); ++y) {
        const std::uint32_t* from = image.argb.data() + static_cast<size_t>(y) * image.width;
        vorn::gdi::Pixel* to = pixels.row(y);
        for (int x = 0; x < width; ++x) to[x] = from[x] & 0xFFFFFFu;
    }
}

}  // namespace

HBITMAP WINAPI CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                              const BITMAPINFO* info, UINT usage) {
    if (hdc != nullptr && vorn::gdi::findDc(hdc) == nullptr) return fail(ERROR_INVALID_HANDLE);
    // FIXME: DIB_PAL_COLORS needs logical palettes, which the layer does not keep.
    if (header == nullptr || usage != DIB_RGB_COLORS) return fail(ERROR_INVALID_PARAMETER);
    LONG width = header->biWidth;
    LONG height = header->biHeight;
    if (width <= 0 || height == 0 || width > kMaxSide || height > kMaxSide || height < -kMaxSide) {
        return fail(ERROR_INVALID_PARAMETER);
    }
    std::optional<vorn::gdi::DibLayout> layout;
    if ((init & CBM_INIT) != 0) {
        if (bits == nullptr || info == nullptr) return fail(ERROR_INVALID_PARAMETER);
        // The header's own size says how far it reaches; the caller vouches for the rest.
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(info);
        layout = vorn::gdi::dibLayout(bytes, std::max<DWORD>(info->bmiHeader.biSize, 40), false);
        if (!layout) return fail(ERROR_INVALID_PARAMETER);
    }
    try {
        auto pixels =
            std::make_shared<vorn::gdi::PixelBuffer>(width, height < 0 ? -height : height);
        if (layout) {
            const auto* palette = reinterpret_cast<const std::uint8_t*>(info) + layout->headerSize;
            copyRows(
                vorn::gdi::decodeDibRows(*layout, palette, static_cast<const std::uint8_t*>(bits)),
                *pixels);
        }
        return vorn::gdi::createBitmap(std::move(pixels));
    } catch (const std::bad_alloc&) {
        return fail(ERROR_NOT_ENOUGH_MEMORY);
    }
}

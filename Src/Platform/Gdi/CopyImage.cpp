// CopyImage of a bitmap: a new bitmap of the size asked for (0 keeps the source's side), the
// source stretched into it by nearest pixel, as StretchBlt's COLORONCOLOR does.
#include <memory>

#include "../Api/Kernel.h"
#include "../Api/User.h"
#include "GdiObjects.h"

namespace {

constexpr int kMaxSide = 16384;

std::shared_ptr<vorn::gdi::PixelBuffer> stretched(const vorn::gdi::PixelBuffer& from, int width,
                                                  int height) {
    auto to = std::make_shared<vorn::gdi::PixelBuffer>(width, height, 0);
    for (int y = 0; y < height; ++y) {
        int sy = static_cast<int>(static_cast<long long>(y) * from.height / height);
        for (int x = 0; x < width; ++x) {
            int sx = static_cast<int>(static_cast<long long>(x) * from.width / width);
            to->row(y)[x] = from.row(sy)[sx];
        }
    }
    return to;
}

}  // namespace

HANDLE WINAPI CopyImage(HANDLE h, UINT type, int cx, int cy, UINT flags) {
    (void)flags;
    if (type != IMAGE_BITMAP) {
        SetLastError(ERROR_INVALID_PARAMETER);  // icons and cursors are not copied here
        return nullptr;
    }
    auto* bitmap = vorn::gdi::findObjectOf<vorn::gdi::Bitmap>(h);
    if (bitmap == nullptr || !bitmap->pixels) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    const vorn::gdi::PixelBuffer& source = *bitmap->pixels;
    int width = cx != 0 ? cx : source.width;
    int height = cy != 0 ? cy : source.height;
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (width == 0 || height == 0 || source.width == 0 || source.height == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);  // a bitmap has at least one pixel each way
        return nullptr;
    }
    return vorn::gdi::createBitmap(stretched(source, width, height));
}

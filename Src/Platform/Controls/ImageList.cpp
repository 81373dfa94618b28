// ImageList_*: each list holds images of one size, kept as icon images (ARGB and mask). A list
// with ILC_MASK draws transparently; one without it keeps the picture on its background colour
// (black when there is none), and 32-bit lists keep the alpha.
#include "ImageList.h"

#include "../Api/CommCtrl.h"
#include "../Api/Kernel.h"
#include "../Api/User.h"
#include "../Gdi/HandleTable.h"
#include "../Gdi/IconTable.h"

namespace vorn::controls {

namespace {

// One list; the position of an entry in images is the index callers use, so removing one renumbers
// those behind it.
struct ImageList {
    int cx = 0;
    int cy = 0;
    UINT flags = 0;
    COLORREF background = CLR_NONE;
    std::vector<gdi::IconImage> images;
};

gdi::HandleTable<ImageList>& table() {
    // Built on first use and never deleted, so the table still exists while other static objects
    // are being destroyed.
    static auto* lists = new gdi::HandleTable<ImageList>(0x00040000);
    return *lists;
}

// Sets the last error itself, so a caller that gets null only has to return its own failure value.
ImageList* lookup(HIMAGELIST himl) {
    ImageList* list = table().find(gdi::handleBits(himl));
    if (list == nullptr) SetLastError(ERROR_INVALID_HANDLE);
    return list;
}

// Rejects -1 too, so functions that give -1 a meaning of its own must test for it first.
bool validIndex(const ImageList& list, int i) {
    return i >= 0 && static_cast<size_t>(i) < list.images.size();
}

// The icon's picture at the list's size, in the list's kind of pixels.
gdi::IconImage imageFor(const ImageList& list, const gdi::Icon& icon) {
    gdi::IconImage image =
        gdi::scaledImage(gdi::bestImage(icon, list.cx, list.cy), list.cx, list.cy);
    // A masked list stores the scaled picture as it is, and the background comes in only when it
    // is drawn.
    if ((list.flags & ILC_MASK) != 0) return image;
    bool keepAlpha = (list.flags & ILC_COLORDDB) == ILC_COLOR32;
    // The background is blended in at the moment the icon is added. A later ImageList_SetBkColor
    // does not recolour pictures already flattened here.
    gdi::Pixel back =
        list.background == CLR_NONE ? 0 : gdi::pixelFromColor(list.background & 0xFFFFFF);
    for (size_t i = 0; i < image.argb.size(); ++i) {
        std::uint32_t argb = image.argb[i];
        if (!keepAlpha) {
            // One opacity from either source: the pixel's alpha byte if the picture has alpha,
            // otherwise its mask, where a set entry means transparent. A masked pixel gets 0 and
            // ends as pure background, an unmasked one gets 255 and keeps its colour.
            unsigned alpha = image.alpha ? argb >> 24 : (image.mask[i] ? 0 : 255);
            image.argb[i] = 0xFF000000u | gdi::blendPixel(back, argb & 0xFFFFFF, alpha);
        }
        image.mask[i] = 0;
    }
    image.alpha = keepAlpha && image.alpha;
    return image;
}

// What ImageList_Draw shows of one image.
gdi::IconImage drawnImage(const ImageList& list, const gdi::IconImage& image, UINT style) {
    // Works on a copy, so blending and filling for one draw never alter the stored picture.
    gdi::IconImage shown = image;
    if ((style & (ILD_BLEND25 | ILD_BLEND50)) != 0) {
        // On the scale where 255 is opaque, 64 is about a quarter and 128 about half. ILD_BLEND50
        // wins if both bits are set.
        unsigned share = (style & ILD_BLEND50) != 0 ? 128 : 64;
        gdi::Pixel highlight = gdi::pixelFromColor(GetSysColor(COLOR_HIGHLIGHT));
        for (std::uint32_t& argb : shown.argb) {
            // The top byte is carried over unchanged, because the background step below still
            // reads the alpha from it. Blending first also keeps the highlight out of the
            // background colour.
            argb = (argb & 0xFF000000u) | gdi::blendPixel(argb & 0xFFFFFF, highlight, share);
        }
    }
    // A list without a background colour has nothing to fill with, so it is drawn transparently
    // whatever the style says.
    bool transparent = (style & ILD_TRANSPARENT) != 0 || list.background == CLR_NONE;
    if (!transparent) {
        // The list's background colour fills what the mask would let through.
        gdi::Pixel back = gdi::pixelFromColor(list.background & 0xFFFFFF);
        for (size_t i = 0; i < shown.argb.size(); ++i) {
            unsigned alpha = shown.alpha ? shown.argb[i] >> 24 : (shown.mask[i] ? 0 : 255);
            shown.argb[i] = 0xFF000000u | gdi::blendPixel(back, shown.argb[i] & 0xFFFFFF, alpha);
            shown.mask[i] = 0;
        }
        // Every pixel is now opaque, with 0xFF on top and a clear mask, so the picture no longer
        // counts as one with alpha.
        shown.alpha = false;
    }
    return shown;
}

}  // namespace

void destroyImageListsForTests() {
    table().eraseIf([](const ImageList&) { return true; });
}

}  // namespace vorn::controls

using vorn::controls::ImageList;

// The list starts empty: initial only reserves room. The last parameter is ignored, since the
// vector grows by itself.
HIMAGELIST WINAPI ImageList_Create(int cx, int cy, UINT flags, int initial, int) {
    if (cx <= 0 || cy <= 0 || initial < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto list = std::make_unique<ImageList>(ImageList{cx, cy, flags, CLR_NONE, {}});
    list->images.reserve(static_cast<size_t>(initial));
    std::uint32_t value = vorn::controls::table().add(std::move(list));
    // The table reports failure as 0, so 0 is never handed out as a handle.
    if (value == 0) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return vorn::gdi::handleOf<HIMAGELIST>(value);
}

BOOL WINAPI ImageList_Destroy(HIMAGELIST himl) {
    if (vorn::controls::lookup(himl) == nullptr) return FALSE;
    return vorn::controls::table().erase(vorn::gdi::handleBits(himl));
}

// Returns 0 both for an empty list and for a bad handle; only the last error, set by lookup, tells
// them apart.
int WINAPI ImageList_GetImageCount(HIMAGELIST himl) {
    ImageList* list = vorn::controls::lookup(himl);
    return list != nullptr ? static_cast<int>(list->images.size()) : 0;
}

BOOL WINAPI ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy) {
    ImageList* list = vorn::controls::lookup(himl);
    if (list == nullptr || cx == nullptr || cy == nullptr) return FALSE;
    *cx = list->cx;
    *cy = list->cy;
    return TRUE;
}

// An index of -1 appends and returns the new index; any other must already exist and is
// overwritten. All checks come before the conversion, so a failing call leaves the list as it was.
int WINAPI ImageList_ReplaceIcon(HIMAGELIST himl, int i, HICON hicon) {
    ImageList* list = vorn::controls::lookup(himl);
    if (list == nullptr) return -1;
    const vorn::gdi::Icon* icon = vorn::gdi::findIcon(hicon);
    if (icon == nullptr || icon->images.empty()) {
        SetLastError(ERROR_INVALID_CURSOR_HANDLE);
        return -1;
    }
    if (i != -1 && !vorn::controls::validIndex(*list, i)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    vorn::gdi::IconImage image = vorn::controls::imageFor(*list, *icon);
    if (i == -1) {
        list->images.push_back(std::move(image));
        return static_cast<int>(list->images.size()) - 1;
    }
    list->images[static_cast<size_t>(i)] = std::move(image);
    return i;
}

BOOL WINAPI ImageList_Remove(HIMAGELIST himl, int i) {
    ImageList* list = vorn::controls::lookup(himl);
    if (list == nullptr) return FALSE;
    if (i == -1) {
        list->images.clear();
        return TRUE;
    }
    if (!vorn::controls::validIndex(*list, i)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Later images move down by one: after removing index 1 of four, the old 2 and 3 are 1 and 2.
    list->images.erase(list->images.begin() + i);
    return TRUE;
}

HICON WINAPI ImageList_GetIcon(HIMAGELIST himl, int i, UINT) {
    ImageList* list = vorn::controls::lookup(himl);
    if (list == nullptr) return nullptr;
    if (!vorn::controls::validIndex(*list, i)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The icon is made from the stored picture, without the background fill or highlight that
    // drawing would add. The caller destroys it with DestroyIcon.
    return vorn::gdi::createIcon({list->images[static_cast<size_t>(i)]});
}

// CLR_NONE is returned for a bad handle and also when no colour was set before.
COLORREF WINAPI ImageList_SetBkColor(HIMAGELIST himl, COLORREF color) {
    ImageList* list = vorn::controls::lookup(himl);
    if (list == nullptr) return CLR_NONE;
    COLORREF previous = list->background;
    list->background = color;
    return previous;
}

COLORREF WINAPI ImageList_GetBkColor(HIMAGELIST himl) {
    ImageList* list = vorn::controls::lookup(himl);
    return list != nullptr ? list->background : CLR_NONE;
}

BOOL WINAPI ImageList_Draw(HIMAGELIST himl, int i, HDC hdc, int x, int y, UINT style) {
    ImageList* list = vorn::controls::lookup(himl);
    vorn::gdi::DeviceContext* dc = vorn::gdi::findDc(hdc);
    // The error is set here as well because lookup covers only the list handle, not the device
    // context.
    if (list == nullptr || dc == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!vorn::controls::validIndex(*list, i)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const vorn::gdi::IconImage& image = list->images[static_cast<size_t>(i)];
    // The mask is drawn from the stored picture, since drawnImage may clear it while filling the
    // background. ILD_MASK is tested first and so wins over ILD_IMAGE.
    if ((style & ILD_MASK) != 0) {
        vorn::gdi::drawIconImage(*dc, x, y, image, list->cx, list->cy, DI_MASK);
        return TRUE;
    }
    UINT flags = (style & ILD_IMAGE) != 0 ? DI_IMAGE : DI_NORMAL;
    vorn::gdi::drawIconImage(*dc, x, y, vorn::controls::drawnImage(*list, image, style), list->cx,
                             list->cy, flags);
    return TRUE;
}

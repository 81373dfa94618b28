// The device context table and the calls that change a context's state.
#include "DeviceContext.h"

#include <vector>

#include "../Api/Kernel.h"
#include "GdiObjects.h"
#include "HandleTable.h"

namespace vorn::gdi {

namespace {

// Built on first use and never freed, so a context can still be looked up while other static
// objects are destroyed at exit.
HandleTable<DeviceContext>& table() {
    static auto* dcs = new HandleTable<DeviceContext>(0x00020000);
    return *dcs;
}

// A handle findObject does not know changes nothing, so callers need not test first whether a
// slot, such as the bitmap's, holds an object.
void adjustSelections(HGDIOBJ object, int by) {
    if (GdiObject* found = findObject(object)) {
        found->selections += by;
    }
}

// The API calls below look contexts up through this, to have the last error set; deleteDc uses
// findDc and leaves the error alone.
DeviceContext* lookup(HDC hdc) {
    DeviceContext* dc = findDc(hdc);
    if (dc == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
    }
    return dc;
}

}  // namespace

HDC createDc(std::shared_ptr<PixelBuffer> target, POINT origin, Region clip) {
    auto dc = std::make_unique<DeviceContext>();
    // The bounds are taken before target is moved from. Without a target they are empty, and so is
    // the clip.
    RECT bounds = target ? RECT{0, 0, target->width, target->height} : RECT{0, 0, 0, 0};
    clip.intersect(bounds);
    dc->target = std::move(target);
    dc->origin = origin;
    dc->clip = std::move(clip);
    dc->selected[0] = GetStockObject(WHITE_BRUSH);
    dc->selected[1] = GetStockObject(BLACK_PEN);
    dc->selected[2] = GetStockObject(SYSTEM_FONT);
    // Each count taken here is given back by deleteDc or by the SelectObject that replaces the
    // object.
    for (HGDIOBJ object : dc->selected) adjustSelections(object, +1);
    std::uint32_t value = table().add(std::move(dc));
    if (value == 0) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return handleOf<HDC>(value);
}

DcFollower& follower() {
    static DcFollower installed = nullptr;
    return installed;
}

void setDcFollower(DcFollower installed) {
    follower() = installed;
}

// A following context is brought up to date before its pointer is returned, so callers never see
// the stale target or clip. The follower is given the context itself: looking it up here again
// would call the follower once more.
DeviceContext* findDc(HDC hdc) {
    DeviceContext* dc = table().find(handleBits(hdc));
    if (dc != nullptr && dc->follows != nullptr && follower() != nullptr) follower()(*dc);
    return dc;
}

bool deleteDc(HDC hdc) {
    DeviceContext* dc = findDc(hdc);
    if (dc == nullptr) {
        return false;
    }
    // The counts are given back before the erase, while the context that holds the handles still
    // exists.
    for (HGDIOBJ object : dc->selected) adjustSelections(object, -1);
    adjustSelections(dc->bitmap, -1);
    return table().erase(handleBits(hdc));
}

void deleteDcsForTests() {
    // The handles are gathered first because deleteDc erases from the table, which must not change
    // while forEach walks it.
    std::vector<std::uint32_t> open;
    table().forEach([&](std::uint32_t value, const DeviceContext&) { open.push_back(value); });
    for (std::uint32_t value : open) deleteDc(handleOf<HDC>(value));
}

// The full clip is copied before it is narrowed. The destructor puts that copy back, so nested
// narrowings must end in reverse order, and other changes made to the clip meanwhile are lost.
ClipNarrowing::ClipNarrowing(DeviceContext& dc, const RECT& logical) : dc_(dc), saved_(dc.clip) {
    dc_.clip.intersect(dc_.toDevice(logical));
}

ClipNarrowing::~ClipNarrowing() {
    dc_.clip = std::move(saved_);
}

}  // namespace vorn::gdi

using vorn::gdi::DeviceContext;

HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ object) {
    DeviceContext* dc = vorn::gdi::lookup(hdc);
    vorn::gdi::GdiObject* found = vorn::gdi::findObject(object);
    if (dc == nullptr || found == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (const auto* bitmap = std::get_if<vorn::gdi::Bitmap>(&found->data)) {
        // One memory context at a time holds a bitmap; other contexts hold none.
        if (!dc->memory || (found->selections > 0 && dc->bitmap != object && !found->stock)) {
            // Selecting the bitmap this context already holds passes the test, and a stock bitmap
            // may be in several contexts at once.
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        HGDIOBJ previous = dc->bitmap;
        // Down, then up: selecting the same bitmap again leaves its count as it was.
        vorn::gdi::adjustSelections(previous, -1);
        vorn::gdi::adjustSelections(object, +1);
        dc->bitmap = object;
        // The context shares the bitmap's pixels, so drawing changes the bitmap itself. Origin and
        // clip start afresh, as those of the previous bitmap need not fit.
        dc->target = bitmap->pixels;
        dc->origin = POINT{0, 0};
        dc->clip = vorn::gdi::Region(RECT{0, 0, bitmap->pixels->width, bitmap->pixels->height});
        return previous;
    }
    // The kind's index in the variant picks the slot, so brush, pen and font must stay kinds 0, 1
    // and 2.
    HGDIOBJ* slot = &dc->selected[found->data.index()];
    HGDIOBJ previous = *slot;
    if (previous != object) {
        vorn::gdi::adjustSelections(previous, -1);
        vorn::gdi::adjustSelections(object, +1);
        *slot = object;
    }
    return previous;
}

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = vorn::gdi::lookup(hdc);
    if (dc == nullptr) return CLR_INVALID;
    COLORREF previous = dc->textColor;
    // With the top byte cleared, a stored colour can never equal CLR_INVALID, which the getter
    // returns for failure.
    dc->textColor = color & 0x00FFFFFFu;
    return previous;
}

COLORREF WINAPI GetTextColor(HDC hdc) {
    DeviceContext* dc = vorn::gdi::lookup(hdc);
    return dc != nullptr ? dc->textColor : CLR_INVALID;
}

COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = vorn::gdi::lookup(hdc);
    if (dc == nullptr) return CLR_INVALID;
    COLORREF previous = dc->bkColor;
    dc->bkColor = color & 0x00FFFFFFu;
    return previous;
}

COLORREF WINAPI GetBkColor(HDC hdc) {
    DeviceContext* dc = vorn::gdi::lookup(hdc);
    return dc != nullptr ? dc->bkColor : CLR_INVALID;
}

int WINAPI SetBkMode(HDC hdc, int mode) {
    DeviceContext* dc = vorn::gdi::lookup(hdc);
    if (dc == nullptr) return 0;
    // Neither mode is 0, so a result of 0 can only mean failure.
    if (mode != TRANSPARENT && mode != OPAQUE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    int previous = dc->bkMode;
    dc->bkMode = mode;
    return previous;
}

int WINAPI GetBkMode(HDC hdc) {
    DeviceContext* dc = vorn::gdi::lookup(hdc);
    return dc != nullptr ? dc->bkMode : 0;
}

BOOL WINAPI MoveToEx(HDC hdc, int x, int y, LPPOINT previous) {
    DeviceContext* dc = vorn::gdi::lookup(hdc);
    if (dc == nullptr) return FALSE;
    // The old position is handed out before it is overwritten; both are in logical coordinates.
    if (previous != nullptr) *previous = dc->position;
    dc->position = POINT{x, y};
    return TRUE;
}

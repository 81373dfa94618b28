// The object table, the stock objects and the calls that create, query and delete objects.
#include "GdiObjects.h"

#include <array>
#include <cstring>

#include "../Api/Kernel.h"
#include "../Api/User.h"
#include "DeviceContext.h"
#include "Dpi.h"
#include "FontFace.h"
#include "HandleTable.h"
#include "SystemColors.h"

namespace vorn::gdi {

namespace {

// Allocated once and not deleted, so handles still resolve while static objects are destroyed at
// exit. The first handle is 0x00010001, so no handle equals a 16-bit number such as those
// systemColorOfBrush reads.
HandleTable<GdiObject>& table() {
    static auto* objects = new HandleTable<GdiObject>(0x00010000);
    return *objects;
}

LOGFONTA logFont(LONG height, LONG weight, const char* face, BYTE pitchAndFamily) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfPitchAndFamily = pitchAndFamily;
    // At most 31 characters are copied; the zeroed structure supplies the terminator when a longer
    // name is cut.
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

// The stock fonts at the system DPI: cell heights made for 96 dpi scaled, the GUI font of
// 8 points.
std::optional<LOGFONTA> stockFont(int i) {
    auto cell = [](LONG height96) { return scaledForDpi(height96); };
    switch (i) {
        case OEM_FIXED_FONT:
            return logFont(cell(12), FW_NORMAL, "Terminal", FIXED_PITCH | FF_MODERN);
        case ANSI_FIXED_FONT:
            return logFont(cell(12), FW_NORMAL, "Courier", FIXED_PITCH | FF_MODERN);
        case ANSI_VAR_FONT:
            return logFont(cell(13), FW_NORMAL, "MS Sans Serif", VARIABLE_PITCH | FF_SWISS);
        case SYSTEM_FONT:
        case DEVICE_DEFAULT_FONT:
            return logFont(cell(16), FW_BOLD, "System", VARIABLE_PITCH | FF_SWISS);
        case SYSTEM_FIXED_FONT:
            return logFont(cell(16), FW_NORMAL, "Fixedsys", FIXED_PITCH | FF_MODERN);
        case DEFAULT_GUI_FONT:
            // A negative height asks for the character height instead of the cell height. At 96
            // dpi, 8 * 96 / 72 is 10.67, which MulDiv rounds to 11, so the height is -11.
            return logFont(-MulDiv(8, systemDpi(), 72), FW_NORMAL, "MS Sans Serif",
                           VARIABLE_PITCH | FF_SWISS);
        default: return std::nullopt;
    }
}

// A stock font made at another DPI takes the height of this one; its face is realised again.
void followSystemDpi(Font& font) {
    // A font made by the program has stockIndex -1 and keeps the height it was given.
    if (font.stockIndex < 0 || font.dpi == systemDpi()) return;
    if (std::optional<LOGFONTA> lf = stockFont(font.stockIndex)) font.logFont = *lf;
    // Dropping the face makes fontFaceOf realise it again from the new height; without this the
    // font would report one size and draw another.
    font.face.reset();
    font.dpi = systemDpi();
}

// The stock objects by number; the numbers Windows gives to other objects (9, 15) have none.
std::optional<GdiObject> stockDefinition(int i) {
    // The true marks the object as stock, which is what DeleteObject and deleteObjectsForTests
    // look at.
    auto brush = [](COLORREF c) { return GdiObject{Brush{false, c}, true}; };
    auto pen = [](int style, COLORREF c) { return GdiObject{Pen{style, 1, c}, true}; };
    switch (i) {
        case WHITE_BRUSH: return brush(RGB(255, 255, 255));
        case LTGRAY_BRUSH: return brush(RGB(192, 192, 192));
        case GRAY_BRUSH: return brush(RGB(128, 128, 128));
        case DKGRAY_BRUSH: return brush(RGB(64, 64, 64));
        case BLACK_BRUSH: return brush(RGB(0, 0, 0));
        case NULL_BRUSH: return GdiObject{Brush{true, 0}, true};
        case WHITE_PEN: return pen(PS_SOLID, RGB(255, 255, 255));
        case BLACK_PEN: return pen(PS_SOLID, RGB(0, 0, 0));
        case NULL_PEN: return pen(PS_NULL, 0);
        default: break;
    }
    // A number that is neither brush nor pen may be a font. The font keeps the number i so that
    // followSystemDpi can later build its LOGFONTA again.
    if (std::optional<LOGFONTA> lf = stockFont(i)) {
        return GdiObject{Font{*lf, nullptr, i, systemDpi()}, true};
    }
    return std::nullopt;
}

// DEFAULT_GUI_FONT is the highest number stockDefinition knows. A stock object with a higher
// number needs this raised, or GetStockObject rejects it.
constexpr int kStockCount = DEFAULT_GUI_FONT + 1;

// The index of a system colour given as a brush, (HBRUSH)(COLOR_x + 1).
std::optional<int> systemColorOfBrush(HBRUSH brush) {
    auto value = reinterpret_cast<std::uintptr_t>(brush);
    // Zero is the null handle and not a colour. COLOR_WINDOW, which is 5, arrives as 6 and gives
    // index 5.
    if (value < 1 || value > static_cast<std::uintptr_t>(kSystemColorCount)) return std::nullopt;
    int index = static_cast<int>(value) - 1;
    return systemColorKnown(index) ? std::optional<int>(index) : std::nullopt;
}

}  // namespace

// The table takes over the object. When it is full the result is null and no error is set here, so
// the callers that report failure call SetLastError themselves.
HGDIOBJ addObject(GdiObject object) {
    std::uint32_t value = table().add(std::make_unique<GdiObject>(std::move(object)));
    return value == 0 ? nullptr : handleOf<HGDIOBJ>(value);
}

// The object stays owned by the table. The pointer survives later additions, since each object has
// its own allocation, but not the deletion of its handle.
GdiObject* findObject(HGDIOBJ handle) {
    return table().find(handleBits(handle));
}

bool isBrush(HBRUSH brush) {
    return findObjectOf<Brush>(brush) != nullptr || systemColorOfBrush(brush).has_value();
}

std::optional<COLORREF> brushColor(HBRUSH brush) {
    if (const Brush* b = findObjectOf<Brush>(brush)) {
        return b->hollow ? std::nullopt : std::optional<COLORREF>(b->color);
    }
    if (std::optional<int> index = systemColorOfBrush(brush)) {
        // The colour is asked for at each call and not stored with the handle.
        return GetSysColor(*index);
    }
    return std::nullopt;
}

HBITMAP createBitmap(std::shared_ptr<PixelBuffer> pixels) {
    HGDIOBJ handle = addObject(GdiObject{Bitmap{std::move(pixels)}});
    if (handle == nullptr) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return static_cast<HBITMAP>(handle);
}

HGDIOBJ stockBitmap() {
    // Made on the first call and then shared by all callers; the stock flag keeps DeleteObject
    // from removing it while this static still holds the handle.
    static HGDIOBJ bitmap =
        addObject(GdiObject{Bitmap{std::make_shared<PixelBuffer>(1, 1, 0)}, true});
    return bitmap;
}

FontFace& fontFaceOf(HFONT handle) {
    Font* font = findObjectOf<Font>(handle);
    if (font == nullptr) {
        // A null, deleted or non-font handle ends here, so a caller gets a usable face without
        // checking first.
        font = findObjectOf<Font>(GetStockObject(SYSTEM_FONT));
    }
    // This has to come before the test for a face, or a stock font would keep the face of the
    // former DPI. A DPI change or DeleteObject can release the face, so the returned reference is
    // for immediate use.
    followSystemDpi(*font);
    if (!font->face) {
        font->face = FontFace::realize(font->logFont);
    }
    return *font->face;
}

void deleteObjectsForTests() {
    // The stock objects must stay: GetStockObject and stockBitmap keep their handles in statics
    // and would go on returning them after the objects were gone.
    table().eraseIf([](const GdiObject& object) { return !object.stock; });
}

}  // namespace vorn::gdi

using vorn::gdi::Brush;
using vorn::gdi::Font;
using vorn::gdi::GdiObject;
using vorn::gdi::Pen;

HGDIOBJ WINAPI GetStockObject(int i) {
    static std::array<HGDIOBJ, vorn::gdi::kStockCount> stock{};
    if (i < 0 || i >= vorn::gdi::kStockCount) {
        return nullptr;
    }
    // Each stock object is made when first asked for, and its handle then stays the same. A number
    // without a definition keeps a null slot and returns null.
    if (stock[static_cast<size_t>(i)] == nullptr) {
        if (auto definition = vorn::gdi::stockDefinition(i)) {
            stock[static_cast<size_t>(i)] = vorn::gdi::addObject(std::move(*definition));
        }
    }
    return stock[static_cast<size_t>(i)];
}

BOOL WINAPI DeleteObject(HGDIOBJ handle) {
    GdiObject* object = vorn::gdi::findObject(handle);
    if (object == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Deleting a stock object counts as success although nothing happens, so a program may delete
    // whatever it had selected.
    if (object->stock) {
        return TRUE;
    }
    // A device context still draws with it: the caller must select it out first.
    if (object->selections > 0) {
        SetLastError(ERROR_BUSY);
        return FALSE;
    }
    // Erasing a bitmap gives up only its share of the pixels; they live on while another owner
    // holds them.
    vorn::gdi::table().erase(vorn::gdi::handleBits(handle));
    return TRUE;
}

DWORD WINAPI GetObjectType(HGDIOBJ handle) {
    if (const auto* dc = vorn::gdi::findDc(static_cast<HDC>(handle))) {
        return dc->memory ? OBJ_MEMDC : OBJ_DC;
    }
    GdiObject* object = vorn::gdi::findObject(handle);
    if (object == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    // The order must match the alternatives of GdiObject::data, whose index picks the entry: 0 is
    // Brush and 3 is Bitmap. A new alternative needs an entry here too.
    static constexpr DWORD kTypes[] = {OBJ_BRUSH, OBJ_PEN, OBJ_FONT, OBJ_BITMAP};
    return kTypes[object->data.index()];
}

int WINAPI GetObjectA(HANDLE handle, int size, LPVOID out) {
    GdiObject* object = vorn::gdi::findObject(handle);
    if (object == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    // A null buffer asks for the size alone. A buffer that is too small is left untouched and
    // gives 0, so a structure is never partly written.
    auto give = [&](const auto& value) {
        int needed = static_cast<int>(sizeof value);
        if (out == nullptr) return needed;
        if (size < needed) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return 0;
        }
        std::memcpy(out, &value, sizeof value);
        return needed;
    };
    if (const auto* brush = std::get_if<Brush>(&object->data)) {
        return give(
            LOGBRUSH{static_cast<UINT>(brush->hollow ? BS_NULL : BS_SOLID), brush->color, 0});
    }
    if (const auto* pen = std::get_if<Pen>(&object->data)) {
        return give(LOGPEN{static_cast<UINT>(pen->style), POINT{pen->width, 0}, pen->color});
    }
    if (const auto* bitmap = std::get_if<vorn::gdi::Bitmap>(&object->data)) {
        const vorn::gdi::PixelBuffer& p = *bitmap->pixels;
        // Rows are reported as 32-bit pixels without padding, so a width of 10 gives 40 bytes. The
        // bits pointer is null: the pixels are not exposed here.
        return give(BITMAP{0, p.width, p.height, p.width * 4, 1, 32, nullptr});
    }
    Font& font = std::get<Font>(object->data);
    // Brush, pen and bitmap have returned by now, so only a font is left. Its height is brought up
    // to date first, to agree with what fontFaceOf realises.
    vorn::gdi::followSystemDpi(font);
    return give(font.logFont);
}

HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
    // Only the three colour bytes are kept: 0x02112233 is stored as 0x00112233.
    HGDIOBJ handle = vorn::gdi::addObject(GdiObject{Brush{false, color & 0x00FFFFFFu}});
    if (handle == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    }
    return static_cast<HBRUSH>(handle);
}

HPEN WINAPI CreatePen(int style, int width, COLORREF color) {
    // The accepted styles run from 0 to 6, PS_NULL among them. A width below 1 is no error; the
    // pen gets a width of 1.
    if (style < PS_SOLID || style > PS_INSIDEFRAME) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // FIXME: dashed and dotted pens draw solid.
    HGDIOBJ handle = vorn::gdi::addObject(GdiObject{Pen{style, width < 1 ? 1 : width, color}});
    if (handle == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    }
    return static_cast<HPEN>(handle);
}

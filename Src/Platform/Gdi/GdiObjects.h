// The GDI objects a device context selects: brushes, pens and fonts. Stock objects (and the
// system colour brushes) live for the whole process; DeleteObject leaves them alone and refuses
// an object that a device context still holds. The stock fonts are as tall as the system DPI
// makes them.
#pragma once

#include <memory>
#include <optional>
#include <variant>

#include "../Api/Gdi.h"
#include "PixelBuffer.h"

namespace vorn::gdi {

class FontFace;

struct Brush {
    bool hollow = false;
    COLORREF color = 0;
};

struct Pen {
    int style = PS_SOLID;
    int width = 1;
    COLORREF color = 0;
};

struct Font {
    LOGFONTA logFont{};
    std::shared_ptr<FontFace> face;  // realised on first use
    // A stock font's number and the DPI its height is for: stock fonts follow the system DPI.
    int stockIndex = -1;
    int dpi = 0;
};

// Shared with the memory device context that selects it, which draws into the same pixels.
struct Bitmap {
    std::shared_ptr<PixelBuffer> pixels;
};

struct GdiObject {
    std::variant<Brush, Pen, Font, Bitmap> data;
    bool stock = false;
    int selections = 0;  // device contexts holding it
};

HGDIOBJ addObject(GdiObject object);
GdiObject* findObject(HGDIOBJ handle);
template <typename T>
T* findObjectOf(HGDIOBJ handle) {
    GdiObject* object = findObject(handle);
    return object != nullptr ? std::get_if<T>(&object->data) : nullptr;
}

// A brush handle's colour: a brush object, or a system colour given as (HBRUSH)(COLOR_x + 1).
// Empty for a hollow brush or a handle that is neither.
std::optional<COLORREF> brushColor(HBRUSH brush);
bool isBrush(HBRUSH brush);

// A bitmap object over the pixels; NULL with ERROR_NOT_ENOUGH_MEMORY when the table is full.
HBITMAP createBitmap(std::shared_ptr<PixelBuffer> pixels);
// The 1 x 1 bitmap a new memory device context holds.
HGDIOBJ stockBitmap();

// The realised face of a font object (the system font for anything else).
FontFace& fontFaceOf(HFONT font);

// Drops every object that is not stock, as the end of a process would.
void deleteObjectsForTests();

}  // namespace vorn::gdi

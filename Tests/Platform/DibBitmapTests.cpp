// CreateDIBitmap: each pixel format with its colour table, rows bottom up and top down, and the
// calls it refuses. The DIBs are built here, row by row as the format stores them.
#include <cstdint>
#include <cstring>
#include <vector>

#include "Harness.h"
#include "Platform/Win32.h"

namespace vorn::test {
namespace {

// A DIB of bits a pixel: its BITMAPINFO with the colour table, and its rows. values are the
// pixels from the top row down, palette indexes or 0x00RRGGBB colours.
struct Dib {
    // The header and, straight after it, the colour table in four-byte entries. It is a byte
    // vector because BITMAPINFO declares room for one colour only, while the tests need up to 256.
    std::vector<std::uint8_t> info;
    std::vector<std::uint8_t> bits;

    // Points into info, so it holds only while this Dib lives and info is not resized.
    const BITMAPINFO* bmi() const { return reinterpret_cast<const BITMAPINFO*>(info.data()); }
    const BITMAPINFOHEADER* header() const { return &bmi()->bmiHeader; }
};

// Builds the whole DIB in memory. A negative height stores the rows top down, as the format has
// it, while values always run from the picture's top row. values must hold at least width times
// rows entries, and palette indexes must fit in the given bits because they are not masked.
// compression goes into the header only; the rows are always written uncompressed.
Dib makeDib(int bits, int width, int height, const std::vector<COLORREF>& table,
            const std::vector<std::uint32_t>& values, DWORD compression = BI_RGB) {
    Dib dib;
    // An empty table, as for 24 and 32 bits, leaves the header alone.
    dib.info.resize(sizeof(BITMAPINFOHEADER) + 4 * table.size());
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bits);
    h.biCompression = compression;
    // The count tells the reader where the table ends. For 8 bits, a table of 5 gives 5 here, not
    // the full 256.
    h.biClrUsed = static_cast<DWORD>(table.size());
    std::memcpy(dib.info.data(), &h, sizeof h);
    // Table entries store blue, green, red and a reserved byte, while a COLORREF has red in its
    // lowest byte, so the channels are written one by one. The fourth byte keeps the zero from
    // resize.
    for (size_t i = 0; i < table.size(); ++i) {
        std::uint8_t* q = dib.info.data() + sizeof h + 4 * i;
        q[0] = GetBValue(table[i]);
        q[1] = GetGValue(table[i]);
        q[2] = GetRValue(table[i]);
    }
    int rows = height < 0 ? -height : height;
    // Each row is padded to a multiple of four bytes. For 3 pixels of 24 bits, (72 + 31) / 32 * 4
    // gives 12 bytes, 9 of them used; for 11 pixels of 1 bit, (11 + 31) / 32 * 4 gives 4.
    size_t stride = (static_cast<size_t>(width) * static_cast<size_t>(bits) + 31) / 32 * 4;
    // The zeros matter: packed pixels are ORed into their bytes below, and padding and the fourth
    // byte of 32-bit pixels are never written.
    dib.bits.assign(stride * static_cast<size_t>(rows), 0);
    for (int y = 0; y < rows; ++y) {
        // Bottom-up rows store the picture's last row first.
        std::uint8_t* row =
            dib.bits.data() + stride * static_cast<size_t>(height < 0 ? y : rows - 1 - y);
        for (int x = 0; x < width; ++x) {
            // y counts picture rows from the top, whichever way they are stored; only the choice
            // of row above depends on the sign of the height.
            std::uint32_t v = values[static_cast<size_t>(y * width + x)];
            // Whole-byte pixels store blue first. For 0x0014FC0B the bytes are 0B, FC, 14.
            if (bits >= 24) {
                std::uint8_t* p = row + static_cast<size_t>(x) * static_cast<size_t>(bits / 8);
                p[0] = static_cast<std::uint8_t>(v);
                p[1] = static_cast<std::uint8_t>(v >> 8);
                p[2] = static_cast<std::uint8_t>(v >> 16);
            } else {
                // Smaller pixels are packed with the leftmost in the highest bits. At 4 bits, x =
                // 0 shifts by 4 and x = 1 by 0 in the same byte; at 1 bit, x = 10 lands in byte 1
                // with a shift of 5. At 8 bits the shift is always 0.
                size_t bit = static_cast<size_t>(x) * static_cast<size_t>(bits);
                row[bit / 8] =
                    static_cast<std::uint8_t>(row[bit / 8] | (v << (8 - bits - bit % 8)));
            }
        }
    }
    return dib;
}

// The bitmap's pixel at (x, y), read through a memory device context.
COLORREF pixelOf(HBITMAP bitmap, int x, int y) {
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, bitmap);
    COLORREF c = GetPixel(memory, x, y);
    // The bitmap must leave the device context before the caller deletes it, since a selected
    // object cannot be deleted.
    SelectObject(memory, old);
    DeleteDC(memory);
    return c;
}

// Red is the index itself, so up to 256 colours all differ; beyond that they repeat. Entry 2, for
// example, is RGB(2, 253, 14).
std::vector<COLORREF> distinctColours(size_t count) {
    std::vector<COLORREF> colours;
    for (size_t i = 0; i < count; ++i) {
        colours.push_back(
            RGB(static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 7)));
    }
    return colours;
}

using DibBitmapTest = HeadlessTest;

// Draws nothing itself: it builds a DIB from known colours, has CreateDIBitmap convert it, and
// reads every pixel back against the expected list.
TEST_F(DibBitmapTest, EachFormatShowsItsOwnColoursTopRowFirst) {
    struct Case {
        const char* what;
        int bits;
        int width;
        int height;  // negative: rows stored top down
        size_t colours;
    };
    // The widths are chosen for their row ends: 11 pixels of 1 bit spill into a second byte, 7 of
    // 4 bits end in half a byte, and 3 of 24 bits need padding. 16 by 16 pixels use each of the
    // 256 indexes once.
    const Case cases[] = {
        {"1 bit", 1, 11, 3, 2},
        {"4 bits, top down", 4, 7, -3, 16},
        {"8 bits with all 256 colours", 8, 16, 16, 256},
        {"8 bits, a colour table of 5", 8, 6, 2, 5},
        {"24 bits", 24, 3, 2, 0},
        {"32 bits, top down", 32, 5, -2, 0},
    };
    HDC screen = GetDC(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<COLORREF> table = distinctColours(c.colours);
        int rows = c.height < 0 ? -c.height : c.height;
        std::vector<std::uint32_t> values;
        std::vector<COLORREF> expected;
        for (int i = 0; i < c.width * rows; ++i) {
            if (c.colours > 0) {
                // The indexes run through the table and start over: with 5 colours, pixel 5 has
                // index 0 again.
                values.push_back(static_cast<std::uint32_t>(i) % c.colours);
                expected.push_back(table[values.back()]);
            } else {
                // The largest case without a table has 10 pixels, so i stays at 9 or below and the
                // channels within a byte: 180, 228 and 99 at the end.
                COLORREF colour = RGB(i * 20, 255 - i * 3, i * 11);
                // makeDib takes 0x00RRGGBB but a COLORREF is 0x00BBGGRR, so red and blue change
                // places.
                values.push_back((GetRValue(colour) << 16) | (GetGValue(colour) << 8) |
                                 GetBValue(colour));
                expected.push_back(colour);
            }
        }
        Dib dib = makeDib(c.bits, c.width, c.height, table, values);
        HBITMAP bitmap = CreateDIBitmap(screen, dib.header(), CBM_INIT, dib.bits.data(), dib.bmi(),
                                        DIB_RGB_COLORS);
        ASSERT_NE(bitmap, nullptr);
        BITMAP size{};
        ASSERT_NE(GetObjectA(bitmap, sizeof size, &size), 0);
        // The size is the picture's, so a top-down DIB of height -3 must still report 3 rows.
        EXPECT_EQ(size.bmWidth, c.width);
        EXPECT_EQ(size.bmHeight, rows);
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < c.width; ++x) {
                ASSERT_EQ(pixelOf(bitmap, x, y), expected[static_cast<size_t>(y * c.width + x)])
                    << x << "," << y;
            }
        }
        DeleteObject(bitmap);
    }
    ReleaseDC(nullptr, screen);
}

// Index 7 is a valid 8-bit value, but the header says the table holds two colours, so there is no
// entry to look up.
TEST_F(DibBitmapTest, AnIndexPastAShortColourTableIsBlack) {
    std::vector<COLORREF> two = {RGB(10, 20, 30), RGB(200, 100, 50)};
    Dib dib = makeDib(8, 3, 1, two, {0, 1, 7});
    HBITMAP bitmap =
        CreateDIBitmap(nullptr, dib.header(), CBM_INIT, dib.bits.data(), dib.bmi(), DIB_RGB_COLORS);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(pixelOf(bitmap, 0, 0), two[0]);
    EXPECT_EQ(pixelOf(bitmap, 1, 0), two[1]);
    EXPECT_EQ(pixelOf(bitmap, 2, 0), RGB(0, 0, 0));
    DeleteObject(bitmap);
}

TEST_F(DibBitmapTest, WithoutInitTheBitmapHasTheHeadersSizeAndNothingIsRead) {
    // 40 times 25 makes the 1000 values; the negative height must come out as 25.
    Dib dib = makeDib(8, 40, -25, distinctColours(4), std::vector<std::uint32_t>(1000, 1));
    // Without CBM_INIT both the rows and the format are null, so the call can succeed only from
    // the header's size.
    HBITMAP bitmap = CreateDIBitmap(nullptr, dib.header(), 0, nullptr, nullptr, DIB_RGB_COLORS);
    ASSERT_NE(bitmap, nullptr);
    BITMAP size{};
    ASSERT_NE(GetObjectA(bitmap, sizeof size, &size), 0);
    EXPECT_EQ(size.bmWidth, 40);
    EXPECT_EQ(size.bmHeight, 25);
    DeleteObject(bitmap);
}

// Each case spoils one thing in a call that would otherwise be in order, so the error can be put
// down to that one thing.
TEST_F(DibBitmapTest, CallsItCannotHonourFailWithTheirError) {
    Dib good = makeDib(8, 2, 2, distinctColours(4), {0, 1, 2, 3});
    Dib rle = makeDib(8, 2, 2, distinctColours(4), {0, 1, 2, 3}, BI_RLE8);
    Dib sixteen = makeDib(8, 2, 2, distinctColours(4), {0, 1, 2, 3});
    // The depth is changed after building because makeDib packs whole bytes from 24 bits up and
    // parts of a byte up to 8, and has no branch for 16.
    reinterpret_cast<BITMAPINFOHEADER*>(sixteen.info.data())->biBitCount = 16;
    // Copies, so that good stays usable for the other cases. They are passed without CBM_INIT,
    // rows or format, which leaves the size as the only reason to refuse.
    BITMAPINFOHEADER wide = *good.header();
    wide.biWidth = 0;
    BITMAPINFOHEADER flat = *good.header();
    flat.biHeight = 0;
    BITMAPINFOHEADER huge = *good.header();
    huge.biWidth = 100000;
    HDC memory = CreateCompatibleDC(nullptr);
    struct Case {
        const char* what;
        HDC hdc;
        const BITMAPINFOHEADER* header;
        DWORD init;
        const void* bits;
        const BITMAPINFO* info;
        UINT usage;
        DWORD error;
    };
    // The pointers reach into the DIBs and headers above, which live until the test ends. Only the
    // last case has a bad device context, and it alone expects ERROR_INVALID_HANDLE.
    const Case cases[] = {
        {"no header", memory, nullptr, CBM_INIT, good.bits.data(), good.bmi(), DIB_RGB_COLORS,
         ERROR_INVALID_PARAMETER},
        {"palette indexes", memory, good.header(), CBM_INIT, good.bits.data(), good.bmi(),
         DIB_PAL_COLORS, ERROR_INVALID_PARAMETER},
        {"no width", memory, &wide, 0, nullptr, nullptr, DIB_RGB_COLORS, ERROR_INVALID_PARAMETER},
        {"no height", memory, &flat, 0, nullptr, nullptr, DIB_RGB_COLORS, ERROR_INVALID_PARAMETER},
        {"too wide", memory, &huge, 0, nullptr, nullptr, DIB_RGB_COLORS, ERROR_INVALID_PARAMETER},
        {"init without rows", memory, good.header(), CBM_INIT, nullptr, good.bmi(), DIB_RGB_COLORS,
         ERROR_INVALID_PARAMETER},
        {"init without a format", memory, good.header(), CBM_INIT, good.bits.data(), nullptr,
         DIB_RGB_COLORS, ERROR_INVALID_PARAMETER},
        {"compressed rows", memory, rle.header(), CBM_INIT, rle.bits.data(), rle.bmi(),
         DIB_RGB_COLORS, ERROR_INVALID_PARAMETER},
        {"16 bits", memory, sixteen.header(), CBM_INIT, sixteen.bits.data(), sixteen.bmi(),
         DIB_RGB_COLORS, ERROR_INVALID_PARAMETER},
        {"no such device context", reinterpret_cast<HDC>(0x7777), good.header(), CBM_INIT,
         good.bits.data(), good.bmi(), DIB_RGB_COLORS, ERROR_INVALID_HANDLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the error of the previous case, which would otherwise pass for this one's.
        SetLastError(0);
        EXPECT_EQ(CreateDIBitmap(c.hdc, c.header, c.init, c.bits, c.info, c.usage), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
    DeleteDC(memory);
}

}  // namespace
}  // namespace vorn::test

// Icons: the system's stock icons at both sizes with their masks, shared icons that survive
// DestroyIcon, copies the caller owns.
#include <string>

#include "Harness.h"
#include "Pixels.h"
#include "Platform/Win32.h"

namespace {

constexpr COLORREF kGreen = RGB(0, 255, 0);

struct StockCase {
    const char* name;
    LPCSTR id;
    // Halved for the 16 x 16 picture, so the colour must also be found there: {8, 16} is looked up
    // at (4, 8) of the small one.
    POINT probe;  // a point of the 32 x 32 picture and its colour
    COLORREF color;
};

const StockCase kStock[] = {
    {"Application", IDI_APPLICATION, {16, 20}, RGB(255, 255, 255)},
    {"Hand", IDI_HAND, {16, 5}, RGB(255, 0, 0)},
    {"Question", IDI_QUESTION, {8, 16}, RGB(255, 255, 255)},
    {"Exclamation", IDI_EXCLAMATION, {10, 24}, RGB(255, 255, 0)},
    {"Asterisk", IDI_ASTERISK, {8, 16}, RGB(255, 255, 255)},
    {"WinLogo", IDI_WINLOGO, {8, 8}, RGB(255, 0, 0)},
};

class IconTest : public vorn::test::HeadlessTest {
protected:
    void SetUp() override {
        // Room for a 32 x 32 icon at x = 0 and a small one at x = 40, with eight rows left below
        // that must stay green.
        canvas = vorn::test::makeCanvas(80, 40, kGreen);
        hdc = GetDC(canvas);
    }
    void TearDown() override { ReleaseDC(canvas, hdc); }
    COLORREF at(int x, int y) const { return vorn::test::pixelAt(canvas, x, y); }

    HWND canvas = nullptr;
    HDC hdc = nullptr;
};

TEST_F(IconTest, StockIconsDrawAtBothSizesWithTransparentCorners) {
    for (const StockCase& c : kStock) {
        SCOPED_TRACE(c.name);
        RECT all{0, 0, 80, 40};
        HBRUSH green = CreateSolidBrush(kGreen);
        // Painted over in each round, so that no pixel of the previous icon can pass for this
        // one's.
        FillRect(hdc, &all, green);
        DeleteObject(green);
        HICON icon = LoadIconA(nullptr, c.id);
        ASSERT_NE(icon, nullptr);
        ASSERT_TRUE(DrawIcon(hdc, 0, 0, icon));
        ASSERT_TRUE(DrawIconEx(hdc, 40, 0, icon, 16, 16, 0, nullptr, DI_NORMAL));
        for (POINT corner :
             {POINT{0, 0}, POINT{31, 0}, POINT{0, 31}, POINT{40, 0}, POINT{55, 15}}) {
            EXPECT_EQ(at(corner.x, corner.y), kGreen) << corner.x << "," << corner.y;
        }
        EXPECT_EQ(at(c.probe.x, c.probe.y), c.color);
        EXPECT_EQ(at(40 + c.probe.x / 2, c.probe.y / 2), c.color) << "the same picture, small";
        RECT big = vorn::test::inkBox(canvas, RECT{0, 0, 32, 32}, kGreen);
        // Searched 32 pixels wide although the icon is 16, so that a picture drawn too large is
        // noticed.
        RECT small = vorn::test::inkBox(canvas, RECT{40, 0, 72, 32}, kGreen);
        EXPECT_GE(big.right - big.left, 24) << "the picture fills most of 32 x 32";
        EXPECT_LE(small.right, 56) << "the small one stays within 16 x 16";
        EXPECT_GE(small.right - small.left, 12);
        EXPECT_EQ(vorn::test::countPixels(canvas, RECT{0, 32, 80, 40}, kGreen), 80 * 8);
    }
}

TEST_F(IconTest, SharedIconsSurviveDestroyIconAndCopiesDoNot) {
    HICON shared = LoadIconA(nullptr, IDI_HAND);
    // IDI_ERROR is another name for IDI_HAND, so the same handle must come back.
    EXPECT_EQ(LoadIconA(nullptr, IDI_ERROR), shared) << "loaded once";
    // Reports success but leaves a shared icon in place, as the drawing after it shows.
    EXPECT_TRUE(DestroyIcon(shared));
    EXPECT_TRUE(DrawIcon(hdc, 0, 0, shared));
    EXPECT_EQ(at(16, 5), RGB(255, 0, 0));

    HICON copy = CopyIcon(shared);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, shared);
    // A width and height of zero without DI_DEFAULTSIZE mean the icon's own size, so (56, 16) here
    // is (16, 16) of the picture.
    EXPECT_TRUE(DrawIconEx(hdc, 40, 0, copy, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(at(56, 16), at(16, 16)) << "the copy draws the same picture";
    EXPECT_TRUE(DestroyIcon(copy));
    // The copy was the caller's and is gone: a second destroy fails with an error code, and
    // drawing it fails too.
    EXPECT_FALSE(DestroyIcon(copy));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_CURSOR_HANDLE));
    EXPECT_FALSE(DrawIcon(hdc, 0, 0, copy));
}

TEST_F(IconTest, IconsThatCannotBeLoadedFailWithAReason) {
    EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(1)), nullptr);
    EXPECT_NE(GetLastError(), 0u);
    // Cleared, so that the error of the first load cannot satisfy the second check.
    SetLastError(0);
    EXPECT_EQ(LoadIconA(reinterpret_cast<HINSTANCE>(0x400000), MAKEINTRESOURCEA(101)), nullptr);
    EXPECT_NE(GetLastError(), 0u);
}

TEST_F(IconTest, MasksAndImagesDrawApart) {
    HICON icon = LoadIconA(nullptr, IDI_HAND);
    DrawIconEx(hdc, 0, 0, icon, 0, 0, 0, nullptr, DI_MASK);
    EXPECT_EQ(at(0, 0), kGreen) << "the mask keeps the background where it is set";
    // The mask is combined by AND: its zeros turn the picture's pixels black and its ones leave
    // the canvas as it was.
    EXPECT_EQ(at(16, 5), RGB(0, 0, 0)) << "and blacks out the picture";
    DrawIconEx(hdc, 40, 0, icon, 0, 0, 0, nullptr, DI_IMAGE);
    EXPECT_NE(at(40, 0), kGreen) << "the image alone covers the whole square";
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    // With a brush the square is first filled with the brush's colour, so the transparent corner
    // turns to button face where the mask alone had left green. A system colour brush is not the
    // caller's to delete.
    DrawIconEx(hdc, 0, 0, icon, 0, 0, 0, face, DI_NORMAL);
    EXPECT_EQ(at(0, 0), RGB(192, 192, 192)) << "drawn over the flicker-free brush";
}

}  // namespace

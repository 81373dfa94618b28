// Image lists: icons appended and replaced by index, given back as icons, drawn with their masks.
#include "Harness.h"
#include "Pixels.h"
#include "Platform/Win32.h"

namespace {

// Checks an image list by drawing its images into a headless window and reading single pixels
// back. The fixture gives each test an empty list of 16 by 16 images with masks and a 96 by 32
// canvas, whose green shows wherever a draw left the background alone. Pictures are placed 32
// pixels apart, so picture i starts at x = i * 32 with a green gap after it.
constexpr COLORREF kGreen = RGB(0, 255, 0);

class ImageListTest : public vorn::test::HeadlessTest {
protected:
    void SetUp() override {
        canvas = vorn::test::makeCanvas(96, 32, kGreen);
        hdc = GetDC(canvas);
        list = ImageList_Create(16, 16, ILC_MASK | ILC_COLOR32, 4, 4);
    }
    void TearDown() override {
        ImageList_Destroy(list);
        ReleaseDC(canvas, hdc);
    }
    COLORREF at(int x, int y) const { return vorn::test::pixelAt(canvas, x, y); }

    HWND canvas = nullptr;
    HDC hdc = nullptr;
    HIMAGELIST list = nullptr;
};

TEST_F(ImageListTest, IconsAreAppendedAndReplacedByIndex) {
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    EXPECT_EQ(ImageList_AddIcon(list, LoadIconA(nullptr, IDI_HAND)), 0);
    EXPECT_EQ(ImageList_AddIcon(list, LoadIconA(nullptr, IDI_EXCLAMATION)), 1);
    EXPECT_EQ(ImageList_ReplaceIcon(list, -1, LoadIconA(nullptr, IDI_WINLOGO)), 2);
    EXPECT_EQ(ImageList_GetImageCount(list), 3);
    // Takes the exclamation mark's place, so the draw of index 1 below must show the question mark
    // instead.
    EXPECT_EQ(ImageList_ReplaceIcon(list, 1, LoadIconA(nullptr, IDI_QUESTION)), 1);
    // With three images the indexes run from 0 to 2; index 3 is refused, as -1 is the way to
    // append.
    EXPECT_EQ(ImageList_ReplaceIcon(list, 3, LoadIconA(nullptr, IDI_QUESTION)), -1);
    EXPECT_EQ(ImageList_ReplaceIcon(list, -1, reinterpret_cast<HICON>(0x5555)), -1);
    EXPECT_EQ(ImageList_GetImageCount(list), 3);
    int cx = 0, cy = 0;
    ASSERT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
    EXPECT_EQ(cx, 16);
    EXPECT_EQ(cy, 16);

    // Each index draws its own picture: red hand, white question, the logo's squares.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(ImageList_Draw(list, i, hdc, i * 32, 0, ILD_TRANSPARENT));
    EXPECT_EQ(at(8, 2), RGB(255, 0, 0));
    EXPECT_EQ(at(36, 8), RGB(255, 255, 255));
    EXPECT_EQ(at(64 + 4, 4), RGB(255, 0, 0));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(at(i * 32, 15), kGreen) << "transparent corner " << i;
    EXPECT_EQ(at(20, 8), kGreen) << "the image is 16 pixels wide";
    EXPECT_FALSE(ImageList_Draw(list, 3, hdc, 0, 0, ILD_NORMAL));
}

TEST_F(ImageListTest, GetIconGivesANewIconThatDrawsTheSame) {
    ImageList_AddIcon(list, LoadIconA(nullptr, IDI_ASTERISK));
    HICON icon = ImageList_GetIcon(list, 0, ILD_TRANSPARENT);
    ASSERT_NE(icon, nullptr);
    ImageList_Draw(list, 0, hdc, 0, 0, ILD_TRANSPARENT);
    // A width and height of 0 without DI_DEFAULTSIZE draw the icon at its own size, which must be
    // the list's 16 by 16 for the pixels to match.
    DrawIconEx(hdc, 32, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) ASSERT_EQ(at(x, y), at(32 + x, y)) << x << "," << y;
    }
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(DestroyIcon(icon)) << "the caller's own icon is gone";
    EXPECT_EQ(ImageList_GetIcon(list, 1, ILD_TRANSPARENT), nullptr);
}

TEST_F(ImageListTest, BackgroundColourAndListsWithoutMasks) {
    ImageList_AddIcon(list, LoadIconA(nullptr, IDI_HAND));
    // The call returns the colour it replaces, and a new list has none.
    EXPECT_EQ(ImageList_SetBkColor(list, RGB(0, 0, 255)), CLR_NONE);
    ImageList_Draw(list, 0, hdc, 0, 0, ILD_NORMAL);
    EXPECT_EQ(at(0, 0), RGB(0, 0, 255)) << "a normal draw fills the background colour";
    ImageList_Draw(list, 0, hdc, 32, 0, ILD_TRANSPARENT);
    EXPECT_EQ(at(32, 0), kGreen);

    // Without ILC_MASK the list keeps no record of which pixels are transparent, so even
    // ILD_TRANSPARENT paints the corners.
    HIMAGELIST plain = ImageList_Create(16, 16, ILC_COLOR24, 1, 1);
    ImageList_AddIcon(plain, LoadIconA(nullptr, IDI_HAND));
    ImageList_Draw(plain, 0, hdc, 64, 0, ILD_TRANSPARENT);
    EXPECT_EQ(at(64, 0), RGB(0, 0, 0)) << "no mask: the corners are the list's own black";
    EXPECT_EQ(at(72, 2), RGB(255, 0, 0));
    EXPECT_TRUE(ImageList_Destroy(plain));
    EXPECT_FALSE(ImageList_Destroy(plain));
    EXPECT_EQ(ImageList_GetImageCount(plain), 0);
    EXPECT_EQ(ImageList_Create(0, 16, ILC_MASK, 1, 1), nullptr);
}

}  // namespace

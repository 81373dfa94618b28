// Captures: a window's pixels written as PNG and read back, and the headless screenshot step,
// which composes the visible windows on the screen in z-order.
#include <string>

#include "Harness.h"
#include "Pixels.h"
#include "Platform/User/WindowCapture.h"
#include "Platform/Win32.h"

namespace {

// Draws known colours into windows, has their pixels written as PNG files and checks the decoded
// pictures. The first test calls captureWindowPng on a single window and compares the result with
// the live pixels. The others put a screenshot line in a session's script, which runs while the
// test fetches messages or waits inside MessageBoxA, and probe the finished picture afterwards.
// Captures are named by relative paths and read back under the temporary directory's path, so that
// directory has to exist before the capture and outlive the reading.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kDesktop = RGB(0, 128, 128);

// Paints straight away through a window DC instead of waiting for WM_PAINT. The right and bottom
// edges of r are left out, so {0, 0, 20, 15} covers x 0 to 19 and y 0 to 14.
void fill(HWND hwnd, RECT r, COLORREF color) {
    HDC hdc = GetDC(hwnd);
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(hdc, &r, brush);
    DeleteObject(brush);
    ReleaseDC(hwnd, hdc);
}

using CaptureTest = vorn::test::HeadlessTest;

TEST_F(CaptureTest, AWindowWrittenAsPngReadsBackPixelForPixel) {
    HWND canvas = vorn::test::makeCanvas(40, 30, RGB(255, 255, 255), 5, 5);
    fill(canvas, RECT{0, 0, 20, 15}, kRed);
    fill(canvas, RECT{20, 15, 40, 30}, kBlue);
    HDC hdc = GetDC(canvas);
    SetBkMode(hdc, TRANSPARENT);
    TextOutA(hdc, 2, 16, "Ab", 2);  // anti-aliased greys as well
    ReleaseDC(canvas, hdc);
    ASSERT_TRUE(vorn::user::captureWindowPng(canvas, "canvas.png"));
    auto picture = vorn::test::readPng((dir.path() / "canvas.png").string());
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width, 40);
    ASSERT_EQ(picture->height, 30);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            // The live window is the reference here, so the blended edges of the letters need no
            // colours written down in the test.
            ASSERT_EQ(picture->at(x, y), vorn::test::pixelAt(canvas, x, y)) << x << "," << y;
        }
    }
    EXPECT_EQ(picture->at(0, 0), kRed);
    EXPECT_EQ(picture->at(39, 29), kBlue);

    // The child's pixel (0, 0) lies over the canvas at (18, 13), and the capture must be cut to
    // the child's own 4 x 4 area.
    HWND child = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 18, 13, 4, 4, canvas,
                                 nullptr, nullptr, nullptr);
    ASSERT_TRUE(vorn::user::captureWindowPng(child, "child.png"));
    auto part = vorn::test::readPng((dir.path() / "child.png").string());
    ASSERT_TRUE(part);
    EXPECT_EQ(part->width, 4);
    EXPECT_EQ(part->at(0, 0), vorn::test::pixelAt(canvas, 18, 13)) << "its place in the parent";
    EXPECT_FALSE(vorn::user::captureWindowPng(canvas, "no/such/dir/x.png"));
}

LRESULT CALLBACK Plain_Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// The class name doubles as the title. Each window gets a class of its own because the background
// brush belongs to the class, and DefWindowProcA erases with it.
HWND plainWindow(const char* cls, COLORREF color, RECT r, DWORD exStyle = 0) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Plain_Proc;
    wc.hbrBackground = CreateSolidBrush(color);
    wc.lpszClassName = cls;
    RegisterClassA(&wc);
    return CreateWindowExA(exStyle, cls, cls, WS_POPUP | WS_VISIBLE, r.left, r.top,
                           r.right - r.left, r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
}

TEST(ScreenshotStepTest, ComposesTheVisibleWindowsInZOrder) {
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session(
        "screen 320 240\nscreenshot shot.png\nscreenshot no/such/dir/shot.png\n");
    // Created first, this window would end up under the two later ones but for WS_EX_TOPMOST.
    plainWindow("Topmost", kBlue, RECT{90, 90, 130, 130}, WS_EX_TOPMOST);
    plainWindow("Below", kRed, RECT{10, 10, 110, 110});
    plainWindow("Above", kGreen, RECT{60, 60, 160, 160});
    HWND hidden = plainWindow("Hidden", RGB(1, 2, 3), RECT{200, 10, 240, 50});
    ShowWindow(hidden, SW_HIDE);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0)) DispatchMessageA(&msg);

    auto shot = vorn::test::readPng((dir.path() / "shot.png").string());
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width, 320);
    EXPECT_EQ(shot->height, 240);
    struct Probe {
        int x, y;
        COLORREF color;
    };
    // Point (109, 65) lies in both red and green and shows the later green; (100, 100) lies in all
    // three and shows the topmost blue. Green ends at x 159, and (210, 20) is where the hidden
    // window would be.
    const Probe probes[] = {
        {0, 0, kDesktop},  {20, 20, kRed},     {109, 65, kGreen},    {70, 70, kGreen},
        {100, 100, kBlue}, {159, 159, kGreen}, {160, 159, kDesktop}, {210, 20, kDesktop},
    };
    for (const Probe& p : probes) EXPECT_EQ(shot->at(p.x, p.y), p.color) << p.x << "," << p.y;
    auto errors = session.events("script-error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].num("line"), 3);
}

TEST(ScreenshotStepTest, TheMessageBoxPaintsItsIconTextAndButtons) {
    vorn::test::TempDir dir;
    // MessageBoxA does not return until it is answered, so the script takes the picture while the
    // box is up and then presses Return for the default OK button.
    vorn::test::HeadlessSession session("screenshot box.png\nkey Return\n");
    EXPECT_EQ(MessageBoxA(nullptr, "Something went wrong.", "Oops", MB_OKCANCEL | MB_ICONHAND),
              IDOK);
    auto shot = vorn::test::readPng((dir.path() / "box.png").string());
    ASSERT_TRUE(shot);
    // The box is gone once the call returns, so its place comes from the recorded events; a later
    // create event overwrites an earlier one.
    RECT box{};
    for (const auto& e : session.events("window")) {
        if (e.str("op") == "create") box = std::get<RECT>(e.find("rect")->value);
    }
    ASSERT_FALSE(IsRectEmpty(&box));
    auto count = [&](RECT r, auto test) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) n += test(shot->at(x, y)) ? 1 : 0;
        }
        return n;
    };
    auto is = [](COLORREF c) { return [c](COLORREF p) { return p == c; }; };
    auto dark = [](COLORREF p) {
        return GetRValue(p) < 64 && GetGValue(p) < 64 && GetBValue(p) < 64;
    };
    int height = box.bottom - box.top;
    // The halves are counted apart so that the black of the text cannot pass for the button
    // frames, nor the other way round.
    RECT upper{box.left, box.top, box.right, box.top + height / 2};
    RECT lower{box.left, box.bottom - 40, box.right, box.bottom};
    EXPECT_GT(count(box, is(RGB(192, 192, 192))), (box.right - box.left) * height / 2)
        << "the dialog face";
    EXPECT_GT(count(upper, is(kRed)), 100) << "the hand icon";
    EXPECT_GT(count(upper, dark), 40) << "the text";
    EXPECT_GT(count(lower, is(RGB(255, 255, 255))), 2 * 60) << "the buttons' highlights";
    EXPECT_GT(count(lower, is(RGB(0, 0, 0))), 2 * 75) << "their shadows and the default frame";
    EXPECT_EQ(shot->at(box.left - 1, box.top), kDesktop);
}

}  // namespace

// A device context from GetDC kept from one drawing to the next: it follows its window as the
// window and its parents show, hide and move, and what is drawn through it reaches the host at
// the loop's next present, as what is drawn in WM_PAINT does.
#include <vector>

#include "Harness.h"
#include "Pixels.h"
#include "Platform/Host/Headless/HeadlessHost.h"
#include "Platform/Win32.h"

namespace {

class PresentLog : public vorn::host::HeadlessHost {
public:
    PresentLog()
        : HeadlessHost(vorn::host::HeadlessOptions{.script = "wait 600000\n", .keepEvents = true}) {
    }
    void present(HWND, const vorn::host::PixelView&, const RECT& dirty) override {
        presented.push_back(dirty);
    }
    std::vector<RECT> presented;
};

HWND makeWindow(const char* cls, DWORD style, int x, int y, int w, int h, HWND parent) {
    return CreateWindowExA(0, cls, "", style, x, y, w, h, parent, nullptr, nullptr, nullptr);
}

TEST(KeptDcTest, AKeptDcFollowsItsWindowAndWhatItDrawsIsPresented) {
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session;
    auto host = std::make_unique<PresentLog>();
    PresentLog* log = host.get();
    vorn::host::install(std::move(host));
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "KeptDcWin";
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    RegisterClassA(&wc);
    HWND top = makeWindow("KeptDcWin", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 200, 100, nullptr);
    HWND child = makeWindow("KeptDcWin", WS_CHILD | WS_VISIBLE, 10, 10, 50, 30, top);

    // Taken while its window cannot be seen, as the CD display's is before the toolbar shows.
    HDC kept = GetDC(child);
    ShowWindow(top, SW_SHOWNA);
    vorn::test::HeadlessSession::letTimePass(10);
    log->presented.clear();
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT all{0, 0, 50, 30};
    FillRect(kept, &all, red);
    EXPECT_EQ(vorn::test::pixelAt(child, 5, 5), RGB(255, 0, 0)) << "drawn once shown";
    vorn::test::HeadlessSession::letTimePass(10);
    ASSERT_FALSE(log->presented.empty()) << "the drawing reached the host";
    RECT dirty = log->presented.back();
    EXPECT_LE(dirty.left, 10);
    EXPECT_GE(dirty.right, 60);

    MoveWindow(child, 100, 50, 50, 30, TRUE);
    vorn::test::HeadlessSession::letTimePass(10);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(kept, &all, blue);
    EXPECT_EQ(vorn::test::pixelAt(child, 5, 5), RGB(0, 0, 255)) << "drawn where it is now";
    EXPECT_EQ(vorn::test::pixelAt(top, 15, 15), RGB(255, 255, 255)) << "not where it was";

    ShowWindow(top, SW_HIDE);
    FillRect(kept, &all, red);
    ShowWindow(top, SW_SHOWNA);
    EXPECT_EQ(vorn::test::pixelAt(child, 5, 5), RGB(0, 0, 255)) << "nothing drawn while hidden";
    EXPECT_EQ(ReleaseDC(child, kept), 1);
    DeleteObject(red);
    DeleteObject(blue);
}

}  // namespace

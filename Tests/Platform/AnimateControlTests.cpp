// The animation control: which clips it opens, where it shows them, how ACM_PLAY's range and
// repeat count run on the virtual clock, with a message loop and without one (only the layer's
// doors: messages delivered to windows), ACM_STOP, the parent's notifications, ACS_CENTER,
// ACS_TRANSPARENT and ACS_AUTOPLAY. The clips are written here by the splash art's encoder.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Harness.h"
#include "Pixels.h"
#include "Platform/Host/Host.h"
#include "Platform/Win32.h"
#include "SplashFormats.h"

namespace vorn::test {
namespace {

using splashart::ClipRecipe;
using splashart::IndexedPicture;

constexpr COLORREF kKeyColour = RGB(255, 0, 255);
constexpr int kClipWidth = 8;
constexpr int kClipHeight = 6;
constexpr DWORD kFrameMs = 100;

// Index 0 is the corner colour; frame n is filled with colour n + 1, its corner excepted.
COLORREF frameColour(int n) {
    return RGB(20 + 40 * n, 200 - 30 * n, 10 * n);
}

ClipRecipe clipOf(int frames, bool rle8 = true) {
    ClipRecipe clip;
    clip.palette.push_back(0xFF00FF);
    for (int n = 0; n < frames; ++n) {
        COLORREF c = frameColour(n);
        clip.palette.push_back((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
    }
    clip.microsPerFrame = kFrameMs * 1000;
    clip.rle8 = rle8;
    for (int n = 0; n < frames; ++n) {
        IndexedPicture frame(kClipWidth, kClipHeight, static_cast<std::uint8_t>(n + 1));
        frame.at(0, 0) = 0;
        clip.frames.push_back(frame);
    }
    return clip;
}

void writeClip(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    ASSERT_TRUE(splashart::writeFile(name, bytes));
}

// The offset of a chunk's data, found by its id.
size_t chunkData(const std::vector<std::uint8_t>& file, const char* id) {
    for (size_t at = 12; at + 8 <= file.size(); ++at) {
        if (std::memcmp(file.data() + at, id, 4) == 0) return at + 8;
    }
    return 0;
}

// Notifications that reach the parent, in order.
std::vector<WORD>& notices() {
    static std::vector<WORD> list;
    return list;
}

COLORREF g_parentBackground = CLR_INVALID;  // the colour the parent gives, if it gives one

LRESULT CALLBACK Parent_Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND) notices().push_back(HIWORD(wParam));
    if (msg == WM_CTLCOLORSTATIC && g_parentBackground != CLR_INVALID) {
        SetBkColor(reinterpret_cast<HDC>(wParam), g_parentBackground);
        static HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
        return reinterpret_cast<LRESULT>(brush);
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class AnimateControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        notices().clear();
        g_parentBackground = CLR_INVALID;
        InitCommonControls();
        WNDCLASSA wc{};
        wc.lpfnWndProc = Parent_Proc;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = "AnimParent";
        RegisterClassA(&wc);
        parent = CreateWindowExA(0, "AnimParent", "Parent", WS_POPUP | WS_VISIBLE, 100, 100, 200,
                                 150, nullptr, nullptr, nullptr, nullptr);
        UpdateWindow(parent);
        writeClip("clip.avi", splashart::encodeAvi(clipOf(4)));
    }

    HWND control(DWORD style, int width = 50, int height = 40) {
        return CreateWindowExA(WS_EX_CLIENTEDGE, ANIMATE_CLASSA, "Anim",
                               WS_CHILD | WS_VISIBLE | style, 10, 10, width, height, parent,
                               reinterpret_cast<HMENU>(7), nullptr, nullptr);
    }

    static BOOL open(HWND hwnd, const char* name) {
        return static_cast<BOOL>(SendMessageA(hwnd, ACM_OPENA, 0, reinterpret_cast<LPARAM>(name)));
    }

    static BOOL play(HWND hwnd, int repeat, UINT from, UINT to) {
        return static_cast<BOOL>(
            SendMessageA(hwnd, ACM_PLAY, static_cast<WPARAM>(repeat), MAKELPARAM(from, to)));
    }

    static bool playing(HWND hwnd) { return SendMessageA(hwnd, ACM_ISPLAYING, 0, 0) != 0; }

    // The virtual clock moves on without a message loop (as a top-level move moves it), and the
    // program then calls into the layer once.
    void startUpWork(DWORD ms) const {
        for (DWORD done = 0; done < ms; done += 16) host::current().frameElapsed();
        SendMessageA(parent, WM_NULL, 0, 0);
    }

    // The colour at the middle of a clip that ACS_CENTER put in the middle of a 46 x 36 client.
    static COLORREF middle(HWND hwnd) { return pixelAt(hwnd, 23, 18); }

    TempDir dir;
    HeadlessSession session{"wait 5000\n"};
    HWND parent = nullptr;
};

TEST_F(AnimateControlTest, OpensOnlyClipsItCanPlay) {
    std::vector<std::uint8_t> good = splashart::encodeAvi(clipOf(2));
    std::vector<std::uint8_t> rle4 = good;
    rle4[chunkData(good, "strf") + 16] = 2;  // BI_RLE4
    std::vector<std::uint8_t> sixteen = splashart::encodeAvi(clipOf(2, false));
    sixteen[chunkData(sixteen, "strf") + 14] = 16;
    writeClip("rle4.avi", rle4);
    writeClip("sixteen.avi", sixteen);
    writeClip("plain.avi", splashart::encodeAvi(clipOf(3, false)));
    dir.write("text.avi", "RIFF but not a clip");
    std::filesystem::create_directory("folder.avi");
    struct Case {
        const char* name;
        BOOL opened;
    };
    const Case cases[] = {
        {"clip.avi", TRUE},    {"plain.avi", TRUE}, {".\\clip.avi", TRUE}, {"missing.avi", FALSE},
        {"folder.avi", FALSE}, {"text.avi", FALSE}, {"rle4.avi", FALSE},   {"sixteen.avi", FALSE},
    };
    HWND hwnd = control(ACS_CENTER);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(open(hwnd, c.name), c.opened);
        // What cannot be opened leaves nothing to play, not the clip before it.
        EXPECT_EQ(play(hwnd, 1, 0, 0xFFFF), c.opened);
        SendMessageA(hwnd, ACM_STOP, 0, 0);
    }
    EXPECT_TRUE(open(hwnd, nullptr)) << "no name closes the clip";
    EXPECT_FALSE(play(hwnd, 1, 0, 0xFFFF));
}

TEST_F(AnimateControlTest, WithoutCenterTheWindowTakesTheClipsSizeWithCenterTheClipIsInTheMiddle) {
    HWND sized = control(0);
    ASSERT_TRUE(open(sized, "clip.avi"));
    RECT frame;
    GetWindowRect(sized, &frame);
    EXPECT_EQ(frame.right - frame.left, kClipWidth + 4) << "the clip and the client edge";
    EXPECT_EQ(frame.bottom - frame.top, kClipHeight + 4);

    HWND centred = control(ACS_CENTER);
    ASSERT_TRUE(open(centred, "clip.avi"));
    ASSERT_TRUE(play(centred, -1, 0, 0xFFFF));
    GetWindowRect(centred, &frame);
    EXPECT_EQ(frame.right - frame.left, 50);
    // Client 46 x 36: the clip from (19, 15) to (27, 21), its own corner at (19, 15).
    EXPECT_EQ(pixelAt(centred, 20, 16), frameColour(0));
    EXPECT_EQ(pixelAt(centred, 26, 20), frameColour(0));
    EXPECT_EQ(pixelAt(centred, 19, 15), kKeyColour) << "not transparent";
    for (POINT p : {POINT{18, 16}, POINT{27, 16}, POINT{20, 14}, POINT{20, 21}, POINT{0, 0}}) {
        EXPECT_EQ(pixelAt(centred, p.x, p.y), GetSysColor(COLOR_BTNFACE)) << p.x << "," << p.y;
    }
}

TEST_F(AnimateControlTest, WithoutALoopFramesMoveOnWhenTheProgramCallsInAfterTheirTime) {
    HWND hwnd = control(ACS_CENTER);
    ASSERT_TRUE(open(hwnd, "clip.avi"));
    ASSERT_TRUE(play(hwnd, -1, 0, 0xFFFF));
    EXPECT_EQ(middle(hwnd), frameColour(0)) << "the first frame at once";
    startUpWork(96);
    EXPECT_EQ(middle(hwnd), frameColour(0));
    for (int i = 0; i < 2; ++i) host::current().frameElapsed();  // 128 ms
    EXPECT_EQ(middle(hwnd), frameColour(0)) << "nothing is drawn behind the program's back";
    SendMessageA(parent, WM_NULL, 0, 0);
    EXPECT_EQ(middle(hwnd), frameColour(1));
    startUpWork(1000);  // 1128 ms: step 11 of four frames
    EXPECT_EQ(middle(hwnd), frameColour(3)) << "a late frame skips those it missed";
}

TEST_F(AnimateControlTest, WithALoopFramesComeAtTheirTimesRoundAndRound) {
    HWND hwnd = control(ACS_CENTER);
    ASSERT_TRUE(open(hwnd, "clip.avi"));
    ASSERT_TRUE(play(hwnd, -1, 0, 0xFFFF));
    const int expected[] = {2, 3, 0, 1, 2};
    HeadlessSession::letTimePass(250);
    for (int frame : expected) {
        EXPECT_EQ(middle(hwnd), frameColour(frame));
        HeadlessSession::letTimePass(100);
    }
    EXPECT_TRUE(playing(hwnd));
}

TEST_F(AnimateControlTest, ARangePlayedTwiceEndsOnItsLastFrameAndTellsTheParent) {
    HWND hwnd = control(ACS_CENTER);
    ASSERT_TRUE(open(hwnd, "clip.avi"));
    ASSERT_TRUE(play(hwnd, 2, 1, 2));
    const int expected[] = {1, 2, 1, 2, 2, 2};
    for (int frame : expected) {
        EXPECT_EQ(middle(hwnd), frameColour(frame));
        HeadlessSession::letTimePass(100);
    }
    EXPECT_FALSE(playing(hwnd));
    session.pump();
    EXPECT_EQ(notices(), (std::vector<WORD>{ACN_START, ACN_STOP}));
}

// With nothing else to wait for, the loop wakes for each frame as for a timer: the clip ends in
// its time, and its end reaches the parent then.
TEST_F(AnimateControlTest, TheLoopWaitsForTheNextFrameAsForATimer) {
    HWND hwnd = control(ACS_CENTER);
    ASSERT_TRUE(open(hwnd, "clip.avi"));
    DWORD start = GetTickCount();
    ASSERT_TRUE(play(hwnd, 1, 0, 0xFFFF));
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        DispatchMessageA(&msg);
        if (!notices().empty() && notices().back() == ACN_STOP) break;
    }
    EXPECT_EQ(notices(), (std::vector<WORD>{ACN_START, ACN_STOP}));
    EXPECT_EQ(GetTickCount() - start, 3 * kFrameMs);
    EXPECT_EQ(middle(hwnd), frameColour(3));
}

TEST_F(AnimateControlTest, OneFrameIsShownWithoutPlayingAndRangesOutsideTheClipAreRefused) {
    HWND hwnd = control(ACS_CENTER);
    EXPECT_FALSE(play(hwnd, -1, 0, 0xFFFF)) << "no clip yet";
    ASSERT_TRUE(open(hwnd, "clip.avi"));
    EXPECT_TRUE(play(hwnd, -1, 2, 2));
    EXPECT_EQ(middle(hwnd), frameColour(2));
    EXPECT_FALSE(playing(hwnd));
    EXPECT_FALSE(play(hwnd, -1, 3, 1));
    EXPECT_FALSE(play(hwnd, -1, 0, 4)) << "the clip has frames 0 to 3";
    EXPECT_FALSE(play(hwnd, -1, 4, 0xFFFF));
    EXPECT_EQ(middle(hwnd), frameColour(2)) << "a refused play changes nothing";
    session.pump();
    EXPECT_TRUE(notices().empty());
}

TEST_F(AnimateControlTest, StopKeepsTheFrameAndTellsTheParent) {
    HWND hwnd = control(ACS_CENTER);
    ASSERT_TRUE(open(hwnd, "clip.avi"));
    ASSERT_TRUE(play(hwnd, -1, 0, 0xFFFF));
    HeadlessSession::letTimePass(150);
    EXPECT_TRUE(SendMessageA(hwnd, ACM_STOP, 0, 0));
    EXPECT_FALSE(playing(hwnd));
    HeadlessSession::letTimePass(300);
    EXPECT_EQ(middle(hwnd), frameColour(1));
    InvalidateRect(hwnd, nullptr, TRUE);
    session.pump();
    EXPECT_EQ(middle(hwnd), frameColour(1)) << "a paint shows the frame it stopped at";
    EXPECT_EQ(notices(), (std::vector<WORD>{ACN_START, ACN_STOP}));
}

TEST_F(AnimateControlTest, TransparentClipsShowTheParentsBackgroundForTheirOwn) {
    g_parentBackground = RGB(1, 2, 3);
    for (DWORD transparent : {DWORD{0}, DWORD{ACS_TRANSPARENT}}) {
        SCOPED_TRACE(transparent != 0 ? "transparent" : "opaque");
        HWND hwnd = control(ACS_CENTER | transparent);
        ASSERT_TRUE(open(hwnd, "clip.avi"));
        ASSERT_TRUE(play(hwnd, -1, 0, 0xFFFF));
        EXPECT_EQ(pixelAt(hwnd, 19, 15), transparent != 0 ? g_parentBackground : kKeyColour);
        EXPECT_EQ(middle(hwnd), frameColour(0));
        EXPECT_EQ(pixelAt(hwnd, 1, 1), RGB(9, 9, 9)) << "the parent's brush around the clip";
        HeadlessSession::letTimePass(100);
        EXPECT_EQ(pixelAt(hwnd, 19, 15), transparent != 0 ? g_parentBackground : kKeyColour)
            << "every frame's corner colour, as the first frame's";
        DestroyWindow(hwnd);
    }
}

TEST_F(AnimateControlTest, AutoplayPlaysAsSoonAsTheClipOpens) {
    HWND hwnd = control(ACS_CENTER | ACS_AUTOPLAY);
    ASSERT_TRUE(open(hwnd, "clip.avi"));
    EXPECT_TRUE(playing(hwnd));
    EXPECT_EQ(middle(hwnd), frameColour(0));
    HeadlessSession::letTimePass(100);
    EXPECT_EQ(middle(hwnd), frameColour(1));
}

// Each RLE8 frame after the first changes only what differs: the second turns the lower half,
// the third one pixel; going round starts again from the whole first frame.
TEST_F(AnimateControlTest, ChangesBuildOnTheFrameBeforeAndTheFirstStartsAgain) {
    ClipRecipe clip = clipOf(3);
    for (int y = 0; y < kClipHeight; ++y) {
        for (int x = 0; x < kClipWidth; ++x) {
            clip.frames[1].at(x, y) = y >= 3 ? 2 : 1;
            clip.frames[2].at(x, y) = clip.frames[1].at(x, y);
        }
    }
    clip.frames[1].at(0, 0) = clip.frames[2].at(0, 0) = 0;
    clip.frames[2].at(4, 1) = 3;
    writeClip("changes.avi", splashart::encodeAvi(clip));
    HWND hwnd = control(ACS_CENTER);
    ASSERT_TRUE(open(hwnd, "changes.avi"));
    ASSERT_TRUE(play(hwnd, -1, 0, 0xFFFF));
    HeadlessSession::letTimePass(200);
    // The clip stands at (19, 15) in the client.
    EXPECT_EQ(pixelAt(hwnd, 19 + 4, 15 + 1), frameColour(2));
    EXPECT_EQ(pixelAt(hwnd, 19 + 5, 15 + 1), frameColour(0));
    EXPECT_EQ(pixelAt(hwnd, 19 + 5, 15 + 4), frameColour(1));
    HeadlessSession::letTimePass(100);
    EXPECT_EQ(pixelAt(hwnd, 19 + 4, 15 + 1), frameColour(0));
    EXPECT_EQ(pixelAt(hwnd, 19 + 5, 15 + 4), frameColour(0));
}

TEST_F(AnimateControlTest, APlayingClipGoesWithItsWindowOrItsParent) {
    HWND first = control(ACS_CENTER | ACS_AUTOPLAY);
    HWND second = control(ACS_CENTER | ACS_AUTOPLAY);
    ASSERT_TRUE(open(first, "clip.avi"));
    ASSERT_TRUE(open(second, "clip.avi"));
    EXPECT_TRUE(DestroyWindow(first));
    HeadlessSession::letTimePass(150);
    EXPECT_EQ(middle(second), frameColour(1));
    EXPECT_TRUE(DestroyWindow(parent));
    startUpWork(500);
    HeadlessSession::letTimePass(150);  // nothing is due any more: the loop waits for its timer
    EXPECT_FALSE(IsWindow(second));
}

}  // namespace
}  // namespace vorn::test

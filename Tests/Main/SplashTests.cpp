// The splash screen in process: where its window stands, its bitmap and the clip's frames in
// the window's pixels before any message loop runs, the box for a bitmap it cannot take, a
// missing clip that says nothing, and, through WinMain, the start-up sound first and the splash
// gone before the toolbar shows, whatever is wrong with its files.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "DataFileWriter.h"
#include "Harness.h"
#include "LauncherModules.h"
#include "Pixels.h"
#include "Platform/Host/Host.h"
#include "Platform/Win32.h"
#include "SoundFiles.h"
#include "SplashArt.h"
#include "VORN_Splash.h"

namespace vorn::test {
namespace {

namespace fs = std::filesystem;
using splashart::IndexedPicture;
using splashart::Palette;

// Window classes are looked up by the instance that registered them, so Splash_Show, WinMain and
// GetClassInfoA all have to be given this same handle.
HINSTANCE const kInstance = reinterpret_cast<HINSTANCE>(0x400000);

// The pictures keep colours as 0xRRGGBB, while a COLORREF has red in its low byte: 0x112233
// becomes 0x00332211.
COLORREF colourOf(std::uint32_t rgb) {
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// The child of parent with that class, or nullptr.
HWND childOf(HWND parent, const char* cls) {
    // Only direct children are walked, in z-order, and the first match wins. The class name is
    // compared exactly, case included.
    for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        char name[64] = {};
        GetClassNameA(child, name, sizeof name);
        if (std::strcmp(name, cls) == 0) return child;
    }
    return nullptr;
}

HWND splashWindow() {
    return FindWindowA("SplashClass", "SplashWin");
}

RECT screenRectOf(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
}

// RECT has no comparison of its own, and as text a failed check prints both sets of coordinates.
std::string rectText(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

// A good 8-bit bitmap of 4 x 3 as the tests break it: bytes to patch at their offsets.
std::vector<std::uint8_t> smallBitmap() {
    // The headers take 14 + 40 bytes and the 256 colours 1024, so the pixels start at 1078. A row
    // of four pixels needs no padding, which makes three rows 12 bytes.
    IndexedPicture p(4, 3, 5);
    Palette grey;
    for (std::uint32_t i = 0; i < 256; ++i) grey.push_back(i * 0x010101u);
    return splashart::encodeBmp(p, grey, 8);
}

// Writes the value with its low byte first, as bitmap headers store it: 16 becomes 10 00 00 00 in
// hex. Nothing checks the offset, so all four bytes must lie inside the vector.
void put32(std::vector<std::uint8_t>& bytes, size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

class SplashTest : public HeadlessTest {
protected:
    // Runs after a failed ASSERT too, so no splash window or class is left for the next test.
    // After a test that closed the splash itself it finds nothing to do.
    void TearDown() override { Splash_Close(); }

    // Our own bitmap and clip, drawn here as the build draws them.
    void writeOurMedia() {
        // Writes both files anew, so a loop that removes or breaks one of them gets a good pair
        // back by calling this at the start of each turn.
        fs::create_directories(dir.path() / "Media");
        writeBitmap(splashart::encodeBmp(art.picture, art.palette));
        ASSERT_TRUE(splashart::writeFile((dir.path() / "Media/Splash.avi").string(),
                                         splashart::encodeAvi(clip)));
    }

    void writeBitmap(const std::vector<std::uint8_t>& bytes) {
        // Some tests write only the bitmap, so the folder is made here as well. It does no harm
        // when it exists.
        fs::create_directories(dir.path() / "Media");
        ASSERT_TRUE(splashart::writeFile((dir.path() / "Media/Splash.bmp").string(), bytes));
    }

    // Whether the animation control's client shows frame n of our clip, in the middle of its
    // 246 x 296 client, the clip's own background as the splash window's face.
    bool showsFrame(HWND animation, int n) const {
        // n must be below the clip's number of frames, as nothing checks it here.
        const IndexedPicture& frame = clip.frames[static_cast<size_t>(n)];
        // The control is 250 x 300 and its edge takes two pixels on each side, which leaves 246 x
        // 296. Every third pixel in both directions is compared, and the first difference settles
        // the answer.
        int left = (246 - frame.width) / 2, top = (296 - frame.height) / 2;
        for (int y = 0; y < frame.height; y += 3) {
            for (int x = 0; x < frame.width; x += 3) {
                std::uint8_t index = frame.at(x, y);
                // The control is created with ACS_TRANSPARENT, so pixels of the clip's background
                // index show the button face colour and not their palette entry.
                COLORREF expected = index == splashart::kClipBackground
                                        ? GetSysColor(COLOR_BTNFACE)
                                        : colourOf(clip.palette[index]);
                if (pixelAt(animation, left + x, top + y) != expected) return false;
            }
        }
        return true;
    }

    // Drawn once for all the tests.
    static const splashart::SplashBitmap& ourBitmap() {
        // A local static is built on the first call and shared from then on, which is why the
        // tests get it const: a change would reach every later one.
        static const splashart::SplashBitmap drawn = splashart::drawSplashBitmap();
        return drawn;
    }
    static const splashart::ClipRecipe& ourClip() {
        static const splashart::ClipRecipe drawn = splashart::drawSplashClip();
        return drawn;
    }

    const splashart::SplashBitmap& art = ourBitmap();
    const splashart::ClipRecipe& clip = ourClip();
};

TEST_F(SplashTest, TheWindowStandsInTheMiddleOfTheFullScreenArea) {
    struct Case {
        const char* desktop;
        RECT expected;
    };
    // The window is 598 x 324 and the halves are rounded down. With 1024 x 740 that gives (1024 -
    // 598) / 2 = 213 and (740 - 324) / 2 = 208. A taskbar of 60 on the left leaves 964 x 749,
    // which gives 183 and 212.
    const Case cases[] = {
        // A full-screen client area of 1024 x 740: the taskbar takes 9 pixels, a caption 19.
        {"taskbar bottom 9\n", {213, 208, 811, 532}},
        {"", {213, 198, 811, 522}},
        // Centred on the full-screen area's size from the screen's corner, as the sum says.
        {"taskbar left 60\n", {183, 212, 781, 536}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desktop);
        // The desktop comes from the session's script, so each case needs a session of its own,
        // and its events are read from desk, not from the fixture's session.
        HeadlessSession desk(c.desktop);
        writeOurMedia();
        EXPECT_EQ(Splash_Show(kInstance), 1);
        HWND splash = splashWindow();
        ASSERT_NE(splash, nullptr);
        EXPECT_EQ(rectText(screenRectOf(splash)), rectText(c.expected));
        // The styles are compared whole, so an extra bit fails as surely as a missing one.
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(splash, GWL_STYLE)), WS_POPUP | WS_VISIBLE);
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(splash, GWL_EXSTYLE)),
                  static_cast<DWORD>(WS_EX_DLGMODALFRAME));
        // The controls inside its three-pixel frame: the clip on the left, the bitmap right.
        RECT client = screenRectOf(splash);
        // This moves the rectangle's corner to the client's origin, and its right and bottom along
        // with it. Only left and top mean anything afterwards.
        OffsetRect(&client, 3, 3);
        HWND picture = childOf(splash, "STATIC");
        HWND animation = childOf(splash, ANIMATE_CLASSA);
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(animation, nullptr);
        EXPECT_EQ(rectText(screenRectOf(picture)), rectText({client.left + 270, client.top + 10,
                                                             client.left + 594, client.top + 310}));
        EXPECT_EQ(
            rectText(screenRectOf(animation)),
            rectText({client.left + 10, client.top + 10, client.left + 260, client.top + 310}));
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(animation, GWL_STYLE)),
                  WS_CHILD | WS_VISIBLE | ACS_CENTER | ACS_TRANSPARENT | ACS_AUTOPLAY);
        auto created = desk.events("window");
        // The first window event of the session has to be the splash's own creation.
        ASSERT_FALSE(created.empty());
        EXPECT_EQ(created[0].str("op"), "create");
        EXPECT_EQ(created[0].str("class"), "SplashClass");
        EXPECT_EQ(created[0].str("name"), "SplashWin");
        Splash_Close();
    }
}

TEST_F(SplashTest, TheBitmapAndTheClipsFirstFrameShowWithoutAMessageLoop) {
    writeOurMedia();
    ASSERT_EQ(Splash_Show(kInstance), 1);
    HWND picture = childOf(splashWindow(), "STATIC");
    HWND animation = childOf(splashWindow(), ANIMATE_CLASSA);
    // The bitmap from the control's client corner; its right and bottom edges lie under the
    // control's own edge.
    int mismatches = 0;
    // The control is 324 x 300 and its edge takes two pixels on each side, so 320 x 296 can be
    // seen. Steps of five check 64 x 60 = 3840 points, and counting the misses gives one failure
    // in place of thousands.
    for (int y = 0; y < 296; y += 5) {
        for (int x = 0; x < 320; x += 5) {
            COLORREF expected = colourOf(art.palette[art.picture.at(x, y)]);
            mismatches += pixelAt(picture, x, y) != expected ? 1 : 0;
        }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_TRUE(showsFrame(animation, 0));
    EXPECT_TRUE(session.messageBoxes().empty());
    // A loop that runs later (a box's) paints the splash window, and the controls over again.
    session.pump();
    EXPECT_EQ(pixelAt(picture, 150, 100), colourOf(art.palette[art.picture.at(150, 100)]));
    // The controls begin ten pixels in, so the point 5,5 belongs to the splash window itself and
    // shows its background.
    EXPECT_EQ(pixelAt(splashWindow(), 5, 5), GetSysColor(COLOR_BTNFACE));
    EXPECT_TRUE(showsFrame(animation, 0));
}

TEST_F(SplashTest, TheClipMovesOnWithTheClockWhileTheStartGoesOn) {
    writeOurMedia();
    ASSERT_EQ(Splash_Show(kInstance), 1);
    HWND animation = childOf(splashWindow(), ANIMATE_CLASSA);
    ASSERT_TRUE(showsFrame(animation, 0));
    // Start-up work: windows made and moved, no loop. Each top-level move is a frame's time.
    HWND other = CreateWindowExA(0, "STATIC", "work", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 nullptr, nullptr);
    // The ninth move's messages come 128 ms on: past the second frame's time, at eight frames
    // a second.
    for (int i = 0; i < 8; ++i) SetWindowPos(other, nullptr, i, 0, 10, 10, SWP_NOZORDER);
    // A frame lasts 125 ms and a move 16 ms. The eighth move comes at 112 ms, still within the
    // first frame.
    EXPECT_TRUE(showsFrame(animation, 0));
    SetWindowPos(other, nullptr, 8, 0, 10, 10, SWP_NOZORDER);
    EXPECT_TRUE(showsFrame(animation, 1));
    // The last of these is the seventeenth move, at 256 ms, past the third frame's start at 250
    // ms. The one before it, at 240 ms, would still show the second frame.
    for (int i = 0; i < 8; ++i) SetWindowPos(other, nullptr, i, 0, 10, 10, SWP_NOZORDER);
    EXPECT_TRUE(showsFrame(animation, 2)) << "256 ms on";
    DestroyWindow(other);
}

// A result of 0 doesn't mean that nothing was made: the window stands until Splash_Close, which
// TearDown calls here.
TEST_F(SplashTest, WithoutItsBitmapTheSplashSaysSoAndShowsNoClip) {
    writeOurMedia();
    fs::remove(dir.path() / "Media/Splash.bmp");
    EXPECT_EQ(Splash_Show(kInstance), 0);
    auto boxes = session.messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    std::string text = boxes[0].str("text");
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins so. The number after "Line=" is left open, and the end of the text is checked on
    // its own.
    EXPECT_EQ(text.rfind("Unable To Get Splash Bitmap\nThe system cannot find the file "
                         "specified.\r\n\nLine=",
                         0),
              0u)
        << text;
    EXPECT_TRUE(text.ends_with(", File=Src\\Main\\VORN_Splash")) << text;
    HWND splash = splashWindow();
    ASSERT_NE(splash, nullptr) << "the window stays up";
    EXPECT_TRUE(IsWindowVisible(splash));
    // The failed bitmap ends the work before the animation control is made, even though the clip
    // is there. The picture control exists but holds no image.
    EXPECT_EQ(childOf(splash, ANIMATE_CLASSA), nullptr);
    EXPECT_EQ(SendMessageA(childOf(splash, "STATIC"), STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
}

TEST_F(SplashTest, BitmapsTheLoaderCannotTakeAreRefusedWithTheBox) {
    const std::string invalid = "The data is invalid.\r\n";
    const std::string ends = "Reached the end of the file.\r\n";
    // change damages a good bitmap in place, and systemText is the system's own message expected
    // in the second part of the box.
    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> change;
        std::string systemText;
    };
    // The offsets are those of the bitmap headers: 2 the file size, 10 the start of the pixels, 14
    // the info header's size, 18 the width, 22 the height, 28 the bits per pixel, 30 the
    // compression and 46 the number of colours. A size of 14 + 40 + 1024 + 4 leaves four bytes for
    // rows that need 12. Only a file that ends within its headers gives the end-of-file message.
    // Once they can be read, the data is called invalid.
    const Case cases[] = {
        {"24 bits", [](auto& b) { b[28] = 24; }, invalid},
        {"32 bits", [](auto& b) { b[28] = 32; }, invalid},
        {"a short colour table", [](auto& b) { put32(b, 46, 16); }, invalid},
        {"a colour table cut short by the file's end", [](auto& b) { b.resize(14 + 40 + 100); },
         invalid},
        {"a size beyond the file",
         [](auto& b) { put32(b, 2, static_cast<std::uint32_t>(b.size() + 1000)); }, invalid},
        {"a size too small for the rows", [](auto& b) { put32(b, 2, 14 + 40 + 1024 + 4); },
         invalid},
        {"a size below the offset", [](auto& b) { put32(b, 2, 10); }, invalid},
        {"pixel data apart from the table", [](auto& b) { put32(b, 10, 14 + 40 + 1024 + 4); },
         invalid},
        {"an offset far beyond", [](auto& b) { put32(b, 10, 0x7FFFFFFF); }, invalid},
        {"compressed rows", [](auto& b) { put32(b, 30, BI_RLE8); }, invalid},
        {"not a bitmap", [](auto& b) { b[0] = 'X'; }, invalid},
        {"a larger info header", [](auto& b) { put32(b, 14, 124); }, invalid},
        {"no width", [](auto& b) { put32(b, 18, 0); }, invalid},
        {"a negative width", [](auto& b) { put32(b, 18, static_cast<std::uint32_t>(-4)); },
         invalid},
        {"no height", [](auto& b) { put32(b, 22, 0); }, invalid},
        {"a width of a million", [](auto& b) { put32(b, 18, 1000000); }, invalid},
        {"a height of minus a million",
         [](auto& b) { put32(b, 22, static_cast<std::uint32_t>(-1000000)); }, invalid},
        {"too short for its headers", [](auto& b) { b.resize(20); }, ends},
        {"empty", [](auto& b) { b.clear(); }, ends},
        {"rows cut short", [](auto& b) { b.resize(b.size() - 3); }, invalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessSession desk;
        // Each case starts from a fresh bitmap, so the damage doesn't add up and each refusal has
        // one cause.
        std::vector<std::uint8_t> bytes = smallBitmap();
        c.change(bytes);
        writeBitmap(bytes);
        EXPECT_EQ(Splash_Show(kInstance), 0);
        auto boxes = desk.messageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        std::string text = boxes[0].str("text");
        EXPECT_EQ(text.rfind("Unable To Get Splash Bitmap\n" + c.systemText + "\nLine=", 0), 0u)
            << text;
        EXPECT_TRUE(text.ends_with(", File=Src\\Main\\VORN_Splash")) << text;
        // The window is up even though its bitmap was refused, so it has to be closed before the
        // next case shows the splash again.
        EXPECT_NE(splashWindow(), nullptr);
        Splash_Close();
    }
    // A folder in the file's place cannot be read either.
    HeadlessSession desk;
    // The last case's file has to go first, since a folder can't be made under a name that is
    // taken.
    fs::remove(dir.path() / "Media/Splash.bmp");
    fs::create_directory(dir.path() / "Media/Splash.bmp");
    EXPECT_EQ(Splash_Show(kInstance), 0);
    ASSERT_EQ(desk.messageBoxes().size(), 1u);
    EXPECT_EQ(desk.messageBoxes()[0].str("text").rfind(
                  "Unable To Get Splash Bitmap\nAccess is denied.\r\n\nLine=", 0),
              0u);
    Splash_Close();
}

TEST_F(SplashTest, PaletteBitmapsShowTheirOwnColours) {
    struct Case {
        const char* what;
        int bits;
        bool topDown;
    };
    const Case cases[] = {
        {"8 bits, all 256 colours", 8, false},
        {"4 bits, rows top down", 4, true},
        {"1 bit", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessSession desk;
        // The bit depth fixes the size of the palette: 256, 16 or 2 colours.
        int colours = 1 << c.bits;
        Palette palette;
        for (int i = 0; i < colours; ++i) {
            // The unsigned product wraps and its low 24 bits are kept. As the multiplier is odd,
            // no two indices get the same colour, so a mix-up of entries shows as a wrong pixel.
            palette.push_back(static_cast<std::uint32_t>((i * 0x9E3779B1u) & 0xFFFFFF));
        }
        // The control takes the bitmap's size and its edge covers two pixels all round: the
        // 16 x 16 inside show every colour.
        IndexedPicture p(20, 20);
        // The 256 steps fill the 16 x 16 corner row by row. Step 37 lands at x 5, y 2 and holds
        // index 37 with 8 bits, 5 with 4 bits and 1 with 1 bit.
        for (int i = 0; i < 256; ++i) {
            p.at(i % 16, i / 16) = static_cast<std::uint8_t>(i % colours);
        }
        writeBitmap(splashart::encodeBmp(p, palette, c.bits, c.topDown));
        // No clip is written in this test, so the result is left unchecked. That no box appears
        // shows that the bitmap was taken.
        Splash_Show(kInstance);
        EXPECT_TRUE(desk.messageBoxes().empty());
        HWND picture = childOf(splashWindow(), "STATIC");
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                // ASSERT stops at the first wrong pixel and leaves the test, and TearDown then
                // closes the splash.
                ASSERT_EQ(pixelAt(picture, x, y), colourOf(palette[p.at(x, y)])) << x << "," << y;
            }
        }
        Splash_Close();
    }
}

TEST_F(SplashTest, AMissingOrUnplayableClipSaysNothingAndTheBitmapShows) {
    for (const char* clipFile : {"", "RIFF\x08\0\0\0AVI not at all"}) {
        SCOPED_TRACE(*clipFile == '\0' ? "missing" : "unplayable");
        HeadlessSession desk;
        // This puts the clip back on each turn, so that the removal below starts from the same
        // state.
        writeOurMedia();
        fs::remove(dir.path() / "Media/Splash.avi");
        if (*clipFile != '\0') dir.write("Media/Splash.avi", clipFile);
        // The result is 0 as it is for a bad bitmap, but without a box, and the animation control
        // is made all the same.
        EXPECT_EQ(Splash_Show(kInstance), 0);
        EXPECT_TRUE(desk.messageBoxes().empty());
        HWND picture = childOf(splashWindow(), "STATIC");
        HWND animation = childOf(splashWindow(), ANIMATE_CLASSA);
        ASSERT_NE(animation, nullptr);
        EXPECT_EQ(pixelAt(picture, 150, 100), colourOf(art.palette[art.picture.at(150, 100)]));
        desk.pump();  // the first paint, when a loop runs
        // All 72816 pixels of the client have to be the button face colour, so not even part of a
        // frame may show.
        EXPECT_EQ(countPixels(animation, RECT{0, 0, 246, 296}, GetSysColor(COLOR_BTNFACE)),
                  246 * 296)
            << "an empty area";
        Splash_Close();
    }
}

TEST_F(SplashTest, CloseTakesTheWindowItsClassAndItsBitmap) {
    writeOurMedia();
    ASSERT_EQ(Splash_Show(kInstance), 1);
    // The handle has to be fetched while the control still exists. After the close it only serves
    // to ask whether the bitmap object is gone.
    auto bitmap = reinterpret_cast<HBITMAP>(
        SendMessageA(childOf(splashWindow(), "STATIC"), STM_GETIMAGE, IMAGE_BITMAP, 0));
    BITMAP size{};
    ASSERT_NE(GetObjectA(bitmap, sizeof size, &size), 0);
    // This is the bitmap's full size. The picture control shows two pixels less on each side.
    EXPECT_EQ(size.bmWidth, 324);
    EXPECT_EQ(size.bmHeight, 300);

    EXPECT_EQ(Splash_Close(), 1);
    EXPECT_EQ(splashWindow(), nullptr);
    WNDCLASSA cls;
    EXPECT_FALSE(GetClassInfoA(kInstance, "SplashClass", &cls));
    EXPECT_EQ(GetObjectA(bitmap, sizeof size, &size), 0) << "the bitmap is deleted";
    auto destroyed = session.events("window");
    EXPECT_EQ(destroyed.back().str("op"), "destroy");
    EXPECT_EQ(destroyed.back().str("class"), "SplashClass");
    EXPECT_EQ(Splash_Close(), 1) << "a second close finds nothing to take";
    // Shown again, it finds its class free to register.
    EXPECT_EQ(Splash_Show(kInstance), 1);
}

// Through WinMain, with a data file, the start-up sound's shortcut and the splash's files as
// each case leaves them.
class SplashStartupTest : public SplashTest {
protected:
    // Only what each case shares is written here. The splash's bitmap and clip are left to the
    // test, which removes or breaks them case by case.
    void SetUp() override {
        datafile::DataFile file;
        file.categories.push_back(datafile::Category{.name = "Office", .folder = "/usr/bin/"});
        file.write(dir.path() / "VORNData.Cfg");
        writeTone(dir.path() / "Media/Sounds/start.wav", 300);
        writeLink(dir.path() / "Media/Startup.wav.lnk", {.relativePath = ".\\Sounds\\start.wav"});
    }
    void TearDown() override {
        // The splash is closed before the modules are stopped. This also covers a test that an
        // ASSERT ended early. After a full run the test has already stopped the modules itself, so
        // stopping them twice has to be harmless.
        SplashTest::TearDown();
        stopLauncherModules();
    }

    static int runWinMain() {
        // WinMain takes a writable command line, so a literal can't be passed to it directly.
        char commandLine[] = "";
        return WinMain(kInstance, nullptr, commandLine, SW_SHOWDEFAULT);
    }
};

TEST_F(SplashStartupTest, TheStartupSoundComesFirstAndTheSplashGoesBeforeTheToolbarShows) {
    enum class Bitmap { Ours, Missing, Broken };
    struct Case {
        const char* what;
        Bitmap bitmap;
        bool clip;
        size_t boxes;
    };
    // Only the bitmap accounts for a box: a missing clip adds none, so with neither file there is
    // still just one.
    const Case cases[] = {
        {"both files", Bitmap::Ours, true, 0},       {"no clip", Bitmap::Ours, false, 0},
        {"no bitmap", Bitmap::Missing, true, 1},     {"a broken bitmap", Bitmap::Broken, true, 1},
        {"neither file", Bitmap::Missing, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessSession desk;
        // Both files are written again first, as the case before may have removed or broken them.
        writeOurMedia();
        if (c.bitmap == Bitmap::Missing) fs::remove(dir.path() / "Media/Splash.bmp");
        if (c.bitmap == Bitmap::Broken) {
            std::vector<std::uint8_t> bytes = smallBitmap();
            put32(bytes, 2, 0xFFFFFFF0);  // a size far beyond the file
            writeBitmap(bytes);
        }
        if (!c.clip) fs::remove(dir.path() / "Media/Splash.avi");
        EXPECT_EQ(runWinMain(), 0);
        EXPECT_EQ(desk.messageBoxes().size(), c.boxes);
        // The session's events are cut down to sounds and to windows created, shown or destroyed,
        // as text in the order they happened, so that positions in this list can be compared.
        std::vector<std::string> order;
        for (const host::Event& e : desk.events()) {
            if (e.ev() == "sound") order.push_back("sound " + e.str("file"));
            if (e.ev() == "window" &&
                (e.str("op") == "create" || e.str("op") == "destroy" || e.str("op") == "show")) {
                order.push_back(e.str("op") + " " + e.str("class"));
            }
        }
        // The checks below read the first entries by index, so a shorter list has to stop the test
        // here.
        ASSERT_GE(order.size(), 3u);
        EXPECT_EQ(order[0], "sound Media/Sounds/start.wav");
        EXPECT_EQ(order[1], "create SplashClass");
        // Gives the position of the entry's first appearance, or the size of the list when it
        // isn't there.
        auto at = [&](const std::string& entry) {
            return std::find(order.begin(), order.end(), entry) - order.begin();
        };
        EXPECT_LT(at("destroy SplashClass"), at("show VORNToolWin"))
            << ::testing::PrintToString(order);
        // If the toolbar was never shown, its position would be the list's size and the check
        // above would pass with any destroyed splash. This makes sure that it was shown.
        EXPECT_LT(at("show VORNToolWin"), static_cast<long>(order.size()));
        EXPECT_EQ(splashWindow(), nullptr);
        // The modules are stopped after each case, so that the next WinMain starts them afresh
        // under its own session.
        stopLauncherModules();
    }
}

}  // namespace
}  // namespace vorn::test

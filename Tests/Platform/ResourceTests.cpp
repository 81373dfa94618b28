// Resources: the resource compiler on scripts written here, the dialog templates it lays out,
// and the loaders (LoadIconA, LoadImageA, LoadBitmapA) over the table it registers.
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "Art.h"
#include "Harness.h"
#include "Pixels.h"
#include "Platform/Gdi/IconTable.h"
#include "Platform/Kernel/Resources.h"
#include "Platform/Win32.h"
#include "ResourceScript.h"

namespace {

const HINSTANCE kInstance = reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x00400000));

// Binary mode keeps the line ends as given, and the temporary stream closes at the end of the
// statement, so the file is complete before the compiler reads it.
void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A failed ASSERT leaves only this helper, not the test that called it; the test goes on with the
// failure recorded.
void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    ASSERT_TRUE(vorn::art::writeFile(path, bytes));
}

// A picture of one colour whose first pixel, the top left, is fully transparent. The size test
// uses that pixel to see whether the background shows through, and the far corner to see which
// image was taken.
vorn::art::Picture square(int size, std::uint32_t argb) {
    vorn::art::Picture p{size, size,
                         std::vector<std::uint32_t>(static_cast<size_t>(size * size), argb)};
    p.argb[0] = 0;  // a see-through corner
    return p;
}

// Test pictures: a 32-pixel red and a 16-pixel blue image in one icon.
void writeFixtureIcon(const std::string& path) {
    // The two colours tell the images apart after loading: red can only come from the 32-pixel
    // image and blue from the 16-pixel one.
    writeBytes(path, vorn::art::encodeIco({square(32, 0xFFFF0000), square(16, 0xFF0000FF)}));
}

// Keeps compiled resources alive while the platform's table refers to them. The entries hold
// pointers into the bytes of compiled, so neither vector may change between install() and the last
// lookup.
class ResourceTest : public vorn::test::HeadlessTest {
protected:
    // Runs before the fixture's vectors are destroyed, so the table is emptied while its pointers
    // still lead to live bytes.
    void TearDown() override { vorn::kernel::clearResourcesForTests(); }

    // Compiles and registers; the bytes stay with the test.
    void install(const vorn::rc::Result& result) {
        ASSERT_FALSE(result.error) << result.error->text();
        // The result is often a temporary of the calling statement, so it is copied into the
        // fixture first and the pointers below are taken from the copy.
        compiled = result.resources;
        entries.clear();
        for (const vorn::rc::Resource& r : compiled) {
            entries.push_back({r.type, r.id, r.data.data(), static_cast<DWORD>(r.data.size())});
        }
        vorn::kernel::registerResources(entries.data(), entries.size());
    }

    std::vector<vorn::rc::Resource> compiled;
    std::vector<vorn::kernel::ResourceEntry> entries;
};

struct GoodScript {
    const char* name;
    const char* text;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> resources;  // type, id in order
};

// Types are the Win32 numbers: 2 bitmap, 3 icon image, 5 dialog, 14 icon group. An icon statement
// gives its images first and then the group with the script's id. Image ids run on through the
// script, so the second icon of two gets images 3 and 4. In the last case (100 + 2) | 1 is 103.
const GoodScript kGood[] = {
    {"IconByNumber", "101 ICON \"t.ico\"\n", {{3, 1}, {3, 2}, {14, 101}}},
    {"IconByDefine",
     "#include \"ids.h\"\nIDI_T ICON DISCARDABLE \"t.ico\"\n",
     {{3, 1}, {3, 2}, {14, 7}}},
    {"TwoIconsNumberTheirImages",
     "1 ICON \"t.ico\"\n2 ICON \"t.ico\"\n",
     {{3, 1}, {3, 2}, {14, 1}, {3, 3}, {3, 4}, {14, 2}}},
    {"BitmapWithDosPath", "// picture\n133 BITMAP \".\\\\b.bmp\"\n", {{2, 133}}},
    {"DialogWithBraces", "#include <windows.h>\n5 DIALOGEX 0, 0, 10, 10\n{\n}\n", {{5, 5}}},
    {"ConditionalsAndComments",
     "#define A 1\n#ifdef A\n/* a\n comment */ 9 DIALOGEX 0,0,1,1 BEGIN END\n#else\n"
     "8 DIALOGEX 0,0,1,1 BEGIN END\n#endif\n",
     {{5, 9}}},
    {"ExpressionIds", "#define BASE 100\n(BASE + 2) | 1 DIALOGEX 0,0,1,1 BEGIN END\n", {{5, 103}}},
};

TEST_F(ResourceTest, GoodScriptsGiveTheirResources) {
    writeFixtureIcon("t.ico");
    writeBytes("b.bmp", vorn::art::encodeBmp(square(3, 0xFF00FF00)));
    // The comment after the value must not become part of the macro, or IDI_T would not read as
    // the id 7.
    writeText("ids.h", "#define IDI_T 7 // the id\n");
    // Each case overwrites s.rc, while the icon, bitmap and header written above serve them all.
    for (const GoodScript& c : kGood) {
        SCOPED_TRACE(c.name);
        writeText("s.rc", c.text);
        vorn::rc::Result result = vorn::rc::compileFile("s.rc");
        ASSERT_FALSE(result.error) << result.error->text();
        std::vector<std::pair<std::uint16_t, std::uint16_t>> got;
        for (const auto& r : result.resources) got.emplace_back(r.type, r.id);
        // The lists are compared in order, so an image that came after its group would fail too.
        EXPECT_EQ(got, c.resources);
    }
}

// What a faulty script must report. The line counts from 1 in the file where the fault lies, which
// for an include is the header.
struct BadScript {
    const char* name;
    const char* text;
    int line;
    const char* message;  // a part of the error text
};

const BadScript kBad[] = {
    {"MissingFile", "\n101 ICON \"none.ico\"\n", 2, "cannot open \"none.ico\""},
    {"NotAnIcon", "101 ICON \"s.rc\"\n", 1, "not an icon file"},
    {"NotABitmap", "\n\n133 BITMAP \"t.ico\"\n", 3, "not a bitmap file"},
    {"UnknownType", "1 MENU\n", 1, "unsupported resource type 'MENU'"},
    {"NamedResource", "\nHELLO ICON \"t.ico\"\n", 2, "resource names are not supported"},
    {"UndefinedName", "1 DIALOGEX 0, 0, 1, 1\nSTYLE WS_POPUP | WS_NOSUCH\nBEGIN\nEND\n", 2,
     "undefined name 'WS_NOSUCH'"},
    {"Duplicate", "1 DIALOGEX 0,0,1,1 BEGIN END\n\n1 DIALOGEX 0,0,1,1 BEGIN END\n", 3,
     "duplicate DIALOGEX resource 1"},
    {"UnclosedString", "1 DIALOGEX 0,0,1,1\nCAPTION \"open\n", 2, "closing quote"},
    {"NoEnd", "1 DIALOGEX 0,0,1,1\nBEGIN\n  PUSHBUTTON \"a\", 1, 0, 0, 1, 1\n", 3, "without END"},
    {"UnknownControl", "1 DIALOGEX 0,0,1,1\nBEGIN\n\n  SLIDER 1, 0, 0, 1, 1\nEND\n", 4,
     "unknown control statement"},
    {"MissingComma", "1 DIALOGEX 0,0,1,1\nBEGIN\n  LTEXT \"a\" 1, 0, 0, 1, 1\nEND\n", 3,
     "expected ','"},
    {"CoordinateRange", "1 DIALOGEX 0,0,40000,1 BEGIN END\n", 1, "coordinate out of range"},
    {"IdZero", "0 DIALOGEX 0,0,1,1 BEGIN END\n", 1, "resource id 0"},
    {"BadNumber", "\n12ab DIALOGEX 0,0,1,1 BEGIN END\n", 2, "bad number '12ab'"},
    {"UnknownDirective", "#frobnicate\n", 1, "unknown directive"},
    {"EndifAlone", "\n#endif\n", 2, "#endif without #if"},
    {"IfWithoutEndif", "#ifdef X\n1 ICON \"t.ico\"\n", 2, "#if without #endif"},
    {"FunctionMacro", "#define F(x) x\n", 1, "function-like macros"},
    {"MissingInclude", "\n#include \"gone.h\"\n", 2, "cannot open include file"},
    {"ErrorInInclude", "#include \"bad.h\"\n", 2, "undefined name"},
};

TEST_F(ResourceTest, BadScriptsNameTheFileAndLine) {
    writeFixtureIcon("t.ico");
    writeText("bad.h", "#define GOOD 1\n1 DIALOGEX 0,0,1,NOPE BEGIN END\n");
    for (const BadScript& c : kBad) {
        SCOPED_TRACE(c.name);
        writeText("s.rc", c.text);
        vorn::rc::Result result = vorn::rc::compileFile("s.rc");
        // The test has to stop here when there is no error, as the lines below read through it.
        ASSERT_TRUE(result.error);
        std::string file = std::string(c.name) == "ErrorInInclude" ? "bad.h" : "s.rc";
        // Only the last part of the path is compared, so a directory in front of the name does not
        // matter.
        EXPECT_EQ(std::filesystem::path(result.error->file).filename(), file);
        EXPECT_EQ(result.error->line, c.line);
        EXPECT_NE(result.error->message.find(c.message), std::string::npos)
            << result.error->message;
        // A script that fails gives nothing at all, not the resources read before the fault.
        EXPECT_TRUE(result.resources.empty());
    }
}

TEST_F(ResourceTest, GeneratedSourceRegistersEveryResource) {
    writeText("s.rc", "1 DIALOGEX 0,0,1,1 BEGIN END\n2 DIALOGEX 0,0,1,1 BEGIN END\n");
    vorn::rc::Result result = vorn::rc::compileFile("s.rc");
    ASSERT_FALSE(result.error);
    std::string source = vorn::rc::generateSource(result.resources, "s.rc");
    // An entry is written as type, id, array and size. The size comes from the compiled data, so
    // the expectation holds whatever length the template has.
    EXPECT_NE(
        source.find("{5, 1, kData0, " + std::to_string(result.resources[0].data.size()) + "}"),
        std::string::npos);
    EXPECT_NE(source.find("{5, 2, kData1, "), std::string::npos);
    EXPECT_NE(source.find("registerResources(entries"), std::string::npos);
    // With no resources there is no array to name, so the generated call passes a null pointer and
    // a count of zero.
    EXPECT_NE(vorn::rc::generateSource({}, "none").find("registerResources(nullptr, 0)"),
              std::string::npos);
}

// A reader of extended dialog templates, written from the published layout.
struct Item {
    DWORD exStyle, style;
    int x, y, cx, cy;
    DWORD id;
    std::string cls;  // "#128" for an atom
    std::string title;
};

// The zero defaults matter for a dialog without a font: its size stays 0 and its face empty.
struct Template {
    DWORD exStyle = 0, style = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    std::string title, face;
    int points = 0;
    std::vector<Item> items;
};

// A cursor over the template's bytes: each read moves it on, so fields have to be read in the
// order of the layout. The vector is held by reference and must outlive the reader.
class Reader {
public:
    explicit Reader(const std::vector<std::uint8_t>& b) : b_(b) {}
    WORD word() {
        EXPECT_LE(at_ + 2, b_.size());
        // Past the end the result is 0 and the position stays. The zero also ends the loop in
        // text(), so a template that is cut short fails the test but cannot hang it.
        if (at_ + 2 > b_.size()) return 0;
        // The low byte comes first: 0x90 followed by 0x01 gives 0x0190, which is 400.
        WORD v = static_cast<WORD>(b_[at_] | b_[at_ + 1] << 8);
        at_ += 2;
        return v;
    }
    DWORD dword() { return word() | static_cast<DWORD>(word()) << 16; }
    // Coordinates are signed, so 0xFFFF reads as -1 and not as 65535.
    int coord() { return static_cast<SHORT>(word()); }
    std::string text() {
        // Each 16-bit character is cut to its low byte, which is enough for the ASCII texts
        // compared here. The closing zero is consumed but not stored.
        std::string s;
        while (WORD c = word()) s += static_cast<char>(c);
        return s;
    }
    std::string nameOrId() {
        // The word 0xFFFF announces a number in place of a text. It is looked at without moving
        // on, because any other word is already the first character; an absent name is a lone zero
        // and gives "".
        if (at_ + 2 <= b_.size() && b_[at_] == 0xFF && b_[at_ + 1] == 0xFF) {
            word();
            // Appended, not "#" + string, which GCC 12 at -O3 takes for an overlapping copy.
            std::string id = "#";
            id += std::to_string(word());
            return id;
        }
        return text();
    }
    // Rounds the position up to a multiple of 4, counted from the start of the template: 5 becomes
    // 8, while 8 stays 8.
    void align() { at_ = (at_ + 3) & ~std::size_t{3}; }
    // True only when the last read ended exactly at the last byte, so both left-over and missing
    // bytes are noticed.
    bool done() const { return at_ == b_.size(); }

private:
    const std::vector<std::uint8_t>& b_;
    std::size_t at_ = 0;
};

// Walks the template once from front to back, header first, then the optional font, then the
// controls. One field read at the wrong width shifts the rest, so the checks of fixed values on
// the way also guard the position.
Template readTemplate(const std::vector<std::uint8_t>& bytes) {
    Reader r(bytes);
    Template t;
    EXPECT_EQ(r.word(), 1);
    EXPECT_EQ(r.word(), 0xFFFF);
    // The help id, which the tests do not compare.
    r.dword();
    t.exStyle = r.dword();
    t.style = r.dword();
    WORD count = r.word();
    t.x = r.coord();
    t.y = r.coord();
    t.cx = r.coord();
    t.cy = r.coord();
    EXPECT_EQ(r.nameOrId(), "");  // no menu
    EXPECT_EQ(r.nameOrId(), "");  // the dialog class
    t.title = r.text();
    // The font fields are present only with this style; reading them without it would take bytes
    // of the first control for a font.
    if (t.style & 0x40) {  // DS_SETFONT
        t.points = r.word();
        // The weight, and after it the word that holds the italic flag and the character set.
        r.word();
        r.word();
        t.face = r.text();
    }
    for (WORD i = 0; i < count; ++i) {
        // Each control starts on a four-byte boundary, but the text before it may end on an odd
        // word.
        r.align();
        Item item{};
        r.dword();
        item.exStyle = r.dword();
        item.style = r.dword();
        item.x = r.coord();
        item.y = r.coord();
        item.cx = r.coord();
        item.cy = r.coord();
        item.id = r.dword();
        item.cls = r.nameOrId();
        item.title = r.nameOrId();
        // The length of the control's creation data: there is none, so the next control follows
        // directly.
        EXPECT_EQ(r.word(), 0);
        t.items.push_back(item);
    }
    EXPECT_TRUE(r.done());
    return t;
}

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kRadio = kChild | 0x0009 | 0x1000;  // BS_AUTORADIOBUTTON | BS_PUSHLIKE

struct DialogCase {
    WORD id;
    DWORD style, exStyle;
    int cx, cy;
    const char* title;
    const char* face;
    int points;
    std::vector<Item> items;
};

// Controls stand in the order of the template, which is also their tab order. The classes are the
// predefined atoms: #128 button, #129 edit field, #130 static text. The labels have 0xFFFFFFFF,
// the 32-bit form of the id -1. Both styles contain 0x40, so both dialogs carry a font.
const DialogCase kDialogs[] = {
    {136,
     WS_POPUP | WS_CAPTION | WS_SYSMENU | 0x80 | 0x800 | 0x2 | 0x1 | 0x40,
     WS_EX_CLIENTEDGE,
     201,
     80,
     "Vornbar Shutdown",
     "MS Sans Serif",
     8,
     {{0, kChild | WS_TABSTOP, 144, 59, 50, 14, 7, "#128", "NO"},
      {0, kRadio | WS_GROUP | WS_TABSTOP, 7, 7, 187, 15, 1008, "#128", "Shutdown Computer?"},
      {0, kRadio | WS_TABSTOP, 7, 22, 187, 15, 1012, "#128", "Restart Computer?"},
      {0, kRadio | WS_TABSTOP, 7, 37, 187, 15, 1015, "#128", "Exit Vornbar?"},
      {0, kChild | WS_TABSTOP | 0x1, 94, 59, 50, 14, 6, "#128", "YES"}}},
    {106,
     WS_CAPTION | WS_CLIPCHILDREN | 0x80 | 0x40 | 0x4 | 0x1000,
     WS_EX_CONTROLPARENT,
     212,
     71,
     "Phone Book Entry",
     "Verdana",
     9,
     {{0, kChild | WS_GROUP, 7, 7, 27, 15, 0xFFFFFFFF, "#130", "Name:"},
      {0, kChild | WS_BORDER | WS_TABSTOP | 0x80, 37, 7, 168, 16, 1003, "#129", ""},
      {0, kChild | WS_GROUP, 7, 25, 27, 15, 0xFFFFFFFF, "#130", "Phone:"},
      {0, kChild | WS_BORDER | WS_TABSTOP | 0x80, 37, 25, 168, 17, 1004, "#129", ""},
      {0, kChild | WS_TABSTOP | 0x1, 163, 46, 42, 18, 1, "#128", "OK"},
      {0, kChild | WS_TABSTOP, 121, 46, 42, 18, 2, "#128", "CANCEL"}}},
};

TEST_F(ResourceTest, LauncherDialogTemplatesReadBackAsLaidOut) {
    for (const vorn::art::IconArt& art : vorn::art::iconArt()) {
        // The real script names these pictures, so they are drawn into the test's directory first,
        // and the compiler is given that directory as a place to search.
        writeBytes(art.file, vorn::art::encodeIco({vorn::art::drawIcon(art.id, 32),
                                                   vorn::art::drawIcon(art.id, 16)}));
    }
    writeBytes("FreeResources.bmp", vorn::art::encodeBmp(vorn::art::drawFreeResources()));
    vorn::rc::Result result =
        vorn::rc::compileFile(VORN_SOURCE_DIR "/Resources/Vornbar.rc", {dir.path().string()});
    install(result);
    for (const DialogCase& c : kDialogs) {
        SCOPED_TRACE(c.id);
        HRSRC info = FindResourceA(kInstance, MAKEINTRESOURCEA(c.id), RT_DIALOG);
        ASSERT_NE(info, nullptr);
        // LockResource gives a pointer without a length, so the length comes from SizeofResource
        // before the bytes are copied for the reader.
        const auto* data =
            static_cast<const std::uint8_t*>(LockResource(LoadResource(kInstance, info)));
        std::vector<std::uint8_t> bytes(data, data + SizeofResource(kInstance, info));
        Template t = readTemplate(bytes);
        EXPECT_EQ(t.style, c.style);
        EXPECT_EQ(t.exStyle, c.exStyle);
        EXPECT_EQ(t.cx, c.cx);
        EXPECT_EQ(t.cy, c.cy);
        EXPECT_EQ(t.title, c.title);
        EXPECT_EQ(t.face, c.face);
        EXPECT_EQ(t.points, c.points);
        // The loop below uses one index for both lists, so unequal counts have to end the test
        // here.
        ASSERT_EQ(t.items.size(), c.items.size());
        for (size_t i = 0; i < c.items.size(); ++i) {
            SCOPED_TRACE(c.items[i].title);
            const Item& got = t.items[i];
            const Item& want = c.items[i];
            EXPECT_EQ(got.style, want.style);
            EXPECT_EQ(got.exStyle, want.exStyle);
            EXPECT_EQ(got.id, want.id);
            EXPECT_EQ(got.cls, want.cls);
            EXPECT_EQ(got.title, want.title);
            EXPECT_EQ((std::vector<int>{got.x, got.y, got.cx, got.cy}),
                      (std::vector<int>{want.x, want.y, want.cx, want.cy}));
        }
    }
    // Every icon the launcher loads is there.
    for (int id : {101, 102, 103, 107, 108, 109, 110, 113, 114, 116, 117, 118, 119,
                   120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132}) {
        HANDLE icon = LoadImageA(kInstance, MAKEINTRESOURCEA(id), IMAGE_ICON, 16, 16, 0);
        EXPECT_NE(icon, nullptr) << id;
        DestroyIcon(static_cast<HICON>(icon));
    }

    // The meter box picture: 20 x 150, dark cyan words on white.
    HBITMAP picture = LoadBitmapA(kInstance, MAKEINTRESOURCEA(133));
    ASSERT_NE(picture, nullptr);
    BITMAP info{};
    ASSERT_EQ(GetObjectA(picture, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 20);
    EXPECT_EQ(info.bmHeight, 150);
    HDC memory = CreateCompatibleDC(nullptr);
    ASSERT_NE(memory, nullptr);
    // The bitmap that was in the context is kept, as it has to go back before the picture can be
    // deleted.
    HGDIOBJ previous = SelectObject(memory, picture);
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(GetPixel(memory, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(memory, 19, 149), RGB(255, 255, 255));
    // Reading upwards, the first letter F stands near the bottom: its upright runs along the
    // bottom-to-top line at the left side of the glyph cell, its top facing the left edge.
    int cyanInRows[150] = {};
    // Reads all 3000 pixels, so a blended or stray colour anywhere fails, and counts the inked
    // pixels in each row for the checks that follow.
    for (int y = 0; y < 150; ++y) {
        for (int x = 0; x < 20; ++x) {
            COLORREF c = GetPixel(memory, x, y);
            EXPECT_TRUE(c == RGB(255, 255, 255) || c == RGB(0, 128, 128)) << x << "," << y;
            if (c == RGB(0, 128, 128)) ++cyanInRows[y];
        }
    }
    // Rows are numbered downwards, so the lowest ink has the greatest y. The first loop keeps its
    // last match and the second, running backwards, the smallest y. Without any ink the difference
    // would be 0 - 150, and the check below fails.
    int lowestInk = 0, highestInk = 150;
    for (int y = 0; y < 150; ++y) {
        if (cyanInRows[y] > 0) lowestInk = y;
    }
    for (int y = 149; y >= 0; --y) {
        if (cyanInRows[y] > 0) highestInk = y;
    }
    EXPECT_GT(lowestInk - highestInk, 100) << "the words run along most of the strip";
    // F's stem: a full-height stroke across the strip at the bottom end of the words.
    EXPECT_EQ(cyanInRows[lowestInk], 14);
    // F's top bar sits at the left edge of the cell, running upwards.
    EXPECT_EQ(GetPixel(memory, 3, lowestInk - 6), RGB(0, 128, 128));
    // Together with the pixel at 3 this fixes the direction: a strip turned the other way would
    // have its ink on the right.
    EXPECT_EQ(GetPixel(memory, 16, lowestInk - 6), RGB(255, 255, 255));

    // Blitted into a window, the picture shows there.
    HWND canvas = vorn::test::makeCanvas(40, 160, RGB(0, 255, 0));
    HDC hdc = GetDC(canvas);
    // The picture covers columns 10 to 29 and rows 5 to 154 of the window. Columns 9 and 30 must
    // therefore keep the green, and window column 13 shows picture column 3.
    ASSERT_TRUE(BitBlt(hdc, 10, 5, 20, 150, memory, 0, 0, SRCCOPY));
    ReleaseDC(canvas, hdc);
    EXPECT_EQ(vorn::test::pixelAt(canvas, 9, 5), RGB(0, 255, 0));
    EXPECT_EQ(vorn::test::pixelAt(canvas, 10, 5), RGB(255, 255, 255));
    EXPECT_EQ(vorn::test::pixelAt(canvas, 13, 5 + lowestInk - 6), RGB(0, 128, 128));
    EXPECT_EQ(vorn::test::pixelAt(canvas, 30, 100), RGB(0, 255, 0));

    EXPECT_FALSE(DeleteObject(picture)) << "still selected";
    SelectObject(memory, previous);
    EXPECT_TRUE(DeleteObject(picture));
    EXPECT_TRUE(DeleteDC(memory));
}

// The width is also the expected height. The colour is looked for at the bottom right pixel of the
// icon and tells which image it was made from.
struct SizeCase {
    int cx, cy;
    UINT flags;
    int width;
    COLORREF color;
};

// The fixture has sizes 32 and 16 only. 48 is above both and enlarges the red one; 8 is below both
// and reduces the blue one.
const SizeCase kSizes[] = {
    {32, 32, LR_DEFAULTCOLOR, 32, RGB(255, 0, 0)},
    {16, 16, LR_DEFAULTCOLOR, 16, RGB(0, 0, 255)},
    {0, 0, LR_DEFAULTCOLOR, 32, RGB(255, 0, 0)},  // the first image's own size
    {0, 0, LR_DEFAULTSIZE, 32, RGB(255, 0, 0)},
    {24, 24, LR_DEFAULTCOLOR, 24, RGB(255, 0, 0)},  // the next larger, scaled down
    {48, 48, LR_DEFAULTCOLOR, 48, RGB(255, 0, 0)},
    {8, 8, LR_DEFAULTCOLOR, 8, RGB(0, 0, 255)},
};

TEST_F(ResourceTest, IconsComeAtTheBestSizeOfTheirGroup) {
    writeFixtureIcon("t.ico");
    writeText("s.rc", "40 ICON \"t.ico\"\n");
    install(vorn::rc::compileFile("s.rc"));
    // The canvas is larger than the biggest icon, 48, so there is always a background pixel just
    // beyond the far corner.
    HWND canvas = vorn::test::makeCanvas(64, 64, RGB(0, 255, 0));
    HDC hdc = GetDC(canvas);
    for (const SizeCase& c : kSizes) {
        SCOPED_TRACE(c.cx);
        RECT all{0, 0, 64, 64};
        HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
        // Clears away the icon of the case before, whose pixels would otherwise show beside a
        // smaller one.
        FillRect(hdc, &all, green);
        DeleteObject(green);
        auto icon = static_cast<HICON>(
            LoadImageA(kInstance, MAKEINTRESOURCEA(40), IMAGE_ICON, c.cx, c.cy, c.flags));
        ASSERT_NE(icon, nullptr);
        const vorn::gdi::Icon* found = vorn::gdi::findIcon(icon);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->images.front().width, c.width);
        EXPECT_EQ(found->images.front().height, c.width);
        // A width and height of 0 without DI_DEFAULTSIZE draw the icon at its own size, so the
        // window shows the size that LoadImageA chose.
        ASSERT_TRUE(DrawIconEx(hdc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
        COLORREF corner = vorn::test::pixelAt(canvas, 0, 0);
        // Only 24 and 8 come here. 16 and 32 are drawn pixel for pixel and 48 is enlarged, so
        // there the corner stays wholly clear.
        if (c.width < 32 && c.width != 16) {
            // Scaled down smoothly: the see-through pixel and its neighbours make one.
            EXPECT_GT(GetGValue(corner), 0) << "the see-through corner shows some background";
            EXPECT_NE(corner, c.color);
        } else {
            EXPECT_EQ(corner, RGB(0, 255, 0)) << "the see-through corner";
        }
        // This pixel and the next one diagonally lie on either side of the icon's edge, so a size
        // wrong by one fails.
        EXPECT_EQ(vorn::test::pixelAt(canvas, c.width - 1, c.width - 1), c.color);
        EXPECT_EQ(vorn::test::pixelAt(canvas, c.width, c.width), RGB(0, 255, 0));
        EXPECT_TRUE(DestroyIcon(icon));
        EXPECT_EQ(vorn::gdi::findIcon(icon), nullptr) << "not shared: the caller owns it";
    }
    ReleaseDC(canvas, hdc);

    HICON large = LoadIconA(kInstance, MAKEINTRESOURCEA(40));
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(vorn::gdi::findIcon(large)->images.front().width, GetSystemMetrics(SM_CXICON));
    EXPECT_EQ(LoadIconA(kInstance, MAKEINTRESOURCEA(40)), large) << "shared";
    // Destroying a shared icon reports success but leaves it in place, as the lookup on the next
    // line shows.
    EXPECT_TRUE(DestroyIcon(large));
    EXPECT_NE(vorn::gdi::findIcon(large), nullptr);
    HANDLE sharedSmall = LoadImageA(kInstance, MAKEINTRESOURCEA(40), IMAGE_ICON, 16, 16, LR_SHARED);
    EXPECT_EQ(LoadImageA(kInstance, MAKEINTRESOURCEA(40), IMAGE_ICON, 16, 16, LR_SHARED),
              sharedSmall);

    // Cleared first, so that the code read below must come from the failed load.
    SetLastError(0);
    HICON none = LoadIconA(kInstance, MAKEINTRESOURCEA(41));
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_EQ(LoadBitmapA(kInstance, MAKEINTRESOURCEA(40)), nullptr) << "an icon is no bitmap";
    EXPECT_NE(LoadIconA(nullptr, IDI_APPLICATION), nullptr) << "the stock icons stay";
}

// The control statements with rc.exe's default styles, and a style given after them adding to
// or (with NOT) taking from the default.
TEST_F(ResourceTest, ControlStatementsHaveTheirDefaultStyles) {
    // The first seven controls but "g" and the first list box show the plain defaults; "g", "h"
    // and the second list box add a style expression. The ids 101 to 111 run in order, so a
    // failure's trace points to its statement.
    writeText(
        "s.rc",
        "#include <windows.h>\n"
        "7 DIALOGEX 0, 0, 100, 100\n"
        "BEGIN\n"
        "  CHECKBOX \"a\", 101, 1, 2, 30, 10\n"
        "  AUTOCHECKBOX \"b\", 102, 1, 2, 30, 10\n"
        "  STATE3 \"c\", 103, 1, 2, 30, 10\n"
        "  AUTO3STATE \"d\", 104, 1, 2, 30, 10\n"
        "  RADIOBUTTON \"e\", 105, 1, 2, 30, 10\n"
        "  AUTORADIOBUTTON \"f\", 106, 1, 2, 30, 10\n"
        "  AUTORADIOBUTTON \"g\", 107, 1, 2, 30, 10, WS_GROUP | WS_TABSTOP\n"
        "  AUTOCHECKBOX \"h\", 108, 1, 2, 30, 10, BS_LEFTTEXT | NOT WS_TABSTOP\n"
        "  GROUPBOX \"i\", 109, 1, 2, 30, 10\n"
        "  LISTBOX 110, 1, 2, 30, 40\n"
        "  LISTBOX 111, 1, 2, 30, 40, LBS_SORT | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP\n"
        "END\n");
    install(vorn::rc::compileFile("s.rc"));
    HRSRC info = FindResourceA(kInstance, MAKEINTRESOURCEA(7), RT_DIALOG);
    ASSERT_NE(info, nullptr);
    const auto* data =
        static_cast<const std::uint8_t*>(LockResource(LoadResource(kInstance, info)));
    Template t =
        readTemplate(std::vector<std::uint8_t>(data, data + SizeofResource(kInstance, info)));
    // Check boxes have a tab stop by default, radio buttons and group boxes do not. For "h" the
    // default loses WS_TABSTOP through NOT and gains BS_LEFTTEXT. #131 is the list box class,
    // which starts with a border and LBS_NOTIFY.
    const std::vector<std::pair<DWORD, std::string>> expected{
        {kChild | WS_TABSTOP | BS_CHECKBOX, "#128"},
        {kChild | WS_TABSTOP | BS_AUTOCHECKBOX, "#128"},
        {kChild | WS_TABSTOP | BS_3STATE, "#128"},
        {kChild | WS_TABSTOP | BS_AUTO3STATE, "#128"},
        {kChild | BS_RADIOBUTTON, "#128"},
        {kChild | BS_AUTORADIOBUTTON, "#128"},
        {kChild | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON, "#128"},
        {kChild | BS_AUTOCHECKBOX | BS_LEFTTEXT, "#128"},
        {kChild | BS_GROUPBOX, "#128"},
        {kChild | WS_BORDER | LBS_NOTIFY, "#131"},
        {kChild | WS_BORDER | LBS_NOTIFY | LBS_SORT | LBS_NOINTEGRALHEIGHT | WS_VSCROLL |
             WS_TABSTOP,
         "#131"},
    };
    ASSERT_EQ(t.items.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(t.items[i].id);
        EXPECT_EQ(t.items[i].style, expected[i].first);
        EXPECT_EQ(t.items[i].cls, expected[i].second);
    }
}

// With an empty table the search fails with an error code, a null resource handle gives a null
// pointer and size 0, and the icon and bitmap loaders return null as well.
TEST_F(ResourceTest, ResourceLookupsFailWithoutATable) {
    vorn::kernel::clearResourcesForTests();
    EXPECT_EQ(FindResourceA(kInstance, MAKEINTRESOURCEA(136), RT_DIALOG), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_EQ(LoadResource(kInstance, nullptr), nullptr);
    EXPECT_EQ(SizeofResource(kInstance, nullptr), 0u);
    EXPECT_EQ(LoadIconA(kInstance, MAKEINTRESOURCEA(101)), nullptr);
    EXPECT_EQ(LoadBitmapA(kInstance, MAKEINTRESOURCEA(133)), nullptr);
}

}  // namespace

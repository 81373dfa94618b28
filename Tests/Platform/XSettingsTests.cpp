// The reader of an XSETTINGS manager's property, on properties built here in both byte orders:
// every kind of value, a property spoiled in each way it can be, and the caret blink time the
// settings ask for.
#include <string>
#include <vector>

#include "Harness.h"
#include "Platform/Host/Linux/XSettings.h"
#include "Platform/Win32.h"
#include "XSettingsBytes.h"

namespace {

using vorn::host::caretBlinkTimeFrom;
using vorn::host::parseXSettings;
using vorn::host::XSetting;
using vorn::test::XSettingsBytes;

TEST(XSettingsTest, ReadsEveryKindOfSettingInEitherByteOrder) {
    // The same settings go through both orders, so a number read with the wrong one shows up as a
    // wrong value or a refusal.
    for (bool msbFirst : {false, true}) {
        SCOPED_TRACE(msbFirst ? "most significant byte first" : "least significant byte first");
        XSettingsBytes built(msbFirst);
        // The names and strings have lengths that do and do not divide by 4, so a slip in the
        // padding would misplace the settings after it. The -1 checks that integers are signed,
        // and the empty string that a length of 0 is accepted.
        built.integer("Net/CursorBlinkTime", 1200)
            .string("Net/ThemeName", "Adwaita")
            .color("Gtk/Colour", 0x1234, 0xFFFF, 0, 0x8000)
            .integer("Xft/DPI", -1)
            .string("Gtk/Empty", "");
        auto settings = parseXSettings(built.bytes());
        // Stops the test before an empty optional is dereferenced; the size check does the same
        // for the indexing.
        ASSERT_TRUE(settings);
        ASSERT_EQ(settings->size(), 5u);
        const std::vector<XSetting>& s = *settings;
        EXPECT_EQ(s[0].name, "Net/CursorBlinkTime");
        EXPECT_EQ(s[0].type, XSetting::Type::Integer);
        EXPECT_EQ(s[0].integer, 1200);
        EXPECT_EQ(s[1].name, "Net/ThemeName");
        EXPECT_EQ(s[1].type, XSetting::Type::String);
        EXPECT_EQ(s[1].string, "Adwaita");
        EXPECT_EQ(s[2].type, XSetting::Type::Color);
        EXPECT_EQ(s[2].color, (std::array<std::uint16_t, 4>{0x1234, 0xFFFF, 0, 0x8000}));
        EXPECT_EQ(s[3].integer, -1);
        EXPECT_EQ(s[4].name, "Gtk/Empty");
        EXPECT_EQ(s[4].string, "");
    }
}

TEST(XSettingsTest, ASpoiledPropertyIsRefusedWhole) {
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    // Builds a new property at each call, so that spoiling one copy leaves the others whole. It is
    // 80 bytes: a head of 12, the integer setting of 32 and the string setting of 36.
    auto valid = [] {
        XSettingsBytes b;
        b.integer("Net/CursorBlinkTime", 1000).string("Net/ThemeName", "Adwaita");
        return b;
    };
    auto cutBy = [&](std::size_t n) {
        std::vector<unsigned char> bytes = valid().bytes();
        bytes.resize(bytes.size() - n);
        return bytes;
    };
    XSettingsBytes moreThanThere = valid();
    // The builder wrote two settings, so the reader runs out of bytes at the third.
    moreThanThere.claim(3);
    XSettingsBytes countBeyondAnyProperty = valid();
    countBeyondAnyProperty.claim(0xFFFFFFFF);
    std::vector<unsigned char> badOrder = valid().bytes();
    // Byte 0 names the byte order, 0 for least and 1 for most significant first; 2 is neither.
    badOrder[0] = 2;
    std::vector<unsigned char> unknownType = valid().bytes();
    // Byte 12, the first after the head, is the first setting's type. The known ones are 0 to 2.
    unknownType[12] = 3;
    // The name's length (bytes 14 and 15) past the end.
    std::vector<unsigned char> longName = valid().bytes();
    longName[14] = 0xFF;
    longName[15] = 0xFF;
    XSettingsBytes longString;
    longString.string("Net/ThemeName", "Adwaita");
    // The string's length: after the head of 4, the name of 13 padded to 16, the serial of 4.
    std::vector<unsigned char>& ls = longString.bytes();
    // All four bytes are set, so the length is 0xFFFFFFFF in either byte order. Rounded up to a
    // multiple of 4 in 32 bits it would wrap to 0 and seem to fit.
    for (std::size_t i = 12 + 4 + 16 + 4; i < 12 + 4 + 16 + 8; ++i) ls[i] = 0xFF;

    // The last two rows keep 30 and 42 of the 80 bytes. The first name fills bytes 16 to 34 and
    // its value bytes 40 to 43, so each cut falls inside its field.
    const Case cases[] = {
        {"empty", {}},
        {"only the byte order", {0, 0, 0}},
        {"no count", {0, 0, 0, 0, 7, 0, 0, 0}},
        {"an unknown byte order", badOrder},
        {"more settings claimed than there are", moreThanThere.bytes()},
        {"a count beyond any property", countBeyondAnyProperty.bytes()},
        {"an unknown type", unknownType},
        {"a name longer than the property", longName},
        {"a string longer than the property", ls},
        {"cut in the last string's padding", cutBy(1)},
        {"cut in the last string", cutBy(4)},
        {"cut in the first name", cutBy(valid().bytes().size() - 30)},
        {"cut in the first value", cutBy(valid().bytes().size() - 42)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One bad setting loses the good ones before it too: the result is nullopt, not a shorter
        // list.
        EXPECT_EQ(parseXSettings(c.bytes), std::nullopt);
    }
    XSettingsBytes none;
    auto empty = parseXSettings(none.bytes());
    ASSERT_TRUE(empty) << "a manager with no settings is well formed";
    EXPECT_TRUE(empty->empty());
}

TEST(XSettingsTest, TheCaretBlinksForHalfTheDesktopsCycleUnlessItIsTurnedOff) {
    struct Case {
        const char* name;
        std::vector<XSetting> settings;
        UINT blink;
    };
    auto integer = [](const char* name, std::int32_t value) {
        return XSetting{.name = name, .type = XSetting::Type::Integer, .integer = value};
    };
    // The type has to be checked, not just the name: read as a number, this 900 would give 450.
    XSetting asString{
        .name = "Net/CursorBlinkTime", .type = XSetting::Type::String, .string = "900"};
    // The blink time is half the cycle, so 1200 gives 600, but at least 50: a cycle of 10 gives
    // 50, not 5. A cycle of zero or less falls back to 530. Blinking turned off wins over a valid
    // cycle, even one listed before it, and gives INFINITE.
    const Case cases[] = {
        {"nothing set: Windows' default", {}, 530},
        {"GNOME's cycle", {integer("Net/CursorBlinkTime", 1200)}, 600},
        {"a short cycle", {integer("Net/CursorBlinkTime", 100)}, 50},
        {"shorter than any", {integer("Net/CursorBlinkTime", 10)}, 50},
        {"no cycle", {integer("Net/CursorBlinkTime", 0)}, 530},
        {"a negative cycle", {integer("Net/CursorBlinkTime", -400)}, 530},
        {"a cycle that is no number", {asString}, 530},
        {"blinking on", {integer("Net/CursorBlink", 1), integer("Net/CursorBlinkTime", 1000)}, 500},
        {"blinking off",
         {integer("Net/CursorBlinkTime", 1000), integer("Net/CursorBlink", 0)},
         INFINITE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(caretBlinkTimeFrom(c.settings), c.blink);
    }
}

}  // namespace

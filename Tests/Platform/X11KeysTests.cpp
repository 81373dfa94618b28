// The X host's keys without a display: the virtual key of a key by its keysyms and its place on
// the keyboard, the text a key press passes on, the characters of keysyms, and the keys held.
// GoogleTest comes before Xlib, whose None macro would break it.
#include "Harness.h"

#include <X11/keysym.h>

#include <string>

#include "Platform/Host/Linux/X11Keys.h"
#include "Platform/Win32.h"

namespace {

using vorn::host::characterOfKeysym;
using vorn::host::layoutText;
using vorn::host::typedText;
using vorn::host::virtualKeyOf;

// The X keycode of an evdev code.
constexpr unsigned evdev(unsigned code) {
    // X keycodes begin at 8, so evdev 30, the A key, is keycode 38.
    return code + 8;
}

TEST(X11KeysTest, AKeysVirtualKeyComesFromItsKeysymElseFromItsPlace) {
    struct Case {
        const char* name;
        KeySym unshifted;
        KeySym typed;
        unsigned keycode;
        UINT virtualKey;
    };
    // Letters and digits go by the unshifted keysym, so the German Z is 'Z' even at the place of
    // Y. A keysym with no such key falls back on the place: the French ampersand at evdev 2 gives
    // '1'. On the keypad the typed keysym decides, as Num Lock changes that one alone: XK_KP_7
    // gives VK_NUMPAD0 + 7, XK_KP_Home gives VK_HOME. A result of 0 means the key has no virtual
    // key.
    const Case cases[] = {
        {"a letter", XK_a, XK_A, evdev(30), 'A'},
        {"German Z where a US keyboard has Y", XK_z, XK_z, evdev(21), 'Z'},
        {"a digit", XK_1, XK_exclam, evdev(2), '1'},
        {"F13", XK_F13, XK_F13, 191, VK_F1 + 12},
        {"Return", XK_Return, XK_Return, evdev(28), VK_RETURN},
        {"German \xc3\xbc: where US has [", XK_udiaeresis, XK_Udiaeresis, evdev(26), VK_OEM_4},
        {"German #: where US has backslash", XK_numbersign, XK_apostrophe, evdev(43), VK_OEM_5},
        {"a dead key", XK_dead_acute, XK_dead_grave, evdev(13), VK_OEM_PLUS},
        {"the key beside left Shift", XK_less, XK_greater, evdev(86), VK_OEM_102},
        {"French 1 (&) by its place", XK_ampersand, XK_1, evdev(2), '1'},
        {"Russian by its place", XK_Cyrillic_ef, XK_Cyrillic_ef, evdev(30), 'A'},
        {"keypad with Num Lock", XK_KP_Home, XK_KP_7, evdev(71), VK_NUMPAD0 + 7},
        {"keypad without", XK_KP_Home, XK_KP_Home, evdev(71), VK_HOME},
        {"keypad comma", XK_KP_Delete, XK_KP_Separator, evdev(83), VK_SEPARATOR},
        {"keypad Enter", XK_KP_Enter, XK_KP_Enter, evdev(96), VK_RETURN},
        {"AltGr has no key of its own", XK_ISO_Level3_Shift, XK_ISO_Level3_Shift, 92, 0},
        {"nor the mail key", 0x1008FF19, 0x1008FF19, evdev(215), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(virtualKeyOf(c.unshifted, c.typed, c.keycode), c.virtualKey);
    }
}

TEST(X11KeysTest, TheTextPassedOnIsTheKeysCharactersLessWhatTypesNothingOnWindows) {
    struct Case {
        const char* name;
        KeySym keysym;
        std::string utf8;
        std::u32string text;
    };
    // The NUL is built with a length because a plain literal would end at it and arrive as an
    // empty string. A sequence cut short gives U+FFFD instead of vanishing, and four bytes of
    // UTF-8 make one char32_t.
    const Case cases[] = {
        {"a letter", XK_a, "a", U"a"},
        {"composed", NoSymbol, "\xc3\xa9", U"\u00e9"},
        {"beyond the plane", NoSymbol, "\xf0\x9f\x98\x80", U"\U0001F600"},
        {"an input method's words", NoSymbol, "\xe5\x9b\xbe\xe5\xbd\xa2", U"\u56fe\u5f62"},
        {"Control+A", XK_a, "\x01", U"\x01"},
        {"Backspace", XK_BackSpace, "\b", U"\b"},
        {"Delete", XK_Delete, "\x7f", U""},
        {"keypad Delete", XK_KP_Delete, "\x7f", U""},
        {"Control+2 is NUL", XK_2, std::string(1, '\0'), U""},
        {"broken UTF-8", NoSymbol, "\xc3", U"\ufffd"},
        {"nothing", XK_Left, "", U""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(typedText(c.keysym, c.utf8), c.text);
    }
}

TEST(X11KeysTest, WithoutAnInputMethodALayoutsKeysTypeTheirKeysymsCharacters) {
    EXPECT_EQ(characterOfKeysym(XK_eacute), U'\u00e9');
    EXPECT_EQ(characterOfKeysym(XK_EuroSign), U'\u20ac');
    // A keysym of 0x01000000 plus a code point stands for that character, here 0x263A.
    EXPECT_EQ(characterOfKeysym(0x100263A), U'\u263a');
    EXPECT_EQ(characterOfKeysym(XK_Left), 0u);
    // A dead key types nothing by itself, so like an arrow key it gives 0.
    EXPECT_EQ(characterOfKeysym(XK_dead_acute), 0u);
    struct Case {
        const char* name;
        KeySym keysym;
        std::string looked;  // what XLookupString gave
        std::string utf8;
    };
    // ASCII bytes are kept because the keysym alone would lose Control: XK_a would give "a", not
    // 0x01. Otherwise the keysym decides, so 0xE9 from a Latin-1 locale and C3 A9 from a UTF-8 one
    // both end as C3 A9.
    const Case cases[] = {
        {"ASCII as looked up, Control applied", XK_a, "\x01", "\x01"},
        {"Latin-1 in a Latin-1 locale", XK_eacute, "\xe9", "\xc3\xa9"},
        {"the same in a UTF-8 locale", XK_eacute, "\xc3\xa9", "\xc3\xa9"},
        {"a Unicode keysym", 0x100263A, "", "\xe2\x98\xba"},
        {"a key that types nothing", XK_Left, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(layoutText(c.keysym, c.looked), c.utf8);
    }
}

// The virtual key is recorded under the keycode at the press, and the release hands it back and
// forgets it. A release with no record gives nullopt.
TEST(X11KeysTest, AKeyGoesUpAsItWentDownAndOnlyIfTheProgramSawItGoDown) {
    vorn::host::PressedKeys keys;
    EXPECT_EQ(keys.release(evdev(18)), std::nullopt) << "the input method took its press";
    keys.press(evdev(71), VK_NUMPAD0 + 7);
    keys.press(evdev(30), 'A');
    // A repeat must not add a second record, or the second release below would find one.
    keys.press(evdev(71), VK_NUMPAD0 + 7);  // repeated
    // The answer is the key recorded at the press; working it out anew without Num Lock would give
    // VK_HOME and leave the program with a numpad key held down.
    EXPECT_EQ(keys.release(evdev(71)), VK_NUMPAD0 + 7u) << "though Num Lock went off meanwhile";
    EXPECT_EQ(keys.release(evdev(71)), std::nullopt);
    EXPECT_EQ(keys.release(evdev(30)), static_cast<UINT>('A'));
}

}  // namespace

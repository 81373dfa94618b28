/*
 * Turns X key events into Windows virtual keys and typed text. A key is looked up by its typed
 * keysym on the keypad, then by its unshifted keysym, then by its place on the keyboard, and the
 * first match wins. Text takes a separate path: layoutText makes UTF-8 from the layout alone, and
 * typedText turns UTF-8 from any source into code points. PressedKeys remembers what each press
 * was reported as, so the release can repeat it.
 */
#include "X11Keys.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>

#include "../../Api/User.h"
#include "../../Kernel/CodePage.h"

namespace vorn::host {

namespace {

struct KeyName {
    KeySym keysym;
    UINT virtualKey;
};

// Left and right modifiers share one code here, so the side of a Shift, Control or Alt key is
// lost. Letters, digits and F1 to F24 are worked out by range in byKeysym instead.
constexpr KeyName kKeys[] = {
    {XK_BackSpace, VK_BACK},    {XK_Tab, VK_TAB},           {XK_ISO_Left_Tab, VK_TAB},
    {XK_Return, VK_RETURN},     {XK_Escape, VK_ESCAPE},     {XK_space, VK_SPACE},
    {XK_Prior, VK_PRIOR},       {XK_Next, VK_NEXT},         {XK_End, VK_END},
    {XK_Home, VK_HOME},         {XK_Left, VK_LEFT},         {XK_Up, VK_UP},
    {XK_Right, VK_RIGHT},       {XK_Down, VK_DOWN},         {XK_Insert, VK_INSERT},
    {XK_Delete, VK_DELETE},     {XK_Shift_L, VK_SHIFT},     {XK_Shift_R, VK_SHIFT},
    {XK_Control_L, VK_CONTROL}, {XK_Control_R, VK_CONTROL}, {XK_Alt_L, VK_MENU},
    {XK_Alt_R, VK_MENU},        {XK_Meta_L, VK_MENU},       {XK_Meta_R, VK_MENU},
    {XK_Clear, VK_CLEAR},
};

// The keypad, by the keysym a key typed: with Num Lock a digit, without it a movement.
constexpr KeyName kKeypad[] = {
    {XK_KP_Enter, VK_RETURN},
    {XK_KP_Space, VK_SPACE},
    {XK_KP_Tab, VK_TAB},
    {XK_KP_Home, VK_HOME},
    {XK_KP_Left, VK_LEFT},
    {XK_KP_Up, VK_UP},
    {XK_KP_Right, VK_RIGHT},
    {XK_KP_Down, VK_DOWN},
    {XK_KP_Prior, VK_PRIOR},
    {XK_KP_Next, VK_NEXT},
    {XK_KP_End, VK_END},
    {XK_KP_Begin, VK_CLEAR},
    {XK_KP_Insert, VK_INSERT},
    {XK_KP_Delete, VK_DELETE},
    {XK_KP_Multiply, VK_MULTIPLY},
    {XK_KP_Add, VK_ADD},
    {XK_KP_Separator, VK_SEPARATOR},
    {XK_KP_Subtract, VK_SUBTRACT},
    {XK_KP_Decimal, VK_DECIMAL},
    {XK_KP_Divide, VK_DIVIDE},
};

// The keys of a PC keyboard's main block by their evdev codes, named as they are on a US one.
struct KeyRow {
    unsigned firstCode;
    // The characters serve directly as codes, since the virtual key of a letter or digit is its
    // uppercase ASCII value.
    const char* keys;  // one virtual key each, in order
};

constexpr KeyRow kRows[] = {
    {2, "1234567890"}, {16, "QWERTYUIOP"}, {30, "ASDFGHJKL"}, {44, "ZXCVBNM"}};

constexpr std::pair<unsigned, UINT> kPunctuation[] = {
    {12, VK_OEM_MINUS}, {13, VK_OEM_PLUS},   {26, VK_OEM_4}, {27, VK_OEM_6},
    {39, VK_OEM_1},     {40, VK_OEM_7},      {41, VK_OEM_3}, {43, VK_OEM_5},
    {51, VK_OEM_COMMA}, {52, VK_OEM_PERIOD}, {53, VK_OEM_2}, {86, VK_OEM_102},
};

// X keycodes on an evdev keyboard are the kernel's codes plus 8.
constexpr unsigned kEvdevOffset = 8;

UINT named(const KeyName* begin, const KeyName* end, KeySym keysym) {
    const KeyName* found =
        std::find_if(begin, end, [keysym](const KeyName& key) { return key.keysym == keysym; });
    return found == end ? 0 : found->virtualKey;
}

// Both cases of a letter give the same code: XK_q and XK_Q are both 'Q'. A result of 0 sends the
// caller on to the key's place.
UINT byKeysym(KeySym keysym) {
    if (keysym >= XK_a && keysym <= XK_z) return static_cast<UINT>('A' + (keysym - XK_a));
    if (keysym >= XK_A && keysym <= XK_Z) return static_cast<UINT>('A' + (keysym - XK_A));
    if (keysym >= XK_0 && keysym <= XK_9) return static_cast<UINT>('0' + (keysym - XK_0));
    if (keysym >= XK_F1 && keysym <= XK_F24) return static_cast<UINT>(VK_F1 + (keysym - XK_F1));
    return named(std::begin(kKeys), std::end(kKeys), keysym);
}

// Keycode 26 is code 18, which falls in the row starting at 16 with index 2, so it gives 'E'. The
// check for codes below the offset keeps the unsigned subtraction from wrapping.
UINT byPlace(unsigned keycode) {
    if (keycode < kEvdevOffset) return 0;
    unsigned code = keycode - kEvdevOffset;
    for (const KeyRow& row : kRows) {
        std::string_view keys = row.keys;
        if (code >= row.firstCode && code < row.firstCode + keys.size()) {
            return static_cast<unsigned char>(keys[code - row.firstCode]);
        }
    }
    for (auto [place, virtualKey] : kPunctuation) {
        if (place == code) return virtualKey;
    }
    return 0;
}

}  // namespace

// The keypad has to be tried first and by the typed keysym, because only that follows Num Lock:
// the 7 key types XK_KP_7 for VK_NUMPAD7, or XK_KP_Home for VK_HOME. Place comes last so that
// layouts keep their own letters: the key typing "a" on a French keyboard is 'A' though it stands
// where a US one has Q, while its unshifted "&" key, keycode 10, matches no keysym and becomes
// '1'.
UINT virtualKeyOf(KeySym unshifted, KeySym typed, unsigned keycode) {
    if (typed >= XK_KP_0 && typed <= XK_KP_9)
        return static_cast<UINT>(VK_NUMPAD0 + (typed - XK_KP_0));
    if (UINT keypad = named(std::begin(kKeypad), std::end(kKeypad), typed)) return keypad;
    if (UINT key = byKeysym(unshifted)) return key;
    return byPlace(keycode);
}

KeySym keysymOf(XKeyEvent& event) {
    KeySym keysym = NoSymbol;
    XLookupString(&event, nullptr, 0, &keysym, nullptr);
    return keysym;
}

UINT virtualKeyOf(XKeyEvent& event) {
    // Group 0, level 0: the first layout without modifiers, whatever layout or Shift state is
    // active, so a key keeps its code while Shift is held.
    KeySym unshifted =
        XkbKeycodeToKeysym(event.display, static_cast<::KeyCode>(event.keycode), 0, 0);
    return virtualKeyOf(unshifted, keysymOf(event), event.keycode);
}

std::u32string typedText(KeySym keysym, std::string_view utf8) {
    // UTF-8 that cannot be converted yields no text.
    std::u16string wide = vorn::kernel::utf8ToWide(utf8, false).value_or(u"");
    std::u32string text;
    for (std::size_t i = 0; i < wide.size(); ++i) {
        char32_t c = wide[i];
        // Joins a surrogate pair into one character: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200
        // = 0x1F600. The increment of i skips the low half; a surrogate without its partner passes
        // through unchanged.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
            wide[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (wide[++i] - 0xDC00);
        }
        // DEL is dropped only when the Delete key made it; from another key, such as
        // Control+BackSpace on some layouts, it stays.
        bool deleteKey = c == 0x7F && (keysym == XK_Delete || keysym == XK_KP_Delete);
        if (c != 0 && !deleteKey) text += c;
    }
    return text;
}

char32_t characterOfKeysym(KeySym keysym) {
    if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF)) {
        return static_cast<char32_t>(keysym);
    }
    // 0x010020AC gives 0x20AC.
    if (keysym >= 0x01000100 && keysym <= 0x0110FFFF)
        return static_cast<char32_t>(keysym - 0x01000000);
    if (keysym == XK_EuroSign) return 0x20AC;
    return 0;
}

std::string layoutText(KeySym keysym, std::string_view looked) {
    // Only a single ASCII byte is taken as it is. XLookupString gives Latin-1, so a byte such as
    // 0xE9 is not valid UTF-8 by itself; the keysym then supplies the character, encoded as 0xC3
    // 0xA9.
    if (looked.size() == 1 && static_cast<unsigned char>(looked[0]) < 0x80) {
        return std::string(1, looked[0]);
    }
    std::string utf8;
    if (char32_t c = characterOfKeysym(keysym)) vorn::kernel::appendUtf8(utf8, c);
    return utf8;
}

std::string layoutText(XKeyEvent& event) {
    char text[16] = {};
    KeySym keysym = NoSymbol;
    int length = XLookupString(&event, text, sizeof text, &keysym, nullptr);
    return layoutText(keysym,
                      std::string_view(text, static_cast<std::size_t>(std::max(length, 0))));
}

// Auto-repeat can press a key again without a release, so the old entry goes first and each
// keycode is held at most once, with its latest virtual key.
void PressedKeys::press(unsigned keycode, UINT virtualKey) {
    std::erase_if(held_, [keycode](const auto& key) { return key.first == keycode; });
    held_.emplace_back(keycode, virtualKey);
}

// Gives the code stored at the press, not one worked out anew: a keypad 7 pressed as VK_NUMPAD7
// goes up as that even if Num Lock changed in between.
std::optional<UINT> PressedKeys::release(unsigned keycode) {
    auto it = std::find_if(held_.begin(), held_.end(),
                           [keycode](const auto& key) { return key.first == keycode; });
    if (it == held_.end()) return std::nullopt;
    UINT virtualKey = it->second;
    held_.erase(it);
    return virtualKey;
}

}  // namespace vorn::host

#include "X11Keys.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "../../Api/User.h"
#include "X11Text.h"

namespace vorn::host {

namespace {

struct KeyName {
    KeySym keysym;
    UINT virtualKey;
};

constexpr KeyName kKeys[] = {
    {XK_BackSpace, VK_BACK}, {XK_Tab, VK_TAB},           {XK_ISO_Left_Tab, VK_TAB},
    {XK_Return, VK_RETURN},  {XK_KP_Enter, VK_RETURN},   {XK_Escape, VK_ESCAPE},
    {XK_space, VK_SPACE},    {XK_Prior, VK_PRIOR},       {XK_Next, VK_NEXT},
    {XK_End, VK_END},        {XK_Home, VK_HOME},         {XK_Left, VK_LEFT},
    {XK_Up, VK_UP},          {XK_Right, VK_RIGHT},       {XK_Down, VK_DOWN},
    {XK_Insert, VK_INSERT},  {XK_Delete, VK_DELETE},     {XK_Shift_L, VK_SHIFT},
    {XK_Shift_R, VK_SHIFT},  {XK_Control_L, VK_CONTROL}, {XK_Control_R, VK_CONTROL},
    {XK_Alt_L, VK_MENU},     {XK_Alt_R, VK_MENU},        {XK_Meta_L, VK_MENU},
    {XK_Meta_R, VK_MENU},
};

UINT virtualKeyOf(KeySym keysym) {
    if (keysym >= XK_a && keysym <= XK_z) return static_cast<UINT>('A' + (keysym - XK_a));
    if (keysym >= XK_A && keysym <= XK_Z) return static_cast<UINT>('A' + (keysym - XK_A));
    if (keysym >= XK_0 && keysym <= XK_9) return static_cast<UINT>('0' + (keysym - XK_0));
    if (keysym >= XK_F1 && keysym <= XK_F12) return static_cast<UINT>(VK_F1 + (keysym - XK_F1));
    for (const KeyName& key : kKeys) {
        if (key.keysym == keysym) return key.virtualKey;
    }
    return 0;
}

// The character the layer's TranslateMessage makes of a virtual key, or 0.
unsigned char translatedBy(UINT vk) {
    if (vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_BACK || vk == VK_TAB || vk == VK_SPACE ||
        (vk >= '0' && vk <= '9')) {
        return static_cast<unsigned char>(vk);
    }
    if (vk >= 'A' && vk <= 'Z') return static_cast<unsigned char>(vk - 'A' + 'a');
    return 0;
}

// Latin-1 keysyms are their code points; others carry it above 0x01000000.
std::optional<unsigned char> characterOf(KeySym keysym, const char* text, int length) {
    if (keysym >= 0x01000000 && keysym <= 0x0110FFFF) {
        return ansiFromCodePoint(static_cast<std::uint32_t>(keysym - 0x01000000));
    }
    if (keysym == XK_EuroSign) return ansiFromCodePoint(0x20AC);
    if (length == 1) return static_cast<unsigned char>(text[0]);
    return std::nullopt;
}

}  // namespace

TypedKey translateKey(XKeyEvent& event) {
    char text[8] = {};
    KeySym keysym = NoSymbol;
    int length = XLookupString(&event, text, sizeof text, &keysym, nullptr);
    TypedKey key;
    // The code of the key itself, unshifted, as Windows reports it.
    key.virtualKey = virtualKeyOf(
        XkbKeycodeToKeysym(event.display, static_cast<::KeyCode>(event.keycode), 0, 0));
    if (key.virtualKey == 0) key.virtualKey = virtualKeyOf(keysym);
    if (event.type != KeyPress) return key;
    std::optional<unsigned char> c = characterOf(keysym, text, length);
    // FIXME: TranslateMessage knows Shift but no keyboard layout, so a shifted digit types the
    // digit.
    if (c && translatedBy(key.virtualKey) == 0) key.typed = c;
    return key;
}

}  // namespace vorn::host

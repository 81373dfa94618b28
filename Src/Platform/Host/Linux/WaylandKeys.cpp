#include "WaylandKeys.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include "../../Api/User.h"
#include "X11Text.h"

namespace vorn::host {

namespace {

struct KeyName {
    std::uint32_t keysym;
    UINT virtualKey;
};

constexpr KeyName kKeys[] = {
    {XKB_KEY_BackSpace, VK_BACK}, {XKB_KEY_Tab, VK_TAB},           {XKB_KEY_ISO_Left_Tab, VK_TAB},
    {XKB_KEY_Return, VK_RETURN},  {XKB_KEY_KP_Enter, VK_RETURN},   {XKB_KEY_Escape, VK_ESCAPE},
    {XKB_KEY_space, VK_SPACE},    {XKB_KEY_Prior, VK_PRIOR},       {XKB_KEY_Next, VK_NEXT},
    {XKB_KEY_End, VK_END},        {XKB_KEY_Home, VK_HOME},         {XKB_KEY_Left, VK_LEFT},
    {XKB_KEY_Up, VK_UP},          {XKB_KEY_Right, VK_RIGHT},       {XKB_KEY_Down, VK_DOWN},
    {XKB_KEY_Insert, VK_INSERT},  {XKB_KEY_Delete, VK_DELETE},     {XKB_KEY_Shift_L, VK_SHIFT},
    {XKB_KEY_Shift_R, VK_SHIFT},  {XKB_KEY_Control_L, VK_CONTROL}, {XKB_KEY_Control_R, VK_CONTROL},
    {XKB_KEY_Alt_L, VK_MENU},     {XKB_KEY_Alt_R, VK_MENU},        {XKB_KEY_Meta_L, VK_MENU},
    {XKB_KEY_Meta_R, VK_MENU},
};

// The character the layer's TranslateMessage makes of a virtual key, or 0.
unsigned char translatedBy(UINT vk) {
    if (vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_BACK || vk == VK_TAB || vk == VK_SPACE ||
        (vk >= '0' && vk <= '9')) {
        return static_cast<unsigned char>(vk);
    }
    if (vk >= 'A' && vk <= 'Z') return static_cast<unsigned char>(vk - 'A' + 'a');
    return 0;
}

}  // namespace

UINT waylandVirtualKey(std::uint32_t keysym) {
    if (keysym >= XKB_KEY_a && keysym <= XKB_KEY_z) return 'A' + (keysym - XKB_KEY_a);
    if (keysym >= XKB_KEY_A && keysym <= XKB_KEY_Z) return 'A' + (keysym - XKB_KEY_A);
    if (keysym >= XKB_KEY_0 && keysym <= XKB_KEY_9) return '0' + (keysym - XKB_KEY_0);
    if (keysym >= XKB_KEY_F1 && keysym <= XKB_KEY_F12) return VK_F1 + (keysym - XKB_KEY_F1);
    for (const KeyName& key : kKeys) {
        if (key.keysym == keysym) return key.virtualKey;
    }
    return 0;
}

std::optional<unsigned char> waylandTypedCharacter(UINT virtualKey, std::uint32_t codePoint) {
    // Control characters come from the virtual keys TranslateMessage turns into them.
    if (codePoint < 0x20 || codePoint == 0x7F || translatedBy(virtualKey) != 0) return std::nullopt;
    return ansiFromCodePoint(codePoint);
}

}  // namespace vorn::host

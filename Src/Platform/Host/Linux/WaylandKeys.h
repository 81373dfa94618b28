// Keys on Wayland as the layer knows them. xkbcommon's keysyms and keycodes are X's own numbers
// (a keycode is an evdev code plus 8), so a key's virtual key and the text it typed are found by
// the X11 host's rules, which this hands them to.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "../../Api/Types.h"

namespace vorn::host {

// The virtual key of a key: by its keysym unshifted in the first layout, the keypad's by the
// keysym it typed, other keys by their place. 0: a key with no code.
UINT waylandVirtualKey(std::uint32_t unshifted, std::uint32_t typed, std::uint32_t keycode);

// The text a key press typed, from xkbcommon's UTF-8 for it, as the layer takes it.
std::u32string waylandTypedText(std::uint32_t keysym, std::string_view utf8);

}  // namespace vorn::host

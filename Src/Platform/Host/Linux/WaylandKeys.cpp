/*
 * Casts xkbcommon's plain integers to X's KeySym and passes them to the shared X11 key rules,
 * holding no state.
 */
#include "WaylandKeys.h"

#include "X11Keys.h"

namespace vorn::host {

UINT waylandVirtualKey(std::uint32_t unshifted, std::uint32_t typed, std::uint32_t keycode) {
    return virtualKeyOf(static_cast<KeySym>(unshifted), static_cast<KeySym>(typed), keycode);
}

std::u32string waylandTypedText(std::uint32_t keysym, std::string_view utf8) {
    return typedText(static_cast<KeySym>(keysym), utf8);
}

}  // namespace vorn::host

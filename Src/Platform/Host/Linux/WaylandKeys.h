// Keys on Wayland as the layer knows them: xkbcommon's keysyms to Windows virtual-key codes, and
// the ANSI character a key press types. Kept apart from the X11 host's keys, though the keysyms
// are the same numbers, so that each host's keyboard can change on its own.
#pragma once

#include <cstdint>
#include <optional>

#include "../../Api/Types.h"

namespace vorn::host {

// The virtual key of a keysym; 0 for a key the layer has no code for.
UINT waylandVirtualKey(std::uint32_t keysym);

// The character to send on its own for a key press: the code point the key types in the ANSI
// code page, unless the layer's TranslateMessage already makes one of the key's virtual key, so
// that each keystroke types once. Nothing for keys that type nothing.
std::optional<unsigned char> waylandTypedCharacter(UINT virtualKey, std::uint32_t codePoint);

}  // namespace vorn::host

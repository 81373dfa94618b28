// The desktop's settings as an XSETTINGS manager publishes them in its _XSETTINGS_SETTINGS
// property: a small binary format of named integers, strings and colours, in the byte order the
// manager states. Read here without any X call, so that a malformed property is refused whole.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "../../Api/Types.h"

namespace vorn::host {

struct XSetting {
    enum class Type { Integer, String, Color };
    std::string name;
    Type type = Type::Integer;
    std::int32_t integer = 0;
    std::string string;
    std::array<std::uint16_t, 4> color{};  // red, green, blue, alpha
};

// The settings of the property's bytes; nothing when they are cut short, state an unknown byte
// order or type, or claim more than they hold.
std::optional<std::vector<XSetting>> parseXSettings(std::span<const unsigned char> data);

// The caret blink time the settings ask for, as GetCaretBlinkTime gives it: the time the caret
// stays on, and off. Net/CursorBlinkTime is the whole cycle; Net/CursorBlink 0 turns blinking
// off (INFINITE); without them, Windows' default.
UINT caretBlinkTimeFrom(const std::vector<XSetting>& settings);

}  // namespace vorn::host

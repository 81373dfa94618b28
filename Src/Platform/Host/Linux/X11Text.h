// Between the program's ANSI (Windows-1252) text and what X speaks: UTF-8 for window titles,
// Unicode code points for typed characters.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorn::host {

std::string ansiToUtf8(std::string_view ansi);

// The Windows-1252 byte of a code point, or nothing when the code page has no such character.
std::optional<unsigned char> ansiFromCodePoint(std::uint32_t codePoint);

}  // namespace vorn::host

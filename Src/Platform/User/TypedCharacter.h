// A character typed byte by byte: Windows sends an ANSI window one WM_CHAR for each byte of a
// character of several bytes, lead byte first. The controls gather them here until the character
// is whole, so that it goes in, or is refused, whole.
#pragma once

#include <optional>
#include <string>

namespace vorn::user {

// Adds a typed byte to the bytes of the character being typed (pending). Gives the character
// that this byte completes, or nothing while it is still incomplete. A byte that cannot continue
// the pending character starts again; one that can start none is dropped.
std::optional<std::string> takeTypedByte(std::string& pending, unsigned char byte);

}  // namespace vorn::user

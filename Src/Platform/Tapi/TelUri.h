// A dial string as a tel: URI (RFC 3966), or nothing when the URI cannot carry it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorn::tapi {

// A global number is "+" and digits; a local one digits, the letters A to F, "*" and "#" (as
// %23). Both may hold the visual separators "-", ".", "(" and ")"; blanks are dropped. Anything
// else (letters past F, the dialling controls ",", "W", "@", "!", ";" of a dialable address) the
// URI has no place for. At least one digit (or key, for a local number) must be there.
std::optional<std::string> telUri(std::string_view dialString);

}  // namespace vorn::tapi

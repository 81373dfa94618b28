// The system's message texts for Win32 error codes, as FormatMessageA returns them.
#pragma once

#include <optional>
#include <string_view>

#include "../Api/Types.h"

namespace vorn::kernel {

// The English text for an error code, or for an HRESULT that wraps one (0x8007xxxx), ending in
// "\r\n" as Windows stores it; empty for a code the system has no text for.
std::optional<std::string_view> systemMessageText(DWORD code);

}  // namespace vorn::kernel

// The EDIT control's text on the clipboard, as CF_TEXT in the ANSI code page.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "../Api/User.h"

namespace vorn::user {

// Empties the clipboard for the control and puts the text there; false when it could not.
bool Edit_PutOnClipboard(HWND hwnd, std::string_view text);

// The clipboard's text, nullopt when it has none or cannot be opened.
std::optional<std::string> Edit_ClipboardText(HWND hwnd);

}  // namespace vorn::user

// Typing a character of several bytes into an EDIT control: the bytes of its WM_CHAR messages
// wait in the control's extra bytes until the character is whole (TypedCharacter.h).
#pragma once

#include <optional>
#include <string>

#include "../Api/User.h"

namespace vorn::user {

// The character that this byte completes, or nothing while it is still being typed.
std::optional<std::string> Edit_TakeTypedByte(HWND hwnd, unsigned char byte);

// Forgets a character half typed.
void Edit_ForgetTypedBytes(HWND hwnd);

}  // namespace vorn::user

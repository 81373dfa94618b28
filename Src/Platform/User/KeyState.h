// The keyboard as the thread has read it from its queue, as GetKeyState reports it.
#pragma once

#include "../Api/User.h"

namespace vorn::user {

// Takes note of a message the thread has just taken from its queue: a key going down or up.
void noteKeyMessage(const MSG& msg);

// Whether the key was down as of the last key message taken.
bool isKeyDown(int virtualKey);

}  // namespace vorn::user

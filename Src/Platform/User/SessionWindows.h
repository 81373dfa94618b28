// The top-level windows of the programs of one desktop session, by class, so that FindWindowA
// finds another program's window as it does on Windows. Each process lists its own in the file
// of its slot in the session directory (slot-N.windows: one "handle class" line per window),
// rewritten whole whenever one of them comes or goes; a slot whose lock nobody holds any more
// belongs to a program that has ended, and its list is ignored.
#pragma once

#include <string_view>

#include "../Api/Types.h"

namespace vorn::user {

// Rewrites this process's list; nothing before the process has claimed its slot.
void publishTopLevelWindows();

// The first top-level window of that class (compared ignoring case) in another running process
// of the session, by slot; nullptr when there is none.
HWND findSessionWindow(std::string_view className);

}  // namespace vorn::user

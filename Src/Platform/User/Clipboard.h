// The clipboard as the process sees it (Clipboard.cpp); what it holds as text is shared with
// other programs through the host.
#pragma once

namespace vorn::user {

// Closes the clipboard and frees what the process put on it, as the end of a process would;
// the host's clipboard is left as it is.
void resetClipboardForTests();

}  // namespace vorn::user

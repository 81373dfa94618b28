// The help viewer: one ordinary top-level window per process, owned by no one, that shows a
// help file's topics with Contents and Back buttons above the topic's title and its text.
#pragma once

#include <string>

#include "../Api/User.h"
#include "HelpFile.h"

namespace vorn::shell {

inline constexpr const char* kHelpViewerClass = "VornHelpViewer";

// The viewer's children.
inline constexpr int kHelpContentsButtonId = 101;
inline constexpr int kHelpBackButtonId = 102;
inline constexpr int kHelpTitleId = 103;

// The colour of links.
inline constexpr COLORREF kHelpLinkColor = 0x00FF0000;  // RGB(0, 0, 255)

// Shows topic of file in the viewer, made or, when it is open, reused (a file other than the
// one it shows starts a new history), raised and activated. path names the file, caption is
// the window's title. nullptr when the window cannot be made.
HWND showHelpTopic(const std::string& path, const std::string& caption, HelpFile file, int topic);

// The open viewer, or nullptr.
HWND findHelpViewer();

}  // namespace vorn::shell

// The configuration window: the categories, the buttons of the selected one and the global
// buttons, the bar's edge and switches and the tools, over VORNData.Cfg and VORNTool.Cfg of the
// working directory. Save writes both and asks the launcher that started it, else the one running
// in the desktop session, to reload them.
#pragma once

#include <optional>

#include "Win32.h"

namespace vorn::config {

// Runs the window until it is closed and returns the exit code. launcher: the toolbar window
// that started it, told of each save; without one, the launcher found at each save is told. The
// platform's host is chosen before.
int RunConfigWindow(std::optional<HWND> launcher);

}  // namespace vorn::config

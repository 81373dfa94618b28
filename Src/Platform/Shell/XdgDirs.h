// The freedesktop base directories, read from the environment at each call so that a test (or a
// headless run) can point them into a folder of its own.
#pragma once

#include <string>
#include <vector>

namespace vorn::shell {

// $XDG_DATA_HOME (~/.local/share) first, then $XDG_DATA_DIRS (/usr/local/share:/usr/share).
std::vector<std::string> dataDirs();
// $XDG_CONFIG_HOME (~/.config) first, then $XDG_CONFIG_DIRS (/etc/xdg).
std::vector<std::string> configDirs();
// $HOME, "" when unset.
std::string homeDir();

// The icon theme GTK's settings.ini names (gtk-icon-theme-name); "" when none does.
std::string settingsIconTheme();

// The whole file; false when it cannot be read.
bool readWholeFile(const std::string& path, std::string& text);

// A program as execvp would find it: a name with a slash as it is, else through $PATH. "" when
// there is no such executable file.
std::string findProgram(const std::string& program);

}  // namespace vorn::shell

// The folder an installed program works in: each user's own, $XDG_CONFIG_HOME/vornbar (by
// default ~/.config/vornbar). The modules open their files by bare names in the current
// directory, so the process entry makes this folder current before the program starts; a
// program run from its build tree keeps the folder it was started in.
#pragma once

#include <string>

namespace vorn::install {

// $XDG_CONFIG_HOME/vornbar when XDG_CONFIG_HOME is an absolute path, else
// $HOME/.config/vornbar, with the home folder of the user's account when HOME is unset or not
// absolute. "" when there is no home folder at all.
std::string userFolderPath();

// For an installed program: makes the user's folder (and the folders above it that are
// missing, private to the user), fills in what a first start needs (FirstStart.h) and makes it
// the current directory. Nothing for a program outside an installation. False, with the reason
// on stderr, when the folder cannot be made or entered.
bool enterUserFolder();

}  // namespace vorn::install

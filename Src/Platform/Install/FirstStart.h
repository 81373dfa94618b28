// What an installed program puts in the user's folder, each file only while it is missing (a
// link of ours also when it points elsewhere), so that the user's own changes stay:
//   VORNBasic.Cfg     the basic configuration, made from the applications installed on the
//                     machine (BasicFile.h); without any, a copy of the installed sample
//   Media\*.wav.lnk   a shortcut for each installed sound effect, to the installed sound
//   Media\Splash.bmp, Media\Splash.avi
//                     symbolic links to the installed splash screen's files
//   Vornbar.hlp       a symbolic link to the installed help file
//   Config.exe        a symbolic link to the installed configuration program, which the
//                     launcher starts by that name
#pragma once

#include <string>

#include "InstallLayout.h"

namespace vorn::install {

// Best effort: what cannot be made is left out, and the program reports it when it needs it.
void fillUserFolder(const InstallLayout& layout, const std::string& folder);

}  // namespace vorn::install

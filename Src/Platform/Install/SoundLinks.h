// The shortcuts through which the launcher plays its sound effects (Media\<effect>.wav.lnk),
// made in the user's folder for the sounds an installation holds.
#pragma once

#include <string>

namespace vorn::install {

// For each sounds/<effect>.wav, writes media/<effect>.wav.lnk to it when nothing is at that
// name: a link with the sound's full DOS path (C: is the Linux root). A sound whose path a DOS
// name cannot carry (a backslash in it, a character the ANSI code page lacks) gets none.
void makeSoundLinks(const std::string& sounds, const std::string& media);

// The DOS name of an absolute Linux path, in the ANSI code page; "" when there is none.
std::string dosPathOf(const std::string& linuxPath);

}  // namespace vorn::install

// What a file shows as its icon on a Linux desktop: a picture file, or the names to look up in
// the icon theme, its own first, then generic ones.
#pragma once

#include <string>

#include "../Host/Host.h"
#include "IconTheme.h"

namespace vorn::shell {

struct IconChoice {
    std::string file;  // an absolute path to a picture, tried first
    IconQuery query;   // its size left to the caller
};

// A desktop entry shows its Icon, else its program's name; a folder the folder icon; an
// executable its own name's icon, else the program icon; a document its content type's icon.
// path is a Linux path; directory and executable say what it is.
IconChoice chooseFileIcon(const std::string& path, bool directory, bool executable,
                          host::DesktopShell& shell);

}  // namespace vorn::shell

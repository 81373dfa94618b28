// Which installed font file stands for a LOGFONT: Windows face names ("System", "MS Sans Serif",
// "Verdana", "Arial", "Times New Roman", "Courier New") mapped to the metric-alike fonts that
// fontconfig knows (Liberation, DejaVu).
#pragma once

#include <string>

#include "../Api/Gdi.h"

namespace vorn::gdi {

struct FontFile {
    std::string path;  // "" when no font is installed at all
    int index = 0;
    bool bold = false;    // the file itself is bold; otherwise boldness is made up
    bool italic = false;  // likewise for the slant
};

FontFile matchFontFile(const LOGFONTA& lf);

}  // namespace vorn::gdi

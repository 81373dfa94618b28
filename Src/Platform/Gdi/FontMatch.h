// Which installed font file stands for a LOGFONT: Windows face names ("System", "MS Sans Serif",
// "Verdana", "Arial", "Times New Roman", "Courier New") mapped to the metric-alike fonts that
// fontconfig knows (Liberation, DejaVu).
#pragma once

#include <optional>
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

// The installed file that stands in for a character the LOGFONT's own file lacks: the first of
// the fonts fontconfig sorts for the same pattern that has it, a colour font first when one is
// preferred (emoji). The sort is made once per pattern and kept; nothing when no font has it.
std::optional<FontFile> fallbackFontFile(const LOGFONTA& lf, char32_t c, bool preferColor);

}  // namespace vorn::gdi

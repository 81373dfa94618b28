// A help topic laid out for a width: its blocks broken into lines at spaces (a word wider than
// the line at any character), each line's text in runs of one span, links numbered in the
// order they appear. Pure apart from the measure the caller gives, which is the viewer's font.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "../Api/Types.h"
#include "HelpFile.h"

namespace vorn::shell {

struct HelpLayoutMetrics {
    int width = 0;         // of the text, in pixels
    int lineHeight = 0;    // of every line
    int bulletIndent = 0;  // a bullet's text starts this far in, its mark at 0
    int blockGap = 0;      // between two blocks; a third of it between two bullets
};

// One line's piece of one span. The box is relative to the page's top-left corner.
struct HelpRun {
    RECT box{};
    std::string text;
    int target = -1;  // the topic a link leads to; -1 for plain text
    int link = -1;    // which link of the page it belongs to, counted from 0; -1 for plain text
};

struct HelpPage {
    std::vector<HelpRun> runs;     // in reading order
    std::vector<POINT> bullets;    // the top-left corner of each bullet's mark
    std::vector<int> linkTargets;  // the target of each link
    int height = 0;
};

// The width of text in the font of plain text (link false) or of links (link true).
using HelpMeasure = std::function<int(std::string_view text, bool link)>;

HelpPage layoutHelpTopic(const HelpTopic& topic, const HelpLayoutMetrics& metrics,
                         const HelpMeasure& measure);

// The link under a point of the page, or -1.
int helpLinkAt(const HelpPage& page, POINT point);

}  // namespace vorn::shell

// Freedesktop icon themes: the file of a named icon at a size, looked for in the user's theme,
// its parents and hicolor, then among the unthemed icons (the pixmaps folders). Start at
// findIcon.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vorn::shell {

// Where icons are looked for.
struct IconSearchPath {
    std::vector<std::string> themeDirs;  // folders holding themes, the first wins
    std::vector<std::string> looseDirs;  // folders of unthemed icons, in order

    bool operator==(const IconSearchPath&) const = default;
};

// From the environment: themes in ~/.icons, $XDG_DATA_HOME/icons and $XDG_DATA_DIRS/icons;
// unthemed icons in those folders themselves, then in each data folder's pixmaps
// (/usr/share/pixmaps with the default $XDG_DATA_DIRS).
IconSearchPath iconSearchPath();

struct IconQuery {
    std::string name;                    // the icon's own name; may be empty
    std::vector<std::string> fallbacks;  // generic names, tried only when it is nowhere
    int size = 32;                       // the pixels wanted, width and height
};

// The best file for the query, with theme as the user's theme ("" for none). Each name in
// turn, its own before the shorter names its dashes give ("a-b-c", "a-b", "a"), then the
// fallbacks: in the theme, its parents depth first, hicolor, then among the unthemed icons.
// Within a theme a folder serving the size wins, else the folder nearest to it. PNG, SVG and
// XPM files are offered; a file marked unusable is passed over.
std::optional<std::string> findIcon(const IconQuery& query, const std::string& theme,
                                    const IconSearchPath& path);

// A file found that could not be drawn (damaged, or of a kind that cannot be read here): the
// lookups pass over it from now on, so that the next best is found.
void markIconUnusable(const std::string& file);

// Every folder is read once and kept; a lookup more than two seconds after the last check looks
// whether a folder read has changed, and reads them again if so. This forgets them now.
void forgetIconThemes();

}  // namespace vorn::shell

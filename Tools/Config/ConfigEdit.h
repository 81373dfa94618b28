// The edits of the configuration window, without windows: lists of categories and buttons with
// their selection, the bar's edge and switches, the tools, the look of the three button boxes,
// and the checks of what the user typed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ConfigModel.h"

namespace vorn::config {

// The selected item of a list; none when nothing is selected.
using Selection = std::optional<std::size_t>;

// The selection if it names an item of the list.
template <class T>
Selection ValidSelection(const std::vector<T>& list, Selection selected) {
    return selected && *selected < list.size() ? selected : std::nullopt;
}

// Puts item after the selected one (at the end when none is) and selects it.
template <class T>
Selection InsertItem(std::vector<T>& list, Selection selected, T item) {
    selected = ValidSelection(list, selected);
    std::size_t at = selected ? *selected + 1 : list.size();
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
    return at;
}

// Removes the selected item and selects the one that took its place, else the one before it.
template <class T>
Selection RemoveItem(std::vector<T>& list, Selection selected) {
    selected = ValidSelection(list, selected);
    if (!selected) return std::nullopt;
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(*selected));
    if (list.empty()) return std::nullopt;
    return *selected < list.size() ? *selected : list.size() - 1;
}

// Moves the selected item one place up (by -1) or down (by +1), the selection with it; at the
// end of the list nothing moves.
template <class T>
Selection MoveItem(std::vector<T>& list, Selection selected, int by) {
    selected = ValidSelection(list, selected);
    if (!selected || (by < 0 && *selected == 0) || (by > 0 && *selected + 1 >= list.size())) {
        return selected;
    }
    std::size_t to = by < 0 ? *selected - 1 : *selected + 1;
    std::swap(list[*selected], list[to]);
    return to;
}

// True when the selected item can move that way.
template <class T>
bool CanMove(const std::vector<T>& list, Selection selected, int by) {
    selected = ValidSelection(list, selected);
    return selected && (by < 0 ? *selected > 0 : *selected + 1 < list.size());
}

// The docking edge and the three switches of the bar; the other flag bits stay.
Edge EdgeOf(const Header& header);
void SetEdge(Header& header, Edge edge);
bool BarSwitch(const Header& header, std::uint32_t flag);  // kBarOnTop, kBarAutoHide, kBarLocked
void SetBarSwitch(Header& header, std::uint32_t flag, bool on);

// The tools of VORNTool.Cfg. A configuration without tool settings offers them all, as the
// launcher does; setting one gives it settings. A value other than 1 that is on stays.
enum class Tool { CdPlayer, RecentDocuments, PhoneDialer };
bool ToolOn(const Configuration& config, Tool tool);
void SetTool(Configuration& config, Tool tool, bool on);

enum class Box { Categories, Applications, Globals };
BoxStyle& StyleOf(Header& header, Box box);
const BoxStyle& StyleOf(const Header& header, Box box);

// A box's look as the window shows it.
struct BoxLook {
    bool icons = false;
    bool captions = false;
    bool smallIcons = false;
    Placement placement = Placement::IconLeft;
    std::string face;         // up to the first zero byte
    std::optional<int> size;  // the font's height in pixels; none: not a number
    bool bold = false;        // weight 600 and more
    bool italic = false;
    std::string colour;          // RRGGBB
    std::optional<int> lineGap;  // none: not a number
};

BoxLook LookOf(const BoxStyle& style);

// Writes into style what differs from LookOf(style), so that what the user left alone keeps its
// exact value (a positive font height, a weight of 300, a colour's high byte, the bytes after the
// face name's zero). Returns what is wrong, "" when nothing; style then stays as it was.
std::string ApplyLook(BoxStyle& style, const BoxLook& look);

// "RRGGBB" or "#RRGGBB" as a COLORREF (0x00BBGGRR); none for anything else.
std::optional<std::uint32_t> ParseColour(std::string_view text);
// The colour of a COLORREF as RRGGBB; a high byte is not shown.
std::string ColourText(std::uint32_t colorref);

// The path the launcher opens for a button: folder (a category's, "" for a global button),
// prefix, name and suffix joined, each up to its first zero byte as the launcher copies them.
std::string LaunchPath(std::string_view folder, const Button& button);

// What keeps a category or a button, as the user typed it, from working in the launcher; ""
// when nothing. A category's folder is checked with the launch paths of its buttons.
std::string CheckCategory(const Category& category);
std::string CheckButton(std::string_view folder, const Button& button);

// What adding imported categories changed.
struct MergeCount {
    std::size_t categories = 0;  // new categories
    std::size_t buttons = 0;     // buttons added, in new categories and in existing ones
};

// Adds imported categories at the end. One with the name and folder of a category already there
// adds to it only the buttons it lacks; anything already there stays as it is.
MergeCount MergeCategories(std::vector<Category>& into, const std::vector<Category>& imported);

}  // namespace vorn::config

/*
 * Implements the edits as plain functions on the model, with no window calls. Flag words are
 * changed through masks, so bits outside an edit keep their value. LookOf turns a stored style
 * into what the dialog shows, and ApplyLook compares the edited look with a fresh LookOf of the
 * same style to find what to write. The Check functions return a message for the user, empty on
 * success, and build launch paths with LaunchPath, the function that also supplies the path on
 * display.
 */
#include "ConfigEdit.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace vorn::config {

namespace {

// The launcher builds launch paths in buffers of MAX_PATH bytes, the zero included; a LOGFONTA
// face name holds 31 bytes and its zero.
constexpr std::size_t kMaxPathBytes = 259;
constexpr std::size_t kMaxFaceBytes = 31;
constexpr int kMaxFontSize = 200;
constexpr int kMaxLineGap = 99;

// Without a zero byte find returns npos, and substr then yields the whole text.
std::string_view UpToZero(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

// The pointer leads into the caller's tools and is valid only as long as that object. The last
// return serves a value outside the enumeration.
std::uint32_t* ToolValue(ToolSettings& tools, Tool tool) {
    switch (tool) {
        case Tool::CdPlayer: return &tools.cdTool;
        case Tool::RecentDocuments: return &tools.historyTool;
        case Tool::PhoneDialer: return &tools.phoneTool;
    }
    return &tools.cdTool;
}

void SetBits(std::uint32_t& flags, std::uint32_t bits, bool on) {
    flags = on ? flags | bits : flags & ~bits;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string TooLong(const std::string& what, std::size_t length) {
    return what + " has " + std::to_string(length) + " bytes; the launcher takes at most " +
           std::to_string(kMaxPathBytes) + ".";
}

}  // namespace

Edge EdgeOf(const Header& header) {
    return static_cast<Edge>((header.barFlags & kBarEdgeMask) >> kBarEdgeShift);
}

void SetEdge(Header& header, Edge edge) {
    // The second mask keeps an edge value that is too large from spilling into the neighbouring
    // flag bits.
    header.barFlags = (header.barFlags & ~kBarEdgeMask) |
                      ((static_cast<std::uint32_t>(edge) << kBarEdgeShift) & kBarEdgeMask);
}

bool BarSwitch(const Header& header, std::uint32_t flag) {
    return (header.barFlags & flag) != 0;
}

void SetBarSwitch(Header& header, std::uint32_t flag, bool on) {
    // Masking flag limits the change to the three switches; any other bit passed in has no effect.
    SetBits(header.barFlags, flag & (kBarOnTop | kBarAutoHide | kBarLocked), on);
}

bool ToolOn(const Configuration& config, Tool tool) {
    // Works on a copy, so asking about a tool does not give the configuration settings it lacks.
    ToolSettings tools = config.tools.value_or(ToolSettings{});
    return *ToolValue(tools, tool) != 0;
}

void SetTool(Configuration& config, Tool tool, bool on) {
    if (!config.tools) config.tools = ToolSettings{};
    std::uint32_t& value = *ToolValue(*config.tools, tool);
    // A stored 5 stays 5 when the tool is switched on again, but off and then on gives 1, because
    // the 0 has replaced the old number.
    if (!on) {
        value = 0;
    } else if (value == 0) {
        value = 1;
    }
}

BoxStyle& StyleOf(Header& header, Box box) {
    switch (box) {
        case Box::Categories: return header.categoryStyle;
        case Box::Applications: return header.appStyle;
        case Box::Globals: return header.globalStyle;
    }
    return header.categoryStyle;
}

const BoxStyle& StyleOf(const Header& header, Box box) {
    // The other overload only selects a member and writes nothing, and the result is const again,
    // so the cast lets both share one switch.
    return StyleOf(const_cast<Header&>(header), box);
}

BoxLook LookOf(const BoxStyle& style) {
    BoxLook look;
    look.icons = (style.flags & kStyleIcons) != 0;
    look.captions = (style.flags & kStyleCaptions) != 0;
    look.smallIcons = (style.flags & kStyleSmallIcons) != 0;
    look.placement =
        static_cast<Placement>((style.flags & kStylePlacementMask) >> kStylePlacementShift);
    look.face = std::string(UpToZero(style.font.faceName));
    // Widened first because the lowest 32-bit integer has no positive counterpart in an int:
    // -2147483648 becomes 2147483648 here and is then cut to 0x7FFFFFFF.
    long long height = std::llabs(static_cast<long long>(style.font.height));
    look.size = static_cast<int>(std::min<long long>(height, 0x7FFFFFFF));
    look.bold = style.font.weight >= 600;
    look.italic = style.font.italic != 0;
    look.colour = ColourText(style.font.textColor);
    look.lineGap = style.font.lineGap;
    return look;
}

std::string ApplyLook(BoxStyle& style, const BoxLook& look) {
    const BoxLook was = LookOf(style);
    // Changes gather in this copy and reach style only at the end, so each early return with a
    // message leaves style untouched.
    BoxStyle result = style;
    Font& font = result.font;
    SetBits(result.flags, kStyleIcons, look.icons);
    SetBits(result.flags, kStyleCaptions, look.captions);
    SetBits(result.flags, kStyleSmallIcons, look.smallIcons);
    if (look.placement != was.placement) {
        result.flags = (result.flags & ~kStylePlacementMask) |
                       ((static_cast<std::uint32_t>(look.placement) << kStylePlacementShift) &
                        kStylePlacementMask);
    }
    if (look.face != was.face) {
        // Tested only when the name was changed: a stored name that fills 32 bytes without a zero
        // is over the limit, yet does not block other edits.
        if (look.face.size() > kMaxFaceBytes || look.face.find('\0') != std::string::npos) {
            return "The font's name has " + std::to_string(look.face.size()) +
                   " bytes; a font name has at most " + std::to_string(kMaxFaceBytes) + ".";
        }
        font.faceName = look.face;
    }
    if (!look.size) return "The size is not a number.";
    // LookOf always fills size, so *was.size has a value. The range applies to a changed size
    // only; a stored 300 may stay.
    if (*look.size != *was.size) {
        if (*look.size < 1 || *look.size > kMaxFontSize) {
            return "The size is a number of pixels from 1 to " + std::to_string(kMaxFontSize) + ".";
        }
        // In the Windows font convention a negative height gives the character height, a positive
        // one the cell height, which includes internal leading.
        font.height = -*look.size;
    }
    if (look.bold != was.bold) font.weight = look.bold ? 700 : 400;
    if (look.italic != was.italic) font.italic = look.italic ? 1 : 0;
    std::optional<std::uint32_t> colour = ParseColour(look.colour);
    if (!colour) {
        return "The colour is six hexadecimal digits RRGGBB (red, green, blue), e.g. 000080 "
               "for dark blue.";
    }
    // The high byte is left out of the comparison: 0x02000080 is shown as 800000, which parses to
    // 0x00000080 and counts as unchanged, so the 02 stays.
    if (*colour != (font.textColor & 0x00FFFFFFu)) font.textColor = *colour;
    if (!look.lineGap) return "The line gap is not a number.";
    if (*look.lineGap != *was.lineGap) {
        if (*look.lineGap < -kMaxLineGap || *look.lineGap > kMaxLineGap) {
            return "The line gap is a number of pixels from -" + std::to_string(kMaxLineGap) +
                   " to " + std::to_string(kMaxLineGap) + ".";
        }
        font.lineGap = *look.lineGap;
    }
    style = result;
    return "";
}

std::optional<std::uint32_t> ParseColour(std::string_view text) {
    // Only one # is dropped; a second one makes the length wrong and the text is refused.
    if (text.starts_with('#')) text.remove_prefix(1);
    if (text.size() != 6) return std::nullopt;
    std::uint32_t rgb = 0;
    for (char c : text) {
        int digit = HexDigit(c);
        if (digit < 0) return std::nullopt;
        // Each digit shifts the earlier ones up by four bits. "000080" gives 0x000080, and the
        // swap below moves that 80 from the lowest byte to the third: 0x00800000, dark blue.
        rgb = rgb << 4 | static_cast<std::uint32_t>(digit);
    }
    // RRGGBB to 0x00BBGGRR.
    return (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
}

std::string ColourText(std::uint32_t colorref) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", colorref & 0xFF, colorref >> 8 & 0xFF,
                  colorref >> 16 & 0xFF);
    return text;
}

// Nothing is put between the parts, so a folder must bring its own backslash: "C:\Apps\", "Edit\",
// "Notes" and ".exe" give "C:\Apps\Edit\Notes.exe".
std::string LaunchPath(std::string_view folder, const Button& button) {
    std::string path(UpToZero(folder));
    path += UpToZero(button.prefix);
    path += UpToZero(button.name);
    path += UpToZero(button.suffix);
    return path;
}

std::string CheckCategory(const Category& category) {
    if (category.name.empty()) return "A category needs a name.";
    if (category.folder.size() > kMaxPathBytes) {
        return TooLong("The folder", category.folder.size());
    }
    // A new folder lengthens or shortens the path of each button, so all are measured again; the
    // first one too long is reported.
    for (const Button& button : category.buttons) {
        std::string path = LaunchPath(category.folder, button);
        if (path.size() > kMaxPathBytes) {
            return TooLong("The launch path of \"" + std::string(UpToZero(button.name)) + "\"",
                           path.size());
        }
    }
    return "";
}

std::string CheckButton(std::string_view folder, const Button& button) {
    if (button.name.empty()) return "A button needs a name: it is its caption.";
    std::string path = LaunchPath(folder, button);
    if (path.size() > kMaxPathBytes) return TooLong("The launch path", path.size());
    return "";
}

// imported must not be the same vector as into, because push_back would disturb the loop over it.
// If a category has buttons A and B and its imported twin has B and C, only C is added and the
// count is 0 categories, 1 button.
MergeCount MergeCategories(std::vector<Category>& into, const std::vector<Category>& imported) {
    MergeCount count;
    auto sameButton = [](const Button& a, const Button& b) {
        return a.prefix == b.prefix && a.name == b.name && a.suffix == b.suffix;
    };
    for (const Category& category : imported) {
        // The search covers categories added earlier in this call, so a category that occurs twice
        // in imported is merged into its first occurrence. Buttons repeated inside a new category
        // are copied as they are.
        auto same = std::find_if(into.begin(), into.end(), [&](const Category& c) {
            return c.name == category.name && c.folder == category.folder;
        });
        if (same == into.end()) {
            into.push_back(category);
            ++count.categories;
            count.buttons += category.buttons.size();
            continue;
        }
        for (const Button& button : category.buttons) {
            auto present = [&](const Button& b) { return sameButton(b, button); };
            if (std::none_of(same->buttons.begin(), same->buttons.end(), present)) {
                same->buttons.push_back(button);
                ++count.buttons;
            }
        }
    }
    return count;
}

}  // namespace vorn::config

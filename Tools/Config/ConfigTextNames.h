// The words of the configuration text that both its writer and its reader use.
#pragma once

#include <cstdint>

#include "ConfigModel.h"

namespace vorn::config::text {

struct FlagName {
    const char* name;
    std::uint32_t bit;
};

inline constexpr FlagName kBarFlags[] = {
    {"ontop", kBarOnTop}, {"autohide", kBarAutoHide}, {"locked", kBarLocked}};
inline constexpr std::uint32_t kBarFlagBits = kBarOnTop | kBarAutoHide | kBarLocked;

inline constexpr FlagName kStyleFlags[] = {{"icons", kStyleIcons},
                                           {"captions", kStyleCaptions},
                                           {"smallicons", kStyleSmallIcons},
                                           {"keepselection", kStyleKeepSelection}};
inline constexpr std::uint32_t kStyleFlagBits =
    kStyleIcons | kStyleCaptions | kStyleSmallIcons | kStyleKeepSelection;

// Indexed by the edge code and by the placement code.
inline constexpr const char* kEdges[] = {"right", "left", "top", "bottom"};
inline constexpr const char* kPlacements[] = {"iconleft", "iconright", "iconbelow", "iconabove"};

// The three box styles, in header order, by the word of their [style ...] section.
inline constexpr const char* kStyleSections[] = {"category", "app", "global"};

inline BoxStyle& StyleOf(Header& header, int index) {
    BoxStyle* styles[] = {&header.categoryStyle, &header.appStyle, &header.globalStyle};
    return *styles[index];
}
inline const BoxStyle& StyleOf(const Header& header, int index) {
    const BoxStyle* styles[] = {&header.categoryStyle, &header.appStyle, &header.globalStyle};
    return *styles[index];
}

// A float that decimal cannot carry (infinity, NaN) is written as its bits: raw:0x7FC00000.
inline constexpr const char* kRawFloatPrefix = "raw:";

}  // namespace vorn::config::text

// The configuration a new text or an import starts from, the look of the sample VORNBasic.Cfg.
#include "ConfigModel.h"

namespace vorn::config {

Configuration DefaultConfiguration() {
    Configuration config;
    Header& header = config.header;
    header.barFlags = kBarOnTop | (static_cast<std::uint32_t>(Edge::Right) << kBarEdgeShift);
    // x and width add up to 1 (0.875 + 0.125), so the bar touches the right side, in agreement
    // with Edge::Right above.
    header.barArea = {0.875f, 0.0f, 0.125f, 1.0f};
    // The boxes tile the bar: the left half stacks heights 0.375, 0.125, 0.25 and 0.25 to 1, each
    // y being the sum of the heights above it. Change one height and the following y values must
    // move too.
    header.categoryStyle.area = {0.0f, 0.0f, 0.5f, 0.375f};
    header.categoryStyle.flags = kStyleIcons | kStyleCaptions | kStyleKeepSelection;
    header.appStyle.area = {0.5f, 0.0f, 0.5f, 1.0f};
    header.appStyle.flags = kStyleIcons | kStyleCaptions;
    header.appStyle.font.lineGap = 1;
    header.globalStyle.area = {0.0f, 0.375f, 0.5f, 0.125f};
    header.globalStyle.flags = kStyleIcons | kStyleSmallIcons;
    header.globalStyle.font.faceName = "Verdana";
    header.globalStyle.font.height = -9;
    header.toolBoxArea = {0.0f, 0.5f, 0.5f, 0.25f};
    header.meterBoxArea = {0.0f, 0.75f, 0.5f, 0.25f};
    return config;
}

}  // namespace vorn::config

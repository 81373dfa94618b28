// The launcher's pictures, drawn by code: every icon at any size and the "Free Resources" strip
// of the meter box.
#pragma once

#include <string>
#include <vector>

#include "ArtFormats.h"

namespace vorn::art {

struct IconArt {
    int id;
    const char* file;  // the .ico name the resource script refers to
};

const std::vector<IconArt>& iconArt();
// Transparent where nothing is drawn; an empty picture for an unknown id.
Picture drawIcon(int id, int size);

constexpr int kFreeResourcesWidth = 20;
constexpr int kFreeResourcesHeight = 150;
constexpr std::uint32_t kDarkCyan = 0xFF008080;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
// Dark cyan letters reading upwards on white.
Picture drawFreeResources();

}  // namespace vorn::art

// The resource compiler: reads a resource script (with its #include'd headers and the icon and
// bitmap files it names) and produces each resource's bytes in the layout the system loads:
// RT_ICON images and their RT_GROUP_ICON directory, RT_BITMAP as a packed DIB, RT_DIALOG as an
// extended dialog template.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorn::rc {

constexpr std::uint16_t kTypeBitmap = 2;
constexpr std::uint16_t kTypeIcon = 3;
constexpr std::uint16_t kTypeDialog = 5;
constexpr std::uint16_t kTypeGroupIcon = 14;

struct Resource {
    std::uint16_t type = 0;
    std::uint16_t id = 0;
    std::vector<std::uint8_t> data;
};

struct Error {
    std::string file;
    int line = 0;
    std::string message;
    std::string text() const;  // "file:line: error: message"
};

struct Result {
    std::vector<Resource> resources;
    std::optional<Error> error;
};

// Files named in the script are looked up beside it, then in each search folder.
Result compileFile(const std::string& path, const std::vector<std::string>& searchDirs = {});

// A C++ source that registers the resources with the layer at start-up.
std::string generateSource(const std::vector<Resource>& resources, const std::string& origin);

}  // namespace vorn::rc

// The whole configuration of the launcher in memory, as the configuration program edits it: the
// header of VORNData.Cfg field by field, the categories with their buttons, the global buttons
// and the tool settings of VORNTool.Cfg. Reading and writing keep every byte of a valid file, so
// that a file read and written again is the same file (bar the bytes after the last record,
// which the launcher ignores too).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::config {

inline constexpr std::size_t kHeaderSize = 340;
inline constexpr std::size_t kFaceNameSize = 32;
inline constexpr std::size_t kToolFileSize = 12;
inline constexpr std::uint32_t kListMagic = 0xDECAF023u;    // header slots, category end mark
inline constexpr std::uint32_t kButtonMagic = 0xBABEFACEu;  // application button
inline constexpr std::uint32_t kGlobalMagic = 0x0DEC0370u;  // global button

// barFlags: three switches, the docking edge in bits 3-4, the rest kept as it is.
inline constexpr std::uint32_t kBarOnTop = 0x01;
inline constexpr std::uint32_t kBarAutoHide = 0x02;
inline constexpr std::uint32_t kBarLocked = 0x04;
inline constexpr std::uint32_t kBarEdgeMask = 0x18;
inline constexpr int kBarEdgeShift = 3;
inline constexpr std::uint32_t kBarKnownBits = 0x1F;
enum class Edge : std::uint32_t { Right = 0, Left = 1, Top = 2, Bottom = 3 };

// A box style's flags: four switches, the caption placement in bits 3-4, the rest kept.
inline constexpr std::uint32_t kStyleIcons = 0x01;
inline constexpr std::uint32_t kStyleCaptions = 0x02;
inline constexpr std::uint32_t kStyleSmallIcons = 0x04;
inline constexpr std::uint32_t kStylePlacementMask = 0x18;
inline constexpr int kStylePlacementShift = 3;
inline constexpr std::uint32_t kStyleKeepSelection = 0x20;
inline constexpr std::uint32_t kStyleKnownBits = 0x3F;
enum class Placement : std::uint32_t { IconLeft = 0, IconRight = 1, IconBelow = 2, IconAbove = 3 };

// Fractions of an enclosing rectangle.
struct Area {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// The LOGFONTA fields, then the caption colour and line gap.
struct Font {
    std::int32_t height = -11;
    std::int32_t width = 0;
    std::int32_t escapement = 0;
    std::int32_t orientation = 0;
    std::int32_t weight = 400;
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 0;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    // The 32 bytes of lfFaceName without their trailing zeros; whatever stands after the first
    // zero is kept too. At most kFaceNameSize bytes.
    std::string faceName = "MS Sans Serif";
    std::uint32_t textColor = 0x00000000;  // COLORREF 0x00BBGGRR
    std::int32_t lineGap = 0;
};

struct BoxStyle {
    Area area{};
    std::uint32_t flags = kStyleIcons | kStyleCaptions;
    Font font{};
};

// Texts are ANSI bytes without the file's terminating zero; an inner zero byte is kept (the
// launcher shows the text up to it).
struct Button {
    std::string prefix;
    std::string name;
    std::string suffix;
};

struct Category {
    std::string name;
    std::string folder;
    std::vector<Button> buttons;
};

struct Header {
    std::uint32_t preserved = 0;
    std::uint32_t barFlags = 0;
    std::uint32_t spare = 0;
    Area barArea{};
    BoxStyle categoryStyle{};
    BoxStyle appStyle{};
    BoxStyle globalStyle{};
    Area toolBoxArea{};
    Area meterBoxArea{};
};

// VORNTool.Cfg: non-zero offers the tool.
struct ToolSettings {
    std::uint32_t cdTool = 1;
    std::uint32_t historyTool = 1;
    std::uint32_t phoneTool = 1;
};

struct Configuration {
    Header header{};
    std::vector<Category> categories;
    std::vector<Button> globals;
    std::optional<ToolSettings> tools;  // absent: this configuration does not set the tools
};

// A right-edge bar with the category, global, tool and meter boxes in a column beside the
// application box, and no buttons: the same look as the sample VORNBasic.Cfg.
Configuration DefaultConfiguration();

struct DataFileRead {
    bool ok = false;
    std::string error;          // why the file is not a valid data file
    std::size_t usedBytes = 0;  // the rest is ignored
    Configuration config;       // without tools
};

// Claims of counts and lengths are checked against the bytes that are there, so a hostile file
// costs no more memory than its own size.
DataFileRead ReadDataFile(std::string_view bytes);

// Fails (and says why) only for what the format cannot hold: a face name over 32 bytes, more
// than 2^32-1 records or bytes in a text.
bool WriteDataFile(const Configuration& config, std::string& bytes, std::string& error);

struct ToolFileRead {
    ToolSettings tools;
    std::string warning;  // a short file: which values the launcher would not change
};

// Any file reads; the values a short file lacks stay 1, as the launcher's are at its start.
ToolFileRead ReadToolFile(std::string_view bytes);
std::string WriteToolFile(const ToolSettings& tools);

}  // namespace vorn::config

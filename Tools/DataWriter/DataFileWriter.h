// Builds the bytes of VORNData.Cfg and VORNTool.Cfg from plain structs, for the build tools and
// the tests. Every field has a sensible default; the fault knobs (a magic, an end mark, a count,
// a String's length prefix, a cut at some offset) make deliberately broken files.
// Start with DataFile and DataFile::bytes().
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorn::datafile {

inline constexpr std::uint32_t kHeaderMagic = 0xDECAF023u;  // header slots, category end mark
inline constexpr std::uint32_t kButtonMagic = 0xBABEFACEu;  // application button
inline constexpr std::uint32_t kGlobalMagic = 0x0DEC0370u;  // global button
inline constexpr std::size_t kHeaderSize = 340;

// Box style flags.
inline constexpr std::uint32_t kIcons = 0x01;
inline constexpr std::uint32_t kCaptions = 0x02;
inline constexpr std::uint32_t kSmallIcons = 0x04;
inline constexpr std::uint32_t kKeepSelection = 0x20;

// Docking edge codes of barFlags bits 3-4, and the other bar flags.
inline constexpr std::uint32_t kOnTop = 0x01;
inline constexpr std::uint32_t kAutoHide = 0x02;
inline constexpr std::uint32_t kLocked = 0x04;
inline constexpr std::uint32_t kEdgeRight = 0u << 3;
inline constexpr std::uint32_t kEdgeLeft = 1u << 3;
inline constexpr std::uint32_t kEdgeTop = 2u << 3;
inline constexpr std::uint32_t kEdgeBottom = 3u << 3;

// A String: normally its text with the terminating zero, length prefix size + 1. Raw() writes
// the given bytes as they are behind a length prefix of your choice.
struct FileString {
    std::string bytes{};
    std::optional<std::uint32_t> length{};  // set: a raw String, bytes written as they are

    // Implicit, so that a plain text can stand wherever a String is expected.
    FileString() = default;
    FileString(const char* text) : bytes(text) {}
    FileString(std::string text) : bytes(std::move(text)) {}
    static FileString Raw(std::string bytes, std::uint32_t length);
};

struct Area {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// A FontBlock: the LOGFONTA fields, then text colour and line gap.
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
    std::string faceName = "MS Sans Serif";  // cut to 31 characters and zero-padded to 32
    std::uint32_t textColor = 0x00000000;    // 0x00BBGGRR
    std::int32_t lineGap = 0;
};

struct Style {
    Area area{};
    std::uint32_t flags = kIcons | kCaptions;
    Font font{};
};

// The defaults describe a consistent layout in fractions that floats hold exactly, so a loader
// that recomputes the derived areas finds the same values.
struct Header {
    std::uint32_t preserved = 0;
    std::uint32_t barFlags = kEdgeRight;
    std::uint32_t spare = 0;
    Area barArea{0.875f, 0.0f, 0.125f, 1.0f};
    Style categoryStyle{{0.0f, 0.0f, 0.25f, 0.5f}, kIcons | kCaptions | kKeepSelection};
    Style appStyle{{0.25f, 0.0f, 0.75f, 1.0f}, kIcons | kCaptions};
    Style globalStyle{{0.0f, 0.5f, 0.25f, 0.125f}, kIcons | kSmallIcons};
    Area toolBoxArea{0.0f, 0.625f, 0.25f, 0.125f};
    Area meterBoxArea{0.0f, 0.75f, 0.25f, 0.25f};
    std::optional<std::uint32_t> categoryCount{};  // default: the number of categories
    std::uint32_t categoriesMagic = kHeaderMagic;
    std::optional<std::uint32_t> globalCount{};  // default: the number of globals
    std::uint32_t globalsMagic = kHeaderMagic;
};

// An application or global button; the magic defaults to the one of its place.
struct Button {
    FileString prefix{};
    FileString name{};
    FileString suffix{};
    std::optional<std::uint32_t> magic{};
};

struct Category {
    FileString name{};
    FileString folder{};
    std::vector<Button> buttons{};
    std::optional<std::uint32_t> buttonCount{};  // default: the number of buttons
    std::uint32_t endMark = kHeaderMagic;
};

// Where each part of the file starts, by name: "header", "category[0]", "category[0].name",
// "category[0].folder", "category[0].buttonCount", "category[0].button[1]",
// "category[0].button[1].prefix" (.name, .suffix), "category[0].endMark", "global[0]",
// "global[0].prefix" (.name, .suffix), "end". A record's own offset is that of its first field.
using Layout = std::map<std::string, std::size_t>;

struct DataFile {
    Header header{};
    std::vector<Category> categories{};
    std::vector<Button> globals{};
    std::string trailing{};              // bytes after the last record
    std::optional<std::size_t> cutAt{};  // keep only this many bytes

    std::string bytes(Layout* layout = nullptr) const;
    Layout layout() const;
    void write(const std::filesystem::path& path) const;
};

// One String as the file stores it (length prefix and bytes).
std::string StringBytes(const FileString& text);

// The bytes of a header alone, 340 of them.
std::string HeaderBytes(const Header& header, std::uint32_t categoryCount,
                        std::uint32_t globalCount);

// VORNTool.Cfg: up to three u32 values (cdTool, historyTool, phoneTool).
std::string ToolFileBytes(const std::vector<std::uint32_t>& values);

// Writes bytes to a file, replacing it; throws std::runtime_error on failure.
void WriteBytes(const std::filesystem::path& path, std::string_view bytes);

}  // namespace vorn::datafile

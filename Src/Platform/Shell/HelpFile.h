// Help files: our own plain-text format (docs/help-files.md) read into topics of paragraphs and
// bullets whose text runs may link to other topics. The parse is pure and bounded: the file's
// size, the lengths of lines and titles and the counts of topics and blocks all have limits,
// and whatever lies beyond them is left out.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../Api/Types.h"

namespace vorn::shell {

inline constexpr std::size_t kHelpMaxFileBytes = 1 << 20;
inline constexpr std::size_t kHelpMaxLineBytes = 4096;
inline constexpr std::size_t kHelpMaxTitleBytes = 255;
inline constexpr std::size_t kHelpMaxBlockBytes = 16384;
inline constexpr std::size_t kHelpMaxTopics = 1000;
inline constexpr std::size_t kHelpMaxBlocksPerTopic = 1000;
inline constexpr std::size_t kHelpMaxBlocks = 20000;  // in the whole file
inline constexpr std::size_t kHelpMaxLinks = 20000;   // beyond them links are plain text

// A piece of text; a link names the topic it leads to by its index.
struct HelpSpan {
    std::string text;  // ANSI (Windows-1252)
    int target = -1;   // -1: plain text
};

struct HelpBlock {
    enum class Kind { Paragraph, Bullet };
    Kind kind = Kind::Paragraph;
    std::vector<HelpSpan> spans;
};

struct HelpTopic {
    std::string title;
    std::optional<DWORD> context;  // the number HELP_CONTEXT asks for
    std::vector<HelpBlock> blocks;
};

struct HelpFile {
    std::string title;              // the title line; "" when the file has none
    std::vector<HelpTopic> topics;  // the first is the contents

    // The first topic with that context number, or -1.
    int findContext(DWORD context) const;
    // The first topic with that title, ignoring ASCII case, or -1.
    int findTitle(std::string_view title) const;
};

// The file's bytes, UTF-8 (with or without a byte order mark) or else Windows-1252, as topics;
// nothing when the text holds no topic at all.
std::optional<HelpFile> parseHelpText(std::string_view bytes);

// Winhelp's own error codes beyond those Api/Kernel.h names, with Windows' values.
inline constexpr DWORD kErrorInvalidData = 13;    // not a help file: no topic in it
inline constexpr DWORD kErrorFileTooLarge = 223;  // over kHelpMaxFileBytes

struct HelpLoad {
    DWORD error = 0;  // ERROR_SUCCESS, or why there is no file
    HelpFile file;
};

// Reads and parses the help file at a Linux path: ERROR_FILE_NOT_FOUND or ERROR_PATH_NOT_FOUND
// when it is missing, ERROR_ACCESS_DENIED when it cannot be read or is no regular file,
// kErrorFileTooLarge, kErrorInvalidData.
HelpLoad loadHelpFile(const std::string& linuxPath);

}  // namespace vorn::shell

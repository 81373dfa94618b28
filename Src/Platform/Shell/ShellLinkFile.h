// Shell link (.lnk) files: the reader behind IPersistFile::Load and a writer for tools and tests.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "../Api/Types.h"

namespace vorn::shell {

// LinkFlags bits.
inline constexpr DWORD kHasLinkTargetIdList = 0x00000001;
inline constexpr DWORD kHasLinkInfo = 0x00000002;
inline constexpr DWORD kHasName = 0x00000004;
inline constexpr DWORD kHasRelativePath = 0x00000008;
inline constexpr DWORD kHasWorkingDir = 0x00000010;
inline constexpr DWORD kHasArguments = 0x00000020;
inline constexpr DWORD kHasIconLocation = 0x00000040;
inline constexpr DWORD kIsUnicode = 0x00000080;
inline constexpr DWORD kForceNoLinkInfo = 0x00000100;

inline constexpr DWORD kFileAttributeArchive = 0x00000020;

// What a link file says, its strings in the ANSI code page.
struct ShellLinkData {
    DWORD linkFlags = 0;
    DWORD fileAttributes = 0;
    std::string localBasePath;  // LinkInfo: LocalBasePath + CommonPathSuffix; "" when absent
    std::string description;
    std::string relativePath;
    std::string workingDir;
    std::string arguments;
    std::string iconLocation;
    int iconIndex = 0;
    int showCommand = 1;  // SW_SHOWNORMAL, SW_SHOWMAXIMIZED or SW_SHOWMINNOACTIVE
    WORD hotkey = 0;

    bool operator==(const ShellLinkData&) const = default;
};

// Empty for anything malformed or cut short. Extra data blocks after the strings are not read.
std::optional<ShellLinkData> parseShellLink(std::span<const std::uint8_t> file);

// What writeShellLink puts in a file. Strings are ANSI; an absent one leaves its flag clear.
struct ShellLinkRecipe {
    std::string target;      // DOS path for LinkInfo's LocalBasePath; "" writes no LinkInfo
    std::string pathSuffix;  // LinkInfo's CommonPathSuffix, appended to target by readers
    std::optional<std::string> relativePath;
    std::optional<std::string> workingDir;
    std::optional<std::string> arguments;
    std::optional<std::string> description;
    std::optional<std::string> iconLocation;
    int iconIndex = 0;
    int showCommand = 1;
    WORD hotkey = 0;
    DWORD fileAttributes = kFileAttributeArchive;
    bool unicode = false;          // the strings in UTF-16, as every Windows since NT writes
    bool unicodeLinkInfo = false;  // LinkInfo's paths in UTF-16 as well, as for a non-ANSI name
    bool idList = false;           // an ID list naming the drive (Computer, then the drive)
};

// A file as Windows writes one: header, optional ID list, LinkInfo with the VolumeID of a fixed
// drive, the strings, and the terminal block. Throws std::length_error for a string over 65535
// characters, which the format cannot count.
std::vector<std::uint8_t> writeShellLink(const ShellLinkRecipe& recipe);

}  // namespace vorn::shell

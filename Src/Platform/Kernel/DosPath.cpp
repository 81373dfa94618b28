/*
 * Rewrites names between DOS and Linux form as text alone, without asking the file system whether
 * anything exists. toLinuxPath changes the code page first, then resolves a drive prefix through
 * kDrives and swaps the slashes last. dosPathOf goes the other way, and parentFolder works on
 * names already in Linux form.
 */
#include "DosPath.h"

#include <algorithm>

#include "CodePage.h"

namespace vorn::kernel {

namespace {

struct Drive {
    char letter;
    std::string_view root;  // ends without a slash; "" is the Linux root
};

constexpr Drive kDrives[] = {
    {'C', ""},
};

std::optional<std::string_view> driveRoot(char letter) {
    char upper = (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 'a' + 'A') : letter;
    for (const Drive& drive : kDrives) {
        if (drive.letter == upper) {
            return drive.root;
        }
    }
    return std::nullopt;
}

bool isDriveLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

std::optional<std::string> toLinuxPath(std::string_view dosPath) {
    // Only two leading backslashes mark a network name; "//x" goes on as a Linux path.
    if (dosPath.starts_with("\\\\")) {
        return std::nullopt;
    }
    std::string name = ansiToUtf8(dosPath);
    std::string path;
    std::string_view rest = name;
    if (rest.size() >= 2 && isDriveLetter(rest[0]) && rest[1] == ':') {
        std::optional<std::string_view> root = driveRoot(rest[0]);
        if (!root) {
            return std::nullopt;
        }
        rest.remove_prefix(2);
        bool absolute = !rest.empty() && (rest[0] == '\\' || rest[0] == '/');
        // With the root "", "C:\a\b" leaves path empty and rest "\a\b", which ends as "/a/b".
        if (absolute) {
            path = *root;
        } else if (!root->empty()) {
            // The drive's own current directory is its root; only the Linux root holds ours.
            path = std::string(*root) + (rest.empty() ? "" : "/");
        } else if (rest.empty()) {
            // "C:" alone must not give an empty path; "C:name" leaves path empty here and becomes
            // "name".
            path = ".";
        }
    }
    path += rest;
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::string dosPathOf(const std::string& linuxPath) {
    std::string dos = "C:" + utf8ToAnsi(linuxPath);
    std::replace(dos.begin(), dos.end(), '/', '\\');
    return dos;
}

std::string parentFolder(const std::string& linuxPath) {
    std::string::size_type end = linuxPath.find_last_not_of('/');
    if (end == std::string::npos) {
        return linuxPath.empty() ? "." : "/";
    }
    std::string::size_type slash = linuxPath.rfind('/', end);
    if (slash == std::string::npos) {
        return ".";
    }
    // Skips doubled slashes too: "/a//b/" gives "/a", while "/a" has nothing left before its slash
    // and gives "/".
    std::string::size_type parentEnd = linuxPath.find_last_not_of('/', slash);
    return parentEnd == std::string::npos ? "/" : linuxPath.substr(0, parentEnd + 1);
}

}  // namespace vorn::kernel

// The sync works by name: the wanted links from the record, the links that are there, then the
// differences written or removed. A link is written beside its final name and renamed over it,
// so that a search never sees half a link. Failures only leave the folder as it was: the folder
// is a view of the record, not data of its own.
#include "RecentFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <optional>

#include "../Kernel/CodePage.h"
#include "../Kernel/DosPath.h"
#include "../Kernel/WindowsDirectory.h"
#include "LinkTarget.h"
#include "ShellLinkFile.h"

namespace vorn::shell {

namespace {

constexpr const char* kPartSuffix = ".part";
constexpr size_t kLongestName = 255;

struct WantedLink {
    std::string target;  // DOS-style
    std::int64_t usedMicroseconds = 0;
};

std::string fileNameOf(const std::string& path) {
    return path.substr(path.find_last_of('/') + 1);
}

// The links the record asks for, by file name. A name the modules could not give back (with a
// backslash, which the layer reads as a folder, or a character the ANSI code page lacks) or one
// too long for the folder is left out.
std::map<std::string, WantedLink> wantedLinks(const std::vector<host::RecentDocument>& documents) {
    std::map<std::string, WantedLink> wanted;
    for (const host::RecentDocument& document : documents) {
        std::string name = fileNameOf(document.path) + ".lnk";
        if (name.find('\\') != std::string::npos || name.size() > kLongestName ||
            !kernel::utf8FitsAnsi(document.path)) {
            continue;
        }
        WantedLink link{kernel::dosPathOf(document.path), document.usedMicroseconds};
        auto [at, added] = wanted.emplace(name, link);
        if (!added && at->second.usedMicroseconds < link.usedMicroseconds) at->second = link;
    }
    return wanted;
}

timespec timespecOf(std::int64_t microseconds) {
    std::int64_t seconds = microseconds / 1000000;
    std::int64_t rest = microseconds % 1000000;
    if (rest < 0) {
        rest += 1000000;
        --seconds;
    }
    return {static_cast<time_t>(seconds), static_cast<long>(rest * 1000)};
}

std::vector<std::uint8_t> linkBytes(const WantedLink& link) {
    ShellLinkRecipe recipe;
    recipe.target = link.target;
    // The path in UTF-16 too, so that the link reads the same under either code page.
    recipe.unicodeLinkInfo = true;
    return writeShellLink(recipe);
}

// A link is right when it is a file with the bytes that would be written and the time of use.
bool isCurrent(const std::string& path, const WantedLink& link,
               const std::vector<std::uint8_t>& bytes) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    timespec used = timespecOf(link.usedMicroseconds);
    if (info.st_mtim.tv_sec != used.tv_sec || info.st_mtim.tv_nsec != used.tv_nsec ||
        static_cast<size_t>(info.st_size) != bytes.size()) {
        return false;
    }
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    std::vector<std::uint8_t> present(bytes.size());
    bool same = read(fd, present.data(), present.size()) == static_cast<ssize_t>(present.size()) &&
                present == bytes;
    close(fd);
    return same;
}

bool writeLink(const std::string& path, const WantedLink& link,
               const std::vector<std::uint8_t>& bytes) {
    std::string part = path + kPartSuffix;
    int fd = open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool written = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    timespec times[2] = {timespecOf(link.usedMicroseconds), timespecOf(link.usedMicroseconds)};
    written = written && futimens(fd, times) == 0;
    written = close(fd) == 0 && written;
    if (!written || rename(part.c_str(), path.c_str()) != 0) {
        unlink(part.c_str());
        return false;
    }
    return true;
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The links and left-over parts in the folder, by name.
std::vector<std::string> presentLinks(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return names;
    while (const dirent* item = readdir(dir)) {
        std::string name = item->d_name;
        if (isLinkName(name) || endsWith(name, std::string(".lnk") + kPartSuffix)) {
            names.push_back(name);
        }
    }
    closedir(dir);
    return names;
}

}  // namespace

void refreshIfRecentFolder(const std::string& linuxFolder) {
    std::optional<std::string> recent = kernel::recentFolder();
    if (!recent) return;
    namespace fs = std::filesystem;
    if (fs::path(linuxFolder).lexically_normal() != fs::path(*recent).lexically_normal()) return;
    syncRecentFolder(*recent, host::recentDocuments());
}

bool syncRecentFolder(const std::string& folder,
                      const std::vector<host::RecentDocument>& documents) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return false;
    std::map<std::string, WantedLink> wanted = wantedLinks(documents);
    for (const std::string& name : presentLinks(folder)) {
        std::string path = folder + "/" + name;
        auto link = wanted.find(name);
        if (link != wanted.end() && isCurrent(path, link->second, linkBytes(link->second))) {
            wanted.erase(link);
            continue;
        }
        struct stat info {};
        if (lstat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) unlink(path.c_str());
    }
    for (const auto& [name, link] : wanted) {
        writeLink(folder + "/" + name, link, linkBytes(link));
    }
    return true;
}

}  // namespace vorn::shell

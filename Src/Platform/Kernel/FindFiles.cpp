// FindFirstFileA, FindNextFileA and FindClose: the names of a folder that match a pattern, with
// their attributes, times and sizes. The pattern matches as Windows matches long names: * any
// run of characters, ? any one, letters without regard to case, "*.*" everything and a final
// "." a name without an extension. Names are matched and given in the ANSI code page, ? taking
// one character whatever its bytes. The search reads the folder once, at its first call, and
// gives the names in the order of their upper-case bytes, as an NTFS folder keeps them. A search
// of the Windows directory's Recent folder first has the shell bring it up to date with the
// desktop's recent files. CompareFileTime lives here too.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../Api/Kernel.h"
#include "../Shell/RecentFolder.h"
#include "CodePage.h"
#include "DosPath.h"
#include "ErrnoMap.h"
#include "FileStatus.h"
#include "KernelHandles.h"

namespace vorn::kernel {

namespace {

class FolderSearch : public KernelObject {
public:
    std::vector<WIN32_FIND_DATAA> found;
    size_t next = 0;
};

char upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// Whether the pattern's character at p stands for the name's character at n, which takes
// `length` bytes.
bool sameCharacter(std::string_view pattern, size_t p, std::string_view name, size_t n,
                   size_t length) {
    if (pattern[p] == '?') return true;
    if (ansiCharLength(pattern, p) != length) return false;
    if (length == 1) return upper(pattern[p]) == upper(name[n]);
    return pattern.substr(p, length) == name.substr(n, length);
}

// The greedy match with one point to come back to: linear in practice, never exponential.
bool matches(std::string_view pattern, std::string_view name) {
    size_t p = 0, n = 0;
    size_t star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        size_t length = ansiCharLength(name, n);
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() && sameCharacter(pattern, p, name, n, length)) {
            p += pattern[p] == '?' ? 1 : length;
            n += length;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            resume += ansiCharLength(name, resume);
            n = resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool matchesLongName(std::string_view pattern, std::string_view name) {
    if (pattern == "*.*") return true;
    if (pattern.size() > 1 && pattern.back() == '.' && name.find('.') == std::string_view::npos) {
        return matches(pattern.substr(0, pattern.size() - 1), name);
    }
    return matches(pattern, name);
}

bool byUpperName(const WIN32_FIND_DATAA& a, const WIN32_FIND_DATAA& b) {
    return std::lexicographical_compare(
        a.cFileName, a.cFileName + std::strlen(a.cFileName), b.cFileName,
        b.cFileName + std::strlen(b.cFileName), [](char x, char y) {
            return static_cast<unsigned char>(upper(x)) < static_cast<unsigned char>(upper(y));
        });
}

// One folder entry under its ANSI name; nothing for one that went away or whose name does not
// fit.
std::optional<WIN32_FIND_DATAA> describeEntry(const std::string& folder, const char* linuxName,
                                              const std::string& name) {
    WIN32_FIND_DATAA entry{};
    if (name.size() >= MAX_PATH) return std::nullopt;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!describeFile(folder + "/" + linuxName, &data)) return std::nullopt;
    entry.dwFileAttributes = data.dwFileAttributes;
    entry.ftCreationTime = data.ftCreationTime;
    entry.ftLastAccessTime = data.ftLastAccessTime;
    entry.ftLastWriteTime = data.ftLastWriteTime;
    entry.nFileSizeHigh = data.nFileSizeHigh;
    entry.nFileSizeLow = data.nFileSizeLow;
    std::memcpy(entry.cFileName, name.c_str(), name.size() + 1);
    return entry;
}

// The matching entries, or the error that ends the search at once.
DWORD readFolder(const std::string& folder, std::string_view pattern,
                 std::vector<WIN32_FIND_DATAA>& found) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        return errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND
                                                   : win32ErrorFromErrnoForPath(errno, folder);
    }
    // The root has no "." or "..", as a drive's root on Windows.
    bool root = folder == "/";
    while (const dirent* item = readdir(dir)) {
        std::string name = utf8ToAnsi(item->d_name);
        if ((root && (name == "." || name == "..")) || !matchesLongName(pattern, name)) continue;
        if (auto entry = describeEntry(folder, item->d_name, name)) found.push_back(*entry);
    }
    closedir(dir);
    std::stable_sort(found.begin(), found.end(), byUpperName);
    return found.empty() ? ERROR_FILE_NOT_FOUND : ERROR_SUCCESS;
}

HANDLE fail(DWORD error) {
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
}

}  // namespace

}  // namespace vorn::kernel

HANDLE WINAPI FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData) {
    using namespace vorn::kernel;
    if (lpFileName == nullptr || lpFindFileData == nullptr) return fail(ERROR_INVALID_PARAMETER);
    std::optional<std::string> path = toLinuxPath(lpFileName);
    if (!path || path->empty()) return fail(ERROR_PATH_NOT_FOUND);
    size_t slash = path->find_last_of('/');
    // The folder keeps its slash when it is the root.
    std::string folder = slash == std::string::npos ? "." : path->substr(0, slash == 0 ? 1 : slash);
    // The pattern as the caller wrote it: names are matched in the code page.
    std::string pattern = utf8ToAnsi(slash == std::string::npos ? *path : path->substr(slash + 1));
    if (pattern.empty()) return fail(ERROR_FILE_NOT_FOUND);
    vorn::shell::refreshIfRecentFolder(folder);
    auto search = std::make_shared<FolderSearch>();
    DWORD error = readFolder(folder, pattern, search->found);
    if (error != ERROR_SUCCESS) return fail(error);
    HANDLE handle = openHandle(search);
    if (handle == nullptr) return INVALID_HANDLE_VALUE;
    *lpFindFileData = search->found[search->next++];
    return handle;
}

BOOL WINAPI FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData) {
    auto search = vorn::kernel::objectOfType<vorn::kernel::FolderSearch>(hFindFile);
    if (search == nullptr || lpFindFileData == nullptr) {
        SetLastError(search == nullptr ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (search->next == search->found.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    *lpFindFileData = search->found[search->next++];
    return TRUE;
}

BOOL WINAPI FindClose(HANDLE hFindFile) {
    if (vorn::kernel::objectOfType<vorn::kernel::FolderSearch>(hFindFile) == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return vorn::kernel::closeKernelHandle(hFindFile) ? TRUE : FALSE;
}

LONG WINAPI CompareFileTime(const FILETIME* lpFileTime1, const FILETIME* lpFileTime2) {
    auto ticks = [](const FILETIME* t) {
        return (static_cast<std::uint64_t>(t->dwHighDateTime) << 32) | t->dwLowDateTime;
    };
    std::uint64_t a = ticks(lpFileTime1);
    std::uint64_t b = ticks(lpFileTime2);
    return a < b ? -1 : (a > b ? 1 : 0);
}

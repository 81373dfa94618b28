/*
 * A single statx call supplies all that describeFile reports. attributesOf turns the mode into
 * attribute bits, and fileTimeOf splits each timestamp into the two 32-bit halves of a FILETIME.
 * The caller's structure is written only after statx succeeds, so a failure leaves it untouched.
 */
#include "FileStatus.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace vorn::kernel {

namespace {

constexpr std::uint64_t kUnixEpochAsFileTime = 116444736000000000ULL;

bool earlier(const statx_timestamp& a, const statx_timestamp& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

}  // namespace

FILETIME fileTimeOf(std::int64_t seconds, std::uint32_t nanoseconds) {
    // Times before 1970 come out right through unsigned wraparound: -1 second adds 2^64 -
    // 10000000, which leaves the epoch constant less 10000000 ticks.
    std::uint64_t ticks = kUnixEpochAsFileTime + static_cast<std::uint64_t>(seconds) * 10000000ULL +
                          nanoseconds / 100;
    return {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

DWORD attributesOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return FILE_ATTRIBUTE_DIRECTORY;
    }
    if (!S_ISREG(mode)) {
        return FILE_ATTRIBUTE_DEVICE;
    }
    return FILE_ATTRIBUTE_ARCHIVE | ((mode & S_IWUSR) == 0 ? FILE_ATTRIBUTE_READONLY : 0);
}

bool describeFile(const std::string& path, WIN32_FILE_ATTRIBUTE_DATA* data) {
    struct statx info {};
    // With no flags statx follows links, so a link is described by its target and a dangling one
    // fails.
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &info) != 0) {
        return false;
    }
    statx_timestamp created = (info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_ctime;
    if (earlier(info.stx_mtime, created)) {
        created = info.stx_mtime;
    }
    data->dwFileAttributes = attributesOf(info.stx_mode);
    data->ftCreationTime = fileTimeOf(created.tv_sec, created.tv_nsec);
    data->ftLastAccessTime = fileTimeOf(info.stx_atime.tv_sec, info.stx_atime.tv_nsec);
    data->ftLastWriteTime = fileTimeOf(info.stx_mtime.tv_sec, info.stx_mtime.tv_nsec);
    std::uint64_t size = S_ISREG(info.stx_mode) ? info.stx_size : 0;
    data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(size);
    return true;
}

}  // namespace vorn::kernel

// GetLogicalDriveStringsA, GetDriveTypeA and GetDiskFreeSpaceA over the host's drive table (on
// Linux the mounted file systems, C: the root). Counts that do not fit a DWORD are capped, as
// Windows caps them.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "../Api/Kernel.h"
#include "../Host/Host.h"

namespace vorn::kernel {

namespace {

using vorn::host::DriveKind;

// The drive letter of a root path "X:\" (or "X:" or "X:/"); nothing for any other name.
std::optional<char> letterOfRoot(LPCSTR root) {
    if (root == nullptr) {
        return 'C';  // the current directory's drive
    }
    std::string_view name = root;
    bool rootForm = name.size() >= 2 && name[1] == ':' &&
                    (name.size() == 2 || (name.size() == 3 && (name[2] == '\\' || name[2] == '/')));
    if (!rootForm || !std::isalpha(static_cast<unsigned char>(name[0]))) {
        return std::nullopt;
    }
    return static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
}

std::optional<vorn::host::Drive> driveOf(char letter) {
    for (const vorn::host::Drive& drive : vorn::host::current().statistics().drives()) {
        if (drive.letter == letter) return drive;
    }
    return std::nullopt;
}

UINT typeOf(DriveKind kind) {
    switch (kind) {
        case DriveKind::Fixed: return DRIVE_FIXED;
        case DriveKind::Removable: return DRIVE_REMOVABLE;
        case DriveKind::Remote: return DRIVE_REMOTE;
        case DriveKind::CdRom: return DRIVE_CDROM;
    }
    return DRIVE_UNKNOWN;
}

DWORD capped(std::uint64_t value) {
    return static_cast<DWORD>(std::min<std::uint64_t>(value, 0xFFFFFFFFu));
}

}  // namespace

}  // namespace vorn::kernel

DWORD WINAPI GetLogicalDriveStringsA(DWORD nBufferLength, LPSTR lpBuffer) {
    std::string list;
    for (const vorn::host::Drive& drive : vorn::host::current().statistics().drives()) {
        list += drive.letter;
        list += ":\\";
        list += '\0';
    }
    // The length without the final NUL that ends the list; more room asked for when it is short.
    DWORD length = static_cast<DWORD>(list.size());
    if (lpBuffer == nullptr || nBufferLength < length + 1) {
        return length + 1;
    }
    std::memcpy(lpBuffer, list.data(), list.size());
    lpBuffer[length] = '\0';
    return length;
}

UINT WINAPI GetDriveTypeA(LPCSTR lpRootPathName) {
    std::optional<char> letter = vorn::kernel::letterOfRoot(lpRootPathName);
    if (!letter) {
        return DRIVE_NO_ROOT_DIR;
    }
    std::optional<vorn::host::Drive> drive = vorn::kernel::driveOf(*letter);
    return drive ? vorn::kernel::typeOf(drive->kind) : DRIVE_NO_ROOT_DIR;
}

BOOL WINAPI GetDiskFreeSpaceA(LPCSTR lpRootPathName, LPDWORD lpSectorsPerCluster,
                              LPDWORD lpBytesPerSector, LPDWORD lpNumberOfFreeClusters,
                              LPDWORD lpTotalNumberOfClusters) {
    std::optional<char> letter = vorn::kernel::letterOfRoot(lpRootPathName);
    if (!letter) {
        SetLastError(ERROR_INVALID_NAME);
        return FALSE;
    }
    std::optional<vorn::host::Drive> drive = vorn::kernel::driveOf(*letter);
    if (!drive) {
        SetLastError(ERROR_INVALID_DRIVE);
        return FALSE;
    }
    std::optional<vorn::host::DiskFigures> space =
        vorn::host::current().statistics().diskSpace(*drive);
    if (!space) {
        SetLastError(ERROR_NOT_READY);
        return FALSE;
    }
    // Sectors of 512 bytes where the cluster is made of them, else one sector a cluster.
    std::uint64_t sector = space->clusterBytes % 512 == 0 ? 512 : space->clusterBytes;
    if (lpSectorsPerCluster)
        *lpSectorsPerCluster = vorn::kernel::capped(space->clusterBytes / sector);
    if (lpBytesPerSector) *lpBytesPerSector = vorn::kernel::capped(sector);
    if (lpNumberOfFreeClusters) *lpNumberOfFreeClusters = vorn::kernel::capped(space->freeClusters);
    if (lpTotalNumberOfClusters) {
        *lpTotalNumberOfClusters = vorn::kernel::capped(space->totalClusters);
    }
    return TRUE;
}

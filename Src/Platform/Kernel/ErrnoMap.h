// Translation of the C library's errno values into the Win32 error codes a caller expects.
#pragma once

#include <string>

#include "../Api/Types.h"

namespace vorn::kernel {

// The Win32 code for an errno value; ERROR_GEN_FAILURE for one without a closer match.
DWORD win32ErrorFromErrno(int err);
void setLastErrorFromErrno(int err);

// What Windows reports for a path that does not exist: ERROR_FILE_NOT_FOUND when its folder
// exists, ERROR_PATH_NOT_FOUND when the folder is missing too.
DWORD win32ErrorForMissingPath(const std::string& linuxPath);

// As win32ErrorFromErrno, for a call on linuxPath: ENOENT tells a missing file from a missing
// folder.
DWORD win32ErrorFromErrnoForPath(int err, const std::string& linuxPath);

}  // namespace vorn::kernel

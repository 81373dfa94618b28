/*
 * A replacement for `tmpfile()` that fails with EACCES while a flag is set and otherwise calls the
 * real function.
 */
#include "TmpFileFault.h"

#include <cerrno>
#include <cstdio>

namespace {

bool g_fail = false;

}  // namespace

extern "C" FILE* __real_tmpfile();

extern "C" FILE* __wrap_tmpfile() {
    if (g_fail) {
        errno = EACCES;
        return nullptr;
    }
    return __real_tmpfile();
}

namespace vorn::test {

void FailTmpFile(bool fail) {
    g_fail = fail;
}

}  // namespace vorn::test

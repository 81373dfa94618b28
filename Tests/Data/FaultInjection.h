// Failures of fwrite and fclose on demand. The data tests are linked with --wrap=fwrite and
// --wrap=fclose, so every such call in the executable comes through here: a test arms one
// failure for a file (named by its last path component), the matching call fails, and every
// other call goes through untouched.
#pragma once

#include <cstddef>
#include <string>

namespace vorn::test {

struct WriteFault {
    std::string file;
    int skipCalls = 0;          // matching calls that still go through before the failing one
    std::size_t keepBytes = 0;  // bytes the failing call really writes before it comes up short
};

void ArmWriteFault(const WriteFault& fault);

// The next fclose of the file closes the stream (flushing it) and then reports EOF.
void ArmCloseFault(const std::string& file);

void DisarmFileFaults();

}  // namespace vorn::test

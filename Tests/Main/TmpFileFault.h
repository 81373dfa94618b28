// tmpfile() failing on demand, as it does for a C runtime that makes its temporary files where
// the user may not write. The main tests are linked with --wrap=tmpfile; while no failure is
// asked for, every call goes through untouched.
#pragma once

namespace vorn::test {

void FailTmpFile(bool fail);

}  // namespace vorn::test

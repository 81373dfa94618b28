// The ANSI code page a program takes from the user's locale at its start: UTF-8 (65001) when the
// locale's character set is UTF-8, as on every current desktop, else Windows-1252.
#pragma once

#include "../Api/Types.h"

namespace vorn::kernel {

// The code page for a locale's character set name (nl_langinfo(CODESET)).
UINT codePageForCodeset(const char* codeset);

// Sets the C library's character type locale from the environment (LC_ALL, LC_CTYPE, LANG) and
// the process's code page from it. Called once by each program's entry, before anything else.
void adoptLocaleCodePage();

}  // namespace vorn::kernel

#include "LocaleCodePage.h"

#include <langinfo.h>
#include <strings.h>

#include <clocale>

#include "CodePage.h"

namespace vorn::kernel {

UINT codePageForCodeset(const char* codeset) {
    if (codeset != nullptr &&
        (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "UTF8") == 0)) {
        return kCodePageUtf8;
    }
    return kCodePageWindows1252;
}

void adoptLocaleCodePage() {
    // A locale that is not installed leaves the C locale, whose character set is ASCII.
    std::setlocale(LC_CTYPE, "");
    setActiveCodePage(codePageForCodeset(nl_langinfo(CODESET)));
}

}  // namespace vorn::kernel

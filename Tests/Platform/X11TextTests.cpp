// Window titles for X: _NET_WM_NAME in well-formed UTF-8 and WM_NAME in Latin-1, from the title in
// either code page.
#include <gtest/gtest.h>

#include <string>

#include "Platform/Host/Linux/X11Text.h"
#include "Platform/Kernel/CodePage.h"

namespace {

TEST(X11TextTest, TitlesInUtf8AndLatin1FromEitherCodePage) {
    struct Case {
        UINT codePage;
        std::string title;
        std::string utf8;
        std::string latin1;
    };
    const Case cases[] = {
        {1252, "Caf\xE9 \x80", "Caf\xC3\xA9 \xE2\x82\xAC", "Caf\xE9 ?"},
        {65001, "Caf\xC3\xA9 \xE5\x9B\xBE", "Caf\xC3\xA9 \xE5\x9B\xBE", "Caf\xE9 ?"},
        {65001, "bad \xE9", "bad \xEF\xBF\xBD", "bad ?"},  // the property stays well-formed
    };
    for (const Case& c : cases) {
        vorn::kernel::setActiveCodePage(c.codePage);
        EXPECT_EQ(vorn::host::ansiToUtf8(c.title), c.utf8) << c.title;
        EXPECT_EQ(vorn::host::ansiToLatin1(c.title), c.latin1) << c.title;
    }
    vorn::kernel::setActiveCodePage(1252);
}

}  // namespace

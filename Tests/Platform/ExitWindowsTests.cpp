// Ending the session: on the headless host a request is only recorded. The login manager's
// method is chosen from the flags, and nothing here ever reaches the login manager itself.
#include "Harness.h"
#include "Platform/Host/Linux/LoginManager.h"
#include "Platform/Win32.h"

namespace {

TEST(ExitWindowsTest, RequestsAreRecordedAndUnknownFlagsRefused) {
    struct Case {
        UINT flags;
        BOOL ok;
        const char* method;  // what the login manager would be asked
    };
    const Case cases[] = {
        {EWX_SHUTDOWN | EWX_POWEROFF, TRUE, "PowerOff"},
        {EWX_SHUTDOWN, TRUE, "PowerOff"},
        {EWX_REBOOT, TRUE, "Reboot"},
        {EWX_REBOOT | EWX_FORCE, TRUE, "Reboot"},
        {EWX_LOGOFF, TRUE, nullptr},
        {0x100, FALSE, nullptr},
        {EWX_REBOOT | 0x80000000u, FALSE, "Reboot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        vorn::test::TempDir dir;
        vorn::test::HeadlessSession session;
        SetLastError(0);
        EXPECT_EQ(ExitWindowsEx(c.flags, 0), c.ok);
        auto events = session.events("exitwindows");
        if (c.ok) {
            ASSERT_EQ(events.size(), 1u);
            EXPECT_EQ(events[0].num("flags"), static_cast<std::int64_t>(c.flags));
        } else {
            EXPECT_TRUE(events.empty());
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        }
        const char* method = vorn::host::sessionEndMethod(c.flags);
        EXPECT_STREQ(method, c.method);
    }
}

}  // namespace

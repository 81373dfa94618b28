// LoadLibraryA, GetProcAddress and FreeLibrary over the layer's own libraries: names found as
// Windows finds a system DLL (any case, ".DLL" added), nothing loaded from a path, the handle
// valid while loads outnumber frees, and TAPI32.DLL missing on a machine without telephony.
#include <memory>
#include <string>

#include "Harness.h"
#include "Platform/Host/Headless/HeadlessHost.h"
#include "Platform/Win32.h"

namespace {

using LibraryTest = vorn::test::HeadlessTest;

TEST_F(LibraryTest, NamesAreFoundAsASystemLibraryWouldBe) {
    HMODULE tapi = LoadLibraryA("TAPI32.DLL");
    ASSERT_NE(tapi, nullptr);
    struct Case {
        const char* name;
        bool found;
        DWORD error;
    };
    const Case cases[] = {
        {"tapi32.dll", true, 0},
        {"Tapi32", true, 0},                      // the extension added
        {"TAPI32.", false, ERROR_MOD_NOT_FOUND},  // a final dot asks for none
        {"TAPI32.EXE", false, ERROR_MOD_NOT_FOUND},
        {"C:\\WINDOWS\\SYSTEM\\TAPI32.DLL", false, ERROR_MOD_NOT_FOUND},  // a file to load
        {"./TAPI32.DLL", false, ERROR_MOD_NOT_FOUND},
        {"KERNEL32.DLL", false, ERROR_MOD_NOT_FOUND},
        {"", false, ERROR_MOD_NOT_FOUND},
        {nullptr, false, ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name != nullptr ? c.name : "(null)");
        SetLastError(0);
        HMODULE module = LoadLibraryA(c.name);
        EXPECT_EQ(module, c.found ? tapi : nullptr) << "one library, one handle";
        if (!c.found) {
            EXPECT_EQ(GetLastError(), c.error);
        }
        if (module != nullptr) FreeLibrary(module);
    }
    EXPECT_TRUE(FreeLibrary(tapi));
}

TEST_F(LibraryTest, FunctionsAreFoundByNameWhileTheLibraryIsLoaded) {
    HMODULE first = LoadLibraryA("TAPI32.DLL");
    HMODULE second = LoadLibraryA("TAPI32.DLL");
    ASSERT_EQ(first, second);
    FARPROC proc = GetProcAddress(first, "tapiRequestMakeCallA");
    ASSERT_NE(proc, nullptr);
    EXPECT_EQ(reinterpret_cast<void (*)()>(proc),
              reinterpret_cast<void (*)()>(&tapiRequestMakeCallA));

    struct Case {
        HMODULE module;
        LPCSTR name;
        DWORD error;
    };
    const Case missing[] = {
        {first, "tapiRequestMakeCall", ERROR_PROC_NOT_FOUND},   // only the ANSI name
        {first, "TAPIREQUESTMAKECALLA", ERROR_PROC_NOT_FOUND},  // names keep their case
        {first, MAKEINTRESOURCEA(1), ERROR_PROC_NOT_FOUND},     // no ordinals
        {first, nullptr, ERROR_PROC_NOT_FOUND},
        {nullptr, "tapiRequestMakeCallA", ERROR_PROC_NOT_FOUND},  // the program exports nothing
        {reinterpret_cast<HMODULE>(0x12345678), "tapiRequestMakeCallA", ERROR_MOD_NOT_FOUND},
    };
    for (const Case& c : missing) {
        SCOPED_TRACE(c.error);
        SetLastError(0);
        EXPECT_EQ(GetProcAddress(c.module, c.name), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }

    // Two loads take two frees; then the handle names nothing.
    EXPECT_TRUE(FreeLibrary(first));
    EXPECT_NE(GetProcAddress(first, "tapiRequestMakeCallA"), nullptr);
    EXPECT_TRUE(FreeLibrary(second));
    EXPECT_EQ(GetProcAddress(first, "tapiRequestMakeCallA"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    SetLastError(0);
    EXPECT_FALSE(FreeLibrary(first));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(FreeLibrary(nullptr));
}

TEST_F(LibraryTest, AMachineWithoutTelephonyHasNoTapi32) {
    vorn::host::install(std::make_unique<vorn::host::HeadlessHost>(
        vorn::host::HeadlessOptions{.script = "telephony none\n"}));
    SetLastError(0);
    EXPECT_EQ(LoadLibraryA("TAPI32.DLL"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    vorn::host::install(std::make_unique<vorn::host::HeadlessHost>(
        vorn::host::HeadlessOptions{.script = "telephony -3\n"}));
    HMODULE tapi = LoadLibraryA("TAPI32.DLL");
    EXPECT_NE(tapi, nullptr) << "a scripted answer still has the library";
    FreeLibrary(tapi);
}

}  // namespace

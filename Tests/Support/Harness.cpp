/*
 * Gives a test its own folder, its own session directories and its own headless host, and takes
 * them away again. A HeadlessSession resets the process state, points the XDG variables at a new
 * directory and then installs the host; tests drive that host through the message loop and read
 * its recorded events. The current directory, the environment, the installed host and the session
 * directory belong to the whole process, so two live sessions would disturb each other.
 */
#include "Harness.h"

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "Platform/Host/Headless/HeadlessHost.h"
#include "Platform/User/ProcessReset.h"
#include "Platform/Win32.h"

namespace vorn::test {

namespace {

std::filesystem::path makeTempDirectory(const char* prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / prefix).string() + "XXXXXX";
    // mkdtemp replaces the six Xs in place, so pattern holds the real path afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    return pattern;
}

// The session directory of the desktop, made fresh for each session so that tests running at
// the same time never see each other's named objects or windows.
std::filesystem::path& runtimeDir() {
    static std::filesystem::path dir;
    return dir;
}

}  // namespace

// previous_ is read while the members are initialised, before the body changes the current
// directory.
TempDir::TempDir()
    : path_(makeTempDirectory("vorn-test-")), previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(path_);
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Step out of the folder before removing it. The error_code overloads keep the destructor from
    // throwing.
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void TempDir::write(const std::string& name, std::string_view bytes) const {
    std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempDir::read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool TempDir::exists(const std::string& name) const {
    return std::filesystem::exists(path_ / name);
}

HeadlessSession::HeadlessSession(const std::string& script) {
    vorn::user::resetProcessForTests();
    runtimeDir() = makeTempDirectory("vorn-run-");
    setenv("XDG_RUNTIME_DIR", runtimeDir().c_str(), 1);
    // A data home of the session's own: the recent files and the Windows directory live there,
    // never in the user's.
    setenv("XDG_DATA_HOME", (runtimeDir() / "data").c_str(), 1);
    vorn::host::install(std::make_unique<vorn::host::HeadlessHost>(
        vorn::host::HeadlessOptions{.script = script, .keepEvents = true}));
}

HeadlessSession::~HeadlessSession() {
    // The reset runs while the session directory still exists; the directory goes last.
    vorn::user::resetProcessForTests();
    std::error_code ignored;
    std::filesystem::remove_all(runtimeDir(), ignored);
}

std::vector<host::Event> HeadlessSession::events(std::string_view ev) const {
    // The cast holds as long as the host that the constructor installed is still the current one.
    auto& host = static_cast<vorn::host::HeadlessHost&>(vorn::host::current());
    std::vector<host::Event> matching;
    for (const host::Event& event : host.events()) {
        if (ev.empty() || event.ev() == ev) {
            matching.push_back(event);
        }
    }
    return matching;
}

void HeadlessSession::letTimePass(unsigned ms) {
    // Without a window, SetTimer picks the id itself and its WM_TIMER arrives with a null hwnd;
    // the loop knows its own timer by both.
    UINT_PTR timer = SetTimer(nullptr, 0, ms, nullptr);
    MSG msg;
    // Other messages are dispatched as usual during the wait. WM_QUIT makes GetMessageA return 0
    // and ends the wait early.
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        if (msg.message == WM_TIMER && msg.hwnd == nullptr && msg.wParam == timer) break;
        DispatchMessageA(&msg);
    }
    // A timer set with SetTimer repeats until it is killed.
    KillTimer(nullptr, timer);
}

void HeadlessSession::pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

}  // namespace vorn::test

// Which host the process runs on: installed at start from the platform settings, or a quiet
// headless host for code that never installed one (unit tests, fuzzers).
#include "Host.h"

#include <errno.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "../Api/Kernel.h"
#include "../Api/Tapi.h"
#include "Headless/HeadlessHost.h"
#include "Linux/PulseSoundOutput.h"
#include "Linux/WaylandHost.h"
#include "Linux/X11Host.h"

namespace vorn::host {

namespace {

// Never destroyed: exit handlers of the modules may still record effects.
std::unique_ptr<Host>& hostSlot() {
    static auto* slot = new std::unique_ptr<Host>();
    return *slot;
}

bool readFile(const char* path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

}  // namespace

Host& current() {
    if (!hostSlot()) {
        hostSlot() = std::make_unique<HeadlessHost>(HeadlessOptions{.keepEvents = false});
    }
    return *hostSlot();
}

void screenChanged(InputSink& sink) {
    SIZE primary = current().screenSize();
    current().record(Event("display").add("width", primary.cx).add("height", primary.cy));
    sink.displayChanged(primary);
    notifyDesktopChanged(DesktopChange::Screen);
}

LONG Host::placeCall(const CallRequest& call) {
    if (!call.handler) return TAPIERR_NOREQUESTRECIPIENT;
    return shell().start(*call.handler).error == ERROR_SUCCESS ? TAPIERR_CONNECTED
                                                               : TAPIERR_REQUESTFAILED;
}

void install(std::unique_ptr<Host> host) {
    hostSlot() = std::move(host);
}

namespace {

// What every desktop host takes from the settings.
DesktopHostOptions desktopOptions() {
    DesktopHostOptions options;
    if (const char* transcript = std::getenv("VORN_TRANSCRIPT"); transcript && *transcript) {
        options.transcriptPath = transcript;
    }
    // Test runs on a real display must never reach the login manager.
    if (const char* end = std::getenv("VORN_SESSION_END");
        end && std::string_view(end) == "record") {
        options.recordSessionEnd = true;
    }
    return options;
}

// The X11 display host, on $DISPLAY.
bool installX11() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        std::fprintf(stderr,
                     "%s: no X display: set DISPLAY to the display to run on, or run with "
                     "VORN_HOST=headless\n",
                     program_invocation_short_name);
        return false;
    }
    DesktopHostOptions desktop = desktopOptions();
    X11HostOptions options;
    options.transcriptPath = desktop.transcriptPath;
    options.recordSessionEnd = desktop.recordSessionEnd;
    std::string error;
    std::unique_ptr<Host> host = createX11Host(options, error);
    if (!host) {
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, error.c_str());
        return false;
    }
    install(std::move(host));
    return true;
}

// The Wayland display host, on $WAYLAND_DISPLAY. A session's compositor that cannot dock us
// (no layer shell, as GNOME's) leaves the X11 host through Xwayland, when the session chose.
bool installWayland(bool sessionChose) {
    std::string error;
    WaylandRefusal refusal = WaylandRefusal::None;
    std::unique_ptr<Host> host = createWaylandHost({"", desktopOptions()}, error, refusal);
    if (host) {
        install(std::move(host));
        return true;
    }
    if (sessionChose && refusal != WaylandRefusal::Failed) {
        std::fprintf(stderr, "%s: %s: running on X11 through Xwayland\n",
                     program_invocation_short_name, error.c_str());
        return installX11();
    }
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, error.c_str());
    return false;
}

}  // namespace

bool installFromEnvironment() {
    const char* kind = std::getenv("VORN_HOST");
    if (kind == nullptr || *kind == '\0') {
        // The session says which: a Wayland session names its compositor.
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        return wayland != nullptr && *wayland != '\0' ? installWayland(true) : installX11();
    }
    if (std::string_view(kind) == "x11") return installX11();
    if (std::string_view(kind) == "wayland") return installWayland(false);
    if (std::string_view(kind) != "headless") {
        std::fprintf(stderr, "%s: VORN_HOST=%s: the hosts are x11, wayland and headless\n",
                     program_invocation_short_name, kind);
        return false;
    }
    HeadlessOptions options{.endProcessWhenIdle = true, .keepEvents = false};
    if (const char* scriptPath = std::getenv("VORN_SCRIPT"); scriptPath && *scriptPath) {
        if (!readFile(scriptPath, options.script)) {
            std::fprintf(stderr, "%s: cannot read VORN_SCRIPT %s\n", program_invocation_short_name,
                         scriptPath);
            return false;
        }
    }
    if (const char* transcript = std::getenv("VORN_TRANSCRIPT"); transcript && *transcript) {
        options.transcriptPath = transcript;
    }
    // A headless run is silent unless it asks for the sound server; the X11 host will use the
    // server by default.
    if (const char* sound = std::getenv("VORN_SOUND");
        sound && std::string_view(sound) == "pulse") {
        options.soundOutput = std::make_shared<PulseSoundOutput>();
    }
    try {
        install(std::make_unique<HeadlessHost>(std::move(options)));
    } catch (const ScriptError& error) {
        std::fprintf(stderr, "%s: VORN_SCRIPT %s\n", program_invocation_short_name, error.what());
        return false;
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, error.what());
        return false;
    }
    return true;
}

}  // namespace vorn::host

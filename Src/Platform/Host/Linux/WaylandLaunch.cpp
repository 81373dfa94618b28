#include "WaylandLaunch.h"

#include <optional>

namespace vorn::host {

namespace {

// The compositor answers a token's commit at once; a few round trips are ample.
constexpr int kTokenRoundTrips = 3;

// The application's id as Wayland names it: its desktop entry's file name without ".desktop".
std::string applicationId(const std::string& entryPath) {
    std::string name = entryPath.substr(entryPath.find_last_of('/') + 1);
    if (name.ends_with(".desktop")) name.resize(name.size() - 8);
    return name;
}

void tokenDone(void* data, xdg_activation_token_v1*, const char* token) {
    *static_cast<std::optional<std::string>*>(data) = std::string(token);
}

}  // namespace

std::string WaylandLaunchShell::activationToken(const StartupNotice& notice) {
    xdg_activation_v1* activation = display_.globals().activation;
    if (activation == nullptr || display_.lost()) return "";
    std::optional<std::string> token;
    xdg_activation_token_v1* request = xdg_activation_v1_get_activation_token(activation);
    static const xdg_activation_token_v1_listener listener = {.done = tokenDone};
    xdg_activation_token_v1_add_listener(request, &listener, &token);
    // The click that asked for the start, so that the compositor lets the window come first.
    if (seat_.seat() != nullptr && seat_.lastSerial() != 0) {
        xdg_activation_token_v1_set_serial(request, seat_.lastSerial(), seat_.seat());
    }
    if (wl_surface* focused = seat_.focused())
        xdg_activation_token_v1_set_surface(request, focused);
    if (std::string id = applicationId(notice.application); !id.empty()) {
        xdg_activation_token_v1_set_app_id(request, id.c_str());
    }
    xdg_activation_token_v1_commit(request);
    for (int i = 0; i < kTokenRoundTrips && !token && !display_.lost(); ++i) display_.roundtrip();
    xdg_activation_token_v1_destroy(request);
    return token.value_or("");
}

LaunchOutcome WaylandLaunchShell::start(const LaunchRequest& request) {
    if (!request.startup) return gioDesktopShell().start(request);
    std::string token = activationToken(*request.startup);
    if (token.empty()) return gioDesktopShell().start(request);
    LaunchRequest announced = request;
    announced.environment.push_back("XDG_ACTIVATION_TOKEN=" + token);
    return gioDesktopShell().start(announced);
}

}  // namespace vorn::host

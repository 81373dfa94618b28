// Making the X11 display host; free of X headers, for the host's chooser.
#pragma once

#include <memory>
#include <string>

#include "../Host.h"

namespace vorn::host {

struct X11HostOptions {
    std::string display;         // "" for $DISPLAY
    std::string transcriptPath;  // "" for none
    // Only record a shutdown or restart instead of asking the login manager (test runs).
    bool recordSessionEnd = false;
};

// Nothing, with the reason in error, when the display cannot be used.
std::unique_ptr<Host> createX11Host(const X11HostOptions& options, std::string& error);

}  // namespace vorn::host

// The headless desktop's file services: answers only from the files of the XDG folders the
// environment names (a test's temporary folder), and nothing is ever started.
#pragma once

#include "../Host.h"

namespace vorn::host {

class HeadlessShell : public DesktopShell {
public:
    std::string contentType(const std::string& path) override;
    std::vector<std::string> contentTypeIcons(const std::string& type) override;
    std::string iconTheme() override;
    // Succeeds with argv as it is: the layer has checked that it can start.
    LaunchOutcome start(const LaunchRequest& request) override;
};

}  // namespace vorn::host

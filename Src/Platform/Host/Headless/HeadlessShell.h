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
    // Succeeds with argv as it is: the layer has checked the program exists.
    LaunchOutcome start(const std::vector<std::string>& argv, const std::string& folder) override;
    // Succeeds with the argv of the first application for the type that could start.
    LaunchOutcome open(const std::string& target, const std::string& contentType) override;
};

}  // namespace vorn::host

// What starting a file means on a Linux desktop, decided before anything is started and by the
// same rules on every host: a desktop entry runs its Exec line, an executable runs itself,
// anything else (a document, a folder, a URL) goes to the first application for its content type
// that can start, as the XDG folders' MIME database and applications name them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "../Api/Types.h"
#include "../Host/LaunchRequest.h"
#include "DesktopEntry.h"

namespace vorn::shell {

struct LaunchPlan {
    DWORD error = 0;  // ERROR_SUCCESS, or why it cannot start
    // What a failure names: the file, or the program it needs. Like everything below, in UTF-8,
    // the Linux world's encoding.
    std::string subject;
    std::vector<std::string> argv;  // to start: the program, an absolute path, and its arguments
    // To start in: the caller's folder, else the entry's Path=, else the user's home folder
    // (the root folder when there is none); always absolute.
    std::string folder;
    // NAME=value: ours without the platform's own settings (VORN_*) and without the startup id
    // the desktop gave us, which is not the new program's.
    std::vector<std::string> environment;
    // Set for an entry with StartupNotify=true: the desktop shows that it is starting.
    std::optional<host::StartupNotice> startup;

    // A document that opens with its application: its absolute path and content type; empty
    // for a program, a desktop entry, a folder or a URL.
    std::string document;
    std::string documentType;

    host::LaunchRequest request() const { return {argv, folder, environment, startup}; }
};

// file and folder are DOS-style as the caller gave them, params are split as an Exec line is;
// all three in the ANSI code page.
// Every reason a start could fail is found here, so that a host only starts argv (or, headless,
// only says it would).
LaunchPlan planLaunch(const std::string& file, const std::string& params,
                      const std::string& folder);

// The argv of an application entry for files, the terminal in front when it asks for one, its
// program found along the search path; empty, with error set, when the entry cannot start.
std::vector<std::string> entryArgv(const DesktopEntry& entry, const std::string& entryPath,
                                   const std::vector<std::string>& files, DWORD& error,
                                   std::string& missing);

}  // namespace vorn::shell

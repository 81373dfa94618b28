// The shared MIME database and the applications of the XDG data folders, read directly: what a
// host without GIO's caches (the headless one) uses, so that its answers follow only the files
// in those folders.
#pragma once

#include <string>
#include <vector>

namespace vorn::shell {

// From mime/globs2 (the heaviest, then the longest pattern wins); without a match, text/plain
// for a file that reads as text, else application/octet-stream.
std::string guessContentType(const std::string& path);

// mime/icons, the type with '-' for '/', mime/generic-icons, then MEDIA-x-generic.
std::vector<std::string> contentTypeIconNames(const std::string& type);

// Desktop entries that open the type, the user's choice first: the defaults of mimeapps.list,
// then the entries in applications/ whose MimeType lists it.
std::vector<std::string> applicationsFor(const std::string& type);

}  // namespace vorn::shell

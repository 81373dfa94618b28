// The desktop's record of recently used files, the freedesktop recently-used.xbel of the user's
// data home. Both hosts read and write the same file: the headless one in the private data home
// that a test or a scripted run points XDG_DATA_HOME to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorn::host {

struct RecentDocument {
    std::string path;                   // a local file that exists
    std::string mimeType;               // "" when the record names none
    std::int64_t usedMicroseconds = 0;  // since 1970: the later of the visit and the change
};

// $XDG_DATA_HOME/recently-used.xbel; "" when the user has no data home.
std::string recentDocumentsFile();

// The regular local files the record names, in its order. Empty when there is no record or it
// cannot be read: other programs rewrite it at any time.
std::vector<RecentDocument> recentDocuments();

// Adds a document that was opened, as a GTK program does: its mime type, the application, the
// visit now. A record that exists but cannot be read is left alone. False when nothing was
// written.
bool addRecentDocument(const std::string& path, const std::string& mimeType);

}  // namespace vorn::host

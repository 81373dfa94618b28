// The desktop's recently-used.xbel written and read in a test through GLib's GBookmarkFile, as
// another program on the desktop would write it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorn::test {

struct Bookmark {
    std::string uri;  // "file:///..." or any other URI
    std::string mimeType;
    std::int64_t visited = 0;   // Unix seconds; 0 leaves the visit unset
    std::int64_t modified = 0;  // Unix seconds; 0 for the time of the visit
};

// Writes the bookmarks, in this order, into the file; false when GLib cannot.
bool writeBookmarks(const std::string& file, const std::vector<Bookmark>& bookmarks);

// The file: URI of a local path.
std::string fileUri(const std::string& path);

// What the file records of one URI: mime type and the applications that opened it; nothing
// when the file or the URI is not there.
struct BookmarkRecord {
    std::string mimeType;
    std::vector<std::string> applications;
};
std::optional<BookmarkRecord> readBookmark(const std::string& file, const std::string& uri);

}  // namespace vorn::test

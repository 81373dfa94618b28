// The recently used files through GLib's GBookmarkFile, which reads and writes the XBEL file as
// GTK's recent manager does.
#include <glib.h>
#include <sys/stat.h>

#include <memory>

#include "../../Shell/XdgDirs.h"
#include "../RecentDocuments.h"

namespace vorn::host {

namespace {

constexpr const char* kApplication = "Vornbar";
// The command stored with each entry for opening it again; %u stands for the entry's URI.
constexpr const char* kExec = "vornbar %u";

struct BookmarkFileFree {
    void operator()(GBookmarkFile* file) const { g_bookmark_file_free(file); }
};
using Bookmarks = std::unique_ptr<GBookmarkFile, BookmarkFileFree>;

// The time stays owned by the bookmark file, so it isn't released here. A null time gives 0, older
// than any real use; 1.5 s after the epoch gives 1500000.
std::int64_t microsecondsOf(GDateTime* time) {
    return time == nullptr
               ? 0
               : g_date_time_to_unix(time) * 1000000 + g_date_time_get_microsecond(time);
}

// The local path of a file: URI on this machine; "" for anything else.
std::string localPathOf(const char* uri) {
    gchar* host = nullptr;
    gchar* path = g_filename_from_uri(uri, &host, nullptr);
    bool local = path != nullptr && (host == nullptr || g_strcmp0(host, "localhost") == 0);
    std::string result = local ? path : "";
    g_free(host);
    g_free(path);
    return result;
}

std::string mimeTypeOf(GBookmarkFile* file, const char* uri) {
    gchar* type = g_bookmark_file_get_mime_type(file, uri, nullptr);
    std::string result = type != nullptr ? type : "";
    g_free(type);
    return result;
}

// The later of the two times counts; an entry with neither gets 0.
std::int64_t usedTimeOf(GBookmarkFile* file, const char* uri) {
    std::int64_t visited =
        microsecondsOf(g_bookmark_file_get_visited_date_time(file, uri, nullptr));
    std::int64_t modified =
        microsecondsOf(g_bookmark_file_get_modified_date_time(file, uri, nullptr));
    return visited > modified ? visited : modified;
}

// stat follows symbolic links, so a link to a regular file passes, while folders, dangling links
// and missing files don't.
bool isRegularFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

// Only the first data directory is considered, and it must be an absolute path. Callers take "" to
// mean that there is no list to read or write.
std::string recentDocumentsFile() {
    std::vector<std::string> dirs = shell::dataDirs();
    if (dirs.empty() || dirs.front().empty() || dirs.front().front() != '/') return "";
    return dirs.front() + "/recently-used.xbel";
}

std::vector<RecentDocument> recentDocuments() {
    std::vector<RecentDocument> documents;
    std::string name = recentDocumentsFile();
    Bookmarks file(g_bookmark_file_new());
    if (name.empty() || !g_bookmark_file_load_from_file(file.get(), name.c_str(), nullptr)) {
        return documents;
    }
    gsize count = 0;
    gchar** uris = g_bookmark_file_get_uris(file.get(), &count);
    for (gsize i = 0; i < count; ++i) {
        std::string path = localPathOf(uris[i]);
        // Entries for remote, deleted or non-regular files are left out of the result only; the
        // list on disk is not changed.
        if (path.empty() || !isRegularFile(path)) continue;
        documents.push_back(
            {path, mimeTypeOf(file.get(), uris[i]), usedTimeOf(file.get(), uris[i])});
    }
    g_strfreev(uris);
    return documents;
}

// Loads the whole list, changes one entry and writes it all back, so other programs' entries are
// kept.
bool addRecentDocument(const std::string& path, const std::string& mimeType) {
    std::string name = recentDocumentsFile();
    if (name.empty()) return false;
    Bookmarks file(g_bookmark_file_new());
    GError* error = nullptr;
    if (!g_bookmark_file_load_from_file(file.get(), name.c_str(), &error)) {
        // A missing file just means starting an empty list. After any other error, such as
        // malformed XML, writing would replace entries that could not be read, so it gives up.
        bool missing = g_error_matches(error, G_FILE_ERROR, G_FILE_ERROR_NOENT);
        g_error_free(error);
        if (!missing) return false;
    }
    // Fails for a relative path, which has no file: URI.
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    if (uri == nullptr) return false;
    // Setting a property creates the entry if the URI is new and updates it otherwise, so adding a
    // file twice leaves one entry.
    if (!mimeType.empty()) g_bookmark_file_set_mime_type(file.get(), uri, mimeType.c_str());
    g_bookmark_file_add_application(file.get(), uri, kApplication, kExec);
    GDateTime* now = g_date_time_new_now_utc();
    g_bookmark_file_set_visited_date_time(file.get(), uri, now);
    g_date_time_unref(now);
    g_free(uri);
    std::string folder = name.substr(0, name.find_last_of('/'));
    // The result needn't be checked: without the folder, the write below fails and reports it.
    g_mkdir_with_parents(folder.c_str(), 0700);
    return g_bookmark_file_to_file(file.get(), name.c_str(), nullptr) != FALSE;
}

}  // namespace vorn::host

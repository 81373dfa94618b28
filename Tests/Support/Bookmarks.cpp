/*
 * Turns plain structs into a bookmark file on disk and reads one item of such a file back. Both
 * directions use a temporary GBookmarkFile that is freed before the function returns, so they
 * share nothing but the file itself. fileUri makes the kind of key that both sides look items up
 * by.
 */
#include "Bookmarks.h"

#include <glib.h>

namespace vorn::test {

namespace {

void setTime(GBookmarkFile* file, const char* uri, std::int64_t seconds,
             void (*set)(GBookmarkFile*, const char*, GDateTime*)) {
    if (seconds == 0) return;
    // The reference made here is dropped below, once the setter has run.
    GDateTime* time = g_date_time_new_from_unix_utc(seconds);
    set(file, uri, time);
    g_date_time_unref(time);
}

}  // namespace

bool writeBookmarks(const std::string& file, const std::vector<Bookmark>& bookmarks) {
    GBookmarkFile* bookmarkFile = g_bookmark_file_new();
    for (const Bookmark& bookmark : bookmarks) {
        const char* uri = bookmark.uri.c_str();
        // Adding an application creates the item when the URI is new, so this comes before the
        // type and the times.
        g_bookmark_file_add_application(bookmarkFile, uri, "TestEditor", "testeditor %u");
        if (!bookmark.mimeType.empty()) {
            g_bookmark_file_set_mime_type(bookmarkFile, uri, bookmark.mimeType.c_str());
        }
        // Last: adding and typing an item set its change to now.
        setTime(bookmarkFile, uri, bookmark.modified != 0 ? bookmark.modified : bookmark.visited,
                g_bookmark_file_set_modified_date_time);
        // With visited 1000 and modified 0 both times become 1000; with both 0 neither setter
        // runs, and the change time stays at now.
        setTime(bookmarkFile, uri, bookmark.visited, g_bookmark_file_set_visited_date_time);
    }
    std::string folder = file.substr(0, file.find_last_of('/'));
    g_mkdir_with_parents(folder.c_str(), 0700);
    bool written = g_bookmark_file_to_file(bookmarkFile, file.c_str(), nullptr);
    g_bookmark_file_free(bookmarkFile);
    return written;
}

std::string fileUri(const std::string& path) {
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    std::string text = uri != nullptr ? uri : "";
    g_free(uri);
    return text;
}

std::optional<BookmarkRecord> readBookmark(const std::string& file, const std::string& uri) {
    GBookmarkFile* bookmarkFile = g_bookmark_file_new();
    std::optional<BookmarkRecord> record;
    // The record is filled in only past both checks; an unreadable file and an unknown URI alike
    // return nullopt.
    if (g_bookmark_file_load_from_file(bookmarkFile, file.c_str(), nullptr) &&
        g_bookmark_file_has_item(bookmarkFile, uri.c_str())) {
        record.emplace();
        gchar* type = g_bookmark_file_get_mime_type(bookmarkFile, uri.c_str(), nullptr);
        record->mimeType = type != nullptr ? type : "";
        g_free(type);
        gchar** apps =
            g_bookmark_file_get_applications(bookmarkFile, uri.c_str(), nullptr, nullptr);
        for (gchar** app = apps; app != nullptr && *app != nullptr; ++app) {
            record->applications.push_back(*app);
        }
        g_strfreev(apps);
    }
    g_bookmark_file_free(bookmarkFile);
    return record;
}

}  // namespace vorn::test

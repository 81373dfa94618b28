// Reading desktop entries, the one reader of the launcher and the configuration program: GLib's
// key files, so that groups, comments, the string escapes, lists and localised keys (Name[de]
// for the user's language) are read as every desktop reads them. Only this file sees GLib.
#include "DesktopEntry.h"

#include <glib.h>

#include <memory>

#include "XdgDirs.h"

namespace vorn::shell {

namespace {

constexpr const char* kGroup = "Desktop Entry";

struct KeyFileFree {
    void operator()(GKeyFile* file) const { g_key_file_free(file); }
};
using KeyFile = std::unique_ptr<GKeyFile, KeyFileFree>;

// A value GLib cannot read (an unknown escape) is kept as it reads it, the backslash in place,
// as GLib's own desktop reader keeps it; the Exec rules then judge the line.
std::string stringOf(GKeyFile* file, const char* key, bool localised = false) {
    GError* error = nullptr;
    gchar* value = localised ? g_key_file_get_locale_string(file, kGroup, key, nullptr, &error)
                             : g_key_file_get_string(file, kGroup, key, &error);
    if (error != nullptr) g_error_free(error);
    std::string text = value != nullptr ? value : "";
    g_free(value);
    return text;
}

// Empty items ("a;;b") are left out.
std::vector<std::string> listOf(GKeyFile* file, const char* key) {
    gsize count = 0;
    gchar** items = g_key_file_get_string_list(file, kGroup, key, &count, nullptr);
    std::vector<std::string> list;
    for (gsize i = 0; items != nullptr && i < count; ++i) {
        if (items[i][0] != '\0') list.emplace_back(items[i]);
    }
    g_strfreev(items);
    return list;
}

// Anything but a true value is false.
bool boolOf(GKeyFile* file, const char* key) {
    GError* error = nullptr;
    gboolean value = g_key_file_get_boolean(file, kGroup, key, &error);
    if (error != nullptr) {
        g_error_free(error);
        return false;
    }
    return value != FALSE;
}

}  // namespace

std::optional<DesktopEntry> parseDesktopEntry(std::string_view text) {
    KeyFile file(g_key_file_new());
    if (!g_key_file_load_from_data(file.get(), text.data(), text.size(), G_KEY_FILE_NONE,
                                   nullptr) ||
        !g_key_file_has_group(file.get(), kGroup)) {
        return std::nullopt;
    }
    GKeyFile* f = file.get();
    DesktopEntry entry{
        .type = stringOf(f, "Type"),
        .name = stringOf(f, "Name", true),
        .exec = stringOf(f, "Exec"),
        .tryExec = stringOf(f, "TryExec"),
        .icon = stringOf(f, "Icon", true),
        .path = stringOf(f, "Path"),
        .url = stringOf(f, "URL"),
        .mimeTypes = listOf(f, "MimeType"),
        .categories = listOf(f, "Categories"),
        .onlyShowIn = listOf(f, "OnlyShowIn"),
        .notShowIn = listOf(f, "NotShowIn"),
        .terminal = boolOf(f, "Terminal"),
        .hidden = boolOf(f, "Hidden"),
        .noDisplay = boolOf(f, "NoDisplay"),
        .startupNotify = boolOf(f, "StartupNotify"),
    };
    if (entry.type.empty()) return std::nullopt;
    return entry;
}

std::optional<DesktopEntry> loadDesktopEntry(const std::string& path) {
    std::string text;
    if (!readWholeFile(path, text)) return std::nullopt;
    return parseDesktopEntry(text);
}

}  // namespace vorn::shell

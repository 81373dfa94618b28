// The desktop's file services through GIO: its content type guesses and icons, the icon theme
// from GSettings, and programs started without a shell, as the layer planned them.
#include <gio/gio.h>

#include <fstream>

#include "../../Api/Kernel.h"
#include "../../Shell/XdgDirs.h"
#include "../Host.h"

namespace vorn::host {

namespace {

constexpr DWORD kBadExeFormat = 193;

DWORD errorFromSpawn(const GError* error) {
    if (error->domain != G_SPAWN_ERROR) return ERROR_GEN_FAILURE;
    switch (error->code) {
        case G_SPAWN_ERROR_NOENT: return ERROR_FILE_NOT_FOUND;
        case G_SPAWN_ERROR_ACCES:
        case G_SPAWN_ERROR_PERM: return ERROR_ACCESS_DENIED;
        case G_SPAWN_ERROR_NOEXEC: return kBadExeFormat;
        case G_SPAWN_ERROR_NOMEM: return ERROR_NOT_ENOUGH_MEMORY;
        case G_SPAWN_ERROR_CHDIR: return ERROR_PATH_NOT_FOUND;
        default: return ERROR_GEN_FAILURE;
    }
}

// The environment as GLib takes it: pointers into the request, which outlives the start.
std::vector<gchar*> environmentOf(const LaunchRequest& request) {
    std::vector<gchar*> env;
    for (const std::string& entry : request.environment) {
        env.push_back(const_cast<gchar*>(entry.c_str()));
    }
    env.push_back(nullptr);
    return env;
}

class GioDesktopShell : public DesktopShell {
public:
    std::string contentType(const std::string& path) override {
        char head[4096];
        std::ifstream in(path, std::ios::binary);
        in.read(head, sizeof head);
        auto count = static_cast<gsize>(in.gcount());
        gchar* type = g_content_type_guess(path.c_str(), reinterpret_cast<const guchar*>(head),
                                           count, nullptr);
        gchar* mime = type ? g_content_type_get_mime_type(type) : nullptr;
        std::string result = mime ? mime : (type ? type : "application/octet-stream");
        g_free(mime);
        g_free(type);
        return result;
    }

    std::vector<std::string> contentTypeIcons(const std::string& type) override {
        std::vector<std::string> names;
        gchar* gioType = g_content_type_from_mime_type(type.c_str());
        GIcon* icon = g_content_type_get_icon(gioType ? gioType : type.c_str());
        g_free(gioType);
        if (icon != nullptr && G_IS_THEMED_ICON(icon)) {
            for (const gchar* const* name = g_themed_icon_get_names(G_THEMED_ICON(icon));
                 name && *name; ++name) {
                names.emplace_back(*name);
            }
        }
        if (icon != nullptr) g_object_unref(icon);
        return names;
    }

    std::string iconTheme() override {
        GSettingsSchemaSource* source = g_settings_schema_source_get_default();
        GSettingsSchema* schema =
            source ? g_settings_schema_source_lookup(source, "org.gnome.desktop.interface", TRUE)
                   : nullptr;
        std::string theme;
        if (schema != nullptr && g_settings_schema_has_key(schema, "icon-theme")) {
            GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
            gchar* name = g_settings_get_string(settings, "icon-theme");
            theme = name ? name : "";
            g_free(name);
            g_object_unref(settings);
        }
        if (schema != nullptr) g_settings_schema_unref(schema);
        return theme.empty() ? shell::settingsIconTheme() : theme;
    }

    // The folder and the environment are the request's as they stand: the layer chose them.
    LaunchOutcome start(const LaunchRequest& request) override {
        std::vector<gchar*> args;
        for (const std::string& arg : request.argv) {
            args.push_back(const_cast<gchar*>(arg.c_str()));
        }
        args.push_back(nullptr);
        std::vector<gchar*> env = environmentOf(request);
        GPid pid = 0;
        GError* error = nullptr;
        // The program is an absolute path: nothing is searched for. Without DO_NOT_REAP_CHILD
        // GLib reaps the program itself: we never wait for it.
        const std::string& folder = request.folder;
        gboolean started =
            g_spawn_async(folder.empty() ? nullptr : folder.c_str(), args.data(), env.data(),
                          G_SPAWN_DEFAULT, nullptr, nullptr, &pid, &error);
        if (!started) {
            DWORD code = errorFromSpawn(error);
            g_error_free(error);
            return {.error = code};
        }
        return {.error = ERROR_SUCCESS, .argv = request.argv, .pid = static_cast<int>(pid)};
    }
};

}  // namespace

DesktopShell& gioDesktopShell() {
    static auto* shell = new GioDesktopShell();
    return *shell;
}

}  // namespace vorn::host

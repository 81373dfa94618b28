// Desktop entries (.desktop files): the keys of the [Desktop Entry] group that launching, icons
// and the configuration program's import need, and the Exec line turned into an argument vector.
// The one reader of them, for the launcher and the configuration program alike.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::shell {

struct DesktopEntry {
    std::string type;  // "Application", "Link", ...
    std::string name;  // in the user's language when the entry has it
    std::string exec;
    std::string tryExec;
    std::string icon;  // a theme icon name or an absolute path
    std::string path;  // the working folder
    std::string url;   // of a Link
    std::vector<std::string> mimeTypes;
    std::vector<std::string> categories;
    std::vector<std::string> onlyShowIn;  // the desktops that show it; empty: all
    std::vector<std::string> notShowIn;
    bool terminal = false;
    bool hidden = false;         // deleted: as though there were no such entry
    bool noDisplay = false;      // not for menus
    bool startupNotify = false;  // it tells the desktop when its window is up
};

// Nothing when the text is no key file, has no [Desktop Entry] group or that has no Type.
std::optional<DesktopEntry> parseDesktopEntry(std::string_view text);
std::optional<DesktopEntry> loadDesktopEntry(const std::string& path);

// Splits an Exec value by its quoting rules; nothing for an unterminated quote or a reserved
// character outside quotes.
std::optional<std::vector<std::string>> splitExec(std::string_view exec);

// What the field codes of an Exec line stand for.
struct ExecContext {
    std::vector<std::string> files;  // %f the first, %F all (and %u %U alike)
    std::string icon;
    std::string name;
    std::string entryPath;
};

// The Exec line as argv with its field codes replaced by whole arguments; nothing when it cannot
// be split, has an unknown code, or leaves no program.
std::optional<std::vector<std::string>> execArgv(std::string_view exec, const ExecContext& context);

}  // namespace vorn::shell

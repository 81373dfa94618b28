// Desktop entries (.desktop files): the keys of the [Desktop Entry] group that launching and
// icons need, and the Exec line turned into an argument vector.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::shell {

struct DesktopEntry {
    std::string type;  // "Application", "Link", ...
    std::string name;
    std::string exec;
    std::string tryExec;
    std::string icon;  // a theme icon name or an absolute path
    std::string path;  // the working folder
    std::string url;   // of a Link
    std::vector<std::string> mimeTypes;
    bool terminal = false;
    bool hidden = false;
};

// Nothing when the text has no [Desktop Entry] group or it has no Type.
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

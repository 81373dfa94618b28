/*
 * Decides which picture or icon names suit a path, without drawing anything. The kind of file
 * picks the branch: fixed names for folders, the parsed entry for .desktop files, the file's own
 * name for executables, and the desktop shell's content type for the rest. The result is a query
 * whose name is the best match and whose fallbacks are generic, with a picture file set as well
 * when an entry gives an absolute path.
 */
#include "FileIconChoice.h"

#include <string_view>
#include <vector>

#include "DesktopEntry.h"
#include "XdgDirs.h"

namespace vorn::shell {

namespace {

bool endsWith(const std::string& text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string finalName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Entries often name their icon with the file's extension; the theme knows it without.
std::string withoutPictureExtension(std::string name) {
    // At most one extension goes: "app.png" becomes "app", while "org.app" is left alone.
    for (std::string_view extension : {".png", ".svg", ".xpm"}) {
        if (endsWith(name, extension)) {
            name.resize(name.size() - extension.size());
            break;
        }
    }
    return name;
}

// An entry without an icon shows its program's: the name of the file its Exec line runs, found
// along the path as its launch finds it.
std::string programIconName(const DesktopEntry& entry) {
    // The line is split but its field codes are not expanded, since just the first argument
    // matters here.
    std::optional<std::vector<std::string>> argv = splitExec(entry.exec);
    if (!argv || argv->empty()) return "";
    std::string program = findProgram(argv->front());
    return finalName(program.empty() ? argv->front() : program);
}

IconChoice entryIcon(const std::string& path) {
    IconChoice choice{
        .query = {.fallbacks = {"application-x-executable", "application-x-desktop"}}};
    // An entry that cannot be loaded still gets the generic names set above, and so does one whose
    // absolute picture fails to draw.
    std::optional<DesktopEntry> entry = loadDesktopEntry(path);
    if (!entry) return choice;
    if (!entry->icon.empty() && entry->icon.front() == '/') {
        choice.file = entry->icon;
    } else if (!entry->icon.empty()) {
        choice.query.name = withoutPictureExtension(entry->icon);
    } else {
        choice.query.name = programIconName(*entry);
    }
    return choice;
}

}  // namespace

IconChoice chooseFileIcon(const std::string& path, bool directory, bool executable,
                          host::DesktopShell& shell) {
    if (directory) return {.query = {.name = "folder", .fallbacks = {"inode-directory"}}};
    // Tested before the executable flag, so a .desktop file marked executable still shows its
    // entry's icon.
    if (endsWith(path, ".desktop")) return entryIcon(path);
    if (executable) {
        return {.query = {.name = finalName(path),
                          .fallbacks = {"application-x-executable", "system-run"}}};
    }
    std::vector<std::string> names = shell.contentTypeIcons(shell.contentType(path));
    IconChoice choice;
    if (!names.empty()) {
        choice.query.name = names.front();
        choice.query.fallbacks.assign(names.begin() + 1, names.end());
    }
    choice.query.fallbacks.push_back("text-x-generic");
    return choice;
}

}  // namespace vorn::shell

// WinHelpA: the help file, a DOS-style name taken from the current directory when relative, is
// read afresh on every call and shown in the process's help viewer, at its contents or at the
// topic of a context number; HELP_QUIT closes the viewer. A file that cannot be shown fails with
// its error code after a message box that says why. Every call is recorded as a "help" event.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "../Api/Kernel.h"
#include "../Host/Host.h"
#include "../Kernel/DosPath.h"
#include "HelpFile.h"
#include "HelpViewer.h"

namespace {

std::string finalName(const std::string& path) {
    size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

// "Vornbar Help" for Vornbar.hlp when the file has no title line of its own.
std::string captionOf(const vorn::shell::HelpFile& file, const std::string& given) {
    if (!file.title.empty()) return file.title;
    std::string name = finalName(given);
    size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name + " Help";
}

std::string errorText(DWORD error, const std::string& name) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return "The help file " + name +
                   " could not be found. Check that it is in the program's folder, and then try "
                   "again.";
        case ERROR_ACCESS_DENIED:
            return "The help file " + name +
                   " could not be opened. You may not have permission to read it.";
        case vorn::shell::kErrorInvalidData:
        case vorn::shell::kErrorFileTooLarge:
            return name + " is not a help file that can be shown here, or it is damaged.";
        default: return "The help file " + name + " could not be read.";
    }
}

vorn::host::Event helpEvent(const std::string& given, UINT command) {
    return vorn::host::Event("help").addAnsi("file", given).add("command", command);
}

BOOL fail(HWND owner, const std::string& given, UINT command, DWORD error, bool explain) {
    vorn::host::current().record(
        helpEvent(given, command).add("result", static_cast<std::int64_t>(error)));
    if (explain) {
        std::string text = errorText(error, finalName(given));
        MessageBoxA(IsWindow(owner) ? owner : nullptr, text.c_str(), "Help",
                    MB_OK | MB_ICONEXCLAMATION);
    }
    SetLastError(error);
    return FALSE;
}

}  // namespace

BOOL WINAPI WinHelpA(HWND hWndMain, LPCSTR lpszHelp, UINT uCommand, ULONG_PTR dwData) {
    std::string given = lpszHelp != nullptr ? lpszHelp : "";
    if (uCommand == HELP_QUIT) {
        if (HWND viewer = vorn::shell::findHelpViewer()) DestroyWindow(viewer);
        vorn::host::current().record(helpEvent(given, uCommand));
        return TRUE;
    }
    // FIXME: the other commands (HELP_KEY, HELP_FINDER, popups) wait for a caller.
    if (uCommand != HELP_CONTEXT && uCommand != HELP_CONTENTS) {
        return fail(hWndMain, given, uCommand, ERROR_INVALID_PARAMETER, false);
    }
    if (given.empty()) return fail(hWndMain, given, uCommand, ERROR_INVALID_PARAMETER, false);
    std::optional<std::string> path = vorn::kernel::toLinuxPath(given);
    if (!path) return fail(hWndMain, given, uCommand, ERROR_PATH_NOT_FOUND, true);
    vorn::shell::HelpLoad load = vorn::shell::loadHelpFile(*path);
    if (load.error != ERROR_SUCCESS) return fail(hWndMain, given, uCommand, load.error, true);

    // An unknown context number shows the contents, as a reader can go on from there.
    int topic = 0;
    if (uCommand == HELP_CONTEXT) {
        topic = std::max(0, load.file.findContext(static_cast<DWORD>(dwData)));
    }
    // The viewer knows its file by the absolute path, whatever the current directory is later.
    std::error_code ignored;
    std::string absolute = std::filesystem::absolute(*path, ignored).string();
    if (absolute.empty()) absolute = *path;
    std::string title = load.file.topics[static_cast<size_t>(topic)].title;
    std::string caption = captionOf(load.file, given);
    if (vorn::shell::showHelpTopic(absolute, caption, std::move(load.file), topic) == nullptr) {
        return fail(hWndMain, given, uCommand, ERROR_NOT_ENOUGH_MEMORY, false);
    }
    vorn::host::Event event = helpEvent(given, uCommand);
    if (uCommand == HELP_CONTEXT) event.add("context", static_cast<std::int64_t>(dwData));
    vorn::host::current().record(event.addAnsi("topic", title));
    return TRUE;
}

// The headless host's input script: one step per line (see docs/headless.md).
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "../../Api/Types.h"
#include "../CdDrive.h"

namespace vorn::host {

struct ScriptStep {
    enum class Kind {
        Wait,
        WaitPost,
        Move,
        Press,
        Release,
        RightPress,
        RightRelease,
        Wheel,
        ClickWin,
        ClickClose,
        KeyDown,
        KeyUp,
        Type,
        Clipboard,
        Post,
        Screenshot,
        Taskbar,
        AppBar,
        AppBarRemove,
        FullScreen,
        Display,
        Cpu,
        Memory,
        Drive,
        NoDrive,
        NoDynamicData,
        Telephony,
        CdRom,
        Disc,
        NoDisc,
        Tray
    };
    Kind kind = Kind::Wait;
    int line = 0;
    POINT point{};
    DWORD ms = 0;
    // virtual key, message, taskbar state (ABS_ bits), full screen on (1), CD drive setting or
    // tray open (1)
    UINT code = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    UINT edge = 0;             // ABE_ code of a taskbar or dock
    LONG size = 0;             // its thickness
    int delta = 0;             // the wheel's turn, WHEEL_DELTA a notch
    SIZE screen{};             // the screen's new size (display)
    std::uint64_t amount = 0;  // bytes of memory or clusters of a drive: available or free
    std::uint64_t total = 0;   // and in all
    std::uint64_t unit = 0;    // a drive's cluster size in bytes
    // A telephony step: whether the library is there, and the answer to later requests
    // (nothing: the desktop's own).
    bool telephonyInstalled = true;
    std::optional<LONG> callAnswer;
    std::string text;  // window name, class, text to type or to put on the clipboard, file, dock,
                       // drive letter
    std::optional<int> controlId;
    CdDisc disc;  // the disc a disc step puts in
};

struct Script {
    SIZE screen{1024, 768};
    int dpi = 96;  // the desktop's dots per inch
    std::vector<ScriptStep> steps;
};

class ScriptError : public std::runtime_error {
public:
    ScriptError(int line, const std::string& what)
        : std::runtime_error("line " + std::to_string(line) + ": " + what), line_(line) {}
    int line() const { return line_; }

private:
    int line_;
};

// Parses a whole script; throws ScriptError naming the first bad line.
Script parseScript(std::string_view text);

// The virtual key of a key name ("Return", "Escape", "F1", "A"); nullopt when unknown.
std::optional<UINT> virtualKeyFromName(std::string_view name);

}  // namespace vorn::host

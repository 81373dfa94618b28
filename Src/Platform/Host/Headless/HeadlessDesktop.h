// The headless host's simulated desktop: a taskbar (at the bottom, 28 pixels, always on top
// unless the script says otherwise), docks of other programs and full-screen windows as the
// script opens them, and the strips our appbars reserve.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "../Desktop.h"

namespace vorn::host {

class HeadlessDesktop : public Desktop {
public:
    static constexpr LONG kTaskbarHeight = 28;

    explicit HeadlessDesktop(SIZE screen);

    RECT screenRect() override { return screen_; }
    Taskbar taskbar() override { return taskbar_; }
    std::vector<DockStrip> foreignStrips() override;
    bool fullScreenWindowOpen() override { return fullScreen_; }
    void reserve(HWND window, const DockStrip& strip) override;
    void release(HWND window) override;
    RECT workArea() override;

    // The script's changes. Each returns what changed, to be told to the desktop listener;
    // nothing when the desktop stays as it was.
    std::vector<DesktopChange> setTaskbar(UINT edge, LONG thickness, bool autoHide,
                                          bool alwaysOnTop);
    // A dock of another program along a whole edge, fitted inside the taskbar and the docks
    // before it; the others close up when one goes. False when the name is taken or unknown.
    bool addForeign(std::string_view name, UINT edge, LONG thickness);
    bool removeForeign(std::string_view name);
    bool setFullScreen(bool open);
    // The screen takes a new size: the taskbar and the docks stand along its new edges. False
    // when it is the size it had.
    bool setScreen(SIZE size);

private:
    struct ForeignDock {
        std::string name;
        LONG thickness;
        DockStrip strip;
    };

    // The taskbar's strip and the docks', in the order they take precedence.
    std::vector<DockStrip> fixedStrips() const;
    void refitForeign();

    RECT screen_;
    Taskbar taskbar_;
    std::vector<ForeignDock> foreign_;
    std::vector<std::pair<HWND, DockStrip>> ours_;
    bool fullScreen_ = false;
};

}  // namespace vorn::host

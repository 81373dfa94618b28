// Turns the host's input into the messages of the window under the pointer or with the focus.
#pragma once

#include "../Host/Host.h"
#include "NonClient.h"

namespace vorn::user {

class InputRouter : public vorn::host::InputSink {
public:
    void mouse(vorn::host::MouseAction action, POINT screen,
               vorn::host::MouseButton button = vorn::host::MouseButton::Left) override;
    void wheel(POINT screen, int delta) override;
    void key(UINT virtualKey, bool down, std::u32string_view typed) override;
    void focus(HWND topLevel, bool gained) override;
    bool postAsOutsider(std::string_view windowClass, UINT msg, WPARAM wParam,
                        LPARAM lParam) override;
    std::optional<POINT> windowCentre(std::string_view windowName,
                                      std::optional<int> controlId) override;
    void closeRequested(HWND topLevel) override { requestClose(topLevel); }
    std::optional<POINT> closeBoxCentre(std::string_view windowName) override;
    bool screenshot(const std::string& path) override;
    void displayChanged(SIZE primary) override;

    POINT cursor() const { return cursor_; }

private:
    POINT cursor_{0, 0};
};

InputRouter& inputRouter();

// The deepest visible window under a screen point, or nullptr.
HWND windowFromPoint(POINT screen);

}  // namespace vorn::user

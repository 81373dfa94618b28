// A parent window for button boxes, a recorder behind the box callbacks, descriptors built by
// code and probes of what a button shows.
#pragma once

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "Harness.h"
#include "Pixels.h"
#include "Platform/Win32.h"
#include "VORN_Button.h"

namespace vorn::test {

constexpr COLORREF kFace = RGB(192, 192, 192);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kCaptionBlue = RGB(0, 0, 255);
constexpr int kFontHeight = 12;

// A press notification as the parent received it.
using Note = std::tuple<UINT, WPARAM, LPARAM>;

// What the boxes told their parent and their client.
struct BoxLog {
    std::vector<DWORD> presses;
    std::vector<Note> notes;
    std::vector<std::optional<std::string>> captions;  // nullopt: getCaption answers NULL
    std::function<void(DWORD)> onPress;                // run after the press is recorded
};

// The caption the fixture gives button i: "B0", "B1", ... Appended, not "B" + string, which
// GCC 12 at -O3 takes for an overlapping copy.
inline std::string fixtureCaption(size_t i) {
    std::string caption = "B";
    caption += std::to_string(i);
    return caption;
}

inline BoxLog& boxLog() {
    static BoxLog log;
    return log;
}

inline void Box_OnPress(DWORD index) {
    boxLog().presses.push_back(index);
    if (boxLog().onPress) boxLog().onPress(index);
}

inline const char* Box_GetCaption(DWORD index) {
    auto& captions = boxLog().captions;
    if (index >= captions.size() || !captions[index]) return nullptr;
    return captions[index]->c_str();
}

inline LRESULT CALLBACK BoxParent_Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_BBPRESSED || msg == WM_BBRELEASED) {
        boxLog().notes.emplace_back(msg, wParam, lParam);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

inline FontBlock captionFont(int gap = 0) {
    FontBlock font{};
    font.logFont.lfHeight = -kFontHeight;
    font.logFont.lfWeight = FW_NORMAL;
    std::strcpy(font.logFont.lfFaceName, "Verdana");
    font.textColor = kCaptionBlue;
    font.lineGap = gap;
    return font;
}

// A session with the box class registered and a 640 x 480 popup parent at the screen's origin,
// so that parent client, window and screen coordinates agree.
class ButtonBoxFixture : public ::testing::Test {
protected:
    void start(const std::string& script = "") {
        session = std::make_unique<HeadlessSession>(script);
        boxLog() = BoxLog();
        ASSERT_EQ(Button_Init(reinterpret_cast<HINSTANCE>(0x400000)), 1);
        WNDCLASSA wc{};
        wc.lpfnWndProc = BoxParent_Proc;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = "BoxParent";
        RegisterClassA(&wc);
        parent = CreateWindowExA(0, "BoxParent", "BoxParent", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480,
                                 nullptr, nullptr, nullptr, nullptr);
        font = captionFont();
    }

    void TearDown() override {
        Button_DestroyAll();
        session.reset();
    }

    // A descriptor kept alive by the fixture; its captions are "Button 0", "Button 1", ...
    const ButtonBoxDesc* describe(DWORD flags, DWORD count, DWORD rows = 0, DWORD columns = 0) {
        auto& captions = boxLog().captions;
        for (size_t i = captions.size(); i < count; ++i) captions.push_back(fixtureCaption(i));
        EXPECT_LE(count, indices.size());
        auto desc = std::make_unique<ButtonBoxDesc>();
        *desc = ButtonBoxDesc{flags,          count, rows,        columns,       images,
                              indices.data(), &font, Box_OnPress, Box_GetCaption};
        descs.push_back(std::move(desc));
        return descs.back().get();
    }

    // An image list of 32-pixel icons: 0 is the red stop hand.
    HIMAGELIST iconList() {
        if (images == nullptr) {
            images = ImageList_Create(32, 32, ILC_MASK | ILC_COLOR32, 1, 1);
            ImageList_ReplaceIcon(images, -1, LoadIconA(nullptr, IDI_HAND));
        }
        return images;
    }

    static HWND boxWindow(int box) { return Button_GetBox(box)->window; }

    static HWND button(int box, DWORD i) {
        return GetDlgItem(boxWindow(box), static_cast<int>(i | (static_cast<DWORD>(box) << 8)));
    }

    // A window's rectangle in its parent's client area, as x, y, width, height.
    static std::vector<LONG> placeOf(HWND hwnd) {
        RECT r{}, p{};
        GetWindowRect(hwnd, &r);
        GetWindowRect(GetParent(hwnd), &p);
        return {r.left - p.left, r.top - p.top, r.right - r.left, r.bottom - r.top};
    }

    static int childCount(HWND hwnd) {
        int n = 0;
        for (HWND c = GetWindow(hwnd, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) ++n;
        return n;
    }

    // The line table fitted for a button, as strings; empty without a table.
    static std::vector<std::string> linesOf(int box, DWORD i) {
        const ButtonBox* b = Button_GetBox(box);
        std::vector<std::string> out;
        if (b->lines == nullptr || b->lines[i] == nullptr) return out;
        for (DWORD k = 0; k < b->lineCount && b->lines[i][k] != nullptr; ++k)
            out.push_back(b->lines[i][k]);
        return out;
    }

    int measure(const std::string& text) const {
        HDC hdc = GetDC(parent);
        HFONT f = CreateFontIndirectA(&font.logFont);
        HGDIOBJ old = SelectObject(hdc, f);
        SIZE size{};
        GetTextExtentPoint32A(hdc, text.c_str(), static_cast<int>(text.size()), &size);
        SelectObject(hdc, old);
        DeleteObject(f);
        ReleaseDC(parent, hdc);
        return static_cast<int>(size.cx);
    }

    std::unique_ptr<HeadlessSession> session;
    TempDir dir;
    HWND parent = nullptr;
    FontBlock font{};
    HIMAGELIST images = nullptr;
    std::vector<INT> indices = std::vector<INT>(300, 0);  // never reallocated: descs point in
    std::vector<std::unique_ptr<ButtonBoxDesc>> descs;
};

// The box of pixels of area for which keep(colour) holds; empty when none does.
template <typename Keep>
RECT inkWhere(HWND hwnd, const RECT& area, Keep keep) {
    RECT box{0, 0, 0, 0};
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (!keep(pixelAt(hwnd, x, y))) continue;
            if (IsRectEmpty(&box)) {
                box = RECT{x, y, x + 1, y + 1};
                continue;
            }
            box.left = std::min<LONG>(box.left, x);
            box.top = std::min<LONG>(box.top, y);
            box.right = std::max<LONG>(box.right, x + 1);
            box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    }
    return box;
}

inline bool isRed(COLORREF c) {
    return GetRValue(c) > GetGValue(c) + 60 && GetRValue(c) > GetBValue(c) + 60;
}

inline bool isBlue(COLORREF c) {
    return GetBValue(c) > GetRValue(c) + 60 && GetBValue(c) > GetGValue(c) + 60;
}

}  // namespace vorn::test

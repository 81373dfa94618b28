// The help viewer window, class "VornHelpViewer": a bar with the Contents and Back buttons, the
// topic's title in a bold STATIC that does not scroll, and the topic's text below it, laid out
// by HelpLayout and drawn here, links blue and underlined. A click on a link, or Tab to it and
// Enter, goes to its topic; Backspace goes back, Escape closes the window; the wheel, the arrows,
// PageUp, PageDown, Home and End scroll. Start reading at HelpViewer_Proc.
#include "HelpViewer.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "../Api/Gdi.h"
#include "../Gdi/Dpi.h"
#include "../Host/Host.h"
#include "../User/WindowTable.h"
#include "HelpLayout.h"

namespace vorn::shell {

namespace {

// The viewer's measures, made for 96 dpi and taken at the system DPI when it opens.
struct Measures {
    int barHeight = gdi::scaledForDpi(32) + 1;  // the button bar, its bottom line included
    int buttonWidth = gdi::scaledForDpi(75);
    int buttonHeight = gdi::scaledForDpi(23);
    int buttonGap = gdi::scaledForDpi(6);
    int margin = gdi::scaledForDpi(12);
    int gap = gdi::scaledForDpi(8);  // around the title and its line
    int bulletIndent = gdi::scaledForDpi(16);
    int textHeight = gdi::scaledForDpi(13);
    int titleHeight = gdi::scaledForDpi(17);
};

// A wheel turn of 120 moves the page by kWheelLines lines: with a line height of 16, 120 * 3 * 16
// / 120 = 48 pixels.
constexpr int kWheelDelta = 120;
constexpr int kWheelLines = 3;
// When a 65th topic is pushed, goTo drops the oldest one, so long browsing keeps the latest 64.
constexpr size_t kHistoryLimit = 64;
constexpr char kBulletMark[] = "\x95";  // the bullet of Windows-1252

// What the viewer keeps while it lives.
struct Viewer {
    std::string path;
    // Has no topics until showHelpTopic moves a file in; until then HelpViewer_Proc leaves
    // painting and layout to DefWindowProcA.
    HelpFile file;
    // An index into file.topics. layOut uses it unchecked, so it must be brought back in range
    // whenever file is replaced.
    int topic = 0;
    std::vector<int> history;  // the topics Back returns to, the latest last
    // Built by layOut for one topic and one width. The link numbers in focusLink and pressedLink
    // count this page's links, so goTo resets both; a mere resize keeps the topic and with it the
    // numbering.
    HelpPage page;
    int scroll = 0;  // pixels of the page above the text area
    int focusLink = -1;
    int pressedLink = -1;
    HFONT textFont = nullptr;
    HFONT linkFont = nullptr;
    HFONT titleFont = nullptr;
    Measures m;
    // Stands in for the font's own height if create cannot read the text metrics.
    int lineHeight = 16;
    // Its initializer reads m, so m has to be declared before it. layOut replaces the value once
    // the title's height is known.
    int bodyTop = m.barHeight;  // client y of the page's top edge
};

// Allocated once and not deleted, so no destructor runs at exit while a window procedure might
// still look here. Each Viewer sits behind its own pointer and keeps its address as other entries
// come and go.
std::map<HWND, std::unique_ptr<Viewer>>& viewers() {
    static auto* instance = new std::map<HWND, std::unique_ptr<Viewer>>();
    return *instance;
}

Viewer* viewerOf(HWND hwnd) {
    auto it = viewers().find(hwnd);
    return it != viewers().end() ? it->second.get() : nullptr;
}

RECT clientOf(HWND hwnd) {
    RECT client{};
    GetClientRect(hwnd, &client);
    return client;
}

int bodyHeight(HWND hwnd, const Viewer& viewer) {
    return std::max(0, static_cast<int>(clientOf(hwnd).bottom) - viewer.bodyTop);
}

// The page may scroll until its end, with a margin below it, stands at the bottom.
// FIXME: no scroll bar shows where the page stands; the layer has no scroll bar yet.
int maxScroll(HWND hwnd, const Viewer& viewer) {
    // A page of 500 pixels with a margin of 12 in a body of 300 scrolls up to 212; a page that
    // fits gives 0.
    return std::max(0, viewer.page.height + viewer.m.margin - bodyHeight(hwnd, viewer));
}

void scrollTo(HWND hwnd, Viewer& viewer, int scroll) {
    // Callers pass positions past either end, as the arrow keys and the wheel do, and rely on this
    // clamp. At an end the value comes out unchanged and nothing is repainted.
    scroll = std::clamp(scroll, 0, maxScroll(hwnd, viewer));
    if (scroll == viewer.scroll) return;
    viewer.scroll = scroll;
    InvalidateRect(hwnd, nullptr, FALSE);
}

// The caller must give the DC back with ReleaseDC.
HDC measuringDc(HWND hwnd, HFONT font) {
    HDC hdc = GetDC(hwnd);
    SelectObject(hdc, font);
    return hdc;
}

// The title's place and the page's lines for the current width.
void layOut(HWND hwnd, Viewer& viewer) {
    RECT client = clientOf(hwnd);
    // A window narrower than its two margins still gets a width of 1, so the title and the line
    // breaking have something to work with.
    int width = std::max(1, static_cast<int>(client.right) - 2 * viewer.m.margin);
    const HelpTopic& topic = viewer.file.topics[static_cast<size_t>(viewer.topic)];
    HDC hdc = measuringDc(hwnd, viewer.titleFont);
    RECT title{0, 0, width, 0};
    // DT_CALCRECT draws nothing: it wraps the title within width and sets title.bottom to the
    // height needed, which may be several lines.
    DrawTextA(hdc, topic.title.c_str(), static_cast<int>(topic.title.size()), &title,
              DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    int titleHeight = std::max(static_cast<int>(title.bottom), viewer.lineHeight);
    MoveWindow(GetDlgItem(hwnd, kHelpTitleId), viewer.m.margin, viewer.m.barHeight + viewer.m.gap,
               width, titleHeight, TRUE);
    // From the top: bar, gap, title, gap, a one-pixel line, gap. With 33, 8, 20, 8, 1 and 8 the
    // page begins at 78. paint finds the line by counting back from here, 78 - 8 - 1 = 69, so the
    // two must change together.
    viewer.bodyTop =
        viewer.m.barHeight + viewer.m.gap + titleHeight + viewer.m.gap + 1 + viewer.m.gap;

    HelpLayoutMetrics metrics{.width = width,
                              .lineHeight = viewer.lineHeight,
                              .bulletIndent = viewer.m.bulletIndent,
                              .blockGap = viewer.lineHeight * 2 / 3};
    // Selects the font on each call, since plain and link text alternate and the title's font was
    // selected before. It uses hdc by reference, so the layout has to be done before ReleaseDC.
    HelpMeasure measure = [&](std::string_view text, bool link) {
        SelectObject(hdc, link ? viewer.linkFont : viewer.textFont);
        SIZE size{};
        GetTextExtentPoint32A(hdc, text.data(), static_cast<int>(text.size()), &size);
        return static_cast<int>(size.cx);
    };
    viewer.page = layoutHelpTopic(topic, metrics, measure);
    ReleaseDC(hwnd, hdc);
    // Comes last because maxScroll needs both the new bodyTop and the new page height. A wider
    // window makes the page shorter, and the old position could then lie past its end.
    viewer.scroll = std::clamp(viewer.scroll, 0, maxScroll(hwnd, viewer));
}

// Every change of topic runs through here. remember is false when going back, as the topic being
// left would otherwise be pushed and Back would swing between two topics.
void goTo(HWND hwnd, Viewer& viewer, int topic, bool remember) {
    // A link target or a caller's topic outside the file leads to the first topic. That needs a
    // file with at least one topic, which showHelpTopic ensures.
    if (topic < 0 || static_cast<size_t>(topic) >= viewer.file.topics.size()) topic = 0;
    if (remember && topic != viewer.topic) {
        viewer.history.push_back(viewer.topic);
        if (viewer.history.size() > kHistoryLimit) viewer.history.erase(viewer.history.begin());
    }
    viewer.topic = topic;
    viewer.scroll = 0;
    viewer.focusLink = -1;
    viewer.pressedLink = -1;
    SetDlgItemTextA(hwnd, kHelpTitleId,
                    viewer.file.topics[static_cast<size_t>(topic)].title.c_str());
    // Reads viewer.topic, so it must follow the assignment above. It also moves the title control
    // to fit the new title.
    layOut(hwnd, viewer);
    EnableWindow(GetDlgItem(hwnd, kHelpBackButtonId), viewer.history.empty() ? FALSE : TRUE);
    InvalidateRect(hwnd, nullptr, FALSE);
}

void goBack(HWND hwnd, Viewer& viewer) {
    while (!viewer.history.empty()) {
        // Popped before goTo, which enables or disables the Back button by what is left in the
        // history.
        int topic = viewer.history.back();
        viewer.history.pop_back();
        // The history survives reopening the same path, and the file may have fewer topics by
        // then; such entries are skipped and the next older one is tried.
        if (static_cast<size_t>(topic) < viewer.file.topics.size()) {
            goTo(hwnd, viewer, topic, false);
            return;
        }
    }
}

void follow(HWND hwnd, Viewer& viewer, int link) {
    // Enter with no link focused arrives here as -1 and does nothing.
    if (link < 0 || static_cast<size_t>(link) >= viewer.page.linkTargets.size()) return;
    goTo(hwnd, viewer, viewer.page.linkTargets[static_cast<size_t>(link)], true);
}

// The link under a client point, or -1.
int linkAt(const Viewer& viewer, POINT client) {
    // Runs scrolled up behind the title and the bar still have boxes there; without this test a
    // click on the title could hit a hidden link.
    if (client.y < viewer.bodyTop) return -1;
    // With a margin of 12, bodyTop 78 and scroll 40, the client point (50, 100) is the page point
    // (38, 62).
    return helpLinkAt(viewer.page,
                      POINT{client.x - viewer.m.margin, client.y - viewer.bodyTop + viewer.scroll});
}

// Tab moves to the next link, after the last back to none; the page scrolls to show it.
// FIXME: Shift+Tab (back to the previous link) waits for GetKeyState in the layer.
void focusNextLink(HWND hwnd, Viewer& viewer) {
    int count = static_cast<int>(viewer.page.linkTargets.size());
    // With three links the focus goes -1, 0, 1, 2 and back to -1; with none it stays at -1.
    viewer.focusLink = viewer.focusLink + 1 < count ? viewer.focusLink + 1 : -1;
    InvalidateRect(hwnd, nullptr, FALSE);
    for (const HelpRun& run : viewer.page.runs) {
        // The second test matters when the focus has gone back to none: plain runs carry link -1
        // too and would match.
        if (run.link != viewer.focusLink || viewer.focusLink < 0) continue;
        int height = bodyHeight(hwnd, viewer);
        // A link above the view is brought to its top, one below to its bottom, and one already in
        // view leaves the page where it is. Just the first run of a link broken over lines is
        // looked at.
        if (run.box.top < viewer.scroll) {
            scrollTo(hwnd, viewer, run.box.top);
        } else if (run.box.bottom > viewer.scroll + height) {
            scrollTo(hwnd, viewer, run.box.bottom - height);
        }
        return;
    }
}

void onKey(HWND hwnd, Viewer& viewer, WPARAM key) {
    // A page step keeps one line of the old view in sight: a body of 300 with lines of 16 moves by
    // 284. In a very low window it still moves one line.
    int page = std::max(viewer.lineHeight, bodyHeight(hwnd, viewer) - viewer.lineHeight);
    switch (key) {
        // Posted rather than sent, so that the Viewer is not destroyed while this call still holds
        // a reference to it.
        case VK_ESCAPE: PostMessageA(hwnd, WM_CLOSE, 0, 0); break;
        case VK_BACK: goBack(hwnd, viewer); break;
        case VK_TAB: focusNextLink(hwnd, viewer); break;
        case VK_RETURN: follow(hwnd, viewer, viewer.focusLink); break;
        case VK_UP: scrollTo(hwnd, viewer, viewer.scroll - viewer.lineHeight); break;
        case VK_DOWN: scrollTo(hwnd, viewer, viewer.scroll + viewer.lineHeight); break;
        case VK_PRIOR: scrollTo(hwnd, viewer, viewer.scroll - page); break;
        case VK_NEXT: scrollTo(hwnd, viewer, viewer.scroll + page); break;
        case VK_HOME: scrollTo(hwnd, viewer, 0); break;
        case VK_END: scrollTo(hwnd, viewer, maxScroll(hwnd, viewer)); break;
        default: break;
    }
}

void fill(HDC hdc, int left, int top, int right, int bottom, int color) {
    RECT r{left, top, right, bottom};
    FillRect(hdc, &r, GetSysColorBrush(color));
}

void paintPage(HDC hdc, const Viewer& viewer, const RECT& client) {
    // The client y of the page's top edge; it lies above bodyTop once scrolled, as 78 - 40 = 38.
    int originY = viewer.bodyTop - viewer.scroll;
    // A box partly in view counts as visible and is drawn whole; what sticks out above bodyTop is
    // painted over later by paint.
    auto visible = [&](const RECT& box) {
        return box.bottom + originY > viewer.bodyTop && box.top + originY < client.bottom;
    };
    SetBkMode(hdc, TRANSPARENT);
    for (const HelpRun& run : viewer.page.runs) {
        if (!visible(run.box)) continue;
        bool link = run.target >= 0;
        SelectObject(hdc, link ? viewer.linkFont : viewer.textFont);
        SetTextColor(hdc, link ? kHelpLinkColor : GetSysColor(COLOR_WINDOWTEXT));
        TextOutA(hdc, viewer.m.margin + run.box.left, originY + run.box.top, run.text.c_str(),
                 static_cast<int>(run.text.size()));
        // A link broken over lines has a run on each of them, and each gets its own focus
        // rectangle.
        if (link && run.link == viewer.focusLink) {
            RECT focus{viewer.m.margin + run.box.left - 1, originY + run.box.top,
                       viewer.m.margin + run.box.right + 1, originY + run.box.bottom};
            DrawFocusRect(hdc, &focus);
        }
    }
    // The loop leaves the font and colour of the last run drawn, which may be a link's.
    SelectObject(hdc, viewer.textFont);
    SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    for (const POINT& bullet : viewer.page.bullets) {
        RECT box{bullet.x, bullet.y, bullet.x + viewer.m.bulletIndent,
                 bullet.y + viewer.lineHeight};
        if (visible(box))
            TextOutA(hdc, viewer.m.margin + bullet.x, originY + bullet.y, kBulletMark, 1);
    }
}

// The page first; the title band and the button bar then cover what scrolled above the text.
void paint(HWND hwnd, Viewer& viewer) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    if (hdc == nullptr) return;
    RECT client = clientOf(hwnd);
    // The four full-width fills meet without gaps from the client's top to its bottom, which lets
    // WM_ERASEBKGND skip erasing. The buttons and the title are spared by the window's
    // WS_CLIPCHILDREN style.
    fill(hdc, 0, viewer.bodyTop, client.right, client.bottom, COLOR_WINDOW);
    HGDIOBJ oldFont = SelectObject(hdc, viewer.textFont);
    paintPage(hdc, viewer, client);
    SelectObject(hdc, oldFont);
    int line = viewer.bodyTop - viewer.m.gap - 1;
    fill(hdc, 0, viewer.m.barHeight, client.right, viewer.bodyTop, COLOR_WINDOW);
    fill(hdc, viewer.m.margin, line, client.right - viewer.m.margin, line + 1, COLOR_BTNFACE);
    fill(hdc, 0, 0, client.right, viewer.m.barHeight - 1, COLOR_BTNFACE);
    fill(hdc, 0, viewer.m.barHeight - 1, client.right, viewer.m.barHeight, COLOR_BTNSHADOW);
    EndPaint(hwnd, &ps);
}

HFONT makeFont(int height, int weight, bool underline) {
    // A negative height asks for the height of the characters, without the internal leading a
    // positive one would include.
    return CreateFontA(-height, 0, 0, 0, weight, FALSE, underline ? TRUE : FALSE, FALSE,
                       ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       VARIABLE_PITCH | FF_SWISS, "Arial");
}

// A handle may come again after the process was reset: what it held then is dropped before
// the first message that would look at it.
void startState(HWND hwnd) {
    viewers()[hwnd] = std::make_unique<Viewer>();
}

void create(HWND hwnd, Viewer& viewer) {
    // The fonts come first: the line height is measured with the text font and the title control
    // is given the title font.
    viewer.textFont = makeFont(viewer.m.textHeight, FW_NORMAL, false);
    viewer.linkFont = makeFont(viewer.m.textHeight, FW_NORMAL, true);
    viewer.titleFont = makeFont(viewer.m.titleHeight, FW_BOLD, false);
    HDC hdc = measuringDc(hwnd, viewer.textFont);
    TEXTMETRICA metrics{};
    if (GetTextMetricsA(hdc, &metrics)) {
        viewer.lineHeight = static_cast<int>(metrics.tmHeight + metrics.tmExternalLeading) + 2;
    }
    ReleaseDC(hwnd, hdc);

    int x = viewer.m.buttonGap;
    int y = (viewer.m.barHeight - 1 - viewer.m.buttonHeight) / 2;
    for (auto [id, label] :
         {std::pair{kHelpContentsButtonId, "Contents"}, std::pair{kHelpBackButtonId, "Back"}}) {
        CreateWindowExA(0, "BUTTON", label, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, x, y,
                        viewer.m.buttonWidth, viewer.m.buttonHeight, hwnd,
                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
        x += viewer.m.buttonWidth + viewer.m.buttonGap;
    }
    EnableWindow(GetDlgItem(hwnd, kHelpBackButtonId), FALSE);
    // Made one pixel wide and empty; goTo sets its text and layOut its size.
    HWND title = CreateWindowExA(
        0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, viewer.m.margin,
        viewer.m.barHeight + viewer.m.gap, 1, viewer.lineHeight, hwnd,
        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kHelpTitleId)), nullptr, nullptr);
    SendMessageA(title, WM_SETFONT, reinterpret_cast<WPARAM>(viewer.titleFont), FALSE);
}

void destroy(HWND hwnd) {
    auto it = viewers().find(hwnd);
    if (it == viewers().end()) return;
    // Runs at WM_NCDESTROY, when the children are already gone, so the title control no longer
    // uses its font.
    for (HFONT font : {it->second->textFont, it->second->linkFont, it->second->titleFont}) {
        if (font != nullptr) DeleteObject(font);
    }
    viewers().erase(it);
}

POINT pointOf(LPARAM lParam) {
    // Through SHORT, because a coordinate can be negative: -5 would otherwise arrive as 65531.
    return POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
}

bool overLink(HWND hwnd, const Viewer& viewer) {
    // WM_SETCURSOR carries no position, so the cursor is asked for its own.
    POINT p{};
    GetCursorPos(&p);
    ScreenToClient(hwnd, &p);
    return linkAt(viewer, p) >= 0;
}

LRESULT CALLBACK HelpViewer_Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The state must exist before the lookup below, so that WM_CREATE finds it.
    if (msg == WM_NCCREATE) startState(hwnd);
    if (msg == WM_NCDESTROY) {
        destroy(hwnd);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    Viewer* viewer = viewerOf(hwnd);
    // Handled ahead of the test for topics, since the file is still empty while the window is
    // being made.
    if (msg == WM_CREATE && viewer != nullptr) {
        create(hwnd, *viewer);
        return 0;
    }
    // Creating the window can bring a WM_SIZE before showHelpTopic has set the file; layOut would
    // then index an empty list of topics.
    if (viewer == nullptr || viewer->file.topics.empty()) {
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    switch (msg) {
        case WM_PAINT: paint(hwnd, *viewer); return 0;
        case WM_ERASEBKGND: return 1;  // the paint covers every pixel
        case WM_SIZE:
            layOut(hwnd, *viewer);
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_CTLCOLORSTATIC: {
            auto hdc = reinterpret_cast<HDC>(wParam);
            SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
            SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
        }
        case WM_COMMAND:
            if (HIWORD(wParam) == BN_CLICKED) {
                if (LOWORD(wParam) == kHelpContentsButtonId) goTo(hwnd, *viewer, 0, true);
                if (LOWORD(wParam) == kHelpBackButtonId) goBack(hwnd, *viewer);
                // The keys belong to the viewer, not to the button.
                SetFocus(hwnd);
            }
            return 0;
        case WM_KEYDOWN: onKey(hwnd, *viewer, wParam); return 0;
        case WM_LBUTTONDOWN:
            SetFocus(hwnd);
            viewer->pressedLink = linkAt(*viewer, pointOf(lParam));
            return 0;
        case WM_LBUTTONUP: {
            int link = linkAt(*viewer, pointOf(lParam));
            // A link is followed when press and release fall on the same one; dragging off it
            // cancels the click.
            bool same = link >= 0 && link == viewer->pressedLink;
            viewer->pressedLink = -1;
            if (same) follow(hwnd, *viewer, link);
            return 0;
        }
        case WM_MOUSEWHEEL: {
            // Signed: turning the wheel towards the user gives a negative delta, which the
            // subtraction below turns into scrolling down.
            int delta = static_cast<SHORT>(HIWORD(wParam));
            scrollTo(hwnd, *viewer,
                     viewer->scroll - delta * kWheelLines * viewer->lineHeight / kWheelDelta);
            return 0;
        }
        case WM_SETCURSOR:
            // A child's cursor messages reach the parent too; comparing wParam keeps the hand to
            // the viewer's own client area.
            if (reinterpret_cast<HWND>(wParam) == hwnd && LOWORD(lParam) == HTCLIENT &&
                overLink(hwnd, *viewer)) {
                SetCursor(LoadCursorA(nullptr, IDC_HAND));
                return TRUE;
            }
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

void registerViewerClass() {
    vorn::user::WindowClass* existing = vorn::user::classes().find(kHelpViewerClass, nullptr);
    if (existing != nullptr && existing->system) return;
    vorn::user::WindowClass cls{.style = CS_GLOBALCLASS,
                                .proc = HelpViewer_Proc,
                                .cursor = LoadCursorA(nullptr, IDC_ARROW)};
    cls.name = kHelpViewerClass;
    cls.system = true;
    vorn::user::classes().add(std::move(cls));
}

// A window of a comfortable size in the middle of the work area, clear of docked toolbars.
RECT placement() {
    RECT area = vorn::host::current().desktop().workArea();
    int areaWidth = area.right - area.left;
    int areaHeight = area.bottom - area.top;
    auto scaled = [](int pixels) { return gdi::scaledForDpi(pixels); };
    // At 96 dpi a work area of 1024 by 768 gives 560 by 620 at an offset of (232, 74); one of 640
    // by 480 gives 560 by 432 at (40, 24).
    int width = std::clamp(areaWidth - scaled(48), scaled(200), scaled(560));
    int height = std::clamp(areaHeight - scaled(48), scaled(200), scaled(620));
    int x = area.left + std::max(0, (areaWidth - width) / 2);
    int y = area.top + std::max(0, (areaHeight - height) / 2);
    return RECT{x, y, x + width, y + height};
}

}  // namespace

// This process's own viewer: FindWindowA would also find another program's.
HWND findHelpViewer() {
    for (HWND hwnd : vorn::user::windows().topLevel()) {
        if (vorn::user::isOfClass(hwnd, kHelpViewerClass)) return hwnd;
    }
    return nullptr;
}

HWND showHelpTopic(const std::string& path, const std::string& caption, HelpFile file, int topic) {
    if (file.topics.empty()) return nullptr;
    registerViewerClass();
    HWND hwnd = findHelpViewer();
    bool reused = hwnd != nullptr;
    if (!reused) {
        RECT r = placement();
        hwnd = CreateWindowExA(
            0, kHelpViewerClass, caption.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, r.left,
            r.top, r.right - r.left, r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
    }
    Viewer* viewer = viewerOf(hwnd);
    if (hwnd == nullptr || viewer == nullptr) return nullptr;
    // Compared before path is overwritten below. Topic numbers of another file mean nothing in
    // this one, so a new path empties the history and goTo is told not to remember the topic left.
    bool sameFile = reused && viewer->path == path;
    if (!sameFile) viewer->history.clear();
    viewer->path = path;
    viewer->file = std::move(file);
    // The same path may now hold fewer topics, and a message handled before goTo finishes could
    // lay out or paint by the old number.
    if (static_cast<size_t>(viewer->topic) >= viewer->file.topics.size()) viewer->topic = 0;
    SetWindowTextA(hwnd, caption.c_str());
    goTo(hwnd, *viewer, topic, sameFile);
    // Shown after goTo, so that the sizing and painting this brings find the file, the title and
    // the page in place.
    ShowWindow(hwnd, SW_SHOWNORMAL);
    SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(hwnd);
    UpdateWindow(hwnd);
    return hwnd;
}

}  // namespace vorn::shell

// The toolbar window. Start at ToolWin_Init (classes, windows, appbar registration) and
// ToolWin_Layout, which turns the header's fractions into the boxes' areas and the frame
// borders' places. The borders' drag (ToolWin_BorderWndProc) rewrites the fractions and saves
// the header. The second half docks the toolbar as a shell appbar (ToolWin_Dock, ToolWin_SetPos)
// and runs autohide: the leave check, the hide and unhide delays and the slide.
#include "VORN_ToolWin.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include "VORN_AppButton.h"
#include "VORN_CategoryButton.h"
#include "VORN_ConfigButton.h"
#include "VORN_Error.h"
#include "VORN_GlobalButton.h"
#include "VORN_Main.h"
#include "VORN_PMBox.h"
#include "VORN_Sound.h"
#include "VORN_ToolBox.h"

#define TOOLWIN_SOURCE "Src\\Main\\VORN_ToolWin"

HWND g_hToolWin = NULL;
// Set before the bar slides away and cleared only after it has slid back, so it also covers both
// movements.
int g_ToolWinHidden = 0;
// Worked out by ToolWin_Layout from the edge code; ToolWin_Turn and ToolWin_TurnPoint depend on
// it, so areas recorded under one value must not be read back under the other.
int g_ToolWinAcross = 0;

// Border i lies between column box i and the next one down, in the order category, global, tool,
// meter. The names fit the upright layout; across the screen these borders stand vertically.
static HWND s_hHorizBorder[3] = {NULL, NULL, NULL};
// 0 is the outer border facing the desktop, 1 the inner one between the column and the application
// box.
static HWND s_hVertBorder[2] = {NULL, NULL};
static RECT s_FullRect = {0, 0, 0, 0};  // shown, as agreed with the shell (screen)
// The layout is worked out upright, as for a toolbar at the left or right edge: x across the
// bar, y along it. A toolbar across the screen turns every rectangle on its side (x and y, width
// and height swapped) on the way to its window, and back on the way from it.
static RECT s_LayoutRect = {0, 0, 0, 0};      // upright client area before the configuration strip
static BoxArea s_BoxArea[TOOLWIN_BOX_COUNT];  // as the box modules got them

// Frame border drag: index 0-2 horizontal, 3 outer vertical, 4 inner vertical.
static HWND s_hDragBorder = NULL;
static int s_DragIndex = -1;
static int s_Captured = 0;
// Width and height are the travel allowed from x and y, not a size: a border may stand anywhere
// from y to y + height inclusive.
static BoxArea s_DragLimits = {0, 0, 0, 0};

// Docking.
static UINT s_DockEdge = ABE_RIGHT;
static int s_AppBarRegistered = 0;
static int s_Topmost = 0;
// Whether the shell has granted autohide at this edge, not whether the header asks for it.
static int s_AutoHide = 0;
// Flips after each hide, so that the plain slide and the shrinking one take turns.
static int s_HideEffect = 0;

#define TOOLWIN_TIMER_LEAVE 1
#define TOOLWIN_TIMER_HIDE 2
#define TOOLWIN_TIMER_UNHIDE 3
// The check must stay slower than the hide delay: each check that finds the pointer gone sets the
// hide timer again, and a period under 500 ms would keep restarting it before it fired. At worst
// the bar hides about 750 + 500 = 1250 ms after the pointer leaves.
#define TOOLWIN_LEAVE_MS 750
#define TOOLWIN_DELAY_MS 500
// What stays on the screen of a hidden bar. It must not be 0, since the pointer has to touch it to
// bring the bar back.
#define TOOLWIN_STRIP 2
#define TOOLWIN_DRAG_MARGIN 25
#define TOOLWIN_SWP_KEEP (SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE)
#define TOOLWIN_SWP_SLIDE (SWP_NOZORDER | SWP_NOACTIVATE)
#define TOOLWIN_SWP_PLACE (SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED)

static int ToolWin_RegisterClasses(void);
static int ToolWin_CreateWindows(void);
static int ToolWin_EdgeCode(void);
static UINT ToolWin_Insets(int box, int rightEdge);
static const AreaFractions* ToolWin_Fractions(int box);
static AreaFractions* ToolWin_MutableFractions(int box);
static int ToolWin_ResizeBox(int box, LONG x, LONG y, LONG width, LONG height);
static void ToolWin_InitAppBarData(APPBARDATA* abd);
static void ToolWin_SizeFromEdge(RECT* rc, LONG width, LONG height);
static int ToolWin_IsOwnWindow(HWND hwnd);
static double ToolWin_Unit(float f);
static LONG ToolWin_MinWidth(void);
static LONG ToolWin_BarWidth(int cx);

// --- Windows ---------------------------------------------------------------------------------

int ToolWin_Init(HINSTANCE hPrevInstance, int nCmdShow) {
    (void)nCmdShow;
    if (hPrevInstance == NULL && !ToolWin_RegisterClasses()) {
        return 0;
    }
    if (!ToolWin_CreateWindows()) {
        return 0;
    }
    // Comes after the windows because the shell knows an appbar by its window handle.
    if (!ToolWin_RegisterAppBar()) {
        return 0;
    }
    atexit(ToolWin_Cleanup);
    return 1;
}

void ToolWin_Show(int nCmdShow) {
    ShowWindow(g_hToolWin, nCmdShow);
    UpdateWindow(g_hToolWin);
}

void ToolWin_Destroy(void) {
    // A window on its way out does not slide away when it loses the activation.
    s_AutoHide = 0;
    KillTimer(g_hToolWin, TOOLWIN_TIMER_LEAVE);
    KillTimer(g_hToolWin, TOOLWIN_TIMER_HIDE);
    KillTimer(g_hToolWin, TOOLWIN_TIMER_UNHIDE);
    // The shell is told while the handle is still valid; after DestroyWindow it could no longer be
    // used to name the bar.
    ToolWin_UnregisterAppBar();
    DestroyWindow(g_hToolWin);
    g_hToolWin = NULL;
}

void ToolWin_Cleanup(void) {
    UnregisterClassA("HorizFrameBorder", g_hInst);
    UnregisterClassA("VertFrameBorder", g_hInst);
}

const BoxArea* ToolWin_GetBoxArea(int box) {
    return &s_BoxArea[box];
}

static int ToolWin_RegisterClass(const char* name, UINT style, WNDPROC proc, int extra,
                                 LPCSTR cursor, int colour, const char* failure) {
    WNDCLASSEXA wc;
    memset(&wc, 0, sizeof wc);
    wc.cbSize = sizeof wc;
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = extra;
    wc.hInstance = g_hInst;
    wc.hCursor = LoadCursorA(NULL, cursor);
    // Win32 takes a system colour number plus one as a class brush, so that colour 0 is not
    // confused with no brush.
    wc.hbrBackground = (HBRUSH)(INT_PTR)(colour + 1);
    wc.lpszClassName = name;
    if (!RegisterClassExA(&wc)) {
        Error_Report(__LINE__, TOOLWIN_SOURCE, 0, failure);
        return 0;
    }
    return 1;
}

static int ToolWin_RegisterClasses(void) {
    return ToolWin_RegisterClass("VORNToolWin", CS_HREDRAW | CS_VREDRAW, ToolWin_WndProc, 4,
                                 IDC_ARROW, COLOR_BTNFACE,
                                 "Function RegisterClassEx() failed to register ToolWin.") &&
           ToolWin_RegisterClass("HorizFrameBorder", CS_CLASSDC, ToolWin_BorderWndProc, 0,
                                 IDC_SIZENS, COLOR_BTNSHADOW,
                                 "Function RegisterClassEx() failed to register Horiz Frame "
                                 "Border.") &&
           ToolWin_RegisterClass("VertFrameBorder", CS_CLASSDC, ToolWin_BorderWndProc, 0,
                                 IDC_SIZEWE, COLOR_BTNSHADOW,
                                 "Function RegisterClassEx() failed to register Vert Frame "
                                 "Border.");
}

static int ToolWin_CreateWindows(void) {
    // Created without WS_VISIBLE and with no size: ToolWin_Layout gives it its rectangle and
    // ToolWin_Show brings it up.
    g_hToolWin = CreateWindowExA(WS_EX_TOOLWINDOW, "VORNToolWin", "VORNToolWin",
                                 WS_POPUP | WS_DLGFRAME | WS_CLIPCHILDREN, 0, 0, 0, 0, NULL, NULL,
                                 g_hInst, NULL);
    if (g_hToolWin == NULL) {
        Error_Report(__LINE__, TOOLWIN_SOURCE, 0,
                     "Function CreateWindowEx() failed to create ToolWin.");
        return 0;
    }
    for (int i = 0; i < 3; ++i) {
        s_hHorizBorder[i] =
            CreateWindowExA(0, "HorizFrameBorder", "HorizFrameBorder", WS_CHILD | WS_VISIBLE, 0, 0,
                            0, 2, g_hToolWin, (HMENU)(INT_PTR)i, g_hInst, NULL);
        if (s_hHorizBorder[i] == NULL) {
            Error_Report(__LINE__, TOOLWIN_SOURCE, 0,
                         "Function CreateWindowEx() failed to create Horiz Frame Border.");
            return 0;
        }
    }
    for (int i = 0; i < 2; ++i) {
        s_hVertBorder[i] =
            CreateWindowExA(0, "VertFrameBorder", "VertFrameBorder", WS_CHILD | WS_VISIBLE, 0, 0, 2,
                            0, g_hToolWin, (HMENU)(INT_PTR)i, g_hInst, NULL);
        if (s_hVertBorder[i] == NULL) {
            Error_Report(__LINE__, TOOLWIN_SOURCE, 0,
                         "Function CreateWindowEx() failed to create Vert Frame Border.");
            return 0;
        }
    }
    return 1;
}

// --- Layout ----------------------------------------------------------------------------------

// A fraction from the file as the layout uses it: within 0 and 1, whatever the file holds (a
// huge, infinite or NaN value would give a box of billions of pixels or overflow a LONG).
static double ToolWin_Unit(float f) {
    // Written as a negated test because every comparison with NaN is false: NaN lands here and
    // gives 0 instead of passing through.
    if (!(f > 0.0f)) return 0.0;
    return f < 1.0f ? (double)f : 1.0;
}

// Turns fractions of the client area into pixels, then cuts the insets off. The inset bits come in
// pairs, the first of a pair taking 2 pixels and the second 1: 0x01/0x02 left, 0x04/0x08 right,
// 0x10/0x20 top, 0x40/0x80 bottom. Left and top insets move the origin and shrink the size, so the
// far side stays where it was.
BoxArea ToolWin_FracToRect(const AreaFractions* f, const RECT* client, UINT insets) {
    double w = (double)(client->right - client->left);
    double h = (double)(client->bottom - client->top);
    BoxArea a;
    // Adding 0.5 before the cut rounds to the nearest pixel. With a client 200 wide, x 0.25 and
    // width 0.75 give 50 and 150; insets 0x06 then make that 51 and 147.
    a.x = (LONG)(ToolWin_Unit(f->x) * w + (double)client->left + 0.5);
    a.y = (LONG)(ToolWin_Unit(f->y) * h + (double)client->top + 0.5);
    a.width = (LONG)(ToolWin_Unit(f->width) * w + 0.5);
    a.height = (LONG)(ToolWin_Unit(f->height) * h + 0.5);
    if (insets & 0x01) {
        a.x += 2, a.width -= 2;
    } else if (insets & 0x02) {
        a.x += 1, a.width -= 1;
    }
    if (insets & 0x04) {
        a.width -= 2;
    } else if (insets & 0x08) {
        a.width -= 1;
    }
    if (insets & 0x10) {
        a.y += 2, a.height -= 2;
    } else if (insets & 0x20) {
        a.y += 1, a.height -= 1;
    }
    if (insets & 0x40) {
        a.height -= 2;
    } else if (insets & 0x80) {
        a.height -= 1;
    }
    // An area smaller than its insets would come out negative, which the box modules should not be
    // handed.
    if (a.width < 0) a.width = 0;
    if (a.height < 0) a.height = 0;
    return a;
}

// The way back from ToolWin_FracToRect, given the same client and insets: x 51 and width 147 under
// insets 0x06 become 50 and 150 again, which in a client 200 wide are 0.25 and 0.75. Leaving the
// insets in would shrink the boxes a little with every save.
AreaFractions ToolWin_RectToFrac(const BoxArea* area, const RECT* client, UINT insets) {
    BoxArea a = *area;
    if (insets & 0x01) {
        a.x -= 2, a.width += 2;
    } else if (insets & 0x02) {
        a.x -= 1, a.width += 1;
    }
    if (insets & 0x04) {
        a.width += 2;
    } else if (insets & 0x08) {
        a.width += 1;
    }
    if (insets & 0x10) {
        a.y -= 2, a.height += 2;
    } else if (insets & 0x20) {
        a.y -= 1, a.height += 1;
    }
    if (insets & 0x40) {
        a.height += 2;
    } else if (insets & 0x80) {
        a.height += 1;
    }
    // An empty client area makes these divisions infinite or NaN; ToolWin_EndDrag tests for that
    // before it keeps a result.
    float w = (float)(client->right - client->left);
    float h = (float)(client->bottom - client->top);
    AreaFractions f;
    f.x = (float)a.x / w;
    f.y = (float)a.y / h;
    f.width = (float)a.width / w;
    f.height = (float)a.height / h;
    return f;
}

// The narrowest toolbar that still holds its frame: both frame borders and the column's and the
// application box's drag margins, so that the client area and every drag range stay positive.
static LONG ToolWin_MinWidth(void) {
    // With a dialog frame of 3 pixels this is 6 + 50 + 4 = 60.
    return 2 * GetSystemMetrics(SM_CXDLGFRAME) + 2 * TOOLWIN_DRAG_MARGIN + 4;
}

static LONG ToolWin_BarWidth(int cx) {
    LONG w = (LONG)((double)cx * ToolWin_Unit(g_DataHeader.barArea.width));
    LONG least = ToolWin_MinWidth();
    // On a screen 1920 wide a fraction of 0.1 gives 192 pixels, while 0.01 gives 19 and is raised
    // to the minimum. A screen narrower than the minimum is filled whole.
    return w >= least ? w : (least < cx ? least : cx);
}

// A rectangle turned on its side when the toolbar lies across the screen; turning twice gives
// it back, so the same call goes either way.
static BoxArea ToolWin_Turn(BoxArea a) {
    if (g_ToolWinAcross) {
        BoxArea t = {a.y, a.x, a.height, a.width};
        return t;
    }
    return a;
}

static POINT ToolWin_TurnPoint(POINT p) {
    if (g_ToolWinAcross) {
        POINT t = {p.y, p.x};
        return t;
    }
    return p;
}

// A box's area as the upright layout sees it.
static BoxArea ToolWin_Upright(int box) {
    return ToolWin_Turn(s_BoxArea[box]);
}

// Moves a frame border to an upright rectangle.
static BOOL ToolWin_MoveBorder(HWND border, LONG x, LONG y, LONG width, LONG height) {
    BoxArea a = {x, y, width, height};
    a = ToolWin_Turn(a);
    return MoveWindow(border, a.x, a.y, a.width, a.height, TRUE);
}

// The screen's width and height as the upright layout sees them.
static void ToolWin_UprightScreen(LONG* across, LONG* along) {
    LONG cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    *across = g_ToolWinAcross ? cy : cx;
    *along = g_ToolWinAcross ? cx : cy;
}

// The toolbar's rectangle on the screen: a strip at its edge, as thick as the bar's width
// fraction of the screen across it.
static void ToolWin_EdgeRect(RECT* rc) {
    int cx = GetSystemMetrics(SM_CXSCREEN);
    int cy = GetSystemMetrics(SM_CYSCREEN);
    // Edge codes: 1 left, 2 top, 3 bottom, and 0 right as the default. The thickness is a share of
    // the screen's width at the sides and of its height at the top and bottom.
    switch (ToolWin_EdgeCode()) {
        case 1: SetRect(rc, 0, 0, ToolWin_BarWidth(cx), cy); break;
        case 2: SetRect(rc, 0, 0, cx, ToolWin_BarWidth(cy)); break;
        case 3: SetRect(rc, 0, cy - ToolWin_BarWidth(cy), cx, cy); break;
        default: SetRect(rc, cx - ToolWin_BarWidth(cx), 0, cx, cy); break;
    }
}

// The right-edge geometry: the screen's edge lies at the far side of the upright layout (the
// right or the bottom edge), so the outer border and the column face the desktop at x = 0.
static int ToolWin_FarEdge(void) {
    int code = ToolWin_EdgeCode();
    return code == 0 || code == 3;
}

// Places everything from the header's fractions: the bar itself, then the configuration strip, the
// other boxes, and the borders in the gaps between them. It goes on after a box or border fails,
// so that the rest is still placed, and reports the failure in its result.
int ToolWin_Layout(void) {
    // Comes first, because every rectangle below is turned according to this flag.
    g_ToolWinAcross = ToolWin_EdgeCode() >= 2;
    int right = ToolWin_FarEdge();
    int ok = 1;

    ToolWin_EdgeRect(&s_FullRect);
    // The shell may change the rectangle, and s_FullRect keeps what was agreed. Even a hidden bar
    // is moved to its full size here, so that the client area measured next is that of the shown
    // bar; the strip is put back further down.
    ToolWin_SetPos(&s_FullRect);

    RECT client;
    if (!GetClientRect(g_hToolWin, &client)) {
        Error_Report(__LINE__, TOOLWIN_SOURCE, 0,
                     "Function GetClientRect() failed to obtain info from ToolWin.");
        return 0;
    }
    if (g_ToolWinAcross) {
        // Swaps the axes, so that the length of a bar across the screen becomes the height of the
        // upright layout.
        SetRect(&s_LayoutRect, client.top, client.left, client.bottom, client.right);
    } else {
        s_LayoutRect = client;
    }
    if (g_ToolWinHidden) {
        RECT hidden;
        ToolWin_GetHiddenRect(&hidden);
        MoveWindow(g_hToolWin, hidden.left, hidden.top, hidden.right - hidden.left,
                   hidden.bottom - hidden.top, TRUE);
    }

    // The configuration strip takes 2.5 percent of the length at the end of the bar: in a layout
    // 1000 long it is 25 high and starts at 975.
    LONG h = (LONG)((double)(s_LayoutRect.bottom - s_LayoutRect.top) * 0.025);
    LONG stripY = s_LayoutRect.bottom - h - s_LayoutRect.top;
    ok &= ToolWin_ResizeBox(TOOLWIN_BOX_CONFIG, right ? 2 : 0, stripY,
                            s_LayoutRect.right - s_LayoutRect.left - 2, h);
    // The other boxes' fractions refer to the area above the strip, so the bottom has to be raised
    // before they are worked out. ToolWin_EndDrag divides by this same reduced area.
    s_LayoutRect.bottom = stripY;

    static const int order[] = {TOOLWIN_BOX_APP, TOOLWIN_BOX_CATEGORY, TOOLWIN_BOX_GLOBAL,
                                TOOLWIN_BOX_TOOL, TOOLWIN_BOX_METER};
    for (int box : order) {
        BoxArea a =
            ToolWin_FracToRect(ToolWin_Fractions(box), &s_LayoutRect, ToolWin_Insets(box, right));
        ok &= ToolWin_ResizeBox(box, a.x, a.y, a.width, a.height);
    }

    BoxArea app = ToolWin_Upright(TOOLWIN_BOX_APP);
    BoxArea cat = ToolWin_Upright(TOOLWIN_BOX_CATEGORY);
    LONG outerX = right ? 0 : s_LayoutRect.right - 2;
    // The inner border starts where the column ends. In a layout 200 wide split at 0.25, the
    // column ends at 49 and the application box starts at 51, which leaves exactly the border's 2
    // pixels.
    LONG vertX[2] = {outerX, cat.x + cat.width};
    for (int i = 0; i < 2; ++i) {
        if (!ToolWin_MoveBorder(s_hVertBorder[i], vertX[i], 0, 2, app.height)) {
            Error_Report(__LINE__, TOOLWIN_SOURCE, 0, "Failed to move Vert Frame Border.");
            ok = 0;
        }
    }
    static const int above[] = {TOOLWIN_BOX_CATEGORY, TOOLWIN_BOX_GLOBAL, TOOLWIN_BOX_TOOL};
    for (int i = 0; i < 3; ++i) {
        BoxArea a = ToolWin_Upright(above[i]);
        // Each box gives up 1 pixel at its bottom and the next one 1 pixel at its top, and the
        // border fills that gap.
        if (!ToolWin_MoveBorder(s_hHorizBorder[i], right ? 2 : 0, a.y + a.height, cat.width, 2)) {
            Error_Report(__LINE__, TOOLWIN_SOURCE, 0, "Failed to move Horiz Frame Border.");
            ok = 0;
        }
    }
    return ok;
}

static int ToolWin_EdgeCode(void) {
    // Bits 3 and 4 of barFlags hold the edge: 0 right, 1 left, 2 top, 3 bottom. A value of 0x10,
    // for example, gives 2.
    return (int)((g_DataHeader.barFlags >> 3) & 3);
}

// Makes room for the borders. Neighbours give up 1 pixel each on the side they share, and
// whichever box touches the outer border gives up 2 there: the column when the screen's edge is at
// the far side, else the application box. The category box has no inset at its top and the meter
// box none at its bottom, as no border runs there.
static UINT ToolWin_Insets(int box, int rightEdge) {
    switch (box) {
        case TOOLWIN_BOX_APP: return rightEdge ? 0x02 : 0x06;
        case TOOLWIN_BOX_CATEGORY: return 0x88 | (rightEdge ? 0x01 : 0);
        case TOOLWIN_BOX_GLOBAL:
        case TOOLWIN_BOX_TOOL: return 0xA8 | (rightEdge ? 0x01 : 0);
        case TOOLWIN_BOX_METER: return 0x28 | (rightEdge ? 0x01 : 0);
        default: return 0;
    }
}

static AreaFractions* ToolWin_MutableFractions(int box) {
    switch (box) {
        case TOOLWIN_BOX_APP: return &g_DataHeader.appStyle.area;
        case TOOLWIN_BOX_CATEGORY: return &g_DataHeader.categoryStyle.area;
        case TOOLWIN_BOX_GLOBAL: return &g_DataHeader.globalStyle.area;
        case TOOLWIN_BOX_TOOL: return &g_DataHeader.toolBoxArea;
        default: return &g_DataHeader.meterBoxArea;
    }
}

static const AreaFractions* ToolWin_Fractions(int box) {
    return ToolWin_MutableFractions(box);
}

// Records the area a box is given, upright, turned for a toolbar across the screen, and has the
// box's module move it there.
static int ToolWin_ResizeBox(int box, LONG ux, LONG uy, LONG uwidth, LONG uheight) {
    BoxArea upright = {ux, uy, uwidth, uheight};
    BoxArea* a = &s_BoxArea[box];
    *a = ToolWin_Turn(upright);
    LONG x = a->x, y = a->y, width = a->width, height = a->height;
    switch (box) {
        case TOOLWIN_BOX_APP: return AppButton_Resize(x, y, width, height);
        case TOOLWIN_BOX_CATEGORY: return CategoryButton_Resize(x, y, width, height);
        case TOOLWIN_BOX_GLOBAL: return GlobalButton_Resize(x, y, width, height);
        case TOOLWIN_BOX_TOOL: return ToolBox_Resize(x, y, width, height);
        case TOOLWIN_BOX_CONFIG: return ConfigButton_Resize(x, y, width, height);
        case TOOLWIN_BOX_METER: return PMBox_Resize(x, y, width, height);
        default: return 1;
    }
}

// --- Frame border drag -----------------------------------------------------------------------

LRESULT CALLBACK ToolWin_BorderWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Across the screen the borders are turned, and so are their sizing cursors.
    if (msg == WM_SETCURSOR && g_ToolWinAcross && (HWND)wParam == hwnd &&
        LOWORD(lParam) == HTCLIENT) {
        // The borders between stacked boxes stand upright on such a bar and move sideways; the
        // other two lie flat and move up and down.
        int betweenStacked =
            hwnd == s_hHorizBorder[0] || hwnd == s_hHorizBorder[1] || hwnd == s_hHorizBorder[2];
        SetCursor(LoadCursorA(NULL, betweenStacked ? IDC_SIZEWE : IDC_SIZENS));
        return TRUE;
    }
    // Bit 0x04 of barFlags locks the borders: no drag starts, and mouse messages get the default
    // treatment.
    if (g_DataHeader.barFlags & 0x04) {
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    switch (msg) {
        case WM_LBUTTONDOWN:
            if (ToolWin_BeginDrag(hwnd, lParam)) {
                s_Captured = 1;
                SetCapture(hwnd);
                return 0;
            }
            break;
        case WM_MOUSEMOVE:
            if (s_Captured) {
                // A refusal means that this window is not the border being dragged; the drag is
                // then closed as if the button had been released.
                if (!ToolWin_DragBorder(hwnd, lParam)) {
                    s_Captured = 0;
                    ToolWin_EndDrag(hwnd, lParam);
                    ReleaseCapture();
                }
                return 0;
            }
            break;
        case WM_LBUTTONUP:
            if (s_Captured) {
                s_Captured = 0;
                // One last move takes in the point of release before ToolWin_EndDrag reads the
                // border's position.
                ToolWin_DragBorder(hwnd, lParam);
                ToolWin_EndDrag(hwnd, lParam);
                ReleaseCapture();
                return 0;
            }
            break;
        default: break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

static void ToolWin_SetLimits(LONG left, LONG top, LONG width, LONG height) {
    s_DragLimits.x = left;
    s_DragLimits.y = top;
    s_DragLimits.width = width;
    s_DragLimits.height = height;
}

// Finds which border was pressed and fixes how far it may travel, from the areas as they stand
// now. The outer border gets no limits here, because ToolWin_DragBorder takes its range from the
// screen.
int ToolWin_BeginDrag(HWND border, LPARAM lParam) {
    (void)lParam;
    int index = -1;
    for (int i = 0; i < 3; ++i) {
        if (s_hHorizBorder[i] == border) index = i;
    }
    for (int i = 0; i < 2 && index < 0; ++i) {
        if (s_hVertBorder[i] == border) index = 3 + i;
    }
    if (index < 0) {
        return 0;
    }
    s_hDragBorder = border;
    s_DragIndex = index;
    BoxArea cat = ToolWin_Upright(TOOLWIN_BOX_CATEGORY);
    BoxArea app = ToolWin_Upright(TOOLWIN_BOX_APP);
    if (index <= 2) {
        // Relies on the column's boxes being numbered one after another from the category box, in
        // the same order as the borders between them.
        BoxArea a = ToolWin_Upright(TOOLWIN_BOX_CATEGORY + index);
        BoxArea b = ToolWin_Upright(TOOLWIN_BOX_CATEGORY + index + 1);
        // Leaves both boxes 25 pixels. With the upper box at 100 and 200 high, and the lower one
        // 150 high, the border may go from 125 to 125 + 300 = 425; the lower box then starts at
        // 427 and keeps its end at 452.
        ToolWin_SetLimits(a.x, a.y + TOOLWIN_DRAG_MARGIN, a.width,
                          a.height + b.height - 2 * TOOLWIN_DRAG_MARGIN);
    } else if (index == 4) {
        ToolWin_SetLimits(cat.x + TOOLWIN_DRAG_MARGIN, app.y,
                          cat.width + app.width - 2 * TOOLWIN_DRAG_MARGIN, app.height);
    }
    return 1;
}

static LONG ToolWin_Clamp(LONG value, LONG low, LONG span) {
    if (value < low) return low;
    if (value > low + span) return low + span;
    return value;
}

// The border's top-left corner, upright, in toolbar client coordinates (screen for the outer
// border).
static POINT ToolWin_BorderCorner(HWND border, int clientCoordinates) {
    RECT r;
    GetWindowRect(border, &r);
    POINT p = {r.left, r.top};
    if (clientCoordinates) {
        ScreenToClient(g_hToolWin, &p);
    }
    return ToolWin_TurnPoint(p);
}

// Moves the border to the pointer, held to one axis. An inner border moves alone and the boxes
// follow in ToolWin_EndDrag; the outer one changes the bar's own fractions and lays everything out
// again at each step. Returns 0 for a window that is not being dragged.
int ToolWin_DragBorder(HWND border, LPARAM lParam) {
    if (border != s_hDragBorder) {
        return 0;
    }
    POINT p = ToolWin_BorderCorner(border, s_DragIndex != 3);
    // The pointer's position is relative to the border itself and negative to its left or above
    // it, so the words must be read as signed.
    POINT offset = {(SHORT)LOWORD(lParam), (SHORT)HIWORD(lParam)};
    offset = ToolWin_TurnPoint(offset);
    LONG nx = (SHORT)(p.x + offset.x);
    LONG ny = (SHORT)(p.y + offset.y);
    RECT r;
    GetWindowRect(border, &r);
    BoxArea size = {0, 0, r.right - r.left, r.bottom - r.top};
    // The window rectangle is in screen orientation and has to be turned before its sides can
    // serve as upright width and height.
    size = ToolWin_Turn(size);
    LONG width = size.width, height = size.height;
    if (s_DragIndex <= 2) {
        ny = ToolWin_Clamp(ny, s_DragLimits.y, s_DragLimits.height);
        if (ny != p.y) ToolWin_MoveBorder(border, p.x, ny, width, height);
    } else if (s_DragIndex == 4) {
        nx = ToolWin_Clamp(nx, s_DragLimits.x, s_DragLimits.width);
        if (nx != p.x) ToolWin_MoveBorder(border, nx, p.y, width, height);
    } else {
        // Upright: across the bar and along it. Across the screen the fractions are kept the
        // same way turned: x and width across the bar (of the screen's height), y and height
        // along it.
        LONG across, along;
        ToolWin_UprightScreen(&across, &along);
        float cx = (float)across;
        float cy = (float)along;
        AreaFractions* bar = &g_DataHeader.barArea;
        // The toolbar stays on the screen and wide enough to hold its frame.
        LONG least = ToolWin_MinWidth();
        int left = !ToolWin_FarEdge();
        // At the near edge nx is the bar's thickness, at the far edge the place where the bar
        // begins, so only the first needs the minimum as its lower bound. Either way the bar keeps
        // at least that thickness.
        nx = left ? ToolWin_Clamp(nx, least, (LONG)cx - least)
                  : ToolWin_Clamp(nx, 0, (LONG)cx - least);
        ny = ToolWin_Clamp(ny, 0, (LONG)cy);
        if (left) {
            bar->x = 0, bar->y = 0, bar->width = (float)nx / cx, bar->height = (float)ny / cy;
        } else {
            // On a screen 1920 across, a border dropped at 1728 gives x 0.9 and width 0.1, so the
            // bar still reaches the screen's edge.
            bar->x = (float)nx / cx, bar->y = (float)ny / cy;
            bar->width = 1 - bar->x, bar->height = 1 - bar->y;
        }
        ToolWin_Layout();
    }
    return 1;
}

// The box above a horizontal border ends at it; the one below starts two pixels lower.
static void ToolWin_SplitAt(int above, LONG borderY) {
    BoxArea a = ToolWin_Upright(above);
    BoxArea b = ToolWin_Upright(above + 1);
    // The outer ends of the pair stay put. With the upper box at 100, the lower one ending at 452
    // and the border dropped at 250, the upper becomes 150 high and the lower starts at 252 with a
    // height of 200.
    ToolWin_ResizeBox(above, a.x, a.y, a.width, borderY - a.y);
    ToolWin_ResizeBox(above + 1, b.x, borderY + 2, b.width, b.y + b.height - (borderY + 2));
}

static void ToolWin_SplitColumnAt(LONG borderX) {
    BoxArea app = ToolWin_Upright(TOOLWIN_BOX_APP);
    // The application box keeps its far side and starts behind the border's 2 pixels, while the
    // column boxes below keep their x and take the new width.
    ToolWin_ResizeBox(TOOLWIN_BOX_APP, borderX + 2, app.y, app.x + app.width - (borderX + 2),
                      app.height);
    for (int box = TOOLWIN_BOX_CATEGORY; box <= TOOLWIN_BOX_METER; ++box) {
        BoxArea a = ToolWin_Upright(box);
        ToolWin_ResizeBox(box, a.x, a.y, borderX - a.x, a.height);
    }
    // The borders between the column's boxes are cut or stretched to the column's new width.
    for (int i = 0; i < 3; ++i) {
        POINT q = ToolWin_BorderCorner(s_hHorizBorder[i], 1);
        ToolWin_MoveBorder(s_hHorizBorder[i], q.x, q.y, borderX - q.x, 2);
    }
}

int ToolWin_EndDrag(HWND border, LPARAM lParam) {
    (void)lParam;
    // Only the inner borders still have boxes to resize; after an outer drag ToolWin_Layout has
    // already done it.
    if (border == s_hDragBorder && s_DragIndex >= 0) {
        POINT q = ToolWin_BorderCorner(border, 1);
        if (s_DragIndex <= 2) {
            ToolWin_SplitAt(TOOLWIN_BOX_CATEGORY + s_DragIndex, q.y);
        } else if (s_DragIndex == 4) {
            ToolWin_SplitColumnAt(q.x);
        }
    }
    int right = ToolWin_FarEdge();
    // All the boxes are converted back, not just the two that changed. The insets must be those
    // ToolWin_Layout used, or the boxes would creep at the next layout.
    for (int box = TOOLWIN_BOX_APP; box <= TOOLWIN_BOX_METER; ++box) {
        BoxArea upright = ToolWin_Upright(box);
        AreaFractions f = ToolWin_RectToFrac(&upright, &s_LayoutRect, ToolWin_Insets(box, right));
        // An empty layout area gives no fractions: the ones it has stay.
        if (isfinite(f.x) && isfinite(f.y) && isfinite(f.width) && isfinite(f.height)) {
            *ToolWin_MutableFractions(box) = f;
        }
    }
    // Forgetting the border makes a stray ToolWin_DragBorder call return 0.
    s_DragIndex = -1;
    s_hDragBorder = NULL;
    return Data_Save();
}

// --- Docking ---------------------------------------------------------------------------------

static void ToolWin_InitAppBarData(APPBARDATA* abd) {
    memset(abd, 0, sizeof *abd);
    abd->cbSize = sizeof *abd;
    abd->hWnd = g_hToolWin;
}

int ToolWin_RegisterAppBar(void) {
    APPBARDATA abd;
    ToolWin_InitAppBarData(&abd);
    // The shell reports through this message, which ToolWin_AppBarCallback handles.
    abd.uCallbackMessage = WM_VORN_APPBAR;
    s_AppBarRegistered = SHAppBarMessage(ABM_NEW, &abd) != 0;
    return s_AppBarRegistered;
}

int ToolWin_UnregisterAppBar(void) {
    if (!s_AppBarRegistered) {
        return 0;
    }
    APPBARDATA abd;
    ToolWin_InitAppBarData(&abd);
    // The flag stays set when the shell refuses, so that a later call tries again.
    if (!SHAppBarMessage(ABM_REMOVE, &abd)) {
        return 0;
    }
    s_AppBarRegistered = 0;
    return 1;
}

// Applies the header's docking settings. The edge and autohide have to be settled before the
// layout, because ToolWin_SetPos reserves the full bar or only a strip according to them.
int ToolWin_Dock(void) {
    static const UINT shellEdge[4] = {ABE_RIGHT, ABE_LEFT, ABE_TOP, ABE_BOTTOM};
    s_DockEdge = shellEdge[ToolWin_EdgeCode()];
    ToolWin_SetAutoHide((g_DataHeader.barFlags & 0x02) != 0);
    // Without autohide nothing would bring a hidden bar back, so it is laid out as shown, also
    // when the shell has just refused autohide.
    if (!s_AutoHide) {
        g_ToolWinHidden = 0;
    }
    if (!ToolWin_Layout()) {
        return 0;
    }
    ToolWin_SetTopmost((g_DataHeader.barFlags & 0x01) != 0);
    return 1;
}

int ToolWin_SetAutoHide(int on) {
    APPBARDATA abd;
    s_AutoHide = 0;
    ToolWin_InitAppBarData(&abd);
    abd.uEdge = s_DockEdge;
    // The shell allows one autohide bar at each edge, so it is asked first who holds this one.
    HWND current = (HWND)SHAppBarMessage(ABM_GETAUTOHIDEBAR, &abd);
    if (on) {
        if (current == g_hToolWin) {
            s_AutoHide = 1;
            return 1;
        }
        if (current != NULL) {
            // Another bar holds the edge: s_AutoHide stays 0 and the toolbar goes on as an
            // ordinary docked one.
            return 0;
        }
    } else if (current != g_hToolWin) {
        // Nothing of ours to switch off at this edge; the 0 does not mean that autohide is still
        // on.
        return 0;
    }
    ToolWin_InitAppBarData(&abd);
    abd.uEdge = s_DockEdge;
    abd.lParam = on;
    if (SHAppBarMessage(ABM_SETAUTOHIDEBAR, &abd)) {
        s_AutoHide = on;
        return 1;
    }
    Error_Report(__LINE__, TOOLWIN_SOURCE, 0,
                 "Function SHAppBarMessage() failed to set autohide properly.");
    // The shell changed nothing, so the state is taken to be the opposite of what was asked: still
    // off after a failed switch on, still on after a failed switch off.
    s_AutoHide = !on;
    return 0;
}

// Gives a rectangle that starts at the docked edge its size again.
static void ToolWin_SizeFromEdge(RECT* rc, LONG width, LONG height) {
    switch (s_DockEdge) {
        case ABE_LEFT: rc->right = rc->left + width; break;
        case ABE_TOP: rc->bottom = rc->top + height; break;
        case ABE_RIGHT: rc->left = rc->right - width; break;
        default: rc->top = rc->bottom - height; break;
    }
}

// Agrees a place with the shell, moves the window there and hands the result back through rc. Only
// the thickness of the given rectangle counts, since the length is set to the whole edge.
void ToolWin_SetPos(RECT* rc) {
    APPBARDATA abd;
    ToolWin_InitAppBarData(&abd);
    LONG width = rc->right - rc->left;
    LONG height = rc->bottom - rc->top;
    abd.uEdge = s_DockEdge;
    abd.rc = *rc;
    if (s_DockEdge == ABE_LEFT || s_DockEdge == ABE_RIGHT) {
        abd.rc.top = 0;
        abd.rc.bottom = GetSystemMetrics(SM_CYSCREEN);
    } else {
        abd.rc.left = 0;
        abd.rc.right = GetSystemMetrics(SM_CXSCREEN);
    }
    // An autohide bar asks for just its 2-pixel strip, so that other windows can use the space it
    // slides over.
    if (s_AutoHide) {
        switch (s_DockEdge) {
            case ABE_LEFT: abd.rc.left = 0, abd.rc.right = TOOLWIN_STRIP; break;
            case ABE_TOP: abd.rc.top = 0, abd.rc.bottom = TOOLWIN_STRIP; break;
            case ABE_RIGHT: abd.rc.left = abd.rc.right - TOOLWIN_STRIP; break;
            default: abd.rc.top = abd.rc.bottom - TOOLWIN_STRIP; break;
        }
    }
    SHAppBarMessage(ABM_QUERYPOS, &abd);
    // The shell shifts the rectangle only at the docked edge. If a bar proposed at 1720 to 1920
    // meets a taskbar 40 wide on the right, the right side becomes 1880 and the left is recomputed
    // as 1680, keeping 200 pixels.
    if (!s_AutoHide) {
        ToolWin_SizeFromEdge(&abd.rc, width, height);
    }
    SHAppBarMessage(ABM_SETPOS, &abd);
    if (s_AutoHide) {
        // Widened only after ABM_SETPOS, so that the strip is reserved but the window has its full
        // size.
        ToolWin_SizeFromEdge(&abd.rc, width, height);
    }
    MoveWindow(g_hToolWin, abd.rc.left, abd.rc.top, abd.rc.right - abd.rc.left,
               abd.rc.bottom - abd.rc.top, !g_ToolWinHidden);
    *rc = abd.rc;
}

void ToolWin_SetTopmost(int on) {
    SetWindowPos(g_hToolWin, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, TOOLWIN_SWP_KEEP);
    s_Topmost = on;
}

void ToolWin_GetHiddenRect(RECT* rc) {
    *rc = s_FullRect;
    switch (s_DockEdge) {
        case ABE_LEFT: rc->right = rc->left + TOOLWIN_STRIP; break;
        case ABE_TOP: rc->bottom = rc->top + TOOLWIN_STRIP; break;
        case ABE_RIGHT: rc->left = rc->right - TOOLWIN_STRIP; break;
        default: rc->top = rc->bottom - TOOLWIN_STRIP; break;
    }
}

void ToolWin_AppBarCallback(HWND hwnd, UINT notification, LPARAM lParam) {
    (void)hwnd;
    if (notification == ABN_POSCHANGED) {
        // The taskbar or another bar has changed, so the place must be agreed anew.
        ToolWin_Layout();
    } else if (notification == ABN_FULLSCREENAPP) {
        APPBARDATA abd;
        ToolWin_InitAppBarData(&abd);
        UINT_PTR state = SHAppBarMessage(ABM_GETSTATE, &abd);
        if (state & ABS_ALWAYSONTOP) {
            SetWindowPos(g_hToolWin, HWND_TOPMOST, 0, 0, 0, 0, TOOLWIN_SWP_KEEP);
        } else if (lParam) {
            SetWindowPos(g_hToolWin, HWND_BOTTOM, 0, 0, 0, 0, TOOLWIN_SWP_KEEP);
        }
    }
}

// --- Autohide --------------------------------------------------------------------------------

void ToolWin_Activate(HWND hwnd, UINT state, LPARAM lParam, BOOL minimised) {
    (void)minimised;
    APPBARDATA abd;
    ToolWin_InitAppBarData(&abd);
    abd.hWnd = hwnd;
    SHAppBarMessage(ABM_ACTIVATE, &abd);
    if (state == WA_INACTIVE) {
        // A window of the toolbar's own taking the activation, such as the shutdown dialog,
        // keeps it out, as the leave check does.
        HWND next = (HWND)lParam;
        // Windows may give no handle for the window being activated; that counts as a foreign one
        // and hides the bar.
        if (next == NULL || !ToolWin_IsOwnWindow(next)) {
            ToolWin_Hide();
        }
    } else if (state == WA_ACTIVE || state == WA_CLICKACTIVE) {
        ToolWin_Unhide();
    }
}

LRESULT ToolWin_NcHitTest(HWND hwnd, int x, int y) {
    // A hidden bar notices the pointer through these hit tests on its strip. Each one restarts the
    // delay, so the bar comes out once the pointer has rested there for 500 ms.
    if (s_AutoHide && g_ToolWinHidden) {
        ToolWin_StartUnhideTimer();
    }
    LRESULT hit = DefWindowProcA(hwnd, WM_NCHITTEST, 0, MAKELPARAM(x, y));
    LRESULT inner = s_DockEdge == ABE_TOP      ? HTBOTTOM
                    : s_DockEdge == ABE_BOTTOM ? HTTOP
                    : s_DockEdge == ABE_LEFT   ? HTRIGHT
                                               : HTLEFT;
    // Only the side facing the desktop keeps its sizing code; any other result is reported as
    // client area.
    return hit == inner ? hit : HTCLIENT;
}

static int ToolWin_PointerInside(void) {
    POINT pt;
    RECT r;
    GetCursorPos(&pt);
    GetWindowRect(g_hToolWin, &r);
    return PtInRect(&r, pt);
}

// The toolbar itself, or a window it owns, such as a dialog of its own.
static int ToolWin_IsOwnWindow(HWND hwnd) {
    // Looks one level up only: a window owned by one of the toolbar's dialogs does not count.
    return hwnd == g_hToolWin || GetWindow(hwnd, GW_OWNER) == g_hToolWin;
}

// The pointer has left and the foreground is some other window, not a dialog of the toolbar.
static int ToolWin_Left(void) {
    HWND foreground = GetForegroundWindow();
    // No foreground window at all, as can happen while the activation changes hands, counts as not
    // having left.
    return !ToolWin_PointerInside() && foreground != NULL && !ToolWin_IsOwnWindow(foreground);
}

// Three timers drive autohide. The leave check repeats and only sets the hide timer; the hide and
// unhide timers are killed as they fire, so they act once, and both test the situation again,
// because the pointer may have come back or gone during the delay.
void ToolWin_Timer(HWND hwnd, UINT_PTR id) {
    if (hwnd != g_hToolWin || id == 0) {
        return;
    }
    if (id == TOOLWIN_TIMER_LEAVE) {
        if (s_AutoHide && !g_ToolWinHidden && ToolWin_Left()) {
            SetTimer(g_hToolWin, TOOLWIN_TIMER_HIDE, TOOLWIN_DELAY_MS, NULL);
        }
    } else if (id == TOOLWIN_TIMER_HIDE) {
        KillTimer(g_hToolWin, TOOLWIN_TIMER_HIDE);
        if (s_AutoHide && !g_ToolWinHidden && ToolWin_Left()) {
            ToolWin_Hide();
        }
    } else if (id == TOOLWIN_TIMER_UNHIDE) {
        KillTimer(g_hToolWin, TOOLWIN_TIMER_UNHIDE);
        if (s_AutoHide && g_ToolWinHidden && ToolWin_PointerInside()) {
            ToolWin_Unhide();
        }
    }
}

void ToolWin_StartUnhideTimer(void) {
    if (s_AutoHide && g_ToolWinHidden) {
        SetTimer(g_hToolWin, TOOLWIN_TIMER_UNHIDE, TOOLWIN_DELAY_MS, NULL);
    }
}

void ToolWin_Hide(void) {
    static char hideSound[] = "Media\\Hide.wav";
    if (!s_AutoHide || g_ToolWinHidden) {
        return;
    }
    RECT target;
    ToolWin_GetHiddenRect(&target);
    // Set before the sound and the slide, so that a further call arriving meanwhile returns at the
    // top.
    g_ToolWinHidden = 1;
    Sound_Play(hideSound, g_hToolWin);
    // The check has no use while the bar is hidden; ToolWin_Unhide starts it again.
    KillTimer(g_hToolWin, TOOLWIN_TIMER_LEAVE);
    ToolWin_Slide(&target);
}

void ToolWin_Unhide(void) {
    static char unhideSound[] = "Media\\UnHide.wav";
    if (!g_ToolWinHidden) {
        return;
    }
    Sound_Play(unhideSound, g_hToolWin);
    ToolWin_Slide(&s_FullRect);
    g_ToolWinHidden = 0;
    if (s_AutoHide) {
        SetTimer(g_hToolWin, TOOLWIN_TIMER_LEAVE, TOOLWIN_LEAVE_MS, NULL);
    }
}

// Moves the window to target by the clock, then sets the exact end position. A target larger than
// the window in either direction is taken as coming out, anything else as hiding.
void ToolWin_Slide(const RECT* target) {
    RECT c;
    GetWindowRect(g_hToolWin, &c);
    LONG cw = c.right - c.left, ch = c.bottom - c.top;
    LONG tw = target->right - target->left, th = target->bottom - target->top;
    int growing = th > ch || tw > cw;
    // The slide goes across the bar: sideways at the left and right edges, up and down at the
    // top and bottom; every other hide also shrinks the bar along its length.
    LONG dx = 0, dy = 0, dw = 0, dh = 0;
    if (g_ToolWinAcross) {
        dy = (target->top + target->bottom) - (c.top + c.bottom);
    } else {
        // Twice the shift of the centre, which equals the whole change in thickness because one
        // side is shared. Hiding from 1720-1920 to 1918-1920 gives 3838 - 3640 = 198 to the right.
        dx = (target->left + target->right) - (c.left + c.right);
    }
    if (!growing && s_HideEffect == 1) {
        if (g_ToolWinAcross) {
            // The start moves to the middle while the length falls to 0, so the bar closes from
            // both ends.
            dx = cw / 2;
            dw = -cw;
        } else {
            dy = ch / 2;
            dh = -ch;
        }
    }
    RECT s = c;
    if (growing) {
        // The window takes its full size first, pushed back by the distance it will travel. For a
        // target of 1720-1920 and dx -198 it starts at 1918-2118, with only the strip on the
        // screen.
        SetRect(&s, target->left - dx, target->top - dy, target->right - dx, target->bottom - dy);
        SetWindowPos(g_hToolWin, NULL, s.left, s.top, s.right - s.left, s.bottom - s.top,
                     TOOLWIN_SWP_PLACE);
    }
    LONG sw = s.right - s.left, sh = s.bottom - s.top;
    // The speed is one maximised window's extent in 2 seconds: at an extent of 2000, a bar 200
    // thick takes 200 ms.
    LONG duration = g_ToolWinAcross ? (growing ? th : ch) * 2000 / GetSystemMetrics(SM_CYMAXIMIZED)
                                    : (growing ? tw : cw) * 2000 / GetSystemMetrics(SM_CXMAXIMIZED);

    HANDLE thread = GetCurrentThread();
    int priority = GetThreadPriority(thread);
    SetThreadPriority(thread, THREAD_PRIORITY_HIGHEST);
    DWORD start = GetTickCount();
    // The place depends on elapsed time, so a slow machine draws fewer steps but takes as long.
    // The unsigned subtraction survives the tick count's wrap, and the test for a positive
    // duration keeps the divisions below from dividing by 0.
    while (duration > 0 && GetTickCount() - start < (DWORD)duration) {
        LONG e = (LONG)(GetTickCount() - start);
        SetWindowPos(g_hToolWin, NULL, s.left + dx * e / duration, s.top + dy * e / duration,
                     sw + dw * e / duration, sh + dh * e / duration, TOOLWIN_SWP_SLIDE);
        // The loop handles no messages, so painting has to be forced at each step.
        UpdateWindow(growing ? g_hToolWin : GetDesktopWindow());
    }
    SetThreadPriority(thread, priority);
    // The last step rarely falls exactly on the end, and after a hide the window still has to be
    // cut to the strip.
    SetWindowPos(g_hToolWin, NULL, target->left, target->top, tw, th, TOOLWIN_SWP_PLACE);
    if (!growing) {
        s_HideEffect = !s_HideEffect;
    }
}

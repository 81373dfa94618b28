// The tool box. Start at ToolBox_Rebuild, which offers the tools that VORNTool.Cfg (and, for
// the CD player, the drive) allows and makes the first one current, and at ToolBox_Select,
// which swaps the current tool with its sound. The tools are reached through one table of their
// four operations; a tool whose module does not exist yet has an empty row, so that its button
// shows and its tool area stays blank.
#include "VORN_ToolBox.h"

#include <stdlib.h>
#include <string.h>

#include "../../Resources/resource.h"
#include "VORN_Button.h"
#include "VORN_CDTool.h"
#include "VORN_DHTool.h"
#include "VORN_Data.h"
#include "VORN_Error.h"
#include "VORN_Main.h"
#include "VORN_PHTool.h"
#include "VORN_Sound.h"
#include "VORN_ToolWin.h"

#define TOOLBOX_SOURCE "Src\\Main\\VORN_ToolBox"
#define TOOLBOX_CLASS "ToolBoxWinClass"
#define TOOLBOX_TOOLS 3

// The four operations every tool offers; in the order of the strip: CD, history, phone.
struct ToolOps {
    int (*create)(HWND parent, HINSTANCE instance, int box);
    int (*resize)(LONG x, LONG y, LONG width, LONG height);
    LRESULT(CALLBACK* wndProc)(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void (*destroy)(void);
};

// The row number is the tool number, which s_ToolIcons, s_IconIndices, s_Position and the
// ToolBox_Offer calls share; a row moved here must move in all of them.
static const ToolOps s_Tools[TOOLBOX_TOOLS] = {
    {CDTool_Create, CDTool_Resize, CDTool_WndProc, CDTool_Destroy},
    {DHTool_Create, DHTool_Resize, DHTool_WndProc, DHTool_Destroy},
    {PHTool_Create, PHTool_Resize, PHTool_WndProc, PHTool_Destroy},
};
static const WORD s_ToolIcons[TOOLBOX_TOOLS] = {IDI_CDTOOL, IDI_DOCHIST, IDI_PHONE};

static HWND s_hWnd = NULL;
static int s_ContentBox = -1;
static int s_SelectorBox = -1;
static ButtonBoxDesc s_SelDesc;
static HIMAGELIST s_ImageList = NULL;
// By tool number: the tool's place in the image list, or -1 when its icon could not be loaded.
static INT s_IconIndices[TOOLBOX_TOOLS] = {-1, -1, -1};
// By strip position, not by tool number. The selector's descriptor points at this array, so
// ToolBox_Offer updates the strip's icons by writing here.
static INT s_SelImages[TOOLBOX_TOOLS] = {-1, -1, -1};
static DWORD s_ToolCount = 0;
// By tool number: the strip position each tool holds. With the CD player left out and the other
// two offered it reads 100, 0, 1.
static LONG s_Position[TOOLBOX_TOOLS] = {TOOLBOX_NOT_OFFERED, TOOLBOX_NOT_OFFERED,
                                         TOOLBOX_NOT_OFFERED};
// A strip position, not a tool number; ToolBox_ToolAt translates it through s_Position.
static LONG s_Current = -1;
static BoxArea s_Area = {0, 0, 0, 0};
// Measured by ToolBox_Resize and all zero before its first call, so a strip or tool placed earlier
// gets no real size until then.
static RECT s_Client = {0, 0, 0, 0};

static int ToolBox_ToolAt(LONG index);
static void ToolBox_DestroyCurrent(void);
static BoxArea ToolBox_ToolArea(void);
static void ToolBox_Offer(int tool, DWORD setting);
static void ToolBox_LoadIcons(void);

int ToolBox_Create(void) {
    // Registered before anything exists, which works because ToolBox_Cleanup tests the window, the
    // image list and the current tool before it touches them.
    atexit(ToolBox_Cleanup);
    WNDCLASSEXA wc;
    memset(&wc, 0, sizeof wc);
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ToolBox_WndProc;
    wc.hInstance = g_hInst;
    wc.hCursor = LoadCursorA(NULL, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(INT_PTR)(COLOR_BTNFACE + 1);
    wc.lpszClassName = TOOLBOX_CLASS;
    if (!RegisterClassExA(&wc)) {
        Error_Report(__LINE__, TOOLBOX_SOURCE, 0,
                     "Function RegisterClassEx() failed registering ToolBox Class.");
        return 0;
    }
    s_hWnd = CreateWindowExA(WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE, TOOLBOX_CLASS, "ToolBoxWin",
                             WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_DLGFRAME, 0, 0, 0, 0,
                             g_hToolWin, NULL, g_hInst, NULL);
    if (s_hWnd == NULL) {
        Error_Report(__LINE__, TOOLBOX_SOURCE, 0,
                     "Function CreateWindowEx() failed while creating ToolBox.");
        return 0;
    }
    s_ToolCount = 0;
    s_ContentBox = Button_Create(s_hWnd);
    if (s_ContentBox < 0) {
        ToolBox_Cleanup();
        return 0;
    }
    memset(&s_SelDesc, 0, sizeof s_SelDesc);
    s_SelDesc.flags = BBF_ICONS | BBF_SMALLICONS | BBF_KEEPSELECTION;
    s_SelDesc.rows = 1;
    s_SelDesc.imageIndices = s_SelImages;
    s_SelDesc.onPress = ToolBox_Select;
    s_SelectorBox = Button_Create(s_hWnd);
    if (s_SelectorBox < 0) {
        return 0;
    }
    int size = GetSystemMetrics(SM_CYSMICON);
    s_ImageList = ImageList_Create(size, size, ILC_MASK, TOOLBOX_TOOLS, 0);
    if (s_ImageList == NULL) {
        Error_Report(__LINE__, TOOLBOX_SOURCE, 0, "Failed to create ImageList.");
        ToolBox_Cleanup();
        return 0;
    }
    // The list must exist before ToolBox_LoadIcons, which appends to it.
    s_SelDesc.imageList = s_ImageList;
    ToolBox_LoadIcons();
    return 1;
}

int ToolBox_Rebuild(void) {
    // The old tool has to go while s_Position still describes the old strip, since it is found
    // through that table; after the offers below, the same position could belong to another tool.
    ToolBox_DestroyCurrent();
    s_Current = -1;
    s_ToolCount = 0;
    // The drive is probed whatever the setting says.
    int cdThere = CDTool_Probe();
    // Offered in tool order, each tool taking the next free position, so the strip has no gaps
    // when one is left out.
    ToolBox_Offer(0, cdThere ? g_ToolSettings.cdTool : 0);
    ToolBox_Offer(1, g_ToolSettings.historyTool);
    ToolBox_Offer(2, g_ToolSettings.phoneTool);
    s_SelDesc.count = s_ToolCount;
    int result = Button_Change(s_SelectorBox, &s_SelDesc, s_Client.left, s_Client.top,
                               s_Client.right - s_Client.left, TOOLBOX_STRIP_HEIGHT);
    // s_Current is -1 by now, so position 0 is not mistaken for the tool already shown. If nothing
    // was offered, no tool is found there and the area stays empty.
    ToolBox_Select(0);
    return result;
}

void ToolBox_Select(DWORD index) {
    static char toolSound[] = "Media\\Tool.wav";
    // Pressing the button of the current tool leaves it running, without the sound.
    if ((LONG)index == s_Current) {
        return;
    }
    ToolBox_DestroyCurrent();
    Sound_Play(toolSound, g_hToolWin);
    // Set before create runs, so that messages reaching ToolBox_WndProc in the meantime already go
    // to the new tool.
    s_Current = (LONG)index;
    int tool = ToolBox_ToolAt(s_Current);
    if (tool < 0 || s_Tools[tool].create == NULL) {
        return;
    }
    // Going back to -1 lets the next press of the same button try again instead of returning as a
    // repeat.
    if (!s_Tools[tool].create(s_hWnd, g_hInst, s_ContentBox)) {
        s_Current = -1;
        return;
    }
    BoxArea area = ToolBox_ToolArea();
    s_Tools[tool].resize(area.x, area.y, area.width, area.height);
}

int ToolBox_Resize(LONG x, LONG y, LONG width, LONG height) {
    s_Area.x = x;
    s_Area.y = y;
    s_Area.width = width;
    s_Area.height = height;
    if (!MoveWindow(s_hWnd, x, y, width, height, TRUE)) {
        return 0;
    }
    // Read after the move, because both the strip's width and the tool area are taken from the new
    // client size.
    GetClientRect(s_hWnd, &s_Client);
    int result = Button_Move(s_SelectorBox, s_Client.left, s_Client.top,
                             s_Client.right - s_Client.left, TOOLBOX_STRIP_HEIGHT, 1);
    int tool = ToolBox_ToolAt(s_Current);
    if (tool >= 0 && s_Tools[tool].resize != NULL) {
        BoxArea area = ToolBox_ToolArea();
        if (!s_Tools[tool].resize(area.x, area.y, area.width, area.height)) {
            return 0;
        }
    }
    return result;
}

// The tool box window lends its procedure to the current tool, which gets every message, painting
// included, and must itself pass on to DefWindowProc what it does not handle.
LRESULT CALLBACK ToolBox_WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    int tool = ToolBox_ToolAt(s_Current);
    if (tool >= 0 && s_Tools[tool].wndProc != NULL) {
        return s_Tools[tool].wndProc(hwnd, msg, wParam, lParam);
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void ToolBox_Cleanup(void) {
    // The tool is taken down first, while its parent window exists and s_Position can still lead
    // to it.
    ToolBox_DestroyCurrent();
    s_Current = -1;
    for (int i = 0; i < TOOLBOX_TOOLS; ++i) {
        s_Position[i] = TOOLBOX_NOT_OFFERED;
    }
    s_ToolCount = 0;
    if (s_hWnd != NULL) {
        DestroyWindow(s_hWnd);
        s_hWnd = NULL;
    }
    // A class can be unregistered only once its last window is gone, hence after DestroyWindow.
    UnregisterClassA(TOOLBOX_CLASS, g_hInst);
    // The strip's box keeps the descriptor: no destroyed image list may stay in it.
    if (s_ImageList != NULL) {
        ImageList_Destroy(s_ImageList);
        s_ImageList = NULL;
    }
    s_SelDesc.imageList = NULL;
    s_SelDesc.count = 0;
}

HWND ToolBox_Window(void) {
    return s_hWnd;
}

int ToolBox_Current(void) {
    return (int)s_Current;
}

int ToolBox_ContentBox(void) {
    return s_ContentBox;
}

int ToolBox_SelectorBox(void) {
    return s_SelectorBox;
}

// The tool offered at a strip position; -1 for none.
static int ToolBox_ToolAt(LONG index) {
    if (index < 0) {
        return -1;
    }
    for (int tool = 0; tool < TOOLBOX_TOOLS; ++tool) {
        if (s_Position[tool] == index) {
            return tool;
        }
    }
    return -1;
}

static void ToolBox_DestroyCurrent(void) {
    int tool = ToolBox_ToolAt(s_Current);
    if (tool >= 0 && s_Tools[tool].destroy != NULL) {
        s_Tools[tool].destroy();
    }
}

// Below the strip, over the rest of the client area; never of negative height.
static BoxArea ToolBox_ToolArea(void) {
    BoxArea area;
    area.x = s_Client.left;
    area.y = s_Client.top + TOOLBOX_STRIP_HEIGHT;
    area.width = s_Client.right - s_Client.left;
    area.height = s_Client.bottom - s_Client.top - TOOLBOX_STRIP_HEIGHT;
    // With a strip of 20 pixels and a client area 12 high the difference is -8, which becomes 0.
    if (area.height < 0) {
        area.height = 0;
    }
    return area;
}

// Relies on the caller having set s_ToolCount to 0 before the first offer; the count is both the
// next free position and, at the end, the number of buttons.
static void ToolBox_Offer(int tool, DWORD setting) {
    if (setting == 0) {
        s_Position[tool] = TOOLBOX_NOT_OFFERED;
        return;
    }
    s_SelImages[s_ToolCount] = s_IconIndices[tool];
    s_Position[tool] = (LONG)s_ToolCount;
    ++s_ToolCount;
}

static void ToolBox_LoadIcons(void) {
    int size = GetSystemMetrics(SM_CYSMICON);
    for (int i = 0; i < TOOLBOX_TOOLS; ++i) {
        // A tool whose icon fails keeps -1 and is still offered; the loop goes on to the others.
        s_IconIndices[i] = -1;
        HICON icon = (HICON)LoadImageA(g_hInst, MAKEINTRESOURCEA(s_ToolIcons[i]), IMAGE_ICON, size,
                                       size, LR_DEFAULTCOLOR);
        if (icon == NULL) {
            Error_Report(__LINE__, TOOLBOX_SOURCE, 0, "Function LoadImage() failed to load Icon.");
            continue;
        }
        // Index -1 appends. The image list keeps its own copy of the picture, so the icon can be
        // destroyed below.
        s_IconIndices[i] = ImageList_ReplaceIcon(s_ImageList, -1, icon);
        if (s_IconIndices[i] == -1) {
            Error_Report(__LINE__, TOOLBOX_SOURCE, 0, "Failed to add icon to ImageList.");
        }
        DestroyIcon(icon);
    }
}

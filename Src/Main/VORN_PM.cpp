// The PERFMETER control. Start at PM_WndProc: each meter keeps its value and text in its window
// extra bytes (the value at offset 0, 16 text bytes at offset 4) and draws itself in place on
// every set, through a DC of its own; PM_Draw paints both colours of bar and text.
#include "VORN_PM.h"

#include <stdlib.h>
#include <string.h>

#include "VORN_Error.h"

#define PM_SOURCE "Src\\Main\\VORN_PM"
#define PM_TEXT_BYTES 16
#define PM_EXTRA_BYTES (4 + PM_TEXT_BYTES)
#define PM_BAR_COLOUR RGB(0, 128, 128)
#define PM_TEXT_OVER_BAR RGB(255, 255, 255)

static int s_Registered = 0;
static int s_ExitRegistered = 0;
static HINSTANCE s_hInstance = NULL;

static void PM_Set(HWND hwnd, DWORD value, const char* text);
static void PM_Paint(HDC hdc, HWND hwnd);
static void PM_Draw(HDC hdc, HWND hwnd, DWORD value, const char* text);

int PM_Register(HINSTANCE hInstance) {
    if (s_Registered) {
        return 1;
    }
    WNDCLASSA wc;
    memset(&wc, 0, sizeof wc);
    wc.lpfnWndProc = PM_WndProc;
    wc.cbWndExtra = PM_EXTRA_BYTES;
    wc.hInstance = hInstance;
    wc.hCursor = LoadCursorA(NULL, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = "PERFMETER";
    if (!RegisterClassA(&wc)) {
        Error_Report(__LINE__, PM_SOURCE, 0,
                     "Function RegisterClass() failed while registering PERFMETER Class.");
        return 0;
    }
    s_hInstance = hInstance;
    if (!s_ExitRegistered) {
        atexit(PM_Unregister);
        s_ExitRegistered = 1;
    }
    s_Registered = 1;
    return 1;
}

void PM_Unregister(void) {
    if (s_Registered) {
        UnregisterClassA("PERFMETER", s_hInstance);
    }
    s_Registered = 0;
}

LRESULT CALLBACK PM_WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE:
            SetWindowLongA(hwnd, 0, 0);
            for (int i = 0; i < PM_TEXT_BYTES; i += 4) {
                SetWindowLongA(hwnd, 4 + i, 0);
            }
            return 0;
        case WM_SIZE: {
            HDC hdc = GetDC(hwnd);
            PM_Paint(hdc, hwnd);
            ReleaseDC(hwnd, hdc);
            return 0;
        }
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(hwnd, &ps);
            PM_Paint(hdc, hwnd);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case PMM_SETVALUE: PM_Set(hwnd, (DWORD)wParam, (const char*)lParam); return 0;
        default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

// The value and the first 16 bytes of the text into the extra bytes, then drawn at once.
static void PM_Set(HWND hwnd, DWORD value, const char* text) {
    char bytes[PM_TEXT_BYTES];
    memset(bytes, 0, sizeof bytes);
    if (text != NULL) {
        // Sixteen characters fill the bytes without an end of their own.
        memcpy(bytes, text, strnlen(text, PM_TEXT_BYTES));
    }
    SetWindowLongA(hwnd, 0, (LONG)value);
    for (int i = 0; i < PM_TEXT_BYTES; i += 4) {
        LONG word;
        memcpy(&word, bytes + i, 4);
        SetWindowLongA(hwnd, 4 + i, word);
    }
    HDC hdc = GetDC(hwnd);
    PM_Draw(hdc, hwnd, value, text != NULL ? text : "");
    ReleaseDC(hwnd, hdc);
}

static void PM_Paint(HDC hdc, HWND hwnd) {
    char text[PM_TEXT_BYTES + 1];
    for (int i = 0; i < PM_TEXT_BYTES; i += 4) {
        LONG word = GetWindowLongA(hwnd, 4 + i);
        memcpy(text + i, &word, 4);
    }
    text[PM_TEXT_BYTES] = '\0';
    PM_Draw(hdc, hwnd, (DWORD)GetWindowLongA(hwnd, 0), text);
}

static void PM_Draw(HDC hdc, HWND hwnd, DWORD value, const char* text) {
    RECT client;
    GetClientRect(hwnd, &client);
    SetBkMode(hdc, TRANSPARENT);
    SIZE extent;
    int length = (int)strlen(text);
    GetTextExtentPoint32A(hdc, text, length, &extent);
    RECT rc;
    rc.left = (client.left + client.right - extent.cx) / 2;
    rc.top = (client.top + client.bottom - extent.cy) / 2;
    rc.right = rc.left + extent.cx;
    rc.bottom = rc.top + extent.cy;
    LONG split = (LONG)((DWORD)(client.right - client.left) * value / 100 + (DWORD)client.left);

    HGDIOBJ white = GetStockObject(WHITE_BRUSH);
    SelectObject(hdc, white);
    PatBlt(hdc, split, client.top, client.right - split, client.bottom - client.top, PATCOPY);
    SetTextColor(hdc, PM_BAR_COLOUR);
    DrawTextA(hdc, text, length, &rc, 0);

    HBRUSH bar = CreateSolidBrush(PM_BAR_COLOUR);
    SelectObject(hdc, bar);
    PatBlt(hdc, client.left, client.top, split - client.left, client.bottom - client.top, PATCOPY);
    SelectObject(hdc, white);
    DeleteObject(bar);
    SetTextColor(hdc, PM_TEXT_OVER_BAR);
    rc.right = split;
    DrawTextA(hdc, text, length, &rc, 0);
}

// The splash screen. Start at Splash_Show: the start-up sound, the window in the middle of the
// screen, the bitmap control showing Media\Splash.bmp at once (no message loop runs yet) and the
// animation control playing Media\Splash.avi on its own. Splash_LoadBitmap reads the BMP file
// and refuses one whose header does not fit the file, before anything is allocated from it.
#include "VORN_Splash.h"

#include <string.h>

#include "VORN_Error.h"
#include "VORN_Sound.h"

#define SPLASH_SOURCE "Src\\Main\\VORN_Splash"
#define SPLASH_CLASS "SplashClass"
#define SPLASH_FAILED "Unable To Get Splash Bitmap"
#define SPLASH_WIDTH 598
#define SPLASH_HEIGHT 324
#define SPLASH_FILE_HEADER 14
#define SPLASH_INFO_HEADER 40
// Far beyond any splash picture, and small enough that the bitmap made from it stays modest.
#define SPLASH_MAX_SIDE 4096

static HINSTANCE s_hInst = NULL;
static HWND s_hSplashWnd = NULL;
static HWND s_hAnimWnd = NULL;
static HBITMAP s_hBitmap = NULL;

static int Splash_ShowBitmap(void);
static int Splash_ShowAnimation(void);
static int Splash_Read(HANDLE hFile, void* buffer, DWORD size);
static DWORD Splash_CheckHeaders(HANDLE hFile, const BITMAPFILEHEADER* file,
                                 const BITMAPINFOHEADER* info, DWORD* pixelBytes);
static HBITMAP Splash_ReadPixels(HANDLE hFile, HDC hdc, const BITMAPINFOHEADER* info,
                                 DWORD pixelBytes);
static HBITMAP Splash_Fail(int line, HANDLE hFile);

static LRESULT CALLBACK Splash_WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

int Splash_Show(HINSTANCE hInstance) {
    WNDCLASSEXA wc;
    char sound[] = "Media\\Startup.wav";

    s_hInst = hInstance;
    Sound_Play(sound, NULL);

    memset(&wc, 0, sizeof wc);
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Splash_WndProc;
    wc.hInstance = hInstance;
    wc.hCursor = LoadCursorA(NULL, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpszClassName = SPLASH_CLASS;
    if (!RegisterClassExA(&wc)) {
        return 0;
    }
    s_hSplashWnd =
        CreateWindowExA(WS_EX_DLGMODALFRAME, SPLASH_CLASS, "SplashWin", WS_POPUP | WS_VISIBLE,
                        (GetSystemMetrics(SM_CXFULLSCREEN) - SPLASH_WIDTH) / 2,
                        (GetSystemMetrics(SM_CYFULLSCREEN) - SPLASH_HEIGHT) / 2, SPLASH_WIDTH,
                        SPLASH_HEIGHT, NULL, NULL, hInstance, NULL);
    if (s_hSplashWnd == NULL) {
        return 0;
    }
    if (!Splash_ShowBitmap()) {
        return 0;
    }
    return Splash_ShowAnimation();
}

int Splash_Close(void) {
    if (s_hAnimWnd != NULL) {
        SendMessageA(s_hAnimWnd, ACM_STOP, 0, 0);
    }
    if (s_hSplashWnd != NULL) {
        DestroyWindow(s_hSplashWnd);
    }
    UnregisterClassA(SPLASH_CLASS, s_hInst);
    if (s_hBitmap != NULL) {
        DeleteObject(s_hBitmap);
    }
    s_hSplashWnd = NULL;
    s_hAnimWnd = NULL;
    s_hBitmap = NULL;
    return 1;
}

HBITMAP Splash_LoadBitmap(const char* path, HDC hdc) {
    BITMAPFILEHEADER file;
    BITMAPINFOHEADER info;
    DWORD pixelBytes = 0;
    DWORD problem;
    HANDLE hFile = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                               FILE_ATTRIBUTE_READONLY, NULL);

    if (hFile == INVALID_HANDLE_VALUE) {
        return Splash_Fail(__LINE__, INVALID_HANDLE_VALUE);
    }
    if (!Splash_Read(hFile, &file, SPLASH_FILE_HEADER) ||
        !Splash_Read(hFile, &info, SPLASH_INFO_HEADER)) {
        return Splash_Fail(__LINE__, hFile);
    }
    problem = Splash_CheckHeaders(hFile, &file, &info, &pixelBytes);
    if (problem != ERROR_SUCCESS) {
        SetLastError(problem);
        return Splash_Fail(__LINE__, hFile);
    }
    HBITMAP bitmap = Splash_ReadPixels(hFile, hdc, &info, pixelBytes);
    CloseHandle(hFile);
    return bitmap;
}

// The bitmap control, painted at once: no message loop runs yet.
static int Splash_ShowBitmap(void) {
    HWND hBmpWnd =
        CreateWindowExA(WS_EX_CLIENTEDGE, "STATIC", "BMPWin", WS_CHILD | WS_VISIBLE | SS_BITMAP,
                        270, 10, 324, 300, s_hSplashWnd, (HMENU)0, s_hInst, NULL);
    HDC hdc;

    if (hBmpWnd == NULL) {
        return 0;
    }
    hdc = GetDC(hBmpWnd);
    s_hBitmap = Splash_LoadBitmap("Media\\Splash.bmp", hdc);
    ReleaseDC(hBmpWnd, hdc);
    if (s_hBitmap == NULL) {
        return 0;
    }
    SendMessageA(hBmpWnd, STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)s_hBitmap);
    InvalidateRect(hBmpWnd, NULL, TRUE);
    UpdateWindow(hBmpWnd);
    return 1;
}

// The animation control, which plays the clip for ever while the start goes on.
static int Splash_ShowAnimation(void) {
    s_hAnimWnd =
        CreateWindowExA(WS_EX_CLIENTEDGE, ANIMATE_CLASSA, "AVIWin",
                        WS_CHILD | WS_VISIBLE | ACS_CENTER | ACS_TRANSPARENT | ACS_AUTOPLAY, 10, 10,
                        250, 300, s_hSplashWnd, (HMENU)0, s_hInst, NULL);
    if (s_hAnimWnd == NULL) {
        return 0;
    }
    if (!SendMessageA(s_hAnimWnd, ACM_OPENA, 0, (LPARAM) "Media\\Splash.avi")) {
        return 0;
    }
    return SendMessageA(s_hAnimWnd, ACM_PLAY, (WPARAM)-1, MAKELPARAM(0, 0xFFFF)) != 0;
}

// All of size bytes, or 0 with the last error set (ERROR_HANDLE_EOF for a file that ends first).
static int Splash_Read(HANDLE hFile, void* buffer, DWORD size) {
    DWORD read = 0;

    if (!ReadFile(hFile, buffer, size, &read, NULL)) {
        return 0;
    }
    if (read != size) {
        SetLastError(ERROR_HANDLE_EOF);
        return 0;
    }
    return 1;
}

// ERROR_SUCCESS for a bitmap of 1, 4 or 8 bits a pixel, uncompressed, whose whole colour table
// follows the info header and whose pixel data follow the table, all within the file; else
// ERROR_INVALID_DATA. pixelBytes is what the rows take.
static DWORD Splash_CheckHeaders(HANDLE hFile, const BITMAPFILEHEADER* file,
                                 const BITMAPINFOHEADER* info, DWORD* pixelBytes) {
    DWORD bits = info->biBitCount;
    DWORD colours;
    DWORD high = 0;
    DWORD low;
    ULONGLONG fileSize;
    long long height = info->biHeight;
    ULONGLONG rows = (ULONGLONG)(height < 0 ? -height : height);
    ULONGLONG stride;

    if (file->bfType != 0x4D42 || info->biSize != SPLASH_INFO_HEADER ||
        (bits != 1 && bits != 4 && bits != 8) || info->biCompression != BI_RGB) {
        return ERROR_INVALID_DATA;
    }
    colours = 1u << bits;
    if ((info->biClrUsed != 0 && info->biClrUsed != colours) || info->biWidth <= 0 ||
        info->biWidth > SPLASH_MAX_SIDE || rows == 0 || rows > SPLASH_MAX_SIDE) {
        return ERROR_INVALID_DATA;
    }
    low = GetFileSize(hFile, &high);
    if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) {
        return GetLastError();
    }
    fileSize = ((ULONGLONG)high << 32) | low;
    stride = (((ULONGLONG)info->biWidth * bits + 31) / 32) * 4;
    if (file->bfOffBits != SPLASH_FILE_HEADER + SPLASH_INFO_HEADER + 4 * colours ||
        (ULONGLONG)file->bfSize > fileSize || file->bfSize < file->bfOffBits ||
        file->bfSize - file->bfOffBits < stride * rows) {
        return ERROR_INVALID_DATA;
    }
    *pixelBytes = (DWORD)(stride * rows);
    return ERROR_SUCCESS;
}

// The colour table behind a copy of the info header, the rows in a block of their own, and the
// bitmap made from both; the blocks go once the bitmap holds its own copy.
static HBITMAP Splash_ReadPixels(HANDLE hFile, HDC hdc, const BITMAPINFOHEADER* info,
                                 DWORD pixelBytes) {
    DWORD tableBytes = 4u << info->biBitCount;
    HGLOBAL hInfo = GlobalAlloc(GHND, SPLASH_INFO_HEADER + tableBytes);
    HGLOBAL hPixels = hInfo != NULL ? GlobalAlloc(GHND, pixelBytes) : NULL;
    BITMAPINFO* bmi = hPixels != NULL ? (BITMAPINFO*)GlobalLock(hInfo) : NULL;
    void* pixels = bmi != NULL ? GlobalLock(hPixels) : NULL;
    HBITMAP bitmap = NULL;
    int line = __LINE__;

    if (pixels != NULL) {
        memcpy(&bmi->bmiHeader, info, SPLASH_INFO_HEADER);
        line = __LINE__;
        if (Splash_Read(hFile, bmi->bmiColors, tableBytes) &&
            Splash_Read(hFile, pixels, pixelBytes)) {
            line = __LINE__;
            bitmap = CreateDIBitmap(hdc, &bmi->bmiHeader, CBM_INIT, pixels, bmi, DIB_RGB_COLORS);
        }
    }
    if (bitmap == NULL) {
        Error_Report(line, SPLASH_SOURCE, 1, SPLASH_FAILED);
    }
    if (hInfo != NULL) {
        GlobalUnlock(hInfo);
        GlobalFree(hInfo);
    }
    if (hPixels != NULL) {
        GlobalUnlock(hPixels);
        GlobalFree(hPixels);
    }
    return bitmap;
}

static HBITMAP Splash_Fail(int line, HANDLE hFile) {
    DWORD error = GetLastError();

    if (hFile != INVALID_HANDLE_VALUE) {
        CloseHandle(hFile);
    }
    SetLastError(error);
    Error_Report(line, SPLASH_SOURCE, 1, SPLASH_FAILED);
    return NULL;
}

// The meter box. Start at PMBox_Create (the window, the statistics key, the timer, the picture,
// the fixed drives and a PERFMETER for the processor, memory and each drive), then PMBox_Update,
// the timer procedure that refreshes the meters every 1.2 s and the disks every tenth tick.
// Byte counts and the percentage of a disk are computed in 64 bits, so that today's memory and
// disks read right; a drive without clusters shows 0 %.
#include "VORN_PMBox.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "../../Resources/resource.h"
#include "VORN_Error.h"
#include "VORN_Main.h"
#include "VORN_PM.h"
#include "VORN_ToolWin.h"

#define PMBOX_SOURCE "Src\\Main\\VORN_PMBox"
#define PMBOX_TIMER 1
#define PMBOX_TIMER_MS 1200
#define PMBOX_DISK_TICKS 10
#define PMBOX_CPU_VALUE "KERNEL\\CPUUsage"

static HWND s_hBox = NULL;
static HWND s_hPicture = NULL;
static HBITMAP s_hBitmap = NULL;
static HBITMAP s_hScaled = NULL;
static HWND s_hCpuMeter = NULL;
static HWND s_hMemMeter = NULL;
static HWND* s_hDiskMeters = NULL;
static DWORD s_DriveCount = 0;
static char** s_Drives = NULL;
static HKEY s_hStatKey = NULL;
// Where Windows publishes no HKEY_DYN_DATA statistics, the processor's use comes from the
// system's idle, kernel and user times between two ticks (kernel time includes idle time).
static int s_UseSystemTimes = 0;
static ULONGLONG s_LastIdle = 0;
static ULONGLONG s_LastBusy = 0;
static UINT_PTR s_Timer = 0;
static DWORD s_Tick = 0;
static BoxArea s_Area = {0, 0, 0, 0};

static int PMBox_Register(void);
static void PMBox_StartStatistics(void);
static int PMBox_FindDrives(void);
static int PMBox_AddDrive(const char* root);
static HWND PMBox_CreateMeter(const char* failure);
static void PMBox_FormatBytes(char* out, size_t size, const char* prefix, ULONGLONG bytes);
static void PMBox_UpdateDisks(void);
static int PMBox_OpenProcessorSource(void);
static int PMBox_ReadProcessorUsage(DWORD* usage);

int PMBox_Create(void) {
    atexit(PMBox_Cleanup);
    if (!PMBox_Register()) {
        return 0;
    }
    s_hBox = CreateWindowExA(WS_EX_WINDOWEDGE, "PMBoxWinClass", "PMBoxWin",
                             WS_CHILD | WS_VISIBLE | WS_DLGFRAME, 0, 0, 0, 0, g_hToolWin, NULL,
                             g_hInst, NULL);
    if (s_hBox == NULL) {
        Error_Report(__LINE__, PMBOX_SOURCE, 0,
                     "Function CreateWindowEx() failed while creating PerfMeter Box.");
        return 0;
    }
    if (!PM_Register(g_hInst)) {
        return 0;
    }
    PMBox_StartStatistics();
    if (!PMBox_OpenProcessorSource()) {
        return 0;
    }
    s_Timer = SetTimer(s_hBox, PMBOX_TIMER, PMBOX_TIMER_MS, PMBox_Update);
    if (s_Timer == 0) {
        Error_Report(__LINE__, PMBOX_SOURCE, 0, "Function SetTimer() failed.");
        return 0;
    }
    s_hPicture = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_BITMAP, 0, 0, 0, 0,
                                 s_hBox, NULL, g_hInst, NULL);
    if (s_hPicture == NULL) {
        Error_Report(__LINE__, PMBOX_SOURCE, 0,
                     "Function CreateWindow() failed while creating FreeResources Bitmap "
                     "Control.");
        return 0;
    }
    s_hBitmap = LoadBitmapA(g_hInst, MAKEINTRESOURCEA(IDB_FREERESOURCES));
    if (s_hBitmap == NULL || !PMBox_FindDrives()) {
        return 0;
    }
    s_hCpuMeter =
        PMBox_CreateMeter("Function CreateWindowEx() failed while creating CPU PerfMeter.");
    if (s_hCpuMeter == NULL) {
        return 0;
    }
    s_hMemMeter =
        PMBox_CreateMeter("Function CreateWindowEx() failed while creating Mem PerfMeter.");
    if (s_hMemMeter == NULL) {
        return 0;
    }
    s_hDiskMeters = (HWND*)calloc(s_DriveCount > 0 ? s_DriveCount : 1, sizeof(HWND));
    if (s_hDiskMeters == NULL) {
        Error_Report(__LINE__, PMBOX_SOURCE, 0, "Unable to allocate memory.");
        return 0;
    }
    for (DWORD i = 0; i < s_DriveCount; ++i) {
        s_hDiskMeters[i] =
            PMBox_CreateMeter("Function CreateWindowEx() failed while creating Disk PerfMeter.");
        if (s_hDiskMeters[i] == NULL) {
            return 0;
        }
    }
    return 1;
}

int PMBox_Resize(LONG x, LONG y, LONG width, LONG height) {
    s_Area.x = x;
    s_Area.y = y;
    s_Area.width = width;
    s_Area.height = height;
    int ok = MoveWindow(s_hBox, x, y, width, height, TRUE) != 0;
    RECT rc;
    GetClientRect(s_hBox, &rc);
    LONG cw = rc.right - rc.left, ch = rc.bottom - rc.top;

    if (s_hScaled != NULL) {
        DeleteObject(s_hScaled);
    }
    s_hScaled = (HBITMAP)CopyImage(s_hBitmap, IMAGE_BITMAP, cw / 8, ch, 0);
    SendMessageA(s_hPicture, STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)s_hScaled);
    MoveWindow(s_hPicture, rc.left, rc.top, cw / 8, ch, TRUE);

    // A client area too small for the gaps gives rows of no height rather than huge ones.
    LONG row = ch > 3 ? (LONG)((DWORD)(ch - 3) / (s_DriveCount + 2)) : 0;
    LONG left = rc.left + cw / 8 + 3;
    LONG meterWidth = rc.right - left - 3 > 0 ? rc.right - left - 3 : 0;
    LONG meterHeight = row > 3 ? row - 3 : 0;
    // Across the screen the rows are turned into columns side by side, each as tall as the box.
    DWORD count = s_DriveCount + 2;
    LONG column = meterWidth > 0 ? (LONG)((DWORD)(meterWidth + 3) / count) : 0;
    LONG columnHeight = ch > 6 ? ch - 6 : 0;
    HWND rows[2] = {s_hCpuMeter, s_hMemMeter};
    for (DWORD i = 0; i < count; ++i) {
        HWND meter = i < 2 ? rows[i] : s_hDiskMeters[i - 2];
        BOOL moved = g_ToolWinAcross ? MoveWindow(meter, left + (LONG)i * column, 3,
                                                  column > 3 ? column - 3 : 0, columnHeight, TRUE)
                                     : MoveWindow(meter, left, 3 + (LONG)i * row, meterWidth,
                                                  meterHeight, TRUE);
        if (!moved) {
            ok = 0;
        }
    }
    return ok;
}

void CALLBACK PMBox_Update(HWND hwnd, UINT msg, UINT_PTR id, DWORD time) {
    (void)hwnd, (void)msg, (void)id, (void)time;
    if (g_ToolWinHidden) {
        s_Tick = 0;
        return;
    }
    char text[32];
    DWORD usage = 0;
    if (PMBox_ReadProcessorUsage(&usage)) {
        DWORD free = usage <= 100 ? 100 - usage : 0;
        snprintf(text, sizeof text, "CPU %i%%", (int)free);
        SendMessageA(s_hCpuMeter, PMM_SETVALUE, free, (LPARAM)text);
    }
    MEMORYSTATUSEX memory;
    memset(&memory, 0, sizeof memory);
    memory.dwLength = sizeof memory;
    if (GlobalMemoryStatusEx(&memory)) {
        PMBox_FormatBytes(text, sizeof text, "MEM ", memory.ullAvailPhys);
        SendMessageA(s_hMemMeter, PMM_SETVALUE, 100 - memory.dwMemoryLoad, (LPARAM)text);
    }
    if (s_Tick == 0) {
        PMBox_UpdateDisks();
    }
    if (++s_Tick == PMBOX_DISK_TICKS) {
        s_Tick = 0;
    }
}

void PMBox_Cleanup(void) {
    UnregisterClassA("PMBoxWinClass", g_hInst);
    if (s_hScaled != NULL) {
        DeleteObject(s_hScaled);
        s_hScaled = NULL;
    }
    if (s_hBitmap != NULL) {
        DeleteObject(s_hBitmap);
        s_hBitmap = NULL;
    }
    s_UseSystemTimes = 0;
    if (s_hStatKey != NULL) {
        RegCloseKey(s_hStatKey);
        s_hStatKey = NULL;
    }
    if (s_Timer != 0) {
        KillTimer(s_hBox, PMBOX_TIMER);
        s_Timer = 0;
    }
    free(s_hDiskMeters);
    s_hDiskMeters = NULL;
    for (DWORD i = 0; i < s_DriveCount; ++i) {
        free(s_Drives[i]);
    }
    free(s_Drives);
    s_Drives = NULL;
    s_DriveCount = 0;
    s_Tick = 0;
}

static int PMBox_Register(void) {
    WNDCLASSEXA wc;
    memset(&wc, 0, sizeof wc);
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = g_hInst;
    wc.hCursor = LoadCursorA(NULL, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(INT_PTR)(COLOR_SCROLLBAR + 1);
    wc.lpszClassName = "PMBoxWinClass";
    if (!RegisterClassExA(&wc)) {
        Error_Report(__LINE__, PMBOX_SOURCE, 0,
                     "Function RegisterClassEx() failed while registering PerfMeter Box.");
        return 0;
    }
    return 1;
}

// Reading the value under StartStat is what starts the processor statistic.
static void PMBox_StartStatistics(void) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_DYN_DATA, "PerfStats\\StartStat", 0, KEY_READ, &key) != ERROR_SUCCESS) {
        Debug_Print("Error opening Registry Key for STARTSTAT DATA.\n");
        return;
    }
    DWORD data = 0, size = sizeof data;
    if (RegQueryValueExA(key, PMBOX_CPU_VALUE, NULL, NULL, (LPBYTE)&data, &size) != ERROR_SUCCESS) {
        Debug_Print("Error starting CPUUsage from registry.\n");
    }
    RegCloseKey(key);
}

static ULONGLONG PMBox_FileTimeValue(const FILETIME* time) {
    return ((ULONGLONG)time->dwHighDateTime << 32) | time->dwLowDateTime;
}

// Reads the system's times; the busy time is kernel and user time without the idle time.
static int PMBox_ReadSystemTimes(ULONGLONG* idle, ULONGLONG* busy) {
    FILETIME idleTime, kernelTime, userTime;
    if (!GetSystemTimes(&idleTime, &kernelTime, &userTime)) {
        return 0;
    }
    *idle = PMBox_FileTimeValue(&idleTime);
    ULONGLONG all = PMBox_FileTimeValue(&kernelTime) + PMBox_FileTimeValue(&userTime);
    *busy = all > *idle ? all - *idle : 0;
    return 1;
}

// The statistics key where Windows 95 publishes it, else the system's times.
static int PMBox_OpenProcessorSource(void) {
    if (RegOpenKeyExA(HKEY_DYN_DATA, "PerfStats\\StatData", 0, KEY_READ, &s_hStatKey) ==
        ERROR_SUCCESS) {
        return 1;
    }
    s_hStatKey = NULL;
    if (PMBox_ReadSystemTimes(&s_LastIdle, &s_LastBusy)) {
        s_UseSystemTimes = 1;
        return 1;
    }
    Debug_Print("Error opening Registry Key for STAT DATA.\n");
    return 0;
}

// The processor's use in percent since the last tick.
static int PMBox_ReadProcessorUsage(DWORD* usage) {
    if (!s_UseSystemTimes) {
        DWORD size = sizeof *usage;
        return RegQueryValueExA(s_hStatKey, PMBOX_CPU_VALUE, NULL, NULL, (LPBYTE)usage, &size) ==
               ERROR_SUCCESS;
    }
    ULONGLONG idle, busy;
    if (!PMBox_ReadSystemTimes(&idle, &busy)) {
        return 0;
    }
    ULONGLONG idleSpent = idle >= s_LastIdle ? idle - s_LastIdle : 0;
    ULONGLONG busySpent = busy >= s_LastBusy ? busy - s_LastBusy : 0;
    s_LastIdle = idle;
    s_LastBusy = busy;
    if (idleSpent + busySpent == 0) {
        *usage = 0;
    } else {
        *usage = (DWORD)((busySpent * 100 + (idleSpent + busySpent) / 2) / (idleSpent + busySpent));
    }
    return 1;
}

static int PMBox_FindDrives(void) {
    DWORD needed = GetLogicalDriveStringsA(0, NULL);
    if (needed == 0) {
        Error_Report(__LINE__, PMBOX_SOURCE, 1, "Function GetLogicalDriveStrings() failed.");
        return 0;
    }
    char* buffer = (char*)calloc(needed + 2, 1);
    if (buffer == NULL) {
        Error_Report(__LINE__, PMBOX_SOURCE, 0, "Unable to allocate memory.");
        return 0;
    }
    DWORD got = GetLogicalDriveStringsA(needed, buffer);
    int ok = 1;
    if (got == 0) {
        Error_Report(__LINE__, PMBOX_SOURCE, 1, "Function GetLogicalDriveStrings() failed.");
        ok = 0;
    } else if (got > needed) {
        Error_Report(__LINE__, PMBOX_SOURCE, 0, "Buffer size for drive string incorrect.");
        ok = 0;
    }
    for (const char* root = buffer; ok && *root != '\0'; root += strlen(root) + 1) {
        if (GetDriveTypeA(root) == DRIVE_FIXED) {
            ok = PMBox_AddDrive(root);
        }
    }
    free(buffer);
    return ok;
}

static int PMBox_AddDrive(const char* root) {
    char** grown = (char**)realloc(s_Drives, (s_DriveCount + 1) * sizeof(char*));
    char* copy = grown != NULL ? (char*)malloc(strlen(root) + 1) : NULL;
    if (grown != NULL) {
        s_Drives = grown;
    }
    if (copy == NULL) {
        Error_Report(__LINE__, PMBOX_SOURCE, 0, "Unable to allocate memory.");
        return 0;
    }
    strcpy(copy, root);
    s_Drives[s_DriveCount++] = copy;
    return 1;
}

static HWND PMBox_CreateMeter(const char* failure) {
    HWND meter = CreateWindowExA(WS_EX_CLIENTEDGE, "PERFMETER", "", WS_CHILD | WS_VISIBLE, 0, 0, 0,
                                 0, s_hBox, NULL, g_hInst, NULL);
    if (meter == NULL) {
        Error_Report(__LINE__, PMBOX_SOURCE, 0, failure);
    }
    return meter;
}

// "<prefix>1.5GB", "<prefix>12.0MB", "<prefix>1024.0KB", or the bytes themselves; the divisions
// are by the exact powers of two.
static void PMBox_FormatBytes(char* out, size_t size, const char* prefix, ULONGLONG bytes) {
    static const struct {
        ULONGLONG unit;
        const char* format;
    } kUnits[] = {{1ull << 30, "%s%3.1fGB"}, {1ull << 20, "%s%3.1fMB"}, {1ull << 10, "%s%3.1fKB"}};
    for (size_t i = 0; i < sizeof kUnits / sizeof kUnits[0]; ++i) {
        if (bytes > kUnits[i].unit) {
            snprintf(out, size, kUnits[i].format, prefix, (double)bytes / (double)kUnits[i].unit);
            return;
        }
    }
    snprintf(out, size, "%s%iBytes", prefix, (int)bytes);
}

// Each fixed drive's free space: "C: 1.5GB", or "C:512Bytes" for a nearly full one.
static void PMBox_UpdateDisks(void) {
    for (DWORD i = 0; i < s_DriveCount; ++i) {
        DWORD sectors, bytesPerSector, freeClusters, totalClusters;
        if (!GetDiskFreeSpaceA(s_Drives[i], &sectors, &bytesPerSector, &freeClusters,
                               &totalClusters)) {
            continue;
        }
        ULONGLONG free = (ULONGLONG)freeClusters * bytesPerSector * sectors;
        char name[8];
        snprintf(name, sizeof name, "%.*s", (int)strcspn(s_Drives[i], "\\"), s_Drives[i]);
        char text[32];
        if (free > 1024) {
            char prefix[10];
            snprintf(prefix, sizeof prefix, "%s ", name);
            PMBox_FormatBytes(text, sizeof text, prefix, free);
        } else {
            snprintf(text, sizeof text, "%s%iBytes", name, (int)free);
        }
        DWORD percent =
            totalClusters != 0 ? (DWORD)((ULONGLONG)freeClusters * 100 / totalClusters) : 0;
        SendMessageA(s_hDiskMeters[i], PMM_SETVALUE, percent, (LPARAM)text);
    }
}

// The document history tool. Start at DHTool_Scan: the shortcuts of the Recent folder, the
// seven with the newest creation times first (equal times in the order the folder gave them),
// each listed by its name without ".lnk" and with its target's small icon. Pressing one opens
// the shortcut itself, which the shell follows to the document. A shortcut whose full path
// would not fit in MAX_PATH is left out and the next newest takes its place, so that no path is
// ever cut short and no button opens another file than the one it names.
#include "VORN_DHTool.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "VORN_AppButton.h"
#include "VORN_Button.h"
#include "VORN_Error.h"
#include "VORN_Sound.h"
#include "VORN_ToolWin.h"

#define DHTOOL_SOURCE "Src\\Main\\VORN_DHTool"
#define DHTOOL_RECENT "\\Recent\\"
#define DHTOOL_PATTERN "*.lnk"
#define DHTOOL_SUFFIX_LENGTH 4

static HWND s_Parent = NULL;
static HINSTANCE s_Instance = NULL;
static int s_Box = -1;
static BoxArea s_Rect = {0, 0, 0, 0};
static ButtonBoxDesc s_Desc;
static FontBlock s_Font;
static HIMAGELIST s_ImageList = NULL;
static INT s_ImageIndices[DHTOOL_MAX_DOCUMENTS];
static char** s_Names = NULL;
static DWORD s_Count = 0;
static char s_Folder[MAX_PATH];
static size_t s_FolderLength = 0;

static void DHTool_SetFont(void);
static int DHTool_ReadFolder(WIN32_FIND_DATAA** records, DWORD* count);
static int DHTool_TakeNewest(const WIN32_FIND_DATAA* records, char* taken, DWORD count);

int DHTool_Create(HWND parent, HINSTANCE instance, int box) {
    s_Parent = parent;
    s_Instance = instance;
    s_Box = box;
    memset(&s_Desc, 0, sizeof s_Desc);
    s_Desc.flags = BBF_ICONS | BBF_CAPTIONS | BBF_SMALLICONS;
    s_Desc.columns = 1;
    s_Desc.imageIndices = s_ImageIndices;
    s_Desc.font = &s_Font;
    s_Desc.onPress = DHTool_Open;
    s_Desc.getCaption = DHTool_GetCaption;
    DHTool_SetFont();
    int size = GetSystemMetrics(SM_CYSMICON);
    s_ImageList = ImageList_Create(size, size, ILC_MASK, DHTOOL_MAX_DOCUMENTS, 0);
    if (s_ImageList == NULL) {
        Error_Report(__LINE__, DHTOOL_SOURCE, 0, "Failed to create ImageList.");
        DHTool_Destroy();
        return 0;
    }
    s_Desc.imageList = s_ImageList;
    UINT length = GetWindowsDirectoryA(s_Folder, MAX_PATH);
    if (length == 0 || length + sizeof DHTOOL_RECENT > MAX_PATH) {
        // A Windows directory that leaves no room for the folder is as good as none.
        if (length != 0) SetLastError(ERROR_FILENAME_EXCED_RANGE);
        Error_Report(__LINE__, DHTOOL_SOURCE, 1, "Function GetWindowsDirectory() failed.");
        DHTool_Destroy();
        return 0;
    }
    strcat(s_Folder, DHTOOL_RECENT);
    s_FolderLength = strlen(s_Folder);
    DHTool_Scan();
    if (!Button_Change(s_Box, &s_Desc, 0, 0, 0, 0)) {
        Error_Report(__LINE__, DHTOOL_SOURCE, 0, "Function Button_Change() failed.");
        DHTool_Destroy();
        return 0;
    }
    return 1;
}

int DHTool_Resize(LONG x, LONG y, LONG width, LONG height) {
    s_Rect.x = x;
    s_Rect.y = y;
    s_Rect.width = width;
    s_Rect.height = height;
    return Button_Move(s_Box, x, y, width, height, 0);
}

LRESULT CALLBACK DHTool_WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void DHTool_Destroy(void) {
    DHTool_ClearList();
    if (s_ImageList != NULL) {
        ImageList_Destroy(s_ImageList);
        s_ImageList = NULL;
    }
    // The box keeps the descriptor and paints through it: nothing freed may stay in it.
    s_Desc.imageList = NULL;
    s_Desc.count = 0;
    if (s_Box >= 0) {
        Button_Change(s_Box, &s_Desc, s_Rect.x, s_Rect.y, s_Rect.width, s_Rect.height);
    }
    s_Parent = NULL;
    s_Instance = NULL;
}

void DHTool_Scan(void) {
    DHTool_ClearList();
    WIN32_FIND_DATAA* records = NULL;
    DWORD count = 0;
    if (!DHTool_ReadFolder(&records, &count)) {
        free(records);
        return;
    }
    char* taken = (char*)calloc(count > 0 ? count : 1, 1);
    if (taken == NULL) {
        Error_Report(__LINE__, DHTOOL_SOURCE, 0, "Unable to allocate memory.");
        free(records);
        return;
    }
    while (s_Count < DHTOOL_MAX_DOCUMENTS) {
        int next = DHTool_TakeNewest(records, taken, count);
        if (next < 0) {
            break;
        }
        DHTool_AddEntry(s_Folder, records[next].cFileName);
    }
    free(taken);
    free(records);
}

int DHTool_AddEntry(const char* folder, const char* fileName) {
    size_t folderLength = strlen(folder);
    size_t nameLength = strlen(fileName);
    if (nameLength < DHTOOL_SUFFIX_LENGTH || folderLength + nameLength >= MAX_PATH ||
        s_Count >= DHTOOL_MAX_DOCUMENTS) {
        return 0;
    }
    DWORD i = s_Count;
    char path[MAX_PATH];
    memcpy(path, folder, folderLength);
    memcpy(path + folderLength, fileName, nameLength + 1);
    HICON icon = AppButton_GetIcon(path, 1, IDI_APPLICATION);
    s_ImageIndices[i] = icon != NULL ? ImageList_ReplaceIcon(s_ImageList, -1, icon) : -1;
    if (icon != NULL) {
        DestroyIcon(icon);
    }
    char** names = (char**)realloc(s_Names, (i + 1) * sizeof(char*));
    if (names == NULL) {
        Error_Report(__LINE__, DHTOOL_SOURCE, 0, "Unable to allocate memory.");
        return 0;
    }
    s_Names = names;
    size_t length = nameLength - DHTOOL_SUFFIX_LENGTH;
    s_Names[i] = (char*)calloc(length + 1, 1);
    if (s_Names[i] == NULL) {
        Error_Report(__LINE__, DHTOOL_SOURCE, 0, "Unable to allocate memory.");
        return 0;
    }
    memcpy(s_Names[i], fileName, length);
    ++s_Count;
    ++s_Desc.rows;
    s_Desc.count = s_Count;
    return 1;
}

void DHTool_ClearList(void) {
    for (DWORD i = 0; i < s_Count; ++i) {
        free(s_Names[i]);
    }
    free(s_Names);
    s_Names = NULL;
    s_Count = 0;
    s_Desc.rows = 0;
    s_Desc.count = 0;
}

void DHTool_Open(DWORD index) {
    static char historySound[] = "Media\\DocHist.wav";
    if (index >= s_Count) {
        return;
    }
    char path[MAX_PATH];
    int length = snprintf(path, sizeof path, "%s%s.lnk", s_Folder, s_Names[index]);
    if (length < 0 || (size_t)length >= sizeof path) {
        return;
    }
    Sound_Play(historySound, s_Parent);
    AppButton_Launch(s_Parent, path);
}

const char* DHTool_GetCaption(DWORD index) {
    return index < s_Count ? s_Names[index] : NULL;
}

static void DHTool_SetFont(void) {
    memset(&s_Font, 0, sizeof s_Font);
    s_Font.logFont.lfHeight = 14;
    s_Font.logFont.lfWidth = 8;
    s_Font.logFont.lfWeight = FW_NORMAL;
    s_Font.logFont.lfCharSet = ANSI_CHARSET;
    s_Font.logFont.lfQuality = PROOF_QUALITY;
    s_Font.logFont.lfPitchAndFamily = FF_MODERN | DEFAULT_PITCH;
    strcpy(s_Font.logFont.lfFaceName, "System");
    s_Font.textColor = 0;
    s_Font.lineGap = 2;
}

// Every shortcut of the folder, in the order of the search; 0 when there is nothing to list.
// Memory that runs out keeps the records found so far.
static int DHTool_ReadFolder(WIN32_FIND_DATAA** records, DWORD* count) {
    DWORD capacity = 8;
    *records = (WIN32_FIND_DATAA*)calloc(capacity, sizeof(WIN32_FIND_DATAA));
    if (*records == NULL) {
        Error_Report(__LINE__, DHTOOL_SOURCE, 0, "Unable to allocate memory.");
        return 0;
    }
    if (s_FolderLength + sizeof DHTOOL_PATTERN > MAX_PATH) {
        return 0;
    }
    strcpy(s_Folder + s_FolderLength, DHTOOL_PATTERN);
    HANDLE find = FindFirstFileA(s_Folder, &(*records)[0]);
    s_Folder[s_FolderLength] = '\0';
    if (find == INVALID_HANDLE_VALUE) {
        return 0;
    }
    *count = 1;
    for (;;) {
        if (*count == capacity) {
            WIN32_FIND_DATAA* grown = (WIN32_FIND_DATAA*)realloc(
                *records, (size_t)capacity * 2 * sizeof(WIN32_FIND_DATAA));
            if (grown == NULL) {
                Error_Report(__LINE__, DHTOOL_SOURCE, 0, "Unable to allocate memory.");
                break;
            }
            *records = grown;
            capacity *= 2;
        }
        if (!FindNextFileA(find, &(*records)[*count])) {
            break;
        }
        ++*count;
    }
    FindClose(find);
    return 1;
}

// The first of the records not yet taken with the latest creation time, now taken; -1 when
// every record is. Taking them one by one lists them as a stable sort, newest first, would.
static int DHTool_TakeNewest(const WIN32_FIND_DATAA* records, char* taken, DWORD count) {
    int best = -1;
    for (DWORD i = 0; i < count; ++i) {
        if (taken[i]) {
            continue;
        }
        if (best < 0 ||
            CompareFileTime(&records[best].ftCreationTime, &records[i].ftCreationTime) < 0) {
            best = (int)i;
        }
    }
    if (best >= 0) {
        taken[best] = 1;
    }
    return best;
}

// The application box. Start at AppButton_Rebuild, which extracts the icons of every button of
// every category once per reload into one image list per category; AppButton_ShowCategory then
// only swaps the current category's list into the box. AppButton_Click builds the launch path
// (category folder + prefix + name + suffix) and hands it to AppButton_Launch, which the other
// boxes use too, as they use AppButton_GetIcon.
#include "VORN_AppButton.h"

#include <stdlib.h>
#include <string.h>

#include "VORN_Button.h"
#include "VORN_CategoryButton.h"
#include "VORN_Data.h"
#include "VORN_Error.h"
#include "VORN_Sound.h"
#include "VORN_ToolWin.h"

// Fills one button box from the current category and opens the file behind a pressed button.
// AppButton_Init comes first, since it clears s_Desc, the description handed to the box. After
// each load of the data AppButton_Rebuild must run and then AppButton_ShowCategory, because the
// rebuild frees the old image lists and leaves the count at 0. Captions and paths are read from
// the model at the time of the call, through AppButton_Current.
#define APPBUTTON_SOURCE "Src\\Main\\VORN_AppButton"

static int s_Box = -1;
static ButtonBoxDesc s_Desc;
// Number of usable entries in the two arrays below. It is kept apart from
// g_DataHeader.categoryCount because Data_Free sets that to 0 while the lists here still wait to
// be freed.
static DWORD s_CachedCount = 0;
static HIMAGELIST* s_ImageLists = NULL;
static INT** s_ImageIndices = NULL;
static BoxArea s_Area = {0, 0, 0, 0};

static const CategoryRec* AppButton_Current(void);

int AppButton_Init(void) {
    memset(&s_Desc, 0, sizeof s_Desc);
    s_Desc.columns = 1;
    // Points into the global header, so a later load changes the font without this being set
    // again.
    s_Desc.font = &g_DataHeader.appStyle.font;
    s_Desc.onPress = AppButton_Click;
    s_Desc.getCaption = AppButton_GetCaption;
    memset(&s_Area, 0, sizeof s_Area);
    s_Box = Button_Create(g_hToolWin);
    if (s_Box < 0) {
        return 0;
    }
    atexit(AppButton_Cleanup);
    return 1;
}

int AppButton_Rebuild(void) {
    // Must run before the flags change: AppButton_Cleanup looks for BBF_ICONS in the old flags to
    // decide whether there are lists to destroy.
    AppButton_Cleanup();
    s_Desc.flags = g_DataHeader.appStyle.flags;
    s_Desc.count = 0;
    if (!(s_Desc.flags & BBF_ICONS)) {
        return 1;
    }
    DWORD categories = g_DataHeader.categoryCount;
    s_CachedCount = categories;
    if (categories != 0) {
        s_ImageLists = (HIMAGELIST*)calloc(categories, sizeof(HIMAGELIST));
        s_ImageIndices = (INT**)calloc(categories, sizeof(INT*));
        if (s_ImageLists == NULL || s_ImageIndices == NULL) {
            Error_Report(__LINE__, APPBUTTON_SOURCE, 0, "Unable to allocate memory.");
            // One array may exist without the other; a count of 0 keeps AppButton_Cleanup from
            // indexing the missing one.
            s_CachedCount = 0;
            AppButton_Cleanup();
            return 0;
        }
    }
    int small = (s_Desc.flags & BBF_SMALLICONS) != 0;
    int size = GetSystemMetrics(small ? SM_CYSMICON : SM_CYICON);
    for (DWORD i = 0; i < categories; ++i) {
        const CategoryRec* category = &g_DataCategories[i];
        DWORD count = category->buttonCount;
        // An empty category still gets one slot, since calloc may return NULL for zero bytes and
        // that would look like a failure.
        s_ImageIndices[i] = (INT*)calloc(count > 0 ? count : 1, sizeof(INT));
        if (s_ImageIndices[i] == NULL) {
            Error_Report(__LINE__, APPBUTTON_SOURCE, 0, "Unable to allocate memory.");
            s_CachedCount = i;
            AppButton_Cleanup();
            return 0;
        }
        s_ImageLists[i] = ImageList_Create(size, size, ILC_MASK, (int)count, 0);
        if (s_ImageLists[i] == NULL) {
            Error_Report(__LINE__, APPBUTTON_SOURCE, 0, "Unable to create Image List.");
            // Cleanup stops before entry i, so this entry's indices are freed here; a failure at i
            // = 2 leaves entries 0 and 1 to it.
            free(s_ImageIndices[i]);
            s_ImageIndices[i] = NULL;
            s_CachedCount = i;
            AppButton_Cleanup();
            return 0;
        }
        for (DWORD j = 0; j < count; ++j) {
            const ButtonRec* button = &category->buttons[j];
            // The whole path, however long: the icon is that of the file the button opens.
            char* path =
                AppButton_JoinPath(category->folder, button->prefix, button->name, button->suffix);
            // If the join ran out of memory, path is NULL and the stock icon is used.
            HICON icon = AppButton_GetIcon(path, small, IDI_APPLICATION);
            free(path);
            s_ImageIndices[i][j] = -1;
            if (icon == NULL) {
                Error_Report(__LINE__, APPBUTTON_SOURCE, 0, "Unable to retrieve icon from file.");
                continue;
            }
            // Appending returns the position in the list, which falls behind j once an icon fails:
            // if only button 1 fails, buttons 0, 1 and 2 get 0, -1 and 1.
            s_ImageIndices[i][j] = ImageList_ReplaceIcon(s_ImageLists[i], -1, icon);
            if (s_ImageIndices[i][j] == -1) {
                Error_Report(__LINE__, APPBUTTON_SOURCE, 0, "Unable to add icon to Image List.");
            }
            DestroyIcon(icon);
        }
    }
    return 1;
}

int AppButton_ShowCategory(void) {
    const CategoryRec* category = AppButton_Current();
    s_Desc.count = 0;
    s_Desc.imageList = NULL;
    s_Desc.imageIndices = NULL;
    if (category != NULL) {
        DWORD current = (DWORD)g_CategoryCurrent;
        s_Desc.count = category->buttonCount;
        // Without BBF_ICONS there is no cache, and the box gets its buttons with null image
        // fields.
        if (s_ImageLists != NULL && current < s_CachedCount) {
            s_Desc.imageList = s_ImageLists[current];
            s_Desc.imageIndices = s_ImageIndices[current];
        }
    }
    return Button_Change(s_Box, &s_Desc, s_Area.x, s_Area.y, s_Area.width, s_Area.height);
}

// Reached through s_Desc.onPress. The index is checked against the model as it is now, which may
// have been reloaded since the box was filled.
void AppButton_Click(DWORD index) {
    const CategoryRec* category = AppButton_Current();
    if (category == NULL || index >= category->buttonCount) {
        return;
    }
    const ButtonRec* button = &category->buttons[index];
    char* path = AppButton_JoinPath(category->folder, button->prefix, button->name, button->suffix);
    if (path == NULL) {
        Error_Report(__LINE__, APPBUTTON_SOURCE, 0, "Unable to allocate memory.");
        return;
    }
    AppButton_Launch(g_hToolWin, path);
    free(path);
}

const char* AppButton_GetCaption(DWORD index) {
    const CategoryRec* category = AppButton_Current();
    if (category == NULL || index >= category->buttonCount) {
        return NULL;
    }
    return category->buttons[index].name;
}

HICON AppButton_GetIcon(const char* path, int small, LPCSTR stockIcon) {
    if (path != NULL) {
        SHFILEINFOA info;
        memset(&info, 0, sizeof info);
        info.hIcon = NULL;
        // A failed call may leave anything in the record: only a success gives an icon.
        DWORD_PTR found = SHGetFileInfoA(path, 0, &info, sizeof info,
                                         SHGFI_ICON | (small ? SHGFI_SMALLICON : SHGFI_LARGEICON));
        if (found != 0 && info.hIcon != NULL) {
            return info.hIcon;
        }
    }
    return LoadIconA(NULL, stockIcon);
}

int AppButton_Launch(HWND owner, const char* path) {
    static char launchSound[] = "Media\\Application.wav";
    if (path == NULL) {
        return 0;
    }
    SHELLEXECUTEINFOA info;
    memset(&info, 0, sizeof info);
    info.cbSize = sizeof info;
    // Asks for the process handle, which this function then has to close. It can be NULL even on
    // success, for instance when a document opens in a program already running, hence the test
    // below.
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.hwnd = owner;
    info.lpFile = path;
    info.nShow = SW_SHOWNORMAL;
    Sound_Play(launchSound, g_hToolWin);
    BOOL started = ShellExecuteExA(&info);
    // Nobody waits for the program; the handle is not kept.
    if (started && info.hProcess != NULL) {
        CloseHandle(info.hProcess);
    }
    return started;
}

// Remembers the area as well as moving the box, because AppButton_ShowCategory passes it again
// with each change of category.
int AppButton_Resize(LONG x, LONG y, LONG width, LONG height) {
    s_Area.x = x;
    s_Area.y = y;
    s_Area.width = width;
    s_Area.height = height;
    return Button_Move(s_Box, x, y, width, height, 0);
}

void AppButton_Cleanup(void) {
    if ((s_Desc.flags & BBF_ICONS) && s_ImageLists != NULL) {
        for (DWORD i = 0; i < s_CachedCount; ++i) {
            if (s_ImageLists[i] != NULL && !ImageList_Destroy(s_ImageLists[i])) {
                Error_Report(__LINE__, APPBUTTON_SOURCE, 0, "Unable to destroy Image List.");
            }
            free(s_ImageIndices[i]);
        }
    }
    free(s_ImageLists);
    free(s_ImageIndices);
    s_ImageLists = NULL;
    s_ImageIndices = NULL;
    s_CachedCount = 0;
    // The box keeps the descriptor and paints through it: nothing freed may stay in it.
    s_Desc.imageList = NULL;
    s_Desc.imageIndices = NULL;
}

// Joins the parts with no separator, so the folder must bring its own final backslash:
// "C:\Tools\", "", "Edit" and ".exe" give 9 + 0 + 4 + 4 = 17 characters in an 18-byte block. A
// NULL part counts as empty. The caller frees the result, which is NULL when memory runs out.
char* AppButton_JoinPath(const char* a, const char* b, const char* c, const char* d) {
    const char* parts[4] = {a, b, c, d};
    size_t length = 0;
    for (const char* part : parts) {
        length += part != NULL ? strlen(part) : 0;
    }
    char* path = (char*)calloc(length + 1, 1);
    if (path == NULL) {
        return NULL;
    }
    for (const char* part : parts) {
        if (part != NULL) strcat(path, part);
    }
    return path;
}

// The current category, when the loaded model still holds it.
static const CategoryRec* AppButton_Current(void) {
    if (g_CategoryCurrent < 0 || (DWORD)g_CategoryCurrent >= g_DataHeader.categoryCount ||
        g_DataCategories == NULL) {
        return NULL;
    }
    // The record belongs to the model, so the pointer must not be kept past the next Data_Free.
    return &g_DataCategories[g_CategoryCurrent];
}

// The global box. Start at GlobalButton_Rebuild (the buttons with their icons, in a grid that
// the box derives from its shape) and GlobalButton_Click, which launches the button's file and,
// unlike an application button, says so when the shell cannot start it.
#include "VORN_GlobalButton.h"

#include <stdlib.h>
#include <string.h>

#include "VORN_AppButton.h"
#include "VORN_Button.h"
#include "VORN_Data.h"
#include "VORN_Error.h"
#include "VORN_Sound.h"
#include "VORN_ToolWin.h"

// Puts one button on the toolbar for each record of g_DataGlobals, and a button's index is its
// record's index there. One static descriptor ties the parts together: Init fills in its font and
// callbacks once, and Rebuild refreshes its flags, count and icons from the loaded configuration
// and hands it to the button module. Init must succeed first, since Rebuild and Resize work on the
// box number it stores.
#define GLOBALBUTTON_SOURCE "Src\\Main\\VORN_GlobalButton"

static int s_Box = -1;
static ButtonBoxDesc s_Desc;
static HIMAGELIST s_ImageList = NULL;
// Maps button index to position in s_ImageList, with -1 for a button without an icon.
static INT* s_ImageIndices = NULL;
// The last rectangle given to Resize, so that a rebuild can put the box back in the same place.
static BoxArea s_Area = {0, 0, 0, 0};

static void GlobalButton_AddIcons(int small);

int GlobalButton_Init(void) {
    memset(&s_Desc, 0, sizeof s_Desc);
    // Points into g_DataHeader itself, so the pointer needs no refresh when a rebuild takes over
    // new settings.
    s_Desc.font = &g_DataHeader.globalStyle.font;
    s_Desc.onPress = GlobalButton_Click;
    s_Desc.getCaption = GlobalButton_GetCaption;
    s_Box = Button_Create(g_hToolWin);
    if (s_Box < 0) {
        return 0;
    }
    atexit(GlobalButton_Cleanup);
    return 1;
}

int GlobalButton_Rebuild(void) {
    // Must run before the flags are overwritten: Cleanup looks at the old BBF_ICONS bit to decide
    // whether there is an image list and index array to free.
    GlobalButton_Cleanup();
    s_Desc.flags = g_DataHeader.globalStyle.flags;
    s_Desc.count = g_DataHeader.globalCount;
    if (s_Desc.flags & BBF_ICONS) {
        DWORD count = s_Desc.count;
        // At least one element is requested, because calloc may return NULL for zero bytes, which
        // would look like a lack of memory.
        s_ImageIndices = (INT*)calloc(count > 0 ? count : 1, sizeof(INT));
        if (s_ImageIndices == NULL) {
            Error_Report(__LINE__, GLOBALBUTTON_SOURCE, 0, "Unable to allocate memory.");
            return 0;
        }
        int small = (s_Desc.flags & BBF_SMALLICONS) != 0;
        int size = GetSystemMetrics(small ? SM_CYSMICON : SM_CYICON);
        s_ImageList = ImageList_Create(size, size, ILC_MASK, (int)count, 0);
        if (s_ImageList == NULL) {
            Error_Report(__LINE__, GLOBALBUTTON_SOURCE, 0, "Failed to create ImageList.");
            // The new flags already hold BBF_ICONS, so this frees the index array allocated above.
            GlobalButton_Cleanup();
            return 0;
        }
        GlobalButton_AddIcons(small);
        s_Desc.imageList = s_ImageList;
        s_Desc.imageIndices = s_ImageIndices;
    }
    return Button_Change(s_Box, &s_Desc, s_Area.x, s_Area.y, s_Area.width, s_Area.height) ? 1 : 0;
}

void GlobalButton_Click(DWORD index) {
    static char launchSound[] = "Media\\Application.wav";
    if (index >= g_DataHeader.globalCount || g_DataGlobals == NULL) {
        Error_Report(__LINE__, GLOBALBUTTON_SOURCE, 0, "Button Id out of range.");
        return;
    }
    const ButtonRec* button = &g_DataGlobals[index];
    char* path = AppButton_JoinPath(button->prefix, button->name, button->suffix, NULL);
    if (path == NULL) {
        Error_Report(__LINE__, GLOBALBUTTON_SOURCE, 0, "Unable to allocate memory.");
        return;
    }
    SHELLEXECUTEINFOA info;
    memset(&info, 0, sizeof info);
    info.cbSize = sizeof info;
    // Asks the shell for the process handle, which this function then has to close.
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.hwnd = g_hToolWin;
    info.lpFile = path;
    info.nShow = SW_SHOWNORMAL;
    Sound_Play(launchSound, g_hToolWin);
    if (!ShellExecuteExA(&info)) {
        // Reported before free, so that no other call comes between the failure and the reading of
        // the last error.
        Error_Report(__LINE__, GLOBALBUTTON_SOURCE, 1, "Unable to launch application.");
    } else if (info.hProcess != NULL) {
        // A successful launch may start no new process and then gives no handle.
        CloseHandle(info.hProcess);
    }
    free(path);
}

const char* GlobalButton_GetCaption(DWORD index) {
    if (index >= g_DataHeader.globalCount || g_DataGlobals == NULL) {
        return NULL;
    }
    // The caller gets the record's own string, not a copy, and must not free it.
    return g_DataGlobals[index].name;
}

int GlobalButton_Resize(LONG x, LONG y, LONG width, LONG height) {
    s_Area.x = x;
    s_Area.y = y;
    s_Area.width = width;
    s_Area.height = height;
    return Button_Move(s_Box, x, y, width, height, 0);
}

void GlobalButton_Cleanup(void) {
    if (s_Desc.flags & BBF_ICONS) {
        if (s_ImageList != NULL && !ImageList_Destroy(s_ImageList)) {
            Error_Report(__LINE__, GLOBALBUTTON_SOURCE, 0, "Failed to destroy ImageList.");
        }
        // Clearing both pointers lets Cleanup run again, at the next rebuild or at exit, without a
        // second release.
        s_ImageList = NULL;
        free(s_ImageIndices);
        s_ImageIndices = NULL;
    }
    // The box keeps the descriptor and paints through it: nothing freed may stay in it.
    s_Desc.imageList = NULL;
    s_Desc.imageIndices = NULL;
}

static void GlobalButton_AddIcons(int small) {
    for (DWORD i = 0; i < s_Desc.count; ++i) {
        const ButtonRec* button = &g_DataGlobals[i];
        char* path = AppButton_JoinPath(button->prefix, button->name, button->suffix, NULL);
        HICON icon = AppButton_GetIcon(path, small, IDI_APPLICATION);
        free(path);
        // Set before the icon is checked, so a button whose icon fails keeps -1 while the loop
        // goes on with the others.
        s_ImageIndices[i] = -1;
        if (icon == NULL) {
            Error_Report(__LINE__, GLOBALBUTTON_SOURCE, 0, "Failed to retrieve icon from file.");
            continue;
        }
        // Passing -1 appends the icon. Positions can fall behind button indices: if the second of
        // three icons cannot be retrieved, the array becomes 0, -1, 1.
        s_ImageIndices[i] = ImageList_ReplaceIcon(s_ImageList, -1, icon);
        if (s_ImageIndices[i] == -1) {
            Error_Report(__LINE__, GLOBALBUTTON_SOURCE, 0, "Failed to add icon to ImageList.");
        }
        // The image list holds its own copy of the picture, so the icon is released whether or not
        // it was added.
        DestroyIcon(icon);
    }
}

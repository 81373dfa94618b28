// The category box. Start at CategoryButton_Rebuild, which fills the box from the loaded
// categories with the icons of their folders, and CategoryButton_Select, which makes a category
// current, plays its sound and has the application box show its buttons.
#include "VORN_CategoryButton.h"

#include <stdlib.h>
#include <string.h>

#include "VORN_AppButton.h"
#include "VORN_Button.h"
#include "VORN_Data.h"
#include "VORN_Error.h"
#include "VORN_Sound.h"
#include "VORN_ToolWin.h"

#define CATEGORYBUTTON_SOURCE "Src\\Main\\VORN_CategoryButton"

INT g_CategoryCurrent = -1;

static int s_Box = -1;
static ButtonBoxDesc s_Desc;
static HIMAGELIST s_ImageList = NULL;
static INT* s_ImageIndices = NULL;
static BoxArea s_Area = {0, 0, 0, 0};

static void CategoryButton_AddIcons(int small);

int CategoryButton_Init(void) {
    memset(&s_Desc, 0, sizeof s_Desc);
    s_Desc.columns = 1;
    s_Desc.font = &g_DataHeader.categoryStyle.font;
    s_Desc.onPress = CategoryButton_Select;
    s_Desc.getCaption = CategoryButton_GetCaption;
    s_Box = Button_Create(g_hToolWin);
    if (s_Box < 0) {
        return 0;
    }
    atexit(CategoryButton_Cleanup);
    return 1;
}

int CategoryButton_Rebuild(void) {
    CategoryButton_Cleanup();
    s_Desc.flags = g_DataHeader.categoryStyle.flags | BBF_KEEPSELECTION;
    s_Desc.count = g_DataHeader.categoryCount;
    if (s_Desc.flags & BBF_ICONS) {
        DWORD count = s_Desc.count;
        s_ImageIndices = (INT*)calloc(count > 0 ? count : 1, sizeof(INT));
        if (s_ImageIndices == NULL) {
            Error_Report(__LINE__, CATEGORYBUTTON_SOURCE, 0, "Unable to allocate memory.");
            return 0;
        }
        int small = (s_Desc.flags & BBF_SMALLICONS) != 0;
        int size = GetSystemMetrics(small ? SM_CYSMICON : SM_CYICON);
        s_ImageList = ImageList_Create(size, size, ILC_MASK, (int)count, 0);
        if (s_ImageList == NULL) {
            Error_Report(__LINE__, CATEGORYBUTTON_SOURCE, 0, "Failed to create ImageList.");
            CategoryButton_Cleanup();
            return 0;
        }
        CategoryButton_AddIcons(small);
        s_Desc.imageList = s_ImageList;
        s_Desc.imageIndices = s_ImageIndices;
    } else {
        s_Desc.imageList = NULL;
        s_Desc.imageIndices = NULL;
    }
    return Button_Change(s_Box, &s_Desc, s_Area.x, s_Area.y, s_Area.width, s_Area.height) ? 1 : 0;
}

void CategoryButton_Select(DWORD index) {
    static char categorySound[] = "Media\\Category.wav";
    DWORD categories = g_DataHeader.categoryCount;
    if (categories == 0 && index == 0) {
        g_CategoryCurrent = -1;
        AppButton_ShowCategory();
        return;
    }
    if (index >= categories) {
        Error_Report(__LINE__, CATEGORYBUTTON_SOURCE, 0, "Button Id is out of range.");
        return;
    }
    if ((INT)index == g_CategoryCurrent) {
        return;
    }
    g_CategoryCurrent = (INT)index;
    Sound_Play(categorySound, g_hToolWin);
    AppButton_ShowCategory();
}

const char* CategoryButton_GetCaption(DWORD index) {
    if (index >= g_DataHeader.categoryCount || g_DataCategories == NULL) {
        return NULL;
    }
    return g_DataCategories[index].name;
}

int CategoryButton_Resize(LONG x, LONG y, LONG width, LONG height) {
    s_Area.x = x;
    s_Area.y = y;
    s_Area.width = width;
    s_Area.height = height;
    return Button_Move(s_Box, x, y, width, height, 0);
}

void CategoryButton_Cleanup(void) {
    if (s_Desc.flags & BBF_ICONS) {
        if (s_ImageList != NULL && !ImageList_Destroy(s_ImageList)) {
            Error_Report(__LINE__, CATEGORYBUTTON_SOURCE, 0, "Failed to destroy ImageList.");
        }
        s_ImageList = NULL;
        free(s_ImageIndices);
        s_ImageIndices = NULL;
    }
    // The box keeps the descriptor and paints through it: nothing freed may stay in it.
    s_Desc.imageList = NULL;
    s_Desc.imageIndices = NULL;
    g_CategoryCurrent = -1;
}

// Each category shows the icon of its folder: the folder text without its last character, so
// that "C:\Programs\" gives the folder itself.
static void CategoryButton_AddIcons(int small) {
    for (DWORD i = 0; i < s_Desc.count; ++i) {
        char path[MAX_PATH];
        const char* folder = g_DataCategories[i].folder;
        strncpy(path, folder != NULL ? folder : "", MAX_PATH - 1);
        path[MAX_PATH - 1] = '\0';
        // A character may take more than one byte: the cut keeps whole characters only.
        size_t length = strlen(path);
        if (length > 0) {
            *CharPrevA(path, path + length) = '\0';
        }
        s_ImageIndices[i] = -1;
        HICON icon = AppButton_GetIcon(path, small, IDI_WINLOGO);
        if (icon == NULL) {
            Error_Report(__LINE__, CATEGORYBUTTON_SOURCE, 0, "Failed to get icon from file.");
            continue;
        }
        s_ImageIndices[i] = ImageList_ReplaceIcon(s_ImageList, -1, icon);
        if (s_ImageIndices[i] == -1) {
            Error_Report(__LINE__, CATEGORYBUTTON_SOURCE, 0, "Failed to add icon to Image List.");
        }
        DestroyIcon(icon);
    }
}

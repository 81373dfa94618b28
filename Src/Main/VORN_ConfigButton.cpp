// The configuration box. Start at ConfigButton_Action: the configuration program gets the
// toolbar window's handle in decimal so that it can ask for a reload, the help file opens at its
// contents, and a confirmed shutdown dialog takes the launcher down. The box never changes on a
// reload.
#include "VORN_ConfigButton.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "../../Resources/resource.h"
#include "VORN_Button.h"
#include "VORN_Error.h"
#include "VORN_Main.h"
#include "VORN_Shutdown.h"
#include "VORN_ToolWin.h"

#define CONFIGBUTTON_SOURCE "Src\\Main\\VORN_ConfigButton"
#define CONFIGBUTTON_COUNT 3

static int s_Box = -1;
static ButtonBoxDesc s_Desc;
static HIMAGELIST s_ImageList = NULL;
static INT s_ImageIndices[CONFIGBUTTON_COUNT] = {-1, -1, -1};
static BoxArea s_Area = {0, 0, 0, 0};

static void ConfigButton_StartConfig(void);

int ConfigButton_Init(void) {
    static const WORD icons[CONFIGBUTTON_COUNT] = {IDI_CONFIG, IDI_HELP, IDI_SHUTDOWN};
    memset(&s_Desc, 0, sizeof s_Desc);
    s_Desc.flags = BBF_ICONS | BBF_SMALLICONS;
    s_Desc.count = CONFIGBUTTON_COUNT;
    s_Desc.rows = 1;
    s_Desc.columns = 0;
    s_Desc.imageIndices = s_ImageIndices;
    s_Desc.onPress = ConfigButton_Action;
    s_Box = Button_Create(g_hToolWin);
    if (s_Box < 0) {
        return 0;
    }
    int size = GetSystemMetrics(SM_CYSMICON);
    s_ImageList = ImageList_Create(size, size, ILC_MASK, CONFIGBUTTON_COUNT, 0);
    if (s_ImageList == NULL) {
        Error_Report(__LINE__, CONFIGBUTTON_SOURCE, 0, "Unable to create ImageList.");
        ConfigButton_Cleanup();
        return 0;
    }
    s_Desc.imageList = s_ImageList;
    for (int i = 0; i < CONFIGBUTTON_COUNT; ++i) {
        s_ImageIndices[i] = -1;
        HICON icon = LoadIconA(g_hInst, MAKEINTRESOURCEA(icons[i]));
        if (icon == NULL) {
            Error_Report(__LINE__, CONFIGBUTTON_SOURCE, 0, "Failed to load icon.");
            continue;
        }
        s_ImageIndices[i] = ImageList_ReplaceIcon(s_ImageList, -1, icon);
        if (s_ImageIndices[i] == -1) {
            Error_Report(__LINE__, CONFIGBUTTON_SOURCE, 0, "Failed to add icon to Image List.");
        }
        DestroyIcon(icon);
    }
    ConfigButton_Show();
    atexit(ConfigButton_Cleanup);
    return 1;
}

void ConfigButton_Action(DWORD index) {
    switch (index) {
        case 0: ConfigButton_StartConfig(); break;
        case 1: WinHelpA(g_hToolWin, "Vornbar.hlp", HELP_CONTENTS, 0); break;
        case 2:
            if (Shutdown_Dialog(g_hInst, g_hToolWin) == 1) {
                ToolWin_Destroy();
                PostQuitMessage(0);
            }
            break;
        default: break;
    }
}

int ConfigButton_Resize(LONG x, LONG y, LONG width, LONG height) {
    s_Area.x = x;
    s_Area.y = y;
    s_Area.width = width;
    s_Area.height = height;
    return Button_Move(s_Box, x, y, width, height, 0);
}

int ConfigButton_Show(void) {
    return Button_Change(s_Box, &s_Desc, s_Area.x, s_Area.y, s_Area.width, s_Area.height);
}

void ConfigButton_Cleanup(void) {
    if (s_ImageList != NULL) {
        if (!ImageList_Destroy(s_ImageList)) {
            Error_Report(__LINE__, CONFIGBUTTON_SOURCE, 0, "Failed to destroy ImageList.");
        }
        s_ImageList = NULL;
        s_Desc.imageList = NULL;
    }
}

void ConfigButton_Notify(void) {}

// The program is looked up as the shell looks up a bare name: in the launcher's working
// directory, where the build puts Config.exe. It starts there too, beside the files it edits.
static void ConfigButton_StartConfig(void) {
    char parameters[16];
    snprintf(parameters, sizeof parameters, "%i", (int)(INT_PTR)g_hToolWin);
    SHELLEXECUTEINFOA info;
    memset(&info, 0, sizeof info);
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.hwnd = g_hToolWin;
    info.lpFile = "Config.exe";
    info.lpParameters = parameters;
    info.lpDirectory = ".";
    info.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExA(&info)) {
        Error_Report(__LINE__, CONFIGBUTTON_SOURCE, 1, "Failed to execute Config.exe.");
    } else if (info.hProcess != NULL) {
        CloseHandle(info.hProcess);
    }
}

// Starting and stopping the launcher's modules in process, in WinMain's order, without its
// message loop; the clean-ups run as at exit, last started first.
#pragma once

#include <gtest/gtest.h>

#include "VORN_AppButton.h"
#include "VORN_Button.h"
#include "VORN_CategoryButton.h"
#include "VORN_ConfigButton.h"
#include "VORN_Data.h"
#include "VORN_GlobalButton.h"
#include "VORN_Main.h"
#include "VORN_PM.h"
#include "VORN_PMBox.h"
#include "VORN_ToolBox.h"
#include "VORN_ToolWin.h"

namespace vorn::test {

inline void startLauncherModules() {
    g_hInst = reinterpret_cast<HINSTANCE>(0x400000);
    InitCommonControls();
    ASSERT_EQ(Data_Init(), 1);
    ASSERT_EQ(ToolWin_Init(nullptr, SW_SHOWDEFAULT), 1);
    ASSERT_EQ(Button_Init(g_hInst), 1);
    ASSERT_EQ(CategoryButton_Init(), 1);
    ASSERT_EQ(AppButton_Init(), 1);
    ASSERT_EQ(GlobalButton_Init(), 1);
    ASSERT_EQ(PMBox_Create(), 1);
    ASSERT_EQ(ConfigButton_Init(), 1);
    ASSERT_EQ(ToolBox_Create(), 1);
}

inline void stopLauncherModules() {
    ToolBox_Cleanup();
    ConfigButton_Cleanup();
    PMBox_Cleanup();
    PM_Unregister();
    GlobalButton_Cleanup();
    AppButton_Cleanup();
    CategoryButton_Cleanup();
    Button_DestroyAll();
    ToolWin_Cleanup();
    Data_Free();
}

}  // namespace vorn::test

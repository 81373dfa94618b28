// The classes the system provides to every program: BUTTON, STATIC and the dialog class, as far
// as the message box and the launcher's windows need them.
#pragma once

#include "../Api/User.h"

namespace vorn::user {

constexpr const char* kDialogClass = "#32770";

constexpr const char* kDesktopClass = "#32769";

// Registers them once per process (again after a reset).
void registerSystemClasses();

struct WindowClass;
// The class of the desktop window.
WindowClass* desktopClass();

// The controls' window procedures, one file each; their state lives in the window's extra bytes.
LRESULT CALLBACK Button_Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK Static_Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ListBox_Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK Edit_Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
inline constexpr int kButtonExtraBytes = 2 * sizeof(LONG_PTR);
inline constexpr int kStaticExtraBytes = 2 * sizeof(LONG_PTR);
inline constexpr int kListBoxExtraBytes = sizeof(LONG_PTR);
inline constexpr int kEditExtraBytes = 7 * sizeof(LONG_PTR);  // EditState.h

}  // namespace vorn::user

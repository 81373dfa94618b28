// The phone dialer tool: the phone book as a list, a twelve-key keypad, the dial string box and
// the buttons "Add/Edit" and "Dial", which hands the dial string to the desktop's dialer through
// assisted telephony. The book lives in PhoneList.cfg, with its backup PhoneList.old.
#pragma once

#include "Win32.h"

#define PHTOOL_KEYS 12

// One entry of the phone book: two owned texts, never empty when they come from the dialog.
struct PhoneEntry {
    char* name;
    char* number;
};

int PHTool_Create(HWND parent, HINSTANCE instance, int box);
int PHTool_Resize(LONG x, LONG y, LONG width, LONG height);
LRESULT CALLBACK PHTool_WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void PHTool_Destroy(void);
void PHTool_OnKey(DWORD index);
void PHTool_Dial(void);
void PHTool_ShowSelected(void);

// The phone book: read from PhoneList.cfg into a new array (its count returned), written back
// whole, shown in the list, changed by the Delete key and the entry dialog.
DWORD PHTool_LoadBook(PhoneEntry** book);
void PHTool_FreeBook(PhoneEntry* book, DWORD count);
int PHTool_SaveBook(void);
int PHTool_FillList(void);
void PHTool_DeleteEntry(void);
void PHTool_EditEntry(void);
INT_PTR CALLBACK PHTool_EntryDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
int PHTool_EntryDlgInit(HWND dialog);
int PHTool_EntryDlgStore(HWND dialog);

// For tests: the book in memory, the tool's windows and its entry mode (1 create, 0 edit).
DWORD PHTool_Count(void);
const PhoneEntry* PHTool_Entry(DWORD index);
HWND PHTool_ListBox(void);
HWND PHTool_DialBox(void);
HWND PHTool_DialButton(void);
HWND PHTool_EditButton(void);
int PHTool_EntryMode(void);
// For tests: the telephony library is bound again at the next "Dial".
void PHTool_UnbindTelephony(void);

// The phone dialer tool and its phone book. Start at PHTool_Create, which lays the keypad into
// the tool box's button box and makes the list, the dial string box and the two buttons, then
// reads the book; PHTool_WndProc takes their notifications. "Dial" binds tapiRequestMakeCallA
// of TAPI32.DLL at its first use, so that the launcher starts without the library.
//
// PhoneList.cfg is the count, then each entry's name and number as Strings (Data_ReadString,
// Data_WriteString), stored as a text-mode file: every byte 0x0A of that layout is written as
// 0x0D 0x0A, and reading takes each 0x0D 0x0A back as 0x0A. The layout is read from and written
// to a temporary file in between, so that the data module's String functions see plain bytes.
// A save writes the whole book into PhoneList.new and renames it over PhoneList.cfg, so that a
// crash, a failed write or a full disk leaves the last good file in place; PhoneList.old, the
// backup, is copied only from a file that was read whole (a damaged one only when there is no
// backup yet).
#include "VORN_PHTool.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "../../Resources/resource.h"
#include "VORN_Button.h"
#include "VORN_Data.h"
#include "VORN_Error.h"
#include "VORN_Sound.h"
#include "VORN_ToolWin.h"

#define PHTOOL_SOURCE "Src\\Main\\VORN_PHTool"
#define PHTOOL_BOOK "PhoneList.cfg"
#define PHTOOL_NEW "PhoneList.new"
#define PHTOOL_BACKUP "PhoneList.old"
#define PHTOOL_SCRATCH "PhoneList.tmp"
#define PHTOOL_NO_MEMORY "Unable to allocate memory."
#define PHTOOL_OPEN_FAILED "Failed to open PhoneList.Cfg."
#define PHTOOL_READ_FAILED "Function fread() failed while reading PhoneList.Cfg."
#define PHTOOL_WRITE_FAILED "Function fwrite() failed while writing to PhoneList.Cfg."
#define PHTOOL_ENTRY_TITLE "Phone Book Entry Error"

// The smallest entry the layout can hold: two Strings of one zero byte each.
#define PHTOOL_MIN_ENTRY (2 * (4 + 1))
#define PHTOOL_CHUNK 4096

// The list box asks about keys: these answers say "done" and "do as usual".
#define PHTOOL_KEY_HANDLED (-2)
#define PHTOOL_KEY_DEFAULT (-1)

typedef LONG(WINAPI* PHTOOL_MAKECALL)(LPCSTR, LPCSTR, LPCSTR, LPCSTR);

// The keypad in button order (4 rows of 3): its icons and the characters it types.
static const WORD s_KeyIcons[PHTOOL_KEYS] = {IDI_KEY1, IDI_KEY2,    IDI_KEY3, IDI_KEY4,
                                             IDI_KEY5, IDI_KEY6,    IDI_KEY7, IDI_KEY8,
                                             IDI_KEY9, IDI_KEYSTAR, IDI_KEY0, IDI_KEYHASH};
static const char s_KeyChars[PHTOOL_KEYS + 1] = "123456789*0#";

// What the user is told when the telephony service refuses a request.
struct PHToolCallText {
    LONG result;
    const char* text;
};
static const PHToolCallText s_CallTexts[] = {
    {TAPIERR_INVALPOINTER, "Function tapiRequestMakeCall() failed -- INVALPOINTER."},
    {TAPIERR_INVALDESTADDRESS, "Function tapiRequestMakeCall() failed -- INVALDESTADDRESS."},
    {TAPIERR_REQUESTQUEUEFULL, "Function tapiRequestMakeCall() failed -- REQUESTQUEUEFULL."},
    {TAPIERR_NOREQUESTRECIPIENT, "Function tapiRequestMakeCall() failed -- NOREQUESTRECIPIENT."},
};
static const char s_UnknownCallText[] = "Function tapiRequestMakeCall() failed -- Unknown Error.";

static HWND s_Parent = NULL;
static HINSTANCE s_Instance = NULL;
static int s_Box = -1;
static HIMAGELIST s_ImageList = NULL;
static INT s_ImageIndices[PHTOOL_KEYS];
static ButtonBoxDesc s_Desc;
static BoxArea s_Rect = {0, 0, 0, 0};
static HWND s_ListBox = NULL;
static HWND s_DialBox = NULL;
static HWND s_DialButton = NULL;
static HWND s_EditButton = NULL;
static int s_EntryMode = 1;
static int s_OwnChange = 0;

static PhoneEntry* s_Book = NULL;
static DWORD s_Count = 0;
static DWORD s_CurrentEntry = 0;
// Whether PhoneList.cfg, as it stands, was read whole (or written by this tool).
static int s_BookWhole = 0;
// Counts the dialers torn down, so that an entry dialog outliving its dialer (a reload while it
// was open) changes no book.
static DWORD s_Generation = 0;
static DWORD s_DialogGeneration = 0;

// Whether the layout's scratch file is the named one beside the book, to be removed.
static int s_ScratchNamed = 0;

// The telephony binding, made at the first "Dial" and kept.
static int s_TapiBound = 0;
static HMODULE s_Tapi = NULL;
static PHTOOL_MAKECALL s_MakeCall = NULL;

static int PHTool_Fail(int line, const char* message);
static int PHTool_LoadIcons(int size);
static HWND PHTool_MakeWindow(DWORD exStyle, const char* cls, const char* title, DWORD style);
static LRESULT PHTool_OnCommand(HWND from, WORD code);
static void PHTool_OnDialChange(void);
static char* PHTool_ReadDialString(void);
static LONG PHTool_MakeCall(const char* number);
static const char* PHTool_CallText(LONG result);
static int PHTool_SelectedIndex(DWORD* index);
static FILE* PHTool_OpenScratch(void);
static void PHTool_CloseScratch(FILE* file);
static FILE* PHTool_OpenLayout(void);
static int PHTool_Untranslate(FILE* from, FILE* to);
static int PHTool_Translate(FILE* from, FILE* to);
static size_t PHTool_StreamSize(FILE* file);
static int PHTool_ReadText(FILE* file, size_t size, char** place);
static int PHTool_WriteLayout(FILE* file);
static int PHTool_WriteNewFile(void);
static char* PHTool_ReadField(HWND dialog, int id);

int PHTool_Create(HWND parent, HINSTANCE instance, int box) {
    s_Parent = parent;
    s_Instance = instance;
    s_Box = box;
    s_EntryMode = 1;
    s_OwnChange = 0;
    memset(&s_Desc, 0, sizeof s_Desc);
    s_Desc.flags = BBF_ICONS;
    s_Desc.count = PHTOOL_KEYS;
    s_Desc.rows = 4;
    s_Desc.columns = 3;
    s_Desc.imageIndices = s_ImageIndices;
    s_Desc.onPress = PHTool_OnKey;
    int size = GetSystemMetrics(SM_CYICON);
    s_ImageList = ImageList_Create(size, size, ILC_MASK, PHTOOL_KEYS, 0);
    if (s_ImageList == NULL) {
        return PHTool_Fail(__LINE__, "Failed to create ImageList.");
    }
    s_Desc.imageList = s_ImageList;
    if (!PHTool_LoadIcons(size)) {
        return 0;
    }
    if (!Button_Change(s_Box, &s_Desc, 0, 0, 0, 0)) {
        return PHTool_Fail(__LINE__, "Function Button_Change() failed.");
    }
    s_DialButton = PHTool_MakeWindow(0, "BUTTON", "Dial", WS_CHILD | WS_VISIBLE);
    if (s_DialButton == NULL) {
        return PHTool_Fail(__LINE__, "Function CreateWindow() failed while creating Dial Button.");
    }
    s_EditButton = PHTool_MakeWindow(0, "BUTTON", "Add/Edit", WS_CHILD | WS_VISIBLE);
    if (s_EditButton == NULL) {
        return PHTool_Fail(__LINE__,
                           "Function CreateWindow() failed while creating Phone Book Button.");
    }
    s_ListBox = PHTool_MakeWindow(WS_EX_CLIENTEDGE, "LISTBOX", "List Box",
                                  WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY |
                                      LBS_SORT | LBS_NOINTEGRALHEIGHT | LBS_WANTKEYBOARDINPUT);
    if (s_ListBox == NULL) {
        return PHTool_Fail(__LINE__, "Function CreateWindowEx() failed while creating ListBox.");
    }
    s_Count = PHTool_LoadBook(&s_Book);
    if (!PHTool_FillList()) {
        PHTool_Destroy();
        return 0;
    }
    s_DialBox =
        PHTool_MakeWindow(WS_EX_CLIENTEDGE, "EDIT", "",
                          WS_CHILD | WS_VISIBLE | ES_UPPERCASE | ES_AUTOHSCROLL | ES_NOHIDESEL);
    if (s_DialBox == NULL) {
        return PHTool_Fail(__LINE__,
                           "Function CreateWindowEx() failed while creating Dial String Box.");
    }
    return 1;
}

int PHTool_Resize(LONG x, LONG y, LONG width, LONG height) {
    LONG m = (LONG)(0.01 * height);
    LONG w = (LONG)(0.98 * width);
    LONG left = (LONG)(x + 0.01 * width);
    LONG listHeight = (LONG)(0.35 * height + 0.5);
    LONG boxHeight = (LONG)(0.4 * height + 0.5);
    LONG lineHeight = (LONG)(0.1 * height + 0.5);
    LONG buttonsTop = y + 4 * m + listHeight + boxHeight + lineHeight;
    s_Rect.x = left;
    s_Rect.y = y + 2 * m + listHeight;
    s_Rect.width = w;
    s_Rect.height = boxHeight;
    // Every part is moved, whichever fails.
    int moved = MoveWindow(s_ListBox, left, y + m, w, listHeight, TRUE) != 0;
    moved &= Button_Move(s_Box, s_Rect.x, s_Rect.y, s_Rect.width, s_Rect.height, 0) != 0;
    moved &=
        MoveWindow(s_DialBox, left, y + 3 * m + listHeight + boxHeight, w, lineHeight, TRUE) != 0;
    moved &= MoveWindow(s_EditButton, left, buttonsTop, w / 2, lineHeight, TRUE) != 0;
    moved &= MoveWindow(s_DialButton, left + w / 2, buttonsTop, w / 2, lineHeight, TRUE) != 0;
    return moved;
}

LRESULT CALLBACK PHTool_WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_VKEYTOITEM:
            // Delete removes the entry and is done with; every other key moves in the list as
            // it always does.
            if ((HWND)lParam == s_ListBox && LOWORD(wParam) == VK_DELETE) {
                PHTool_DeleteEntry();
                return PHTOOL_KEY_HANDLED;
            }
            return PHTOOL_KEY_DEFAULT;
        case WM_COMMAND: return PHTool_OnCommand((HWND)lParam, HIWORD(wParam));
        default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

void PHTool_Destroy(void) {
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
    HWND* windows[] = {&s_ListBox, &s_DialBox, &s_DialButton, &s_EditButton};
    for (size_t i = 0; i < sizeof windows / sizeof windows[0]; ++i) {
        if (*windows[i] != NULL) {
            DestroyWindow(*windows[i]);
            *windows[i] = NULL;
        }
    }
    PHTool_FreeBook(s_Book, s_Count);
    s_Book = NULL;
    s_Count = 0;
    s_Parent = NULL;
    s_Instance = NULL;
    ++s_Generation;
}

void PHTool_OnKey(DWORD index) {
    static char keySound[] = "Media\\PhoneButton.wav";
    if (index >= PHTOOL_KEYS) {
        return;
    }
    char typed[2] = {s_KeyChars[index], '\0'};
    SendMessageA(s_DialBox, EM_REPLACESEL, FALSE, (LPARAM)typed);
    Sound_Play(keySound, s_Parent);
}

void PHTool_Dial(void) {
    char* number = PHTool_ReadDialString();
    if (number == NULL) {
        return;
    }
    LONG result = PHTool_MakeCall(number);
    free(number);
    if (result != 0) {
        Error_Report(__LINE__, PHTOOL_SOURCE, 0, PHTool_CallText(result));
    }
}

void PHTool_ShowSelected(void) {
    DWORD index;
    if (!PHTool_SelectedIndex(&index)) {
        return;
    }
    s_EntryMode = 0;
    // The change this makes is not typing; the flag covers only the notification it causes.
    s_OwnChange = 1;
    SendMessageA(s_DialBox, EM_SETSEL, 0, -1);
    SendMessageA(s_DialBox, EM_REPLACESEL, FALSE, (LPARAM)s_Book[index].number);
    s_OwnChange = 0;
    SendMessageA(s_DialBox, EM_SETSEL, 0, 0);
    SendMessageA(s_DialBox, EM_SCROLLCARET, 0, 0);
    SendMessageA(s_DialBox, EM_SETSEL, 0, -1);
}

DWORD PHTool_LoadBook(PhoneEntry** book) {
    *book = NULL;
    s_BookWhole = 0;
    FILE* file = PHTool_OpenLayout();
    if (file == NULL) {
        return 0;
    }
    size_t size = PHTool_StreamSize(file);
    DWORD count;
    if (fread(&count, sizeof count, 1, file) != 1) {
        Error_Report(__LINE__, PHTOOL_SOURCE, 0, PHTOOL_READ_FAILED);
        PHTool_CloseScratch(file);
        return 0;
    }
    // No more entries than the file can hold are allocated; a count beyond them fails where
    // the file ends.
    size_t room = size > sizeof count ? (size - sizeof count) / PHTOOL_MIN_ENTRY : 0;
    size_t capacity = count < room ? count : room;
    PhoneEntry* entries = NULL;
    if (count != 0) {
        entries = (PhoneEntry*)calloc(capacity != 0 ? capacity : 1, sizeof(PhoneEntry));
        if (entries == NULL) {
            Error_Report(__LINE__, PHTOOL_SOURCE, 0, PHTOOL_NO_MEMORY);
            PHTool_CloseScratch(file);
            return 0;
        }
    }
    DWORD read = 0;
    while (read < count) {
        char* name = NULL;
        char* number = NULL;
        if (!PHTool_ReadText(file, size, &name) || !PHTool_ReadText(file, size, &number) ||
            read >= capacity) {
            free(name);
            free(number);
            Error_Report(__LINE__, PHTOOL_SOURCE, 0, "Failed to parse PhoneList.Cfg.");
            break;
        }
        entries[read].name = name;
        entries[read].number = number;
        ++read;
    }
    PHTool_CloseScratch(file);
    s_BookWhole = read == count;
    // An empty book holds no array.
    if (read == 0) {
        free(entries);
        entries = NULL;
    }
    *book = entries;
    return read;
}

void PHTool_FreeBook(PhoneEntry* book, DWORD count) {
    if (book == NULL) {
        return;
    }
    for (DWORD i = 0; i < count; ++i) {
        free(book[i].name);
        free(book[i].number);
    }
    free(book);
}

int PHTool_SaveBook(void) {
    if (!PHTool_WriteNewFile()) {
        DeleteFileA(PHTOOL_NEW);
        return 0;
    }
    // A copy of a damaged file would put the last good backup out; it may only be the first.
    CopyFileA(PHTOOL_BOOK, PHTOOL_BACKUP, s_BookWhole ? FALSE : TRUE);
    if (!MoveFileExA(PHTOOL_NEW, PHTOOL_BOOK, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        Error_Report(__LINE__, PHTOOL_SOURCE, 1,
                     "Function MoveFileEx() failed while writing to PhoneList.Cfg.");
        DeleteFileA(PHTOOL_NEW);
        return 0;
    }
    s_BookWhole = 1;
    return 1;
}

int PHTool_FillList(void) {
    if (s_ListBox == NULL) {
        return 0;
    }
    SendMessageA(s_ListBox, LB_RESETCONTENT, 0, 0);
    for (DWORD i = 0; i < s_Count; ++i) {
        LRESULT at = SendMessageA(s_ListBox, LB_ADDSTRING, 0, (LPARAM)s_Book[i].name);
        if (SendMessageA(s_ListBox, LB_SETITEMDATA, (WPARAM)at, (LPARAM)i) == LB_ERR) {
            Error_Report(__LINE__, PHTOOL_SOURCE, 0, "Failed setting ItemData in List Box.");
            return 0;
        }
    }
    return 1;
}

void PHTool_DeleteEntry(void) {
    DWORD index;
    if (!PHTool_SelectedIndex(&index)) {
        return;
    }
    free(s_Book[index].name);
    free(s_Book[index].number);
    memmove(&s_Book[index], &s_Book[index + 1], (s_Count - index - 1) * sizeof(PhoneEntry));
    --s_Count;
    if (s_Count == 0) {
        free(s_Book);
        s_Book = NULL;
    } else {
        // A block that cannot shrink stays as large as it was.
        PhoneEntry* shrunk = (PhoneEntry*)realloc(s_Book, s_Count * sizeof(PhoneEntry));
        if (shrunk != NULL) {
            s_Book = shrunk;
        }
    }
    PHTool_SaveBook();
    s_EntryMode = 1;
    PHTool_FillList();
}

void PHTool_EditEntry(void) {
    DWORD generation = s_Generation;
    s_DialogGeneration = generation;
    INT_PTR result = DialogBoxParamA(s_Instance, MAKEINTRESOURCEA(IDD_PHONEENTRY), s_Parent,
                                     PHTool_EntryDlgProc, 0);
    if (result != 1 || generation != s_Generation) {
        return;
    }
    PHTool_SaveBook();
    if (!PHTool_FillList()) {
        PHTool_Destroy();
        return;
    }
    if (s_CurrentEntry >= s_Count) {
        return;
    }
    LRESULT item = SendMessageA(s_ListBox, LB_FINDSTRINGEXACT, (WPARAM)-1,
                                (LPARAM)s_Book[s_CurrentEntry].name);
    if (item == LB_ERR || SendMessageA(s_ListBox, LB_SETCURSEL, (WPARAM)item, 0) == LB_ERR) {
        return;
    }
    PHTool_ShowSelected();
}

INT_PTR CALLBACK PHTool_EntryDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    if (msg == WM_INITDIALOG) {
        PHTool_EntryDlgInit(dialog);
        // The dialog manager gives the Name field the focus, ready to be typed into.
        return 1;
    }
    if (msg != WM_COMMAND) {
        return 0;
    }
    WORD id = LOWORD(wParam);
    WORD code = HIWORD(wParam);
    if (id == IDC_ENTRYNAME || id == IDC_ENTRYPHONE) {
        return code == EN_CHANGE ? 1 : 0;
    }
    if (id == IDOK && code == 0) {
        if (PHTool_EntryDlgStore(dialog)) {
            EndDialog(dialog, 1);
        }
        return 1;
    }
    if (id == IDCANCEL && code == 0) {
        EndDialog(dialog, 0);
        return 1;
    }
    return 0;
}

int PHTool_EntryDlgInit(HWND dialog) {
    DWORD index;
    if (s_EntryMode == 0) {
        if (!PHTool_SelectedIndex(&index) ||
            !SetDlgItemTextA(dialog, IDC_ENTRYNAME, s_Book[index].name)) {
            s_EntryMode = 1;
        } else {
            s_CurrentEntry = index;
            SendMessageA(dialog, WM_SETTEXT, 0, (LPARAM) "***EDIT*** Phone Book Entry");
        }
    }
    if (s_EntryMode == 1) {
        SendMessageA(dialog, WM_SETTEXT, 0, (LPARAM) "***CREATE*** Phone Book Entry");
    }
    char* number = PHTool_ReadDialString();
    if (number != NULL) {
        SetDlgItemTextA(dialog, IDC_ENTRYPHONE, number);
        free(number);
    }
    return 1;
}

int PHTool_EntryDlgStore(HWND dialog) {
    if (SendDlgItemMessageA(dialog, IDC_ENTRYNAME, EM_LINELENGTH, 0, 0) == 0) {
        MessageBoxA(dialog, "NAME must have a value!", PHTOOL_ENTRY_TITLE, MB_OK);
        return 0;
    }
    char* name = PHTool_ReadField(dialog, IDC_ENTRYNAME);
    if (name == NULL) {
        return 1;
    }
    if (SendDlgItemMessageA(dialog, IDC_ENTRYPHONE, EM_LINELENGTH, 0, 0) == 0) {
        free(name);
        MessageBoxA(dialog, "PHONE must have a value!", PHTOOL_ENTRY_TITLE, MB_OK);
        return 0;
    }
    char* number = PHTool_ReadField(dialog, IDC_ENTRYPHONE);
    // A dialer torn down while the dialog was open has no book for the entry.
    if (number == NULL || s_DialogGeneration != s_Generation) {
        free(name);
        free(number);
        return 1;
    }
    if (s_EntryMode == 1) {
        PhoneEntry* grown = (PhoneEntry*)realloc(s_Book, (s_Count + 1) * sizeof(PhoneEntry));
        if (grown == NULL) {
            Error_Report(__LINE__, PHTOOL_SOURCE, 0, PHTOOL_NO_MEMORY);
            free(name);
            free(number);
            return 1;
        }
        s_Book = grown;
        s_CurrentEntry = s_Count;
        ++s_Count;
    } else {
        free(s_Book[s_CurrentEntry].name);
        free(s_Book[s_CurrentEntry].number);
    }
    s_Book[s_CurrentEntry].name = name;
    s_Book[s_CurrentEntry].number = number;
    return 1;
}

DWORD PHTool_Count(void) {
    return s_Count;
}

const PhoneEntry* PHTool_Entry(DWORD index) {
    return index < s_Count ? &s_Book[index] : NULL;
}

HWND PHTool_ListBox(void) {
    return s_ListBox;
}

HWND PHTool_DialBox(void) {
    return s_DialBox;
}

HWND PHTool_DialButton(void) {
    return s_DialButton;
}

HWND PHTool_EditButton(void) {
    return s_EditButton;
}

int PHTool_EntryMode(void) {
    return s_EntryMode;
}

void PHTool_UnbindTelephony(void) {
    if (s_Tapi != NULL) {
        FreeLibrary(s_Tapi);
    }
    s_Tapi = NULL;
    s_MakeCall = NULL;
    s_TapiBound = 0;
}

// Reports a failure of the creation and takes back what it made.
static int PHTool_Fail(int line, const char* message) {
    Error_Report(line, PHTOOL_SOURCE, 0, message);
    PHTool_Destroy();
    return 0;
}

// The twelve keypad icons, in button order.
static int PHTool_LoadIcons(int size) {
    for (int i = 0; i < PHTOOL_KEYS; ++i) {
        HICON icon = (HICON)LoadImageA(s_Instance, MAKEINTRESOURCEA(s_KeyIcons[i]), IMAGE_ICON,
                                       size, size, LR_DEFAULTCOLOR);
        if (icon == NULL) {
            return PHTool_Fail(__LINE__, "Function LoadImage() failed to load icon.");
        }
        s_ImageIndices[i] = ImageList_ReplaceIcon(s_ImageList, -1, icon);
        DestroyIcon(icon);
        if (s_ImageIndices[i] == -1) {
            return PHTool_Fail(__LINE__, "Failed to add icon to ImageList.");
        }
    }
    return 1;
}

static HWND PHTool_MakeWindow(DWORD exStyle, const char* cls, const char* title, DWORD style) {
    return CreateWindowExA(exStyle, cls, title, style, 0, 0, 0, 0, s_Parent, NULL, s_Instance,
                           NULL);
}

// The notifications of the tool's windows, told apart by their handles (they have no ids).
static LRESULT PHTool_OnCommand(HWND from, WORD code) {
    if (from == NULL) {
        return 0;
    }
    if (from == s_ListBox) {
        if (code == LBN_SELCHANGE) {
            PHTool_ShowSelected();
        }
    } else if (from == s_DialBox) {
        if (code == EN_CHANGE) {
            PHTool_OnDialChange();
        }
    } else if (code == BN_CLICKED) {
        if (from == s_DialButton) {
            PHTool_Dial();
        } else if (from == s_EditButton) {
            PHTool_EditEntry();
        }
    }
    return 0;
}

// A change of the dial string by hand (typing or the keypad) leaves the entry picked in the
// list: the next "Add/Edit" creates a new entry.
static void PHTool_OnDialChange(void) {
    if (s_OwnChange) {
        s_OwnChange = 0;
    } else {
        s_EntryMode = 1;
    }
    if (s_EntryMode == 1) {
        SendMessageA(s_ListBox, LB_SETCURSEL, (WPARAM)-1, 0);
    }
}

// The dial box's text, read as EM_GETLINE gives it; NULL when it is empty or cannot be read.
static char* PHTool_ReadDialString(void) {
    int length = (int)SendMessageA(s_DialBox, EM_LINELENGTH, 0, 0);
    if (length <= 0) {
        return NULL;
    }
    // The first word of the buffer says how many characters it takes.
    size_t size = (size_t)length + 1;
    char* text = (char*)calloc(size < sizeof(WORD) ? sizeof(WORD) : size, 1);
    if (text == NULL) {
        Error_Report(__LINE__, PHTOOL_SOURCE, 0, PHTOOL_NO_MEMORY);
        return NULL;
    }
    WORD room = (WORD)length;
    memcpy(text, &room, sizeof room);
    int got = (int)SendMessageA(s_DialBox, EM_GETLINE, 0, (LPARAM)text);
    if (got < 0 || got > length) {
        got = 0;
    }
    text[got] = '\0';
    if (got != length) {
        Debug_Print("PHTool_Dial() Error: rc==%i, nChars=%i\n", got, length);
        free(text);
        return NULL;
    }
    return text;
}

// tapiRequestMakeCallA, bound at the first call; without the library or the function every
// call fails as the telephony service itself fails.
static LONG PHTool_MakeCall(const char* number) {
    if (!s_TapiBound) {
        s_TapiBound = 1;
        s_Tapi = LoadLibraryA("TAPI32.DLL");
        FARPROC proc = s_Tapi != NULL ? GetProcAddress(s_Tapi, "tapiRequestMakeCallA") : NULL;
        if (proc == NULL && s_Tapi != NULL) {
            FreeLibrary(s_Tapi);
            s_Tapi = NULL;
        }
        s_MakeCall = (PHTOOL_MAKECALL)(void (*)(void))proc;
    }
    if (s_MakeCall == NULL) {
        return TAPIERR_REQUESTFAILED;
    }
    return s_MakeCall(number, NULL, NULL, NULL);
}

static const char* PHTool_CallText(LONG result) {
    for (size_t i = 0; i < sizeof s_CallTexts / sizeof s_CallTexts[0]; ++i) {
        if (s_CallTexts[i].result == result) {
            return s_CallTexts[i].text;
        }
    }
    return s_UnknownCallText;
}

// The book index of the entry selected in the list; 0 when none is.
static int PHTool_SelectedIndex(DWORD* index) {
    if (s_ListBox == NULL) {
        return 0;
    }
    LRESULT item = SendMessageA(s_ListBox, LB_GETCURSEL, 0, 0);
    if (item == LB_ERR) {
        return 0;
    }
    LRESULT data = SendMessageA(s_ListBox, LB_GETITEMDATA, (WPARAM)item, 0);
    if (data == LB_ERR || (DWORD)data >= s_Count) {
        return 0;
    }
    *index = (DWORD)data;
    return 1;
}

// A scratch file for the layout: the C runtime's temporary file, else one beside the book (a
// runtime that makes its temporary files in the drive's root may not be let write there).
static FILE* PHTool_OpenScratch(void) {
    FILE* file = tmpfile();
    s_ScratchNamed = file == NULL;
    if (file == NULL) {
        SetFileAttributesA(PHTOOL_SCRATCH, FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(PHTOOL_SCRATCH);
        file = fopen(PHTOOL_SCRATCH, "w+b");
    }
    return file;
}

static void PHTool_CloseScratch(FILE* file) {
    fclose(file);
    if (s_ScratchNamed) {
        DeleteFileA(PHTOOL_SCRATCH);
        s_ScratchNamed = 0;
    }
}

// PhoneList.cfg's layout in a temporary file, read from its start; NULL, reported, when there is
// none. Only a regular file is opened: a FIFO or a device in its place would block or never end.
static FILE* PHTool_OpenLayout(void) {
    WIN32_FILE_ATTRIBUTE_DATA seen;
    FILE* stored = NULL;
    if (GetFileAttributesExA(PHTOOL_BOOK, GetFileExInfoStandard, &seen) &&
        (seen.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0) {
        stored = fopen(PHTOOL_BOOK, "rb");
    }
    FILE* layout = stored != NULL ? PHTool_OpenScratch() : NULL;
    if (layout == NULL) {
        if (stored != NULL) {
            fclose(stored);
        }
        Error_Report(__LINE__, PHTOOL_SOURCE, 0, PHTOOL_OPEN_FAILED);
        return NULL;
    }
    int read = PHTool_Untranslate(stored, layout);
    fclose(stored);
    if (!read) {
        PHTool_CloseScratch(layout);
        Error_Report(__LINE__, PHTOOL_SOURCE, 0, PHTOOL_READ_FAILED);
        return NULL;
    }
    rewind(layout);
    return layout;
}

// The stored bytes with each 0x0D 0x0A taken back as 0x0A; a lone 0x0D stays as it is, also at
// the end.
static int PHTool_Untranslate(FILE* from, FILE* to) {
    unsigned char in[PHTOOL_CHUNK];
    unsigned char out[PHTOOL_CHUNK + 1];
    int carriage = 0;
    for (;;) {
        size_t got = fread(in, 1, sizeof in, from);
        size_t kept = 0;
        for (size_t i = 0; i < got; ++i) {
            if (carriage && in[i] != 0x0A) {
                out[kept++] = 0x0D;
            }
            carriage = in[i] == 0x0D;
            if (!carriage) {
                out[kept++] = in[i];
            }
        }
        if (kept != 0 && fwrite(out, 1, kept, to) != kept) {
            return 0;
        }
        if (got < sizeof in) {
            break;
        }
    }
    if (ferror(from) || (carriage && fputc(0x0D, to) == EOF)) {
        return 0;
    }
    return fflush(to) == 0;
}

// The layout as it is stored: each 0x0A written as 0x0D 0x0A.
static int PHTool_Translate(FILE* from, FILE* to) {
    unsigned char in[PHTOOL_CHUNK];
    unsigned char out[2 * PHTOOL_CHUNK];
    for (;;) {
        size_t got = fread(in, 1, sizeof in, from);
        size_t made = 0;
        for (size_t i = 0; i < got; ++i) {
            if (in[i] == 0x0A) {
                out[made++] = 0x0D;
            }
            out[made++] = in[i];
        }
        if (made != 0 && fwrite(out, 1, made, to) != made) {
            Error_Report(__LINE__, PHTOOL_SOURCE, 0, PHTOOL_WRITE_FAILED);
            return 0;
        }
        if (got < sizeof in) {
            break;
        }
    }
    if (ferror(from)) {
        Error_Report(__LINE__, PHTOOL_SOURCE, 0, PHTOOL_WRITE_FAILED);
        return 0;
    }
    return 1;
}

// The stream's length, the position left at its start.
static size_t PHTool_StreamSize(FILE* file) {
    size_t size = 0;
    if (fseek(file, 0, SEEK_END) == 0) {
        long end = ftell(file);
        if (end > 0) {
            size = (size_t)end;
        }
    }
    rewind(file);
    return size;
}

// One String of the layout. A length the rest of the layout cannot hold fails as the read at
// the layout's end would, before anything is allocated for it.
static int PHTool_ReadText(FILE* file, size_t size, char** place) {
    long at = ftell(file);
    DWORD length;
    if (at >= 0 && fread(&length, sizeof length, 1, file) == 1) {
        size_t used = (size_t)at + sizeof length;
        fseek(file, at, SEEK_SET);
        if (used > size || length > size - used) {
            fseek(file, 0, SEEK_END);
        }
    }
    return Data_ReadString(file, place);
}

static int PHTool_WriteLayout(FILE* file) {
    if (fwrite(&s_Count, sizeof s_Count, 1, file) != 1) {
        Error_Report(__LINE__, PHTOOL_SOURCE, 0, PHTOOL_WRITE_FAILED);
        return 0;
    }
    for (DWORD i = 0; i < s_Count; ++i) {
        if (!Data_WriteString(file, s_Book[i].name) || !Data_WriteString(file, s_Book[i].number)) {
            return 0;
        }
    }
    if (fflush(file) != 0) {
        Error_Report(__LINE__, PHTOOL_SOURCE, 0, PHTOOL_WRITE_FAILED);
        return 0;
    }
    return 1;
}

// The whole book, stored, in PhoneList.new; 0, reported, when any of it could not be written.
static int PHTool_WriteNewFile(void) {
    FILE* layout = PHTool_OpenScratch();
    if (layout == NULL) {
        Error_Report(__LINE__, PHTOOL_SOURCE, 0, PHTOOL_OPEN_FAILED);
        return 0;
    }
    if (!PHTool_WriteLayout(layout)) {
        PHTool_CloseScratch(layout);
        return 0;
    }
    rewind(layout);
    // Whatever was left at the name goes first: a link there is removed, never written through.
    SetFileAttributesA(PHTOOL_NEW, FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(PHTOOL_NEW);
    FILE* stored = fopen(PHTOOL_NEW, "wb");
    if (stored == NULL) {
        PHTool_CloseScratch(layout);
        Error_Report(__LINE__, PHTOOL_SOURCE, 0, PHTOOL_OPEN_FAILED);
        return 0;
    }
    int written = PHTool_Translate(layout, stored);
    PHTool_CloseScratch(layout);
    // A full disk often shows only when the last bytes go out.
    if (fclose(stored) != 0 && written) {
        Error_Report(__LINE__, PHTOOL_SOURCE, 0, PHTOOL_WRITE_FAILED);
        written = 0;
    }
    return written;
}

// A field of the entry dialog in a new block; NULL, reported, when it cannot be read.
static char* PHTool_ReadField(HWND dialog, int id) {
    int length = (int)SendDlgItemMessageA(dialog, id, EM_LINELENGTH, 0, 0);
    char* text = (char*)calloc((size_t)length + 1, 1);
    if (text == NULL) {
        Error_Report(__LINE__, PHTOOL_SOURCE, 0, PHTOOL_NO_MEMORY);
        return NULL;
    }
    if (GetDlgItemTextA(dialog, id, text, length + 1) == 0) {
        Error_Report(__LINE__, PHTOOL_SOURCE, 0, "Function GetDlgItemText() failed.");
        free(text);
        return NULL;
    }
    return text;
}

// SHELL32: the shell link object, application desktop toolbars, file icons and starting files.
#pragma once

#include "Com.h"
#include "Kernel.h"
#include "Types.h"

// Left incomplete here, so callers can hold and pass pointers to an id list but cannot take its
// size or read its contents through this header.
struct ITEMIDLIST;
using LPITEMIDLIST = ITEMIDLIST*;
using LPCITEMIDLIST = const ITEMIDLIST*;

// IShellLinkA::GetPath flags.
#define SLGP_SHORTPATH 0x0001
#define SLGP_UNCPRIORITY 0x0002
#define SLGP_RAWPATH 0x0004
// IShellLinkA::Resolve flags.
#define SLR_NO_UI 0x0001
#define SLR_ANY_MATCH 0x0002
#define SLR_UPDATE 0x0004
#define SLR_NOUPDATE 0x0008
#define SLR_NOSEARCH 0x0010
#define SLR_NOTRACK 0x0020

// The order of the pure virtual methods is the order of their slots in the vtable, after those of
// IUnknown. A method added in the middle or moved shifts the later slots, and separately compiled
// callers would then reach the wrong method.
struct IShellLinkA : IUnknown {
    STDMETHOD(GetPath)(LPSTR file, int cch, WIN32_FIND_DATAA* findData, DWORD flags) = 0;
    STDMETHOD(GetIDList)(LPITEMIDLIST* idList) = 0;
    STDMETHOD(SetIDList)(LPCITEMIDLIST idList) = 0;
    STDMETHOD(GetDescription)(LPSTR name, int cch) = 0;
    STDMETHOD(SetDescription)(LPCSTR name) = 0;
    STDMETHOD(GetWorkingDirectory)(LPSTR dir, int cch) = 0;
    STDMETHOD(SetWorkingDirectory)(LPCSTR dir) = 0;
    STDMETHOD(GetArguments)(LPSTR args, int cch) = 0;
    STDMETHOD(SetArguments)(LPCSTR args) = 0;
    STDMETHOD(GetHotkey)(WORD* hotkey) = 0;
    STDMETHOD(SetHotkey)(WORD hotkey) = 0;
    STDMETHOD(GetShowCmd)(int* showCmd) = 0;
    STDMETHOD(SetShowCmd)(int showCmd) = 0;
    STDMETHOD(GetIconLocation)(LPSTR iconPath, int cch, int* icon) = 0;
    STDMETHOD(SetIconLocation)(LPCSTR iconPath, int icon) = 0;
    STDMETHOD(SetRelativePath)(LPCSTR relativePath, DWORD reserved) = 0;
    STDMETHOD(Resolve)(HWND hwnd, DWORD flags) = 0;
    STDMETHOD(SetPath)(LPCSTR file) = 0;

protected:
    // Protected, so deleting an object through an IShellLinkA pointer does not compile. Its
    // lifetime ends through the reference count, with Release.
    ~IShellLinkA() = default;
};

struct IPersist : IUnknown {
    STDMETHOD(GetClassID)(CLSID* classId) = 0;

protected:
    ~IPersist() = default;
};

// The file names are UTF-16 here while IShellLinkA takes ANSI text, so a program that sets a
// link's path and then saves the link has to convert the name of the link file. GetClassID of
// IPersist keeps its slot before IsDirty.
struct IPersistFile : IPersist {
    STDMETHOD(IsDirty)() = 0;
    STDMETHOD(Load)(LPCWSTR fileName, DWORD mode) = 0;
    STDMETHOD(Save)(LPCWSTR fileName, BOOL remember) = 0;
    STDMETHOD(SaveCompleted)(LPCWSTR fileName) = 0;
    STDMETHOD(GetCurFile)(LPWSTR* fileName) = 0;

protected:
    ~IPersistFile() = default;
};

extern const CLSID CLSID_ShellLink;
extern const IID IID_IShellLinkA;
extern const IID IID_IPersistFile;

// Application desktop toolbars (appbars).
struct APPBARDATA {
    DWORD cbSize;
    HWND hWnd;
    UINT uCallbackMessage;
    UINT uEdge;
    RECT rc;
    LPARAM lParam;
};
using PAPPBARDATA = APPBARDATA*;
// With 4-byte pointers the fields add up to 4 * 4 + 16 + 4 = 36. With 8-byte pointers, four bytes
// of padding after cbSize align hWnd, which gives 8 + 8 + 8 + 16 + 8 = 48.
static_assert(sizeof(APPBARDATA) == (sizeof(void*) == 4 ? 36 : 48));

#define ABM_NEW 0x00000000
#define ABM_REMOVE 0x00000001
#define ABM_QUERYPOS 0x00000002
#define ABM_SETPOS 0x00000003
#define ABM_GETSTATE 0x00000004
#define ABM_GETTASKBARPOS 0x00000005
#define ABM_ACTIVATE 0x00000006
#define ABM_GETAUTOHIDEBAR 0x00000007
#define ABM_SETAUTOHIDEBAR 0x00000008
#define ABM_WINDOWPOSCHANGED 0x00000009

#define ABE_LEFT 0
#define ABE_TOP 1
#define ABE_RIGHT 2
#define ABE_BOTTOM 3

// These are bits and can be set together: a taskbar that hides itself and stays on top answers 3.
#define ABS_AUTOHIDE 0x0000001
#define ABS_ALWAYSONTOP 0x0000002

// Notifications, in wParam of the appbar's callback message.
#define ABN_STATECHANGE 0x0000000
#define ABN_POSCHANGED 0x0000001
#define ABN_FULLSCREENAPP 0x0000002
#define ABN_WINDOWARRANGE 0x0000003

// The result is as wide as a pointer because its meaning follows dwMessage: it can be a truth
// value, a set of ABS_ bits or, for ABM_GETAUTOHIDEBAR, a window handle.
UINT_PTR WINAPI SHAppBarMessage(DWORD dwMessage, PAPPBARDATA pData);

// File information: the shell's icon of a file.
struct SHFILEINFOA {
    HICON hIcon;
    int iIcon;
    DWORD dwAttributes;
    CHAR szDisplayName[MAX_PATH];
    CHAR szTypeName[80];
};
// On 64 bits the fields end at 8 + 4 + 4 + 260 + 80 = 356, and the alignment of hIcon rounds the
// size up to 360. On 32 bits they end at 352 with no padding.
static_assert(sizeof(SHFILEINFOA) == (sizeof(void*) == 4 ? 352 : 360));

// Zero, so it cannot be tested with a bitwise and: a large icon is meant whenever SHGFI_SMALLICON
// is absent.
#define SHGFI_LARGEICON 0x00000000
#define SHGFI_SMALLICON 0x00000001
#define SHGFI_OPENICON 0x00000002
#define SHGFI_SHELLICONSIZE 0x00000004
#define SHGFI_PIDL 0x00000008
#define SHGFI_USEFILEATTRIBUTES 0x00000010
#define SHGFI_ADDOVERLAYS 0x00000020
#define SHGFI_OVERLAYINDEX 0x00000040
#define SHGFI_ICON 0x00000100
#define SHGFI_DISPLAYNAME 0x00000200
#define SHGFI_TYPENAME 0x00000400
#define SHGFI_ATTRIBUTES 0x00000800
#define SHGFI_ICONLOCATION 0x00001000
#define SHGFI_EXETYPE 0x00002000
#define SHGFI_SYSICONINDEX 0x00004000
#define SHGFI_LINKOVERLAY 0x00008000
#define SHGFI_SELECTED 0x00010000
#define SHGFI_ATTR_SPECIFIED 0x00020000

DWORD_PTR WINAPI SHGetFileInfoA(LPCSTR pszPath, DWORD dwFileAttributes, SHFILEINFOA* psfi,
                                UINT cbFileInfo, UINT uFlags);

// Starting a file with its default action.
struct SHELLEXECUTEINFOA {
    DWORD cbSize;
    ULONG fMask;
    HWND hwnd;
    LPCSTR lpVerb;
    LPCSTR lpFile;
    LPCSTR lpParameters;
    LPCSTR lpDirectory;
    int nShow;
    HINSTANCE hInstApp;
    void* lpIDList;
    LPCSTR lpClass;
    HKEY hkeyClass;
    DWORD dwHotKey;
    // Both names share one handle's storage, so setting one overwrites the other. The bits of
    // fMask tell which meaning applies.
    union {
        HANDLE hIcon;
        HANDLE hMonitor;
    };
    HANDLE hProcess;
};
using LPSHELLEXECUTEINFOA = SHELLEXECUTEINFOA*;
// On 32 bits there are 15 slots of 4 bytes, 60 in all. On 64 bits nShow and dwHotKey are each
// followed by 4 bytes of padding, which brings the total to 112.
static_assert(sizeof(SHELLEXECUTEINFOA) == (sizeof(void*) == 4 ? 60 : 112));

#define SEE_MASK_DEFAULT 0x00000000
#define SEE_MASK_CLASSNAME 0x00000001
// Contains the bit of SEE_MASK_CLASSNAME, so the two are told apart by comparing (fMask & 3) with
// 3, not by testing for a nonzero result. SEE_MASK_INVOKEIDLIST contains SEE_MASK_IDLIST in the
// same way.
#define SEE_MASK_CLASSKEY 0x00000003
#define SEE_MASK_IDLIST 0x00000004
#define SEE_MASK_INVOKEIDLIST 0x0000000C
#define SEE_MASK_ICON 0x00000010
#define SEE_MASK_HOTKEY 0x00000020
#define SEE_MASK_NOCLOSEPROCESS 0x00000040
#define SEE_MASK_CONNECTNETDRV 0x00000080
#define SEE_MASK_NOASYNC 0x00000100
#define SEE_MASK_FLAG_DDEWAIT 0x00000100
#define SEE_MASK_DOENVSUBST 0x00000200
#define SEE_MASK_FLAG_NO_UI 0x00000400
#define SEE_MASK_UNICODE 0x00004000
#define SEE_MASK_NO_CONSOLE 0x00008000
#define SEE_MASK_ASYNCOK 0x00100000

// hInstApp on failure (above 32 on success).
#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_SHARE 26
#define SE_ERR_ASSOCINCOMPLETE 27
#define SE_ERR_DDETIMEOUT 28
#define SE_ERR_DDEFAIL 29
#define SE_ERR_DDEBUSY 30
#define SE_ERR_NOASSOC 31
// The highest error is 32 itself, so a test for success has to be "> 32"; ">= 32" would take this
// failure for a success.
#define SE_ERR_DLLNOTFOUND 32

BOOL WINAPI ShellExecuteExA(SHELLEXECUTEINFOA* pExecInfo);
HINSTANCE WINAPI ShellExecuteA(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
                               LPCSTR lpDirectory, INT nShowCmd);

// Basic Win32 types with the widths the system's files and calling conventions rely on.
#pragma once

#include <cstddef>
#include <cstdint>

#define WINAPI
#define CALLBACK
#define APIENTRY
#define CONST const

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using INT = std::int32_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using BOOL = std::int32_t;
using BOOLEAN = std::uint8_t;
using CHAR = char;
using UCHAR = unsigned char;
using WCHAR = char16_t;
using HRESULT = std::int32_t;
using COLORREF = std::uint32_t;
using ATOM = WORD;
using LANGID = WORD;

using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using DWORD_PTR = ULONG_PTR;
using SIZE_T = std::size_t;
using DWORDLONG = std::uint64_t;
using ULONGLONG = std::uint64_t;

using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;

using PVOID = void*;
using LPVOID = void*;
using LPCVOID = const void*;
using LPSTR = char*;
using LPCSTR = const char*;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;
using LPBYTE = BYTE*;
using LPDWORD = DWORD*;
using LPBOOL = BOOL*;
using LPINT = INT*;
using LPLONG = LONG*;

// Handles are small integers behind distinct opaque pointer types.
#define VORN_DECLARE_HANDLE(name) \
    struct name##__;              \
    using name = name##__*
// Each use declares a struct that is left undefined and an alias for a pointer to it, such as HWND
// for HWND__*. The compiler then rejects an HMENU where an HWND is expected. HANDLE is void*, so
// these types convert to it implicitly, but the way back needs a cast.
VORN_DECLARE_HANDLE(HWND);
VORN_DECLARE_HANDLE(HINSTANCE);
VORN_DECLARE_HANDLE(HICON);
VORN_DECLARE_HANDLE(HMENU);
VORN_DECLARE_HANDLE(HBRUSH);
VORN_DECLARE_HANDLE(HDC);
VORN_DECLARE_HANDLE(HFONT);
VORN_DECLARE_HANDLE(HBITMAP);
VORN_DECLARE_HANDLE(HPEN);
VORN_DECLARE_HANDLE(HRGN);
VORN_DECLARE_HANDLE(HKEY);
VORN_DECLARE_HANDLE(HRSRC);
#undef VORN_DECLARE_HANDLE
using HANDLE = void*;
using HMODULE = HINSTANCE;
using HCURSOR = HICON;
using HLOCAL = HANDLE;
using HGLOBAL = HANDLE;
using HGDIOBJ = void*;
using LPHANDLE = HANDLE*;

// All bits set, not null: a result that reports failure with this value passes a plain null check.
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)))

#ifndef FALSE
#define FALSE 0
#endif
#ifndef TRUE
#define TRUE 1
#endif
#ifndef MAX_PATH
#define MAX_PATH 260
#endif

// 100-nanosecond intervals since 1601-01-01 UTC.
struct FILETIME {
    // The low half comes first. The full count is (high << 32) | low, so high 1 and low 0 mean
    // 4294967296 intervals, about 429.5 seconds.
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};
using LPFILETIME = FILETIME*;

#define LOWORD(l) (static_cast<WORD>(static_cast<DWORD_PTR>(l) & 0xffff))
// The result is unsigned. A signed coordinate or wheel step packed into a message parameter needs
// a cast to SHORT afterwards: 0xFFFF reads as 65535 here and as -1 after the cast.
#define HIWORD(l) (static_cast<WORD>((static_cast<DWORD_PTR>(l) >> 16) & 0xffff))
#define LOBYTE(w) (static_cast<BYTE>(static_cast<DWORD_PTR>(w) & 0xff))
#define HIBYTE(w) (static_cast<BYTE>((static_cast<DWORD_PTR>(w) >> 8) & 0xff))
#define MAKEWORD(a, b) \
    (static_cast<WORD>((static_cast<BYTE>(a)) | (static_cast<WORD>(static_cast<BYTE>(b)) << 8)))
#define MAKELONG(a, b) \
    (static_cast<LONG>((static_cast<WORD>(a)) | (static_cast<DWORD>(static_cast<WORD>(b)) << 16)))
#define MAKEWPARAM(l, h) (static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(l, h))))
// The step through DWORD stops sign extension on 64 bits. MAKELPARAM(0, 0x8000) gives 0x80000000;
// converting the negative LONG directly would fill the upper 32 bits with ones.
#define MAKELPARAM(l, h) (static_cast<LPARAM>(static_cast<DWORD>(MAKELONG(l, h))))
#define MAKELRESULT(l, h) (static_cast<LRESULT>(static_cast<DWORD>(MAKELONG(l, h))))

struct POINT {
    LONG x;
    LONG y;
};
using LPPOINT = POINT*;

struct SIZE {
    LONG cx;
    LONG cy;
};
using LPSIZE = SIZE*;

// By the Win32 convention right and bottom lie just outside the rectangle, so the width is right -
// left and the height is bottom - top, with no 1 added.
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;

struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

// These checks stop the build on a platform where a type has another width, before structures that
// are shared as raw bytes could be laid out differently.
static_assert(sizeof(BYTE) == 1 && sizeof(WORD) == 2 && sizeof(DWORD) == 4);
static_assert(sizeof(LONG) == 4 && sizeof(UINT) == 4 && sizeof(BOOL) == 4);
static_assert(sizeof(COLORREF) == 4 && sizeof(HRESULT) == 4);
static_assert(sizeof(WPARAM) == sizeof(void*) && sizeof(LPARAM) == sizeof(void*));
static_assert(sizeof(LRESULT) == sizeof(void*));
static_assert(sizeof(POINT) == 8 && sizeof(RECT) == 16 && sizeof(SIZE) == 8);

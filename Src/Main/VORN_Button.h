// The button box control: a child window holding a grid of owner-drawn buttons with icons and
// fitted captions, acting as push buttons or as a set of radio buttons.
#pragma once

#include "VORN_Data.h"
#include "Win32.h"

// Style flags; a BoxStyle of the data file uses the same values.
#define BBF_ICONS 0x01
#define BBF_CAPTIONS 0x02
#define BBF_SMALLICONS 0x04
#define BBF_PLACEMENT 0x18
#define BBF_KEEPSELECTION 0x20

// Caption placement, bits 3-4 of the flags.
#define BBP_ICONLEFT 0
#define BBP_ICONRIGHT 1
#define BBP_ICONBELOW 2
#define BBP_ICONABOVE 3

// Posted to a box's parent with wParam = box, lParam = button.
#define WM_BBPRESSED (WM_USER + 16)
#define WM_BBRELEASED (WM_USER + 17)

// What a client shows in a box; the client owns it and keeps it unchanged between changes.
struct ButtonBoxDesc {
    DWORD flags;
    DWORD count;
    DWORD rows;
    DWORD columns;
    HIMAGELIST imageList;
    const INT* imageIndices;
    const FontBlock* font;
    void (*onPress)(DWORD index);
    const char* (*getCaption)(DWORD index);
};

// A rectangle inside a button, relative to its top-left corner.
struct ButtonRect {
    LONG x;
    LONG y;
    LONG width;
    LONG height;
};

struct ButtonBox {
    HWND parent;
    HWND window;
    DWORD count;
    DWORD selected;
    const ButtonBoxDesc* desc;
    HWND* buttons;
    DWORD lineCount;
    char*** lines;
    ButtonRect iconRect;
    ButtonRect textRect;
    HFONT font;
    UINT textFormat;
};

int Button_Init(HINSTANCE hInstance);
int Button_Create(HWND parent);
int Button_Change(int box, const ButtonBoxDesc* desc, LONG x, LONG y, LONG width, LONG height);
int Button_Move(int box, LONG x, LONG y, LONG width, LONG height, int repaint);
void Button_Select(int box, DWORD button);
void Button_DrawItem(int box, DWORD button, const DRAWITEMSTRUCT* item);
void Button_FitText(char** table, const char* caption, DWORD lineCount, LONG width, HDC hdc);
void Button_DestroyAll(void);
LRESULT CALLBACK Button_WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The record of a box, for its client and for tests; NULL for an unknown index.
const ButtonBox* Button_GetBox(int box);

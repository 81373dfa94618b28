// The button box control. Start at Button_Change, which fills a box from its client's
// descriptor, and Button_Move, which lays the grid out and fits the captions once per layout;
// Button_DrawItem only draws what Button_Move prepared. Button_Select handles a click and calls
// the client back. Boxes are numbered in creation order; a button's child identifier carries its
// box and its index, so one window procedure serves every box.
#include "VORN_Button.h"

#include <limits.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "VORN_Error.h"
#include "VORN_ToolWin.h"

// Shows clients' button descriptors as child windows and sends clicks back to the clients.
// Button_Init must register the window class before Button_Create makes a box, and a box stays
// empty until Button_Change gives it a descriptor. The box record keeps a pointer to that
// descriptor, so later layouts, draws and clicks read the client's current values through it.
// Fitted captions are heap tables as long as the record's lineCount, which ties Button_Change,
// Button_Move and the release helpers together. Button_DestroyAll frees the records at exit.
#define BUTTON_SOURCE "Src\\Main\\VORN_Button"
#define BUTTON_CLASS "BttnBoxClass"
// The limit caps both the buttons of one box and the number of boxes. Box 3, button 10 gets
// identifier 0x030A, which Button_WndProc splits back into its two bytes.
#define BUTTON_MAX 256  // the child identifier has 8 bits for the button and 8 for the box
#define BUTTON_STYLE (WS_CHILD | WS_VISIBLE | WS_GROUP | BS_OWNERDRAW)
#define BUTTON_FORMAT_LEFT (DT_SINGLELINE | DT_NOPREFIX)
#define BUTTON_FORMAT_CENTRE (DT_SINGLELINE | DT_NOPREFIX | DT_CENTER)

static HINSTANCE s_hInstance = NULL;
// An array of pointers, not of records: growing it may move the array, but a ButtonBox* held by a
// caller stays valid until Button_DestroyAll.
static ButtonBox** s_Boxes = NULL;
static int s_BoxCount = 0;
// The display's dots per inch, read at each Button_Change: the data file's caption heights and
// line gaps are pixels at 96 dots per inch, drawn at the display's DPI as the icons are drawn
// at the system's icon size.
static int s_LogPixelsY = 96;

static ButtonBox* Button_Lookup(int box);
static DWORD Button_Shown(const ButtonBox* b);
static int Button_Resize(void** block, size_t count, size_t oldCount, size_t size);
static void Button_FreeLines(char** table, DWORD lineCount);
static void Button_ReleaseFitted(ButtonBox* b, DWORD from, DWORD to, DWORD lineCount);
static int Button_Grid(DWORD n, LONG W, LONG H, const ButtonBoxDesc* d, DWORD* rows,
                       DWORD* columns);
static void Button_Places(ButtonBox* b, LONG cellW, LONG cellH);
static LONG Button_FontHeight(const ButtonBox* b);
static long long Button_LineGap(const ButtonBox* b);
static long long Button_ToDisplay(long long designPixels);
static void Button_ReadDpi(void);
static LONG Button_ClampLong(long long value);
static DWORD Button_LineCount(const ButtonBox* b);
static void Button_DropLines(ButtonBox* b, DWORD count);

// The clean-up is registered before anything can fail; with no boxes made it has nothing to
// release.
int Button_Init(HINSTANCE hInstance) {
    atexit(Button_DestroyAll);
    s_hInstance = hInstance;
    WNDCLASSEXA wc;
    memset(&wc, 0, sizeof wc);
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = Button_WndProc;
    wc.hInstance = hInstance;
    wc.hCursor = LoadCursorA(NULL, IDC_ARROW);
    // Win32 takes a system colour index plus one as a class brush. Without the one, index 0 would
    // read as a NULL brush and the background would not be erased.
    wc.hbrBackground = (HBRUSH)(INT_PTR)(COLOR_SCROLLBAR + 1);
    wc.lpszClassName = BUTTON_CLASS;
    if (!RegisterClassExA(&wc)) {
        Error_Report(__LINE__, BUTTON_SOURCE, 1,
                     "Function RegisterClassEx() failed registering Button Box class.");
        return 0;
    }
    return 1;
}

// Gives the new box's index, or -1 on failure. The window starts with no size and no buttons;
// Button_Change supplies both.
int Button_Create(HWND parent) {
    int index = s_BoxCount;
    // The array grows first, but s_BoxCount rises only at the end. If a later step fails, the
    // spare entry is simply used by the next call.
    if (index >= BUTTON_MAX ||
        !Button_Resize((void**)&s_Boxes, (size_t)index + 1, (size_t)index, sizeof(ButtonBox*))) {
        Error_Report(__LINE__, BUTTON_SOURCE, 0, "Unable to allocate memory.");
        return -1;
    }
    ButtonBox* b = (ButtonBox*)calloc(1, sizeof(ButtonBox));
    if (b == NULL) {
        Error_Report(__LINE__, BUTTON_SOURCE, 0, "Unable to allocate memory.");
        return -1;
    }
    b->parent = parent;
    // No selection is the largest DWORD, so it fails every test against a button count.
    b->selected = (DWORD)-1;
    char name[32];
    snprintf(name, sizeof name, "BttnBoxWin%i", index);
    b->window = CreateWindowExA(0, BUTTON_CLASS, name, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0,
                                0, 0, 0, parent, NULL, s_hInstance, NULL);
    if (b->window == NULL) {
        free(b);
        Error_Report(__LINE__, BUTTON_SOURCE, 0, "Unable to allocate memory.");
        return -1;
    }
    // The record enters the array only once its window exists, so Button_Lookup cannot return a
    // half-made box.
    s_Boxes[index] = b;
    s_BoxCount = index + 1;
    return index;
}

const ButtonBox* Button_GetBox(int box) {
    return Button_Lookup(box);
}

// Swaps in the new descriptor in a fixed order: grow the arrays, lay out with Button_Move, then
// trim what is left over. Button_Move walks the new count, so the arrays must already reach that
// far, while surplus buttons can only go once nothing uses them. Returns 0 for an unknown box, a
// NULL descriptor or a failed allocation.
int Button_Change(int box, const ButtonBoxDesc* desc, LONG x, LONG y, LONG width, LONG height) {
    ButtonBox* b = Button_Lookup(box);
    if (b == NULL || desc == NULL) {
        return 0;
    }
    // Both old values are saved because the count is overwritten just below and Button_Move works
    // out a new lineCount. The tables of removed buttons still have the old length and must be
    // freed with it.
    DWORD oldCount = b->count;
    DWORD oldLineCount = b->lines != NULL ? b->lineCount : 0;
    DWORD newCount = desc->count < BUTTON_MAX ? desc->count : BUTTON_MAX;
    b->count = newCount;
    b->selected = newCount > 0 ? 0 : (DWORD)-1;
    b->desc = desc;

    // The font can be deleted here because Button_Move and Button_DrawItem put the DC's former
    // font back before they finish.
    if (b->font != NULL) {
        if (!DeleteObject(b->font)) {
            Error_Report(__LINE__, BUTTON_SOURCE, 0, "Failed to delete font.");
        }
        b->font = NULL;
    }
    // The DPI must be read before the font is scaled, since Button_ToDisplay multiplies by
    // s_LogPixelsY.
    Button_ReadDpi();
    if ((desc->flags & BBF_CAPTIONS) && desc->font != NULL) {
        LOGFONTA lf = desc->font->logFont;
        // Scaling keeps the sign, which matters: the font mapper takes a negative lfHeight as
        // character height and a positive one as cell height.
        lf.lfHeight = Button_ClampLong(Button_ToDisplay(lf.lfHeight));
        lf.lfWidth = Button_ClampLong(Button_ToDisplay(lf.lfWidth));
        b->font = CreateFontIndirectA(&lf);
        if (b->font == NULL) {
            Error_Report(__LINE__, BUTTON_SOURCE, 0, "Failed to create font.");
        }
    }

    if (newCount > oldCount) {
        if (!Button_Resize((void**)&b->buttons, newCount, oldCount, sizeof(HWND))) {
            // The box keeps the buttons it has; the new descriptor covers at least as many.
            b->count = oldCount;
            b->selected = oldCount > 0 ? 0 : (DWORD)-1;
            Error_Report(__LINE__, BUTTON_SOURCE, 0, "Unable to allocate memory.");
            return 0;
        }
        for (DWORD i = oldCount; i < newCount; ++i) {
            // A new button has no size until Button_Move places it. Being a child of the box
            // window, it sends its WM_DRAWITEM and WM_COMMAND to Button_WndProc.
            b->buttons[i] =
                CreateWindowExA(0, "BUTTON", "", BUTTON_STYLE, 0, 0, 0, 0, b->window,
                                (HMENU)(UINT_PTR)(i | ((DWORD)box << 8)), s_hInstance, NULL);
        }
    }
    // An existing table is grown even when the new descriptor wants no captions, because
    // Button_Move releases entries up to the new count and would otherwise read past its end.
    if ((newCount > oldCount || b->lines == NULL) &&
        ((desc->flags & BBF_CAPTIONS) || b->lines != NULL)) {
        // Only entries of an existing table count as kept. With no table yet this is 0, so
        // Button_Resize clears the whole new block, including the entries of older buttons.
        size_t kept = b->lines != NULL ? oldCount : 0;
        if (!Button_Resize((void**)&b->lines, newCount > kept ? newCount : kept, kept,
                           sizeof(char**))) {
            // The table would be shorter than the buttons: the box goes on without captions.
            Button_DropLines(b, kept);
            Error_Report(__LINE__, BUTTON_SOURCE, 0, "Unable to allocate memory.");
            return 0;
        }
    }

    // With an unchanged count the buttons may keep their places, and moving them would not redraw
    // them although their icons or captions changed. The last argument then forces the redraw.
    Button_Move(box, x, y, width, height, newCount == oldCount);

    for (DWORD i = newCount; i < oldCount; ++i) {
        DestroyWindow(b->buttons[i]);
        b->buttons[i] = NULL;
    }
    // Button_Move released the tables of the buttons that stay; these are the ones beyond the new
    // count.
    if (b->lines != NULL && oldLineCount != 0) {
        Button_ReleaseFitted(b, newCount, oldCount, oldLineCount);
    }
    if (!(desc->flags & BBF_CAPTIONS)) {
        Button_DropLines(b, newCount);
    } else if (newCount < oldCount && newCount > 0 &&
               !Button_Resize((void**)&b->lines, newCount, newCount, sizeof(char**))) {
        Error_Report(__LINE__, BUTTON_SOURCE, 0, "Unable to allocate memory.");
        return 0;
    }
    // Shrinking passes the new count as both sizes, so nothing is cleared. At zero the block is
    // kept, and the next growth from zero clears it whole.
    if (newCount < oldCount && newCount > 0 &&
        !Button_Resize((void**)&b->buttons, newCount, newCount, sizeof(HWND))) {
        Error_Report(__LINE__, BUTTON_SOURCE, 0, "Unable to allocate memory.");
        return 0;
    }
    return 1;
}

// Releases the old captions, sizes the grid and places each button, fitting its caption on the
// way. An unknown box or one without a descriptor counts as success; a failed client rectangle,
// grid or DC gives 0.
int Button_Move(int box, LONG x, LONG y, LONG width, LONG height, int repaint) {
    ButtonBox* b = Button_Lookup(box);
    if (b == NULL || b->desc == NULL) {
        return 1;
    }
    const ButtonBoxDesc* d = b->desc;
    DWORD n = Button_Shown(b);
    // Must run while lineCount still holds the length these tables were made with; it is reset
    // further down.
    if (b->lines != NULL) {
        Button_ReleaseFitted(b, 0, n, b->lineCount);
    }
    int captions = b->lines != NULL && (d->flags & BBF_CAPTIONS);
    MoveWindow(b->window, x, y, width, height, TRUE);
    // Everything below needs a button: the grid divides by its rows and columns, and the first
    // button's DC is used for measuring.
    if (n == 0) {
        return 1;
    }
    RECT client;
    if (!GetClientRect(b->window, &client)) {
        Error_Report(__LINE__, BUTTON_SOURCE, 1, "Unable to get client rect of Button Box.");
        return 0;
    }
    LONG W = client.right - client.left;
    LONG H = client.bottom - client.top;
    // Across the screen the grid is the upright one turned: worked out for the box stood on
    // its end, then rows and columns swapped, the buttons following each other down the
    // columns.
    int turned = g_ToolWinAcross;
    DWORD rows, columns;
    // Swapping the output pointers along with W and H turns the grid. Three rows by two columns in
    // the descriptor come out as two rows by three columns.
    if (!Button_Grid(n, turned ? H : W, turned ? W : H, d, turned ? &columns : &rows,
                     turned ? &rows : &columns)) {
        return 0;
    }
    LONG cellW = (LONG)((double)W / (double)columns);
    LONG cellH = (LONG)((double)H / (double)rows);
    // Must come before the line count and the fitting, which read the height and width of
    // textRect.
    Button_Places(b, cellW, cellH);

    HDC hdc = NULL;
    HFONT oldFont = NULL;
    b->lineCount = 0;
    if (captions) {
        b->lineCount = Button_LineCount(b);
        // One DC serves for measuring every caption, as all of them are drawn in the same font.
        hdc = GetDC(b->buttons[0]);
        if (hdc == NULL) {
            Error_Report(__LINE__, BUTTON_SOURCE, 0, "Failed to retrieve button's DC handle.");
            return 0;
        }
        if (b->font != NULL) {
            oldFont = (HFONT)SelectObject(hdc, b->font);
        }
    }
    for (DWORD i = 0; i < n; ++i) {
        // In a turned grid with 2 rows, button 1 gets column 1 / 2 = 0 and row 1 % 2 = 1, below
        // button 0. Upright with 2 columns it gets column 1, row 0, beside button 0.
        DWORD c = turned ? i / rows : i % columns;
        DWORD r = turned ? i % rows : i / columns;
        LONG bx = client.left + (LONG)c * cellW;
        LONG by = client.top + (LONG)r * cellH;
        // The last column and row take up the rounding loss: a width of 100 over 3 columns gives
        // 33, 33 and 34.
        LONG bw = c == columns - 1 ? W - (LONG)c * cellW : cellW;
        LONG bh = r == rows - 1 ? H - (LONG)r * cellH : cellH;
        if (captions) {
            const char* text = d->getCaption != NULL ? d->getCaption(i) : NULL;
            // A button without caption text, or whose table cannot be allocated, keeps a NULL
            // entry, and Button_DrawItem then draws no caption for it.
            if (text != NULL) {
                b->lines[i] = (char**)calloc(b->lineCount, sizeof(char*));
                if (b->lines[i] != NULL) {
                    Button_FitText(b->lines[i], text, b->lineCount, b->textRect.width, hdc);
                }
            }
        }
        MoveWindow(b->buttons[i], bx, by, bw, bh, TRUE);
        if (repaint) {
            InvalidateRect(b->buttons[i], NULL, FALSE);
        }
    }
    if (oldFont != NULL) {
        SelectObject(hdc, oldFont);
    }
    if (hdc != NULL && !ReleaseDC(b->buttons[0], hdc)) {
        Error_Report(__LINE__, BUTTON_SOURCE, 0, "Unable to release Button's DC.");
    }
    return 1;
}

// The end of the first word at or after p, past its leading blanks.
static const char* Button_WordEnd(const char* p) {
    while (*p == ' ') ++p;
    while (*p != '\0' && *p != ' ') ++p;
    return p;
}

// The extra zeroed byte ends the string. Button_FreeLines later frees the copy.
static char* Button_Copy(const char* start, size_t length) {
    char* line = (char*)calloc(length + 1, 1);
    if (line != NULL) {
        memcpy(line, start, length);
    }
    return line;
}

// The end of a line that is not the last: as many words as fit, else the first word alone.
// NULL when measuring failed.
static const char* Button_FitWords(const char* start, LONG width, HDC hdc) {
    const char* end = Button_WordEnd(start);
    int words = 1;
    for (;;) {
        SIZE size;
        if (!GetTextExtentPoint32A(hdc, start, (int)(end - start), &size)) {
            Error_Report(__LINE__, BUTTON_SOURCE, 1, "Function GetTextExtentPoint32() failed.");
            return NULL;
        }
        // Text exactly as wide as the area counts as not fitting. A single word that is too wide
        // is still returned whole, so that the caller moves on through the caption; drawing clips
        // it.
        if (size.cx >= width) {
            if (words == 1) {
                return end;
            }
            // Back to the blank before the word that did not fit.
            const char* blank = end;
            while (*(blank - 1) != ' ') --blank;
            // If "My long" is too wide, end stands after "long"; the walk back stops at its first
            // letter, and the blank before it ends the line "My". The walk cannot leave the line,
            // as a second word has a blank before it.
            return blank - 1;
        }
        if (*end == '\0') {
            return end;
        }
        end = Button_WordEnd(end);
        ++words;
    }
}

// Fills the lines greedily: each line but the last breaks between words, and the next starts past
// the blanks. The table must have room for lineCount entries. On a failure the lines already
// fitted stay.
void Button_FitText(char** table, const char* caption, DWORD lineCount, LONG width, HDC hdc) {
    DWORD k = 0;
    const char* start = caption;
    while (k < lineCount && *start != '\0') {
        const char* end;
        if (k < lineCount - 1) {
            end = Button_FitWords(start, width, hdc);
        } else {
            // The last line is cut by characters instead of words, so it shows as much of the
            // remaining text as fits the width. With a lineCount of 1 the whole caption takes this
            // path.
            int fit = 0;
            SIZE size;
            int length = (int)strlen(start);
            if (!GetTextExtentExPointA(hdc, start, length, width, &fit, NULL, &size)) {
                Error_Report(__LINE__, BUTTON_SOURCE, 1, "Function GetTextExtentExPoint() failed.");
                end = NULL;
            } else {
                end = start + fit;
            }
        }
        if (end == NULL) {
            break;
        }
        table[k] = Button_Copy(start, (size_t)(end - start));
        if (table[k] == NULL) {
            Error_Report(__LINE__, BUTTON_SOURCE, 0, "Unable to allocate memory.");
            break;
        }
        ++k;
        start = end;
        while (*start == ' ') ++start;
    }
    // The unused entries must be NULL: Button_DrawItem finds the lines in use by them, and
    // Button_FreeLines frees each entry.
    for (DWORD j = k; j < lineCount; ++j) {
        table[j] = NULL;
    }
}

void Button_DrawItem(int box, DWORD i, const DRAWITEMSTRUCT* item) {
    ButtonBox* b = Button_Lookup(box);
    if (b == NULL || b->desc == NULL || i >= Button_Shown(b)) {
        return;
    }
    const ButtonBoxDesc* d = b->desc;
    int keep = (d->flags & BBF_KEEPSELECTION) != 0;
    int pressed;
    // A push button changes its look only when its selection changes while it has the focus. A box
    // that keeps its selection skips this and takes the look from b->selected on a full draw.
    // Focus changes draw nothing.
    if (!keep && item->itemAction == ODA_SELECT && (item->itemState & ODS_FOCUS)) {
        pressed = (item->itemState & ODS_SELECTED) != 0;
        // Posted, not sent, so the parent handles it after this drawing call has returned.
        PostMessageA(b->parent, pressed ? WM_BBPRESSED : WM_BBRELEASED, (WPARAM)box, (LPARAM)i);
    } else if (item->itemAction == ODA_DRAWENTIRE) {
        pressed = keep && i == b->selected;
    } else {
        return;
    }
    HDC hdc = item->hDC;
    RECT rect = item->rcItem;
    DrawFrameControl(hdc, &rect, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));

    if ((d->flags & BBF_ICONS) && d->imageList != NULL && d->imageIndices != NULL) {
        // Each call makes a new icon from the image list, so it must be destroyed after every
        // draw.
        HICON icon = ImageList_GetIcon(d->imageList, d->imageIndices[i], ILD_TRANSPARENT);
        if (icon != NULL) {
            DrawIconEx(hdc, b->iconRect.x, b->iconRect.y, icon, b->iconRect.width,
                       b->iconRect.height, 0, NULL, DI_NORMAL);
            DestroyIcon(icon);
        }
    }
    if (!(d->flags & BBF_CAPTIONS) || b->lines == NULL || b->lines[i] == NULL) {
        return;
    }
    char** table = b->lines[i];
    HFONT oldFont = b->font != NULL ? (HFONT)SelectObject(hdc, b->font) : NULL;
    SetTextColor(hdc, d->font != NULL ? d->font->textColor : 0);
    SetBkMode(hdc, TRANSPARENT);
    LONG used = 0;
    for (DWORD j = 0; j < b->lineCount; ++j) {
        if (table[j] != NULL) used = (LONG)j + 1;
    }
    long long lineH = (long long)Button_FontHeight(b) + Button_LineGap(b);
    long long lines = b->lineCount;
    // Centres the block of all lines, then moves down by half the unused ones. With height 50,
    // line height 16, 3 lines and 1 used: (50 - 48) / 2 = 1 plus 32 / 2 = 16 puts the text 17
    // below the area's top.
    long long top =
        b->textRect.y + (b->textRect.height - lines * lineH) / 2 + ((lines - used) * lineH) / 2;
    for (LONG j = 0; j < used; ++j) {
        if (table[j] == NULL) continue;
        RECT r = {b->textRect.x, (LONG)top, b->textRect.x + b->textRect.width,
                  b->textRect.y + b->textRect.height};
        DrawTextA(hdc, table[j], (int)strlen(table[j]), &r, b->textFormat);
        top += lineH;
    }
    if (oldFont != NULL) {
        SelectObject(hdc, oldFont);
    }
}

// Records the click and calls the client. In a box that keeps its selection, a click on the
// selected button does nothing.
void Button_Select(int box, DWORD i) {
    ButtonBox* b = Button_Lookup(box);
    if (b == NULL || b->desc == NULL) {
        return;
    }
    const ButtonBoxDesc* d = b->desc;
    if (i >= Button_Shown(b)) {
        Error_Report(__LINE__, BUTTON_SOURCE, 0, "Button index is out of range.");
        return;
    }
    int keep = (d->flags & BBF_KEEPSELECTION) != 0;
    if (keep && i == b->selected) {
        return;
    }
    DWORD previous = b->selected;
    b->selected = i;
    // Both the released and the newly pressed button need a redraw, since Button_DrawItem compares
    // their index with b->selected.
    if (keep && previous < Button_Shown(b)) {
        InvalidateRect(b->buttons[previous], NULL, FALSE);
        InvalidateRect(b->buttons[i], NULL, FALSE);
    }
    // The callback comes last because it may call Button_Change on this same box, as
    // CDTool_OnButton does through CDTool_SetState.
    if (d->onPress != NULL) {
        d->onPress(i);
    }
}

void Button_DestroyAll(void) {
    for (int box = 0; box < s_BoxCount; ++box) {
        ButtonBox* b = s_Boxes[box];
        DWORD n = b->desc != NULL ? b->count : 0;
        if (b->buttons != NULL) {
            for (DWORD i = 0; i < n; ++i) {
                DestroyWindow(b->buttons[i]);
            }
            free(b->buttons);
        }
        if (b->lines != NULL) {
            Button_ReleaseFitted(b, 0, n, b->lineCount);
            free(b->lines);
        }
        if (b->font != NULL) {
            DeleteObject(b->font);
        }
        free(b);
    }
    // Clearing the array and the count makes later lookups return NULL and a second call do
    // nothing.
    free(s_Boxes);
    s_Boxes = NULL;
    s_BoxCount = 0;
}

LRESULT CALLBACK Button_WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_DRAWITEM) {
        const DRAWITEMSTRUCT* item = (const DRAWITEMSTRUCT*)lParam;
        if (item->CtlType == ODT_BUTTON) {
            Button_DrawItem((int)((wParam & 0xFFFF) >> 8), (DWORD)(wParam & 0xFF), item);
        } else {
            Debug_Print("BUTTON: Received WM_DRAWITEM of unknown Control Type\n");
        }
        return 0;
    }
    if (msg == WM_COMMAND) {
        if (HIWORD(wParam) == BN_CLICKED) {
            Button_Select((int)((wParam & 0xFFFF) >> 8), (DWORD)(wParam & 0xFF));
        } else {
            Debug_Print("BUTTON: Received unknown WM_COMMAND\n");
        }
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// --- Helpers ---------------------------------------------------------------------------------

static ButtonBox* Button_Lookup(int box) {
    // The -1 of a failed Button_Create gives NULL here, like any other index out of range.
    return box >= 0 && box < s_BoxCount ? s_Boxes[box] : NULL;
}

// The buttons the box shows: its descriptor's, as far as the identifiers reach.
static DWORD Button_Shown(const ButtonBox* b) {
    return b->desc != NULL ? b->count : 0;
}

// Grows or shrinks a zero-filled block; new entries are zero.
static int Button_Resize(void** block, size_t count, size_t oldCount, size_t size) {
    // Zero entries leave the block as it is, since realloc to size zero may free it.
    if (count == 0) {
        return 1;
    }
    // The result goes into its own variable: on failure the old block stays valid and still
    // belongs to the caller.
    void* grown = realloc(*block, count * size);
    if (grown == NULL) {
        return 0;
    }
    if (count > oldCount) {
        memset((char*)grown + oldCount * size, 0, (count - oldCount) * size);
    }
    *block = grown;
    return 1;
}

static void Button_FreeLines(char** table, DWORD lineCount) {
    for (DWORD j = 0; j < lineCount; ++j) {
        free(table[j]);
    }
    free(table);
}

// Covers the buttons from "from" up to but not including "to". lineCount must be the length the
// tables were allocated with. The entries become NULL, so releasing them twice does no harm.
static void Button_ReleaseFitted(ButtonBox* b, DWORD from, DWORD to, DWORD lineCount) {
    for (DWORD i = from; i < to; ++i) {
        if (b->lines[i] != NULL) {
            Button_FreeLines(b->lines[i], lineCount);
            b->lines[i] = NULL;
        }
    }
}

static int Button_Grid(DWORD n, LONG W, LONG H, const ButtonBoxDesc* d, DWORD* rows,
                       DWORD* columns) {
    *rows = d->rows;
    *columns = d->columns;
    // With neither side given, the columns follow the box's shape: 6 buttons in 200 by 100 give
    // sqrt(12), rounded up to 4 columns, and 2 rows. With one side given, the other is the count
    // divided by it, rounded up.
    if (*rows == 0 && *columns == 0) {
        *columns = H == 0 ? 1 : (DWORD)ceil(sqrt((double)n * (double)W / (double)H));
        if (*columns == 0) *columns = 1;
        *rows = n / *columns + (n % *columns ? 1 : 0);
    } else if (*columns == 0) {
        *columns = n / *rows + (n % *rows ? 1 : 0);
    } else if (*rows == 0) {
        *rows = n / *columns + (n % *columns ? 1 : 0);
    }
    // A grid given in full may be too small, such as 2 by 2 for 5 buttons. The product is taken in
    // 64 bits so that large values cannot wrap.
    return (unsigned long long)*rows * *columns >= n;
}

// The caption font's height at the display's DPI, in pixels.
static LONG Button_FontHeight(const ButtonBox* b) {
    if (b->desc->font == NULL) return 0;
    long long h = b->desc->font->logFont.lfHeight;
    // Negating in 64 bits keeps the lowest LONG value from overflowing.
    h = Button_ToDisplay(h < 0 ? -h : h);  // a hostile data file may hold any value
    return h > INT_MAX ? INT_MAX : (LONG)h;
}

static long long Button_LineGap(const ButtonBox* b) {
    return b->desc->font != NULL ? Button_ToDisplay(b->desc->font->lineGap) : 0;
}

// Pixels at 96 dots per inch at the display's DPI, rounded half away from zero.
static long long Button_ToDisplay(long long designPixels) {
    // At 144 DPI a value of 13 becomes 1872 and then 1920 / 96 = 20, and -13 becomes -20. At 96
    // DPI values come back unchanged.
    long long scaled = designPixels * s_LogPixelsY;
    return scaled >= 0 ? (scaled + 48) / 96 : (scaled - 48) / 96;
}

static LONG Button_ClampLong(long long value) {
    return value > INT_MAX ? INT_MAX : value < -INT_MAX ? -INT_MAX : (LONG)value;
}

static void Button_ReadDpi(void) {
    HDC screen = GetDC(NULL);
    int dpi = screen != NULL ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen != NULL) ReleaseDC(NULL, screen);
    s_LogPixelsY = dpi > 0 ? dpi : 96;
}

// Caption lines that fit the caption area. Worked out signed: a caption area or gap below zero
// must not wrap round to millions of lines. No height at all leaves room for one line.
static DWORD Button_LineCount(const ButtonBox* b) {
    long long gap = Button_LineGap(b);
    long long lineH = (long long)Button_FontHeight(b) + gap;
    // The last line needs no gap below it, so one gap is added to the room. Lines of 14 with a gap
    // of 2 fit 3 times into 46: (46 + 2) / 16 = 3.
    long long room = (long long)b->textRect.height + gap;
    if (lineH <= 0 || room <= 0) {
        return 1;
    }
    DWORD count = (DWORD)(room / lineH);
    return count > 0 ? count : 1;
}

// Releases every fitted caption of the first count buttons and the line list itself.
static void Button_DropLines(ButtonBox* b, DWORD count) {
    if (b->lines != NULL) {
        Button_ReleaseFitted(b, 0, count, b->lineCount);
        free(b->lines);
        b->lines = NULL;
    }
    b->lineCount = 0;
}

static LONG Button_Min(LONG a, LONG b) {
    return a < b ? a : b;
}
static LONG Button_Max(LONG a, LONG b) {
    return a > b ? a : b;
}

static void Button_SetRect(ButtonRect* r, LONG x, LONG y, LONG width, LONG height) {
    r->x = x, r->y = y, r->width = width, r->height = height;
}

// Where the icon and the caption stand inside every button of the box.
static void Button_Places(ButtonBox* b, LONG cellW, LONG cellH) {
    const ButtonBoxDesc* d = b->desc;
    // Two pixels are left free on each side, so a cell 40 wide offers 36; a cell of 4 or less is
    // used whole.
    LONG mx = cellW > 4 ? 2 : 0, iw = cellW > 4 ? cellW - 4 : cellW;
    LONG my = cellH > 4 ? 2 : 0, ih = cellH > 4 ? cellH - 4 : cellH;
    LONG I = GetSystemMetrics((d->flags & BBF_SMALLICONS) ? SM_CYSMICON : SM_CYICON);
    LONG h = Button_FontHeight(b);
    int icons = (d->flags & BBF_ICONS) && d->imageList != NULL && d->imageIndices != NULL;
    int captions = b->lines != NULL && (d->flags & BBF_CAPTIONS);
    LONG s = Button_Min(I, Button_Min(iw, ih));
    memset(&b->iconRect, 0, sizeof b->iconRect);
    memset(&b->textRect, 0, sizeof b->textRect);
    b->textFormat = BUTTON_FORMAT_CENTRE;
    if (icons && !captions) {
        Button_SetRect(&b->iconRect, mx + (iw - s) / 2, my + (ih - s) / 2, s, s);
        return;
    }
    if (!icons) {
        Button_SetRect(&b->textRect, mx, my, iw, ih);
        return;
    }
    switch ((d->flags & BBF_PLACEMENT) >> 3) {
        case BBP_ICONLEFT:
            // The caption starts 2 pixels after the icon. With iw 100 and an icon of 32 it begins
            // at 36 and is 66 wide.
            Button_SetRect(&b->iconRect, mx, my + (ih - s) / 2, s, s);
            Button_SetRect(&b->textRect, mx + s + 2, my, Button_Max(0, iw - s - 2), ih);
            b->textFormat = BUTTON_FORMAT_LEFT;
            break;
        case BBP_ICONRIGHT:
            Button_SetRect(&b->iconRect, mx + iw - s, my + (ih - s) / 2, s, s);
            Button_SetRect(&b->textRect, mx, my, Button_Max(0, iw - s - 2), ih);
            b->textFormat = BUTTON_FORMAT_LEFT;
            break;
        case BBP_ICONBELOW: {
            // The icon gives way to one caption line and a gap of 2: with ih 40, a font height of
            // 14 and a system icon of 32 it shrinks to 24.
            s = Button_Max(0, Button_Min(I, Button_Min(iw, ih - h - 2)));
            LONG th = Button_Max(0, ih - s - 2);
            // The last term is 0 unless th was clamped, so the icon normally stands at the bottom
            // edge.
            LONG y = Button_Max(my, my + ih - s + (ih - th - s - 2) / 2);
            Button_SetRect(&b->iconRect, mx + (iw - s) / 2, y, s, s);
            Button_SetRect(&b->textRect, mx, my, iw, th);
            break;
        }
        // The placement field has two bits, so this is BBP_ICONABOVE, the one value left.
        default:
            s = Button_Max(0, Button_Min(I, Button_Min(iw, ih - h - 2)));
            Button_SetRect(&b->iconRect, mx + (iw - s) / 2, my, s, s);
            Button_SetRect(&b->textRect, mx, my + s + 2, iw, ih - s - 2);
            break;
    }
}

// The CD player tool. Start at CDTool_Poll, which asks the device every 1500 ms what the disc
// is doing and moves the tool between its three states (no audio CD, playing, stopped) through
// CDTool_SetState, which alone changes the buttons and redraws the display. The display is
// never painted whole: its three lines are written through a DC kept from one resize to the
// next, the old lines first drawn again in white to wipe them. When the display's background is
// erased (shown, uncovered) its lines are written again, so that it never stays blank.
#include "VORN_CDTool.h"

#include <stdio.h>
#include <string.h>

#include "../../Resources/resource.h"
#include "VORN_Button.h"
#include "VORN_Error.h"
#include "VORN_Sound.h"
#include "VORN_ToolWin.h"

// Plays audio CDs through MCI, with a button box for the commands, a trackbar for the volume and a
// small text window as display. CDTool_Probe picks the auxiliary device the volume calls use,
// CDTool_Create builds the windows and opens the CD device, and CDTool_Resize then provides the
// font and DC without which nothing is drawn. Clicks and timer ticks meet in CDTool_SetState,
// which reads the track data into the statics and changes the shared descriptor. CDTool_Destroy
// undoes all of it, also after a creation that stopped halfway.
#define CDTOOL_SOURCE "Src\\Main\\VORN_CDTool"
#define CDTOOL_DISPLAY_CLASS "CD Display Class"
#define CDTOOL_TIMER 1
#define CDTOOL_POLL_MS 1500
#define CDTOOL_IMAGES 8
#define CDTOOL_BUTTONS 6
// Images 6 and 7 belong to no button of their own; they take the place of button 0's image while a
// disc plays or when there is no audio CD.
#define CDTOOL_IMAGE_PAUSE 6
#define CDTOOL_IMAGE_NODISC 7
#define CDTOOL_TEXT_WHITE 0xFFFFFF
#define CDTOOL_TEXT_CYAN 0x808000
#define CDTOOL_ERROR_TEXT 128

// The state, the track count and the times a display shows.
struct CDTool_Show {
    int state;
    DWORD trackCount;
    // Packed track, minute, second and frame, the time format set in CDTool_OpenDevice. The track
    // length below is unpacked as minute, second and frame instead.
    DWORD position;
    DWORD trackLength;
};

// The first six icons stand in button order, so their positions must match the cases of
// CDTool_OnButton.
static const WORD s_IconIds[CDTOOL_IMAGES] = {IDI_CDPLAY,  IDI_CDSTOP,  IDI_CDPREV,  IDI_CDNEXT,
                                              IDI_CDFIRST, IDI_CDEJECT, IDI_CDPAUSE, IDI_CDNODISC};

static HWND s_Parent = NULL;
static HINSTANCE s_Instance = NULL;
static int s_Box = -1;
static UINT s_AuxDevice = 0;
static MCIDEVICEID s_Device = 0;
static int s_State = CDTOOL_NO_AUDIO_CD;
static DWORD s_TrackCount = 0;
static DWORD s_Position = 0;
static DWORD s_TrackLength = 0;
// What the display shows now. CDTool_Draw needs exactly these values to wipe the old text, so they
// change only there and in CDTool_Destroy.
static CDTool_Show s_Drawn = {0, 0, 0, 0};
static HWND s_Display = NULL;
static HWND s_Trackbar = NULL;
static HFONT s_Font = NULL;
static HDC s_DC = NULL;
static int s_LineHeight = 0;
static BoxArea s_BoxRect = {0, 0, 0, 0};
static HIMAGELIST s_ImageList = NULL;
static INT s_Images[CDTOOL_IMAGES];
// Kept apart from s_Images because entry 0 changes with the state. The descriptor points here, so
// the box sees a new index at its next draw.
static INT s_ButtonImages[CDTOOL_BUTTONS];
// The box keeps a pointer to this descriptor, so it must outlive every Button_Change call and is
// edited in place.
static ButtonBoxDesc s_Desc;
static UINT_PTR s_Timer = 0;

static int CDTool_Fail(int line, int useLastError, const char* message);
static int CDTool_LoadIcons(void);
static int CDTool_OpenDevice(void);
static void CDTool_SetState(int state);
static void CDTool_Draw(void);
static void CDTool_WriteLines(const CDTool_Show* show);
static void CDTool_GoToTrack(int button);
static int CDTool_Command(UINT message, DWORD_PTR flags, DWORD_PTR params, const char* trace);
static LRESULT CALLBACK CDTool_DisplayProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Leaves s_AuxDevice at the first auxiliary device of CD audio type, which CDTool_Create and the
// volume control then use. Returns 0 when there is none.
int CDTool_Probe(void) {
    UINT count = auxGetNumDevs();
    for (s_AuxDevice = 0; s_AuxDevice < count; ++s_AuxDevice) {
        AUXCAPSA caps;
        memset(&caps, 0, sizeof caps);
        if (auxGetDevCapsA(s_AuxDevice, &caps, sizeof caps) == MMSYSERR_NOERROR &&
            caps.wTechnology == AUXCAPS_CDAUDIO) {
            return 1;
        }
    }
    return 0;
}

// The button box must already exist and is passed in by index. Each failure path runs
// CDTool_Destroy before returning 0, so the caller has nothing left to undo.
int CDTool_Create(HWND parent, HINSTANCE instance, int box) {
    s_Parent = parent;
    s_Instance = instance;
    s_Box = box;
    s_ImageList = NULL;
    WNDCLASSEXA wc;
    memset(&wc, 0, sizeof wc);
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = CDTool_DisplayProc;
    wc.cbWndExtra = 4;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(NULL, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = CDTOOL_DISPLAY_CLASS;
    if (!RegisterClassExA(&wc)) {
        return CDTool_Fail(__LINE__, 1,
                           "Function RegisterClassEx() failed to register CD Display Window's "
                           "Class.");
    }
    s_Display = CreateWindowExA(WS_EX_CLIENTEDGE, CDTOOL_DISPLAY_CLASS, "CD Display Window",
                                WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent, NULL, instance, NULL);
    if (s_Display == NULL) {
        return CDTool_Fail(__LINE__, 0,
                           "Function CreateWindowEx failed while creating CD Display window.");
    }
    s_Trackbar = CreateWindowExA(0, TRACKBAR_CLASSA, "Volume", WS_CHILD | WS_VISIBLE | TBS_NOTICKS,
                                 0, 0, 0, 0, parent, NULL, instance, NULL);
    if (s_Trackbar == NULL) {
        return CDTool_Fail(__LINE__, 0,
                           "Function CreateWindow failed while creating Volume control.");
    }
    // The trackbar works in 12 bits, 0 to 4095, while a device volume has 16 bits for each
    // channel.
    SendMessageA(s_Trackbar, TBM_SETRANGE, FALSE, MAKELONG(0, 4095));
    // Without the device's volume the trackbar stands at full volume.
    DWORD volume = 0xFFFFFFFF;
    if (auxGetVolume(s_AuxDevice, &volume) != MMSYSERR_NOERROR) {
        Debug_Print("Error Getting Volume.\n");
        volume = 0xFFFFFFFF;
    }
    // Takes the upper 12 bits of the low word, the left channel: 0x8000 becomes 2048 and 0xFFFF
    // becomes 4095.
    SendMessageA(s_Trackbar, TBM_SETPOS, TRUE, (LPARAM)((volume >> 4) & 0xFFF));
    memset(&s_Desc, 0, sizeof s_Desc);
    s_Desc.flags = BBF_ICONS | BBF_SMALLICONS;
    s_Desc.count = 1;
    // The tool starts as the single button of the no-disc state; CDTool_SetState turns it into six
    // once an audio CD is found.
    s_Desc.rows = 1;
    s_Desc.columns = 1;
    s_Desc.imageIndices = s_ButtonImages;
    s_Desc.onPress = CDTool_OnButton;
    if (!CDTool_LoadIcons()) {
        return 0;
    }
    memcpy(s_ButtonImages, s_Images, sizeof s_ButtonImages);
    s_ButtonImages[0] = s_Images[CDTOOL_IMAGE_NODISC];
    // The box gets no size yet; CDTool_Resize gives it its real place.
    if (!Button_Change(s_Box, &s_Desc, 0, 0, 0, 0)) {
        CDTool_Destroy();
        return 0;
    }
    if (!CDTool_OpenDevice()) {
        return 0;
    }
    // The first poll is made by hand so the state is right at once and not only after the first
    // 1500 ms. The device must be open by then.
    CDTool_Poll(s_Parent, 0, CDTOOL_TIMER, 0);
    s_Timer = SetTimer(s_Parent, CDTOOL_TIMER, CDTOOL_POLL_MS, CDTool_Poll);
    if (s_Timer == 0) {
        return CDTool_Fail(__LINE__, 0, "Function SetTimer() failed.");
    }
    return 1;
}

// Stacks the three parts by share of the height: the display from 2 to 34 percent, the buttons
// from 36 to 86, the trackbar from 88 to 98. A failed step is reported and remembered in the
// result, but the rest is still laid out.
int CDTool_Resize(LONG x, LONG y, LONG width, LONG height) {
    int result = 1;
    double w = (double)width;
    double h = (double)height;
    // The rectangle is kept because CDTool_SetState and CDTool_Destroy pass it to Button_Change
    // later.
    s_BoxRect.x = x + (LONG)(0.02 * w);
    s_BoxRect.y = y + (LONG)(0.36 * h);
    s_BoxRect.width = (LONG)(0.96 * w);
    s_BoxRect.height = (LONG)(0.5 * h);
    if (!Button_Move(s_Box, s_BoxRect.x, s_BoxRect.y, s_BoxRect.width, s_BoxRect.height, 0)) {
        result = 0;
    }
    if (!MoveWindow(s_Trackbar, x + (LONG)(0.02 * w), y + height - (LONG)(0.12 * h),
                    (LONG)(0.96 * w), (LONG)(0.1 * h), TRUE)) {
        Error_Report(__LINE__, CDTOOL_SOURCE, 0, "Failed to move/resize Volume control.");
        result = 0;
    }
    if (!MoveWindow(s_Display, x + (LONG)(0.02 * w), y + (LONG)(0.02 * h), (LONG)(0.96 * w),
                    (LONG)(0.32 * h), TRUE)) {
        Error_Report(__LINE__, CDTOOL_SOURCE, 0, "Failed to move/resize CD Display.");
        result = 0;
    }
    RECT client = {0, 0, 0, 0};
    if (!GetClientRect(s_Display, &client)) {
        Error_Report(__LINE__, CDTOOL_SOURCE, 0, "Function GetClientRect() failed.");
        result = 0;
    }
    if (s_Font != NULL) {
        // A font still selected into the kept DC could not be deleted.
        if (s_DC != NULL) SelectObject(s_DC, GetStockObject(SYSTEM_FONT));
        DeleteObject(s_Font);
    }
    // A third of the height suits the three lines. A fourteenth of the width suits the time line,
    // which has 14 characters when its numbers have two digits, as in "12:34 of 56:78".
    s_Font = CreateFontA((client.bottom - client.top) / 3, (client.right - client.left) / 14, 0, 0,
                         FW_SEMIBOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_MODERN, "System");
    if (s_Font == NULL) {
        Error_Report(__LINE__, CDTOOL_SOURCE, 1, "Function CreateFont() failed.");
        result = 0;
    }
    if (s_DC != NULL) {
        ReleaseDC(s_Display, s_DC);
    }
    s_DC = GetDC(s_Display);
    if (s_DC == NULL) {
        Error_Report(__LINE__, CDTOOL_SOURCE, 0, "Failed trying to release CD Display's DC.");
        result = 0;
    }
    // A freshly fetched DC has default settings, so the font and background colour are set again
    // after each resize.
    SelectObject(s_DC, s_Font);
    SetBkColor(s_DC, CDTOOL_TEXT_WHITE);
    TEXTMETRICA tm;
    memset(&tm, 0, sizeof tm);
    GetTextMetricsA(s_DC, &tm);
    // The distance between lines, used by CDTool_WriteLines; it must be measured with the new font
    // selected.
    s_LineHeight = tm.tmHeight + tm.tmExternalLeading;
    CDTool_Draw();
    return result;
}

LRESULT CALLBACK CDTool_WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_HSCROLL:
            // Lets the scroll codes up to TB_BOTTOM through and leaves out TB_ENDTRACK, which only
            // tells that the movement is over.
            if (LOWORD(wParam) <= TB_BOTTOM) {
                // Multiplying by 16 brings 12 bits back to 16, and the value goes to both
                // channels: 4095 becomes 65520, sent as 0xFFF0FFF0.
                DWORD v = (DWORD)SendMessageA(s_Trackbar, TBM_GETPOS, 0, 0) * 16;
                if (auxSetVolume(s_AuxDevice, v | (v << 16)) != MMSYSERR_NOERROR) {
                    Debug_Print("Error Setting Volume.\n");
                }
            }
            return 0;
        // The box's press and release messages need no action here, because clicks arrive through
        // the descriptor's onPress.
        case WM_BBPRESSED:
        case WM_BBRELEASED: return 0;
        default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

// Each handle is tested first, so this also serves a tool that was only partly created. The timer
// goes before the device, so that no tick polls a closed one.
void CDTool_Destroy(void) {
    if (s_Timer != 0) {
        KillTimer(s_Parent, CDTOOL_TIMER);
        s_Timer = 0;
    }
    if (s_Device != 0) {
        CDTool_Command(MCI_CLOSE, 0, 0, "MCI_CLOSE Error: %s\n");
        s_Device = 0;
    }
    s_State = CDTOOL_NO_AUDIO_CD;
    // An empty descriptor makes the box drop its buttons while the image list still exists, so
    // none of them is left to draw from a destroyed list.
    s_Desc.count = 0;
    if (s_Box >= 0) {
        Button_Change(s_Box, &s_Desc, s_BoxRect.x, s_BoxRect.y, s_BoxRect.width, s_BoxRect.height);
    }
    if (s_ImageList != NULL) {
        ImageList_Destroy(s_ImageList);
        s_ImageList = NULL;
    }
    // The box keeps the descriptor: no destroyed image list may stay in it.
    s_Desc.imageList = NULL;
    if (s_Trackbar != NULL) {
        DestroyWindow(s_Trackbar);
        s_Trackbar = NULL;
    }
    if (s_Display != NULL) {
        if (s_DC != NULL) ReleaseDC(s_Display, s_DC);
        DestroyWindow(s_Display);
        s_Display = NULL;
    }
    // The class can be unregistered only after its window is gone.
    UnregisterClassA(CDTOOL_DISPLAY_CLASS, s_Instance);
    if (s_Font != NULL) {
        DeleteObject(s_Font);
        s_Font = NULL;
    }
    // With no DC, CDTool_Draw returns at once until the next CDTool_Resize.
    s_DC = NULL;
    s_TrackCount = 0;
    s_Position = 0;
    s_TrackLength = 0;
    memset(&s_Drawn, 0, sizeof s_Drawn);
    s_Parent = NULL;
    s_Instance = NULL;
}

// The box calls this with the index of the clicked button. The sound comes before the state test,
// so it also plays for the lone button without an audio CD.
void CDTool_OnButton(DWORD index) {
    static char buttonSound[] = "Media\\CDButton.wav";
    Sound_Play(buttonSound, s_Parent);
    if (s_State == CDTOOL_NO_AUDIO_CD) {
        return;
    }
    switch (index) {
        case 0:
            // Button 0 plays when stopped and stops when playing. MCI_PLAY without a start flag
            // goes on from the current position.
            if (s_State == CDTOOL_STOPPED) {
                // The state changes only if the device carried out the command, so a refusal
                // leaves the buttons as they were.
                if (CDTool_Command(MCI_PLAY, 0, 0, "MCI_PLAY Error: %s\n")) {
                    CDTool_SetState(CDTOOL_PLAYING);
                }
            } else if (CDTool_Command(MCI_STOP, 0, 0, "MCI_STOP Error: %s\n")) {
                CDTool_SetState(CDTOOL_STOPPED);
            }
            break;
        case 1:
            if (CDTool_Command(MCI_STOP, 0, 0, "MCI_STOP Error: %s\n")) {
                CDTool_SetState(CDTOOL_STOPPED);
            }
            break;
        case 2:
        case 3:
        case 4: CDTool_GoToTrack((int)index); break;
        case 5:
            if (CDTool_Command(MCI_SET, MCI_SET_DOOR_OPEN, 0, "MCI_SET Error: %s\n")) {
                // The buttons change at once instead of at the next poll.
                CDTool_SetState(CDTOOL_NO_AUDIO_CD);
            }
            break;
        default: break;
    }
}

// Serves both as timer callback and as a plain call from CDTool_Create and CDTool_GoToTrack, so it
// uses none of its parameters.
void CALLBACK CDTool_Poll(HWND hwnd, UINT msg, UINT_PTR id, DWORD time) {
    (void)hwnd;
    (void)msg;
    (void)id;
    (void)time;
    if (g_ToolWinHidden) {
        return;
    }
    MCI_STATUS_PARMS status;
    memset(&status, 0, sizeof status);
    status.dwItem = MCI_STATUS_MODE;
    // The state to fall back on: a failed query, or a mode other than play and stop, counts as no
    // audio CD.
    int state = CDTOOL_NO_AUDIO_CD;
    if (mciSendCommandA(s_Device, MCI_STATUS, MCI_STATUS_ITEM, (DWORD_PTR)&status) == 0) {
        if (status.dwReturn == MCI_MODE_PLAY) {
            state = CDTOOL_PLAYING;
        } else if (status.dwReturn == MCI_MODE_STOP) {
            // A disc whose first track holds data is no audio CD.
            memset(&status, 0, sizeof status);
            status.dwItem = MCI_CDA_STATUS_TYPE_TRACK;
            status.dwTrack = 1;
            if (mciSendCommandA(s_Device, MCI_STATUS, MCI_STATUS_ITEM | MCI_TRACK,
                                (DWORD_PTR)&status) == 0 &&
                status.dwReturn == MCI_CDA_TRACK_AUDIO) {
                state = CDTOOL_STOPPED;
            }
        }
    }
    // While playing, even an unchanged state goes on to CDTool_SetState, because the time on the
    // display has to advance. The other states end here without a redraw.
    if (state == s_State && s_State != CDTOOL_PLAYING) {
        return;
    }
    CDTool_SetState(state);
}

int CDTool_State(void) {
    return s_State;
}

DWORD CDTool_TrackCount(void) {
    return s_TrackCount;
}

// The packed value of the last reading in CDTool_SetState, not a fresh query.
DWORD CDTool_Position(void) {
    return s_Position;
}

DWORD CDTool_TrackLength(void) {
    return s_TrackLength;
}

HWND CDTool_Display(void) {
    return s_Display;
}

HWND CDTool_Trackbar(void) {
    return s_Trackbar;
}

int CDTool_LineHeight(void) {
    return s_LineHeight;
}

// Reports, tears the tool down and gives the result of a failed creation.
static int CDTool_Fail(int line, int useLastError, const char* message) {
    // The line is passed in by the caller, so the report points to the step that failed and not to
    // this helper.
    Error_Report(line, CDTOOL_SOURCE, useLastError, message);
    CDTool_Destroy();
    return 0;
}

static int CDTool_LoadIcons(void) {
    int size = GetSystemMetrics(SM_CXSMICON);
    s_ImageList = ImageList_Create(size, size, ILC_MASK, CDTOOL_IMAGES, 0);
    if (s_ImageList == NULL) {
        return CDTool_Fail(__LINE__, 0, "Failed creating ImageList.");
    }
    s_Desc.imageList = s_ImageList;
    for (int i = 0; i < CDTOOL_IMAGES; ++i) {
        HICON icon = (HICON)LoadImageA(s_Instance, MAKEINTRESOURCEA(s_IconIds[i]), IMAGE_ICON, size,
                                       size, LR_DEFAULTCOLOR);
        if (icon == NULL) {
            return CDTool_Fail(__LINE__, 0, "Function LoadImage() failed.");
        }
        // An index of -1 appends the icon. The list holds its own copy, so the loaded icon is
        // destroyed right away, before the result is tested, and no path leaks it.
        s_Images[i] = ImageList_ReplaceIcon(s_ImageList, -1, icon);
        DestroyIcon(icon);
        if (s_Images[i] == -1) {
            return CDTool_Fail(__LINE__, 0, "Failed to add icon to ImageList.");
        }
    }
    return 1;
}

// Opens the device shareable and sets the time format the rest of the code relies on. A device
// held by a non-sharing program gets its own message; other errors are reported in MCI's words.
static int CDTool_OpenDevice(void) {
    MCI_OPEN_PARMS open;
    memset(&open, 0, sizeof open);
    open.lpstrDeviceType = "cdaudio";
    MCIERROR error =
        mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_SHAREABLE, (DWORD_PTR)&open);
    char text[CDTOOL_ERROR_TEXT];
    if (error == MCIERR_MUST_USE_SHAREABLE) {
        return CDTool_Fail(__LINE__, 0,
                           "A non-sharing program is currently using CD.  CDTool will not be "
                           "available until non-sharing program is terminated.");
    }
    if (error != 0) {
        mciGetErrorStringA(error, text, sizeof text);
        Debug_Print("MCI_OPEN Error: %s\n", text);
        return CDTool_Fail(__LINE__, 0, text);
    }
    // Stored before the time format is set, so that a failure there still closes the device
    // through CDTool_Destroy.
    s_Device = open.wDeviceID;
    s_State = CDTOOL_NO_AUDIO_CD;
    MCI_SET_PARMS set;
    memset(&set, 0, sizeof set);
    // Positions then carry the track number with the time, which the MCI_TMSF macros and the seek
    // in CDTool_GoToTrack expect.
    set.dwTimeFormat = MCI_FORMAT_TMSF;
    error = mciSendCommandA(s_Device, MCI_SET, MCI_SET_TIME_FORMAT, (DWORD_PTR)&set);
    if (error != 0) {
        mciGetErrorStringA(error, text, sizeof text);
        Debug_Print("MCI_SET Error: %s\n", text);
        return CDTool_Fail(__LINE__, 0, text);
    }
    return 1;
}

// Sends a command of the buttons or the clean-up; a failure is a trace only. Nonzero when it
// was carried out.
static int CDTool_Command(UINT message, DWORD_PTR flags, DWORD_PTR params, const char* trace) {
    MCIERROR error = mciSendCommandA(s_Device, message, flags, params);
    if (error == 0) {
        return 1;
    }
    char text[CDTOOL_ERROR_TEXT];
    mciGetErrorStringA(error, text, sizeof text);
    // The trace text serves as the format and needs one %s for MCI's message. CDTool_ReadStatus
    // prints its trace without such an argument.
    Debug_Print(trace, text);
    return 0;
}

// On failure the value keeps what it held before. The track matters only when the flags include
// MCI_TRACK.
static void CDTool_ReadStatus(DWORD_PTR flags, DWORD item, DWORD track, DWORD* value,
                              const char* trace) {
    MCI_STATUS_PARMS status;
    memset(&status, 0, sizeof status);
    status.dwItem = item;
    status.dwTrack = track;
    if (mciSendCommandA(s_Device, MCI_STATUS, flags, (DWORD_PTR)&status) != 0) {
        Debug_Print(trace);
        return;
    }
    *value = (DWORD)status.dwReturn;
}

static void CDTool_SetState(int state) {
    int old = s_State;
    s_State = state;
    if (state != CDTOOL_NO_AUDIO_CD) {
        // The number of tracks is read once per disc, on leaving the no-disc state.
        if (old == CDTOOL_NO_AUDIO_CD) {
            CDTool_ReadStatus(MCI_STATUS_ITEM, MCI_STATUS_NUMBER_OF_TRACKS, 0, &s_TrackCount,
                              "MCI Error getting number of tracks!\n");
        }
        // The track length is asked for only when the track number changes. After a time without a
        // disc the position is 0, so track 1 counts as a change and its length is read.
        DWORD track = MCI_TMSF_TRACK(s_Position);
        CDTool_ReadStatus(MCI_STATUS_ITEM, MCI_STATUS_POSITION, 0, &s_Position,
                          "MCI Error getting current track position!\n");
        if (MCI_TMSF_TRACK(s_Position) != track) {
            CDTool_ReadStatus(MCI_STATUS_ITEM | MCI_TRACK, MCI_STATUS_LENGTH,
                              MCI_TMSF_TRACK(s_Position), &s_TrackLength,
                              "MCI Error getting new track length!\n");
        }
        CDTool_Draw();
    } else if (old != CDTOOL_NO_AUDIO_CD) {
        s_TrackCount = 0;
        s_Position = 0;
        s_TrackLength = 0;
        CDTool_Draw();
    }
    // Stops here on the regular polls during play, which need a new time on the display but no new
    // buttons.
    if (state == old) {
        return;
    }
    if (state == CDTOOL_NO_AUDIO_CD) {
        s_Desc.count = 1;
        s_Desc.rows = 1;
        s_Desc.columns = 1;
        s_ButtonImages[0] = s_Images[CDTOOL_IMAGE_NODISC];
    } else {
        if (old == CDTOOL_NO_AUDIO_CD) {
            s_Desc.count = CDTOOL_BUTTONS;
            s_Desc.rows = 3;
            s_Desc.columns = 2;
        }
        s_ButtonImages[0] = s_Images[state == CDTOOL_PLAYING ? CDTOOL_IMAGE_PAUSE : 0];
    }
    // Going from one button to six creates five more windows. Between playing and stopped the
    // count stays at six, and Button_Change then only redraws them with the new first image.
    Button_Change(s_Box, &s_Desc, s_BoxRect.x, s_BoxRect.y, s_BoxRect.width, s_BoxRect.height);
}

static void CDTool_Draw(void) {
    if (s_DC == NULL) {
        return;
    }
    // The old text is written in white before s_Drawn is overwritten; wiping from the new values
    // would leave remains of the old digits.
    SetTextColor(s_DC, CDTOOL_TEXT_WHITE);
    CDTool_WriteLines(&s_Drawn);
    SetTextColor(s_DC, CDTOOL_TEXT_CYAN);
    s_Drawn.state = s_State;
    s_Drawn.trackCount = s_TrackCount;
    s_Drawn.position = s_Position;
    s_Drawn.trackLength = s_TrackLength;
    CDTool_WriteLines(&s_Drawn);
}

static void CDTool_WriteLines(const CDTool_Show* show) {
    static const char* const labels[] = {"NO AUDIO CD", "PLAYING", "STOPPED"};
    char line[64];
    // The state is used directly as an index, so the order of the labels and the state values must
    // agree.
    const char* label = labels[show->state];
    TextOutA(s_DC, 0, 0, label, (int)strlen(label));
    int length = snprintf(line, sizeof line, "Track %i of %i", (int)MCI_TMSF_TRACK(show->position),
                          (int)show->trackCount);
    TextOutA(s_DC, 0, s_LineHeight, line, length);
    // Numbers are padded with blanks to two places: 1 minute 5 seconds of 4 minutes 30 reads " 1:
    // 5 of  4:30".
    length = snprintf(line, sizeof line, "%2i:%2i of %2i:%2i", (int)MCI_TMSF_MINUTE(show->position),
                      (int)MCI_TMSF_SECOND(show->position), (int)MCI_MSF_MINUTE(show->trackLength),
                      (int)MCI_MSF_SECOND(show->trackLength));
    TextOutA(s_DC, 0, 2 * s_LineHeight, line, length);
}

// Previous (button 2), next (3) or first track (4), from the position after a fresh poll.
static void CDTool_GoToTrack(int button) {
    CDTool_Poll(s_Parent, 0, CDTOOL_TIMER, 0);
    int current = (int)MCI_TMSF_TRACK(s_Position);
    // Track 1 is the answer for the first-track button and for both ends: previous on track 1
    // stays there, and next on track 12 of 12 goes back to 1.
    int track = 1;
    if (button == 2 && current > 1) {
        track = current - 1;
    } else if (button == 3 && (DWORD)(current + 1) <= s_TrackCount) {
        track = current + 1;
    }
    // A playing disc is stopped, moved and started again. CDTool_Command does not touch s_State,
    // so it still says playing at the second test below.
    if (s_State == CDTOOL_PLAYING && !CDTool_Command(MCI_STOP, 0, 0, "MCI_STOP Error: %s\n")) {
        return;
    }
    MCI_SEEK_PARMS seek;
    memset(&seek, 0, sizeof seek);
    seek.dwTo = MCI_MAKE_TMSF(track, 0, 0, 0);
    if (!CDTool_Command(MCI_SEEK, MCI_TO, (DWORD_PTR)&seek, "MCI_SEEK Error: %s\n")) {
        return;
    }
    if (s_State == CDTOOL_PLAYING && !CDTool_Command(MCI_PLAY, 0, 0, "MCI_PLAY Error: %s\n")) {
        return;
    }
    CDTool_Poll(s_Parent, 0, CDTOOL_TIMER, 0);
    // The poll returns early when a stopped disc stays stopped, so the state is set again here to
    // read the new position and redraw it.
    if (s_State == CDTOOL_STOPPED) {
        CDTool_SetState(CDTOOL_STOPPED);
    }
}

// The display's own procedure does what the default does; after its background was erased it
// writes the lines it showed again.
static LRESULT CALLBACK CDTool_DisplayProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = DefWindowProcA(hwnd, msg, wParam, lParam);
    // The default erasing has just painted the background, so the lines go on top of it. Before
    // the first CDTool_Resize there is no DC to write with.
    if (msg == WM_ERASEBKGND && hwnd == s_Display && s_DC != NULL) {
        SetTextColor(s_DC, CDTOOL_TEXT_CYAN);
        CDTool_WriteLines(&s_Drawn);
    }
    return result;
}

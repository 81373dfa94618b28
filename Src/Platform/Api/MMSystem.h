// WINMM: sounds, the auxiliary audio volumes and the MCI CD audio device.
#pragma once

#include "Types.h"

// Declares three separate ways to reach audio: playing a sound with one call, reading and setting
// the volume of auxiliary devices by index, and driving a CD through MCI commands. An MCI session
// starts with MCI_OPEN, which fills in a device ID that the later commands pass until MCI_CLOSE.
// Each command takes flags and the address of its own parameter block, and the flags tell which
// fields of the block are filled in. Positions travel as packed DWORDs whose meaning follows the
// time format last set.
#define SND_SYNC 0x0000
#define SND_ASYNC 0x0001
#define SND_NODEFAULT 0x0002
#define SND_MEMORY 0x0004
#define SND_LOOP 0x0008
#define SND_NOSTOP 0x0010
#define SND_PURGE 0x0040
#define SND_NOWAIT 0x00002000L
#define SND_ALIAS 0x00010000L
#define SND_FILENAME 0x00020000L
// Includes the SND_MEMORY bit (0x0004), so a test for a resource must compare the whole value, and
// must come before a test for SND_MEMORY.
#define SND_RESOURCE 0x00040004L

// With SND_ASYNC the call returns while the sound plays, so a sound given by SND_MEMORY must stay
// in memory until it ends. A null sound stops the one playing.
BOOL WINAPI PlaySoundA(LPCSTR sound, HMODULE module, DWORD flags);

// Multimedia results.
using MMRESULT = UINT;
using MMVERSION = UINT;
#define MMSYSERR_NOERROR 0
#define MMSYSERR_ERROR 1
#define MMSYSERR_BADDEVICEID 2
#define MMSYSERR_NOTENABLED 3
#define MMSYSERR_ALLOCATED 4
#define MMSYSERR_INVALHANDLE 5
#define MMSYSERR_NODRIVER 6
#define MMSYSERR_NOMEM 7
#define MMSYSERR_NOTSUPPORTED 8
#define MMSYSERR_INVALFLAG 10
#define MMSYSERR_INVALPARAM 11

// Auxiliary audio devices: the CD drive's audio and line inputs, each with its own volume.
#define MAXPNAMELEN 32
struct AUXCAPSA {
    WORD wMid;
    WORD wPid;
    MMVERSION vDriverVersion;
    CHAR szPname[MAXPNAMELEN];
    WORD wTechnology;
    WORD wReserved1;
    DWORD dwSupport;
};
using LPAUXCAPSA = AUXCAPSA*;
// The fields fill the 48 bytes with no padding: 2 + 2 + 4 + 32 + 2 + 2 + 4.
static_assert(sizeof(AUXCAPSA) == 48);

#define AUXCAPS_CDAUDIO 1
#define AUXCAPS_AUXIN 2
#define AUXCAPS_VOLUME 0x0001
#define AUXCAPS_LRVOLUME 0x0002

UINT WINAPI auxGetNumDevs();
MMRESULT WINAPI auxGetDevCapsA(UINT_PTR uDeviceID, LPAUXCAPSA pac, UINT cbac);
MMRESULT WINAPI auxGetVolume(UINT uDeviceID, LPDWORD pdwVolume);
// The low word is the left channel and the high word the right, each from 0 to 0xFFFF; 0xFFFF8000
// is full right and half left. Without AUXCAPS_LRVOLUME the low word sets the volume for both.
MMRESULT WINAPI auxSetVolume(UINT uDeviceID, DWORD dwVolume);

// The Media Control Interface, as far as the CD audio device goes.
using MCIDEVICEID = UINT;
using MCIERROR = DWORD;

#define MCI_OPEN 0x0803
#define MCI_CLOSE 0x0804
#define MCI_PLAY 0x0806
#define MCI_SEEK 0x0807
#define MCI_STOP 0x0808
#define MCI_PAUSE 0x0809
#define MCI_SET 0x080D
#define MCI_STATUS 0x0814

// Flags of every command.
#define MCI_NOTIFY 0x00000001L
#define MCI_WAIT 0x00000002L
#define MCI_FROM 0x00000004L
#define MCI_TO 0x00000008L
#define MCI_TRACK 0x00000010L

// From here on flag values are reused between commands: 0x100 is also MCI_SEEK_TO_START,
// MCI_STATUS_ITEM and MCI_SET_DOOR_OPEN, so a flag means something only together with its command.
#define MCI_OPEN_SHAREABLE 0x00000100L
#define MCI_OPEN_ELEMENT 0x00000200L
#define MCI_OPEN_ALIAS 0x00000400L
#define MCI_OPEN_ELEMENT_ID 0x00000800L
#define MCI_OPEN_TYPE_ID 0x00001000L
#define MCI_OPEN_TYPE 0x00002000L

#define MCI_SEEK_TO_START 0x00000100L
#define MCI_SEEK_TO_END 0x00000200L

#define MCI_STATUS_ITEM 0x00000100L
#define MCI_STATUS_START 0x00000200L
// This and the following items go in dwItem, with MCI_STATUS_ITEM among the flags; passed as a
// flag, the value 1 would read as MCI_NOTIFY.
#define MCI_STATUS_LENGTH 0x00000001L
#define MCI_STATUS_POSITION 0x00000002L
#define MCI_STATUS_NUMBER_OF_TRACKS 0x00000003L
#define MCI_STATUS_MODE 0x00000004L
#define MCI_STATUS_MEDIA_PRESENT 0x00000005L
#define MCI_STATUS_TIME_FORMAT 0x00000006L
#define MCI_STATUS_READY 0x00000007L
#define MCI_STATUS_CURRENT_TRACK 0x00000008L
#define MCI_CDA_STATUS_TYPE_TRACK 0x00004001L
#define MCI_CDA_TRACK_AUDIO 1088
#define MCI_CDA_TRACK_OTHER 1089

#define MCI_SET_DOOR_OPEN 0x00000100L
#define MCI_SET_DOOR_CLOSED 0x00000200L
#define MCI_SET_TIME_FORMAT 0x00000400L
#define MCI_SET_AUDIO 0x00000800L

// Modes, as MCI_STATUS_MODE returns them.
#define MCI_MODE_NOT_READY 524
#define MCI_MODE_STOP 525
#define MCI_MODE_PLAY 526
#define MCI_MODE_RECORD 527
#define MCI_MODE_SEEK 528
#define MCI_MODE_PAUSE 529
#define MCI_MODE_OPEN 530

#define MCI_DEVTYPE_CD_AUDIO 516

// Time formats.
#define MCI_FORMAT_MILLISECONDS 0
#define MCI_FORMAT_HMS 1
#define MCI_FORMAT_MSF 2
#define MCI_FORMAT_FRAMES 3
#define MCI_FORMAT_TMSF 10

#define MCI_MSF_MINUTE(msf) (static_cast<BYTE>(msf))
#define MCI_MSF_SECOND(msf) (static_cast<BYTE>(static_cast<WORD>(msf) >> 8))
#define MCI_MSF_FRAME(msf) (static_cast<BYTE>(static_cast<DWORD>(msf) >> 16))
// Minutes take the lowest byte, so 3:25 and 10 frames packs to 0x000A1903. Packed values therefore
// don't sort by time and can't be subtracted directly.
#define MCI_MAKE_MSF(m, s, f)                                                                   \
    (static_cast<DWORD>(static_cast<BYTE>(m) | (static_cast<WORD>(static_cast<BYTE>(s)) << 8) | \
                        (static_cast<DWORD>(static_cast<BYTE>(f)) << 16)))
#define MCI_TMSF_TRACK(tmsf) (static_cast<BYTE>(tmsf))
#define MCI_TMSF_MINUTE(tmsf) (static_cast<BYTE>(static_cast<WORD>(tmsf) >> 8))
#define MCI_TMSF_SECOND(tmsf) (static_cast<BYTE>(static_cast<DWORD>(tmsf) >> 16))
#define MCI_TMSF_FRAME(tmsf) (static_cast<BYTE>(static_cast<DWORD>(tmsf) >> 24))
// The track takes the lowest byte and moves the rest up by one: track 5 at 1:30 is 0x001E0105,
// which the MSF macros would misread as minute 5.
#define MCI_MAKE_TMSF(t, m, s, f)                                                               \
    (static_cast<DWORD>(static_cast<BYTE>(t) | (static_cast<WORD>(static_cast<BYTE>(m)) << 8) | \
                        (static_cast<DWORD>(static_cast<BYTE>(s)) << 16) |                      \
                        (static_cast<DWORD>(static_cast<BYTE>(f)) << 24)))

// Errors.
#define MCIERR_BASE 256
#define MCIERR_INVALID_DEVICE_ID (MCIERR_BASE + 1)
#define MCIERR_UNRECOGNIZED_KEYWORD (MCIERR_BASE + 3)
#define MCIERR_UNRECOGNIZED_COMMAND (MCIERR_BASE + 5)
#define MCIERR_HARDWARE (MCIERR_BASE + 6)
#define MCIERR_INVALID_DEVICE_NAME (MCIERR_BASE + 7)
#define MCIERR_OUT_OF_MEMORY (MCIERR_BASE + 8)
#define MCIERR_CANNOT_LOAD_DRIVER (MCIERR_BASE + 10)
#define MCIERR_MISSING_PARAMETER (MCIERR_BASE + 17)
#define MCIERR_UNSUPPORTED_FUNCTION (MCIERR_BASE + 18)
#define MCIERR_DEVICE_NOT_READY (MCIERR_BASE + 20)
#define MCIERR_INTERNAL (MCIERR_BASE + 21)
#define MCIERR_OUTOFRANGE (MCIERR_BASE + 26)
#define MCIERR_FLAGS_NOT_COMPATIBLE (MCIERR_BASE + 28)
#define MCIERR_DEVICE_TYPE_REQUIRED (MCIERR_BASE + 31)
#define MCIERR_MUST_USE_SHAREABLE (MCIERR_BASE + 35)
#define MCIERR_BAD_TIME_FORMAT (MCIERR_BASE + 37)
#define MCIERR_NULL_PARAMETER_BLOCK (MCIERR_BASE + 41)
#define MCIERR_NONAPPLICABLE_FUNCTION (MCIERR_BASE + 46)

struct MCI_GENERIC_PARMS {
    // Holds the window to notify when MCI_NOTIFY is given. It comes first in every parameter
    // block.
    DWORD_PTR dwCallback;
};
struct MCI_OPEN_PARMSA {
    DWORD_PTR dwCallback;
    // Filled in by MCI_OPEN; pass it as mciId in the commands that follow.
    MCIDEVICEID wDeviceID;
    LPCSTR lpstrDeviceType;
    LPCSTR lpstrElementName;
    LPCSTR lpstrAlias;
};
struct MCI_PLAY_PARMS {
    DWORD_PTR dwCallback;
    // Read only when MCI_FROM is among the flags, as dwTo is with MCI_TO; setting the field alone
    // has no effect.
    DWORD dwFrom;
    DWORD dwTo;
};
struct MCI_SEEK_PARMS {
    DWORD_PTR dwCallback;
    DWORD dwTo;
};
struct MCI_SET_PARMS {
    DWORD_PTR dwCallback;
    DWORD dwTimeFormat;
    DWORD dwAudio;
};
struct MCI_STATUS_PARMS {
    DWORD_PTR dwCallback;
    // Receives the answer to MCI_STATUS; the function's own return value carries only the error
    // code.
    DWORD_PTR dwReturn;
    DWORD dwItem;
    DWORD dwTrack;
};
using MCI_OPEN_PARMS = MCI_OPEN_PARMSA;

// dwParam1 holds the flags and dwParam2 the address of the block cast to an integer, so the
// compiler can't check that the block matches uMsg. Zero means success; other results can be
// turned into text with mciGetErrorStringA.
MCIERROR WINAPI mciSendCommandA(MCIDEVICEID mciId, UINT uMsg, DWORD_PTR dwParam1,
                                DWORD_PTR dwParam2);
BOOL WINAPI mciGetErrorStringA(MCIERROR mcierr, LPSTR pszText, UINT cchText);

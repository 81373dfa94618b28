// Resource ids of Vornbar, shared by the resource script and the modules.
#pragma once

// Integer ids for the icons, dialogs, bitmap and dialog controls, which must agree between the
// resource script and the code that uses them.
#define IDC_STATIC -1

#define IDI_CONFIG 101
#define IDI_HELP 102
#define IDI_SHUTDOWN 103
#define IDD_PHONEENTRY 106
#define IDI_CDPLAY 107
#define IDI_CDSTOP 108
#define IDI_CDEJECT 109
#define IDI_CDPREV 110
#define IDI_CDNEXT 113
#define IDI_CDPAUSE 114
#define IDI_CDTOOL 116
#define IDI_CDFIRST 117
#define IDI_CDNODISC 118
#define IDI_DOCHIST 119
#define IDI_PHONE 120
// Digits 1 to 9 are consecutive, so digit 5 is IDI_KEY1 + 4 = 125, but 0 comes after 9, at 130.
#define IDI_KEY1 121
#define IDI_KEY2 122
#define IDI_KEY3 123
#define IDI_KEY4 124
#define IDI_KEY5 125
#define IDI_KEY6 126
#define IDI_KEY7 127
#define IDI_KEY8 128
#define IDI_KEY9 129
#define IDI_KEY0 130
#define IDI_KEYSTAR 131
#define IDI_KEYHASH 132
#define IDB_FREERESOURCES 133
#define IDD_SHUTDOWN 136

#define IDC_ENTRYNAME 1003
#define IDC_ENTRYPHONE 1004
#define IDC_SHUTDOWN 1008
#define IDC_RESTART 1012
#define IDC_EXIT 1015

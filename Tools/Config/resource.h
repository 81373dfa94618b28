// Resource ids of vornconfig, shared by its resource script and its windows.
#pragma once

#define IDC_STATIC -1

#define IDD_CONFIG 200
#define IDD_CATEGORY 201
#define IDD_BUTTON 202
#define IDD_BOXLOOK 203

// The three lists of the main window, each with its buttons: the list's id plus one of the
// offsets below.
#define IDC_CATEGORIES 1000
#define IDC_BUTTONS 1010
#define IDC_GLOBALS 1020
#define IDC_LIST_ADD 1
#define IDC_LIST_EDIT 2
#define IDC_LIST_REMOVE 3
#define IDC_LIST_UP 4
#define IDC_LIST_DOWN 5
#define IDC_LIST_LABEL 9

#define IDC_CATEGORY_ADD 1001
#define IDC_CATEGORY_EDIT 1002
#define IDC_CATEGORY_REMOVE 1003
#define IDC_CATEGORY_UP 1004
#define IDC_CATEGORY_DOWN 1005
#define IDC_BUTTON_ADD 1011
#define IDC_BUTTON_EDIT 1012
#define IDC_BUTTON_REMOVE 1013
#define IDC_BUTTON_UP 1014
#define IDC_BUTTON_DOWN 1015
#define IDC_BUTTONS_LABEL 1019
#define IDC_GLOBAL_ADD 1021
#define IDC_GLOBAL_EDIT 1022
#define IDC_GLOBAL_REMOVE 1023
#define IDC_GLOBAL_UP 1024
#define IDC_GLOBAL_DOWN 1025

// The bar: the edge in the order of the Edge values (right, left, top, bottom), the switches.
#define IDC_EDGE_RIGHT 1030
#define IDC_EDGE_LEFT 1031
#define IDC_EDGE_TOP 1032
#define IDC_EDGE_BOTTOM 1033
#define IDC_AUTOHIDE 1040
#define IDC_ONTOP 1041
#define IDC_LOCKED 1042
#define IDC_TOOL_CD 1050
#define IDC_TOOL_HISTORY 1051
#define IDC_TOOL_PHONE 1052
#define IDC_BOXLOOK 1060
#define IDC_SAVE 1061
#define IDC_IMPORT 1062

// The category dialog.
#define IDC_CATEGORY_NAME 1100
#define IDC_CATEGORY_FOLDER 1101

// The button dialog.
#define IDC_BUTTON_NAME 1110
#define IDC_BUTTON_PREFIX 1111
#define IDC_BUTTON_SUFFIX 1112
#define IDC_BUTTON_PATH 1113

// The box look dialog: the box in the order of the Box values, the placement in the order of
// the Placement values.
#define IDC_LOOK_CATEGORIES 1120
#define IDC_LOOK_APPS 1121
#define IDC_LOOK_GLOBALS 1122
#define IDC_LOOK_ICONS 1130
#define IDC_LOOK_CAPTIONS 1131
#define IDC_LOOK_SMALLICONS 1132
#define IDC_LOOK_ICONLEFT 1140
#define IDC_LOOK_ICONRIGHT 1141
#define IDC_LOOK_ICONBELOW 1142
#define IDC_LOOK_ICONABOVE 1143
#define IDC_LOOK_FACE 1150
#define IDC_LOOK_SIZE 1151
#define IDC_LOOK_BOLD 1152
#define IDC_LOOK_ITALIC 1153
#define IDC_LOOK_COLOUR 1154
#define IDC_LOOK_LINEGAP 1155

// The data module: the records of VORNData.Cfg and VORNTool.Cfg, the in-memory model the other
// modules read, and the loading, saving and restoring of the files.
#pragma once

#include <cstddef>
#include <cstdio>

#include "Win32.h"

// Magic numbers of the data file.
#define DATA_HEADER_MAGIC 0xDECAF023u  // header list slots and category end mark
#define DATA_BUTTON_MAGIC 0xBABEFACEu  // before each application button
#define DATA_GLOBAL_MAGIC 0x0DEC0370u  // before each global button

// Box style flags (the BBF_ values of the button box).
#define DATA_STYLE_KEEPSELECTION 0x20u

// Four fractions of an enclosing rectangle.
struct AreaFractions {
    float x;
    float y;
    float width;
    float height;
};

// How a box draws its captions.
struct FontBlock {
    LOGFONTA logFont;
    COLORREF textColor;
    INT lineGap;  // pixels added between two caption lines
};

// The look and place of one button box.
struct BoxStyle {
    AreaFractions area;
    DWORD flags;
    FontBlock font;
};

// The fixed head of VORNData.Cfg, kept in memory byte for byte as read. In the file the slots
// categories and globals hold DATA_HEADER_MAGIC; in memory each holds DATA_LIST_PRESENT while
// its list (g_DataCategories, g_DataGlobals) is allocated and 0 while it is absent.
struct DataHeader {
    DWORD preserved;  // written back unchanged
    DWORD barFlags;
    DWORD spare;  // written back unchanged
    AreaFractions barArea;
    BoxStyle categoryStyle;
    BoxStyle appStyle;
    BoxStyle globalStyle;
    AreaFractions toolBoxArea;
    AreaFractions meterBoxArea;
    DWORD categoryCount;
    DWORD categories;
    DWORD globalCount;
    DWORD globals;
};

#define DATA_LIST_PRESENT 1u

// One button; the texts are the file's Strings, placed by name.
struct ButtonRec {
    char* name;
    char* suffix;
    char* prefix;
};

// One category with its application buttons.
struct CategoryRec {
    char* name;
    char* folder;
    DWORD buttonCount;
    ButtonRec* buttons;
};

// VORNTool.Cfg: which tools the tool box offers.
struct ToolSettings {
    DWORD cdTool;
    DWORD historyTool;
    DWORD phoneTool;
};

static_assert(sizeof(AreaFractions) == 16);
static_assert(sizeof(FontBlock) == 68);
static_assert(sizeof(BoxStyle) == 88);
static_assert(sizeof(DataHeader) == 340);
static_assert(offsetof(DataHeader, categoryStyle) == 28);
static_assert(offsetof(DataHeader, toolBoxArea) == 292);
static_assert(offsetof(DataHeader, categoryCount) == 324);
static_assert(sizeof(ToolSettings) == 12);

// The model, owned by this module and valid from one load to the next Data_Free.
extern DataHeader g_DataHeader;        // the header; the two counts give the list lengths
extern CategoryRec* g_DataCategories;  // g_DataHeader.categoryCount records, or nullptr
extern ButtonRec* g_DataGlobals;       // g_DataHeader.globalCount records, or nullptr
extern ToolSettings g_ToolSettings;    // all 1 until VORNTool.Cfg is read

int Data_Init();
void Data_Free();
int Data_Load();
int Data_ReadString(FILE* file, char** place);
int Data_WriteString(FILE* file, const char* text);
void Data_Normalize();
int Data_Save();
int Data_RestoreBasic();

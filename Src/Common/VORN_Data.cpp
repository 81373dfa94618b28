// The data module: reads VORNTool.Cfg and VORNData.Cfg into the model, writes the header back
// with a backup copy, and makes the data file again from VORNBasic.Cfg. Start at Data_Load.
#include "VORN_Data.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "VORN_Error.h"

DataHeader g_DataHeader;
CategoryRec* g_DataCategories = nullptr;
ButtonRec* g_DataGlobals = nullptr;
ToolSettings g_ToolSettings = {1, 1, 1};

namespace {

const char* const kSourcePath = "Src\\Common\\VORN_Data";

const char* const kDataFile = "VORNData.Cfg";
const char* const kToolFile = "VORNTool.Cfg";
const char* const kBackupFile = "VORNData.Bak";
const char* const kBasicFile = "VORNBasic.Cfg";
const char* const kNewDataFile = "VORNData.New";

const char* const kReadFailed = "Function fread() failed while reading VORNData.Cfg.";
const char* const kWriteFailed = "Function fwrite() failed while writing to VORNData.Cfg.";
const char* const kNoMemory = "Unable to allocate memory.";
const char* const kOpenFailed = "Function fopen() failed while writing to VORNData.Cfg.";
const char* const kCloseFailed = "Function fclose() failed while writing to VORNData.Cfg.";

// The smallest records a file can hold (a String is at least its length and one zero byte).
// A count whose records could not fit in the rest of the file is refused before allocating.
constexpr size_t kMinString = 4 + 1;
constexpr size_t kMinCategory = 2 * kMinString + 4 + 4;
constexpr size_t kMinButton = 4 + 3 * kMinString;

// A String grows by at most this much beyond the bytes already read, so that a length the file
// cannot back costs no more memory than the file holds.
constexpr size_t kStringChunk = 64 * 1024;

constexpr size_t kSizeUnknown = SIZE_MAX;

bool g_ExitRegistered = false;

// What a save may write into: the data file as the last successful load found it (or as the last
// save left it), told apart from a file put in its place since by its attributes and its header.
bool g_Loaded = false;
WIN32_FILE_ATTRIBUTE_DATA g_LoadedFile;
DataHeader g_LoadedHeader;

constexpr size_t kCopyChunk = 64 * 1024;

int Data_Fail(FILE* file);
FILE* Data_OpenRegular(const char* name, WIN32_FILE_ATTRIBUTE_DATA* seen);
int Data_IsLoadedFile(const WIN32_FILE_ATTRIBUTE_DATA* now);
int Data_WriteNewFile();
int Data_CopyRest(FILE* from, FILE* to);
void Data_Backup();
size_t Data_FileSize(FILE* file);
size_t Data_BytesLeft(FILE* file, size_t fileSize);
int Data_ListFits(DWORD count, size_t minRecord, FILE* file, size_t fileSize);
int Data_ReadValue(FILE* file, DWORD* value);
int Data_ReadButtons(FILE* file, ButtonRec* buttons, DWORD count, DWORD magic,
                     const char* wrongMagic);
void Data_FreeButtons(ButtonRec* buttons, DWORD count);
int Data_FromOlderCodePage(char** place);

}  // namespace

int Data_Init() {
    Data_Free();
    if (!g_ExitRegistered) {
        atexit(Data_Free);
        g_ExitRegistered = true;
    }
    return 1;
}

void Data_Free() {
    if (g_DataCategories != nullptr) {
        for (DWORD i = 0; i < g_DataHeader.categoryCount; ++i) {
            CategoryRec* category = &g_DataCategories[i];
            free(category->name);
            free(category->folder);
            Data_FreeButtons(category->buttons, category->buttonCount);
        }
        free(g_DataCategories);
        g_DataCategories = nullptr;
    }
    if (g_DataGlobals != nullptr) {
        Data_FreeButtons(g_DataGlobals, g_DataHeader.globalCount);
        g_DataGlobals = nullptr;
    }
    g_DataHeader.categoryCount = 0;
    g_DataHeader.categories = 0;
    g_DataHeader.globalCount = 0;
    g_DataHeader.globals = 0;
    g_Loaded = false;
}

int Data_Load() {
    Data_Free();

    WIN32_FILE_ATTRIBUTE_DATA seen;
    FILE* tool = Data_OpenRegular(kToolFile, &seen);
    if (tool != nullptr) {
        // A value the file holds only in part must stay as it was, so read into a copy.
        DWORD values[3];
        size_t got = fread(values, sizeof(DWORD), 3, tool);
        memcpy(&g_ToolSettings, values, got * sizeof(DWORD));
        fclose(tool);
    }

    FILE* file = Data_OpenRegular(kDataFile, &seen);
    if (file == nullptr) {
        return 0;
    }
    size_t fileSize = Data_FileSize(file);

    if (fread(&g_DataHeader, 1, sizeof(DataHeader), file) != sizeof(DataHeader)) {
        Error_Report(__LINE__, kSourcePath, 0, "The function fread() failed.");
        return Data_Fail(file);
    }
    if (g_DataHeader.categories != DATA_HEADER_MAGIC || g_DataHeader.globals != DATA_HEADER_MAGIC) {
        Error_Report(__LINE__, kSourcePath, 0, "VORNData.Cfg formatted improperly.");
        return Data_Fail(file);
    }
    DataHeader asRead = g_DataHeader;
    g_DataHeader.categories = 0;
    g_DataHeader.globals = 0;

    DWORD categoryCount = g_DataHeader.categoryCount;
    if (!Data_ListFits(categoryCount, kMinCategory, file, fileSize)) {
        return Data_Fail(file);
    }
    if (categoryCount != 0) {
        g_DataCategories = static_cast<CategoryRec*>(calloc(categoryCount, sizeof(CategoryRec)));
        if (g_DataCategories == nullptr) {
            Error_Report(__LINE__, kSourcePath, 0, kNoMemory);
            return Data_Fail(file);
        }
        g_DataHeader.categories = DATA_LIST_PRESENT;
    }

    for (DWORD i = 0; i < categoryCount; ++i) {
        CategoryRec* category = &g_DataCategories[i];
        if (!Data_ReadString(file, &category->name) || !Data_ReadString(file, &category->folder)) {
            return Data_Fail(file);
        }
        if (!Data_ReadValue(file, &category->buttonCount)) {
            return Data_Fail(file);
        }
        if (!Data_ListFits(category->buttonCount, kMinButton, file, fileSize)) {
            return Data_Fail(file);
        }
        if (category->buttonCount != 0) {
            category->buttons =
                static_cast<ButtonRec*>(calloc(category->buttonCount, sizeof(ButtonRec)));
            if (category->buttons == nullptr) {
                Error_Report(__LINE__, kSourcePath, 0, kNoMemory);
                return Data_Fail(file);
            }
        }
        if (!Data_ReadButtons(file, category->buttons, category->buttonCount, DATA_BUTTON_MAGIC,
                              "VORNData.Cfg formatted improperly.")) {
            return Data_Fail(file);
        }

        DWORD endMark;
        if (!Data_ReadValue(file, &endMark)) {
            return Data_Fail(file);
        }
        if (endMark != DATA_HEADER_MAGIC) {
            Error_Report(__LINE__, kSourcePath, 0, "VORNData.Cfg is formatted improperly.");
            return Data_Fail(file);
        }
    }

    DWORD globalCount = g_DataHeader.globalCount;
    if (!Data_ListFits(globalCount, kMinButton, file, fileSize)) {
        return Data_Fail(file);
    }
    if (globalCount != 0) {
        g_DataGlobals = static_cast<ButtonRec*>(calloc(globalCount, sizeof(ButtonRec)));
        if (g_DataGlobals == nullptr) {
            Error_Report(__LINE__, kSourcePath, 0, kNoMemory);
            return Data_Fail(file);
        }
        g_DataHeader.globals = DATA_LIST_PRESENT;
    }
    if (!Data_ReadButtons(file, g_DataGlobals, globalCount, DATA_GLOBAL_MAGIC,
                          "VORNData.Cfg is formatted improperly.")) {
        return Data_Fail(file);
    }

    // What was read stays in the model: the caller decides what a failed close means.
    if (fclose(file) != 0) {
        Error_Report(__LINE__, kSourcePath, 0,
                     "Function fclose() failed while reading VORNData.Cfg.");
        return 0;
    }
    Data_Normalize();
    g_Loaded = true;
    g_LoadedFile = seen;
    g_LoadedHeader = asRead;
    return 1;
}

int Data_ReadString(FILE* file, char** place) {
    DWORD length;
    if (fread(&length, sizeof(length), 1, file) != 1) {
        Error_Report(__LINE__, kSourcePath, 0, kReadFailed);
        return 0;
    }

    // The block grows chunk by chunk while the bytes keep coming; the place owns it throughout.
    size_t n = length;
    size_t size = n < kStringChunk ? n : kStringChunk;
    char* text = static_cast<char*>(calloc(size != 0 ? size : 1, 1));
    *place = text;
    if (text == nullptr) {
        Error_Report(__LINE__, kSourcePath, 0, kNoMemory);
        return 0;
    }
    size_t have = 0;
    for (;;) {
        have += fread(text + have, 1, size - have, file);
        if (have < size) {
            Error_Report(__LINE__, kSourcePath, 0, kReadFailed);
            return 0;
        }
        if (size == n) {
            break;
        }
        size_t next = n - size > kStringChunk ? size + kStringChunk : n;
        char* grown = static_cast<char*>(realloc(text, next));
        if (grown == nullptr) {
            Error_Report(__LINE__, kSourcePath, 0, kNoMemory);
            return 0;
        }
        memset(grown + size, 0, next - size);
        text = grown;
        *place = text;
        size = next;
    }

    if (n == 0 || text[n - 1] != '\0') {
        Error_Report(__LINE__, kSourcePath, 0, "VORNData.Cfg is improperly formatted.");
        return 0;
    }
    return Data_FromOlderCodePage(place);
}

int Data_WriteString(FILE* file, const char* text) {
    size_t n = strlen(text) + 1;
    DWORD length = static_cast<DWORD>(n);
    if (n != length || fwrite(&length, sizeof(length), 1, file) != 1) {
        Error_Report(__LINE__, kSourcePath, 0, kWriteFailed);
        return 0;
    }
    if (fwrite(text, 1, n, file) != n) {
        Error_Report(__LINE__, kSourcePath, 0, kWriteFailed);
        return 0;
    }
    return 1;
}

void Data_Normalize() {
    // The sizes that count are the category box's, the global box's height and the meter box's
    // height: the boxes stand in one column at the left, the application box fills the rest.
    AreaFractions* category = &g_DataHeader.categoryStyle.area;
    AreaFractions* app = &g_DataHeader.appStyle.area;
    AreaFractions* global = &g_DataHeader.globalStyle.area;
    AreaFractions* tool = &g_DataHeader.toolBoxArea;
    AreaFractions* meter = &g_DataHeader.meterBoxArea;

    category->x = 0.0f;
    category->y = 0.0f;

    app->x = category->width;
    app->y = 0.0f;
    app->width = 1.0f - category->width;
    app->height = 1.0f;

    global->x = 0.0f;
    global->y = category->height;
    global->width = category->width;

    tool->x = 0.0f;
    tool->y = global->y + global->height;
    tool->width = category->width;
    tool->height = (1.0f - meter->height) - tool->y;

    meter->x = 0.0f;
    meter->y = 1.0f - meter->height;
    meter->width = category->width;

    // Category buttons always act as radio buttons, the others always as push buttons.
    g_DataHeader.categoryStyle.flags |= DATA_STYLE_KEEPSELECTION;
    g_DataHeader.appStyle.flags &= ~DATA_STYLE_KEEPSELECTION;
    g_DataHeader.globalStyle.flags &= ~DATA_STYLE_KEEPSELECTION;
}

// The header is written into a new file beside the data file, with the rest of the bytes as they
// are, and the new file then takes the data file's name: a failure at any point leaves the data
// file as it was. Only the file that was loaded is written; nothing is saved without a model.
int Data_Save() {
    if (!g_Loaded) {
        Debug_Print("Data_Save: no data loaded, nothing saved\n");
        return 0;
    }
    WIN32_FILE_ATTRIBUTE_DATA now;
    if (GetFileAttributesExA(kDataFile, GetFileExInfoStandard, &now) && !Data_IsLoadedFile(&now)) {
        Error_Report(__LINE__, kSourcePath, 0,
                     "VORNData.Cfg was changed since it was loaded: the new sizes were not saved.");
        return 0;
    }
    Data_Backup();

    DWORD categories = g_DataHeader.categories;
    DWORD globals = g_DataHeader.globals;
    g_DataHeader.categories = DATA_HEADER_MAGIC;
    g_DataHeader.globals = DATA_HEADER_MAGIC;
    int saved = Data_WriteNewFile();
    DataHeader written = g_DataHeader;
    g_DataHeader.categories = categories;
    g_DataHeader.globals = globals;

    if (saved == -1) {
        // The data file is gone: the backup is all there is to put back.
        CopyFileA(kBackupFile, kDataFile, FALSE);
        return 0;
    }
    if (!saved) {
        return 0;
    }
    g_LoadedHeader = written;
    if (!GetFileAttributesExA(kDataFile, GetFileExInfoStandard, &g_LoadedFile)) {
        g_Loaded = false;
    }
    return 1;
}

int Data_RestoreBasic() {
    if (!CopyFileA(kBasicFile, kDataFile, FALSE)) {
        Error_Report(__LINE__, kSourcePath, 1, "VORNBasic.Cfg file doesn't exist.");
        return 0;
    }
    return 1;
}

namespace {

// Opens a file for reading only when it is a regular file: a FIFO or a device in its place would
// block the open or feed it without end.
FILE* Data_OpenRegular(const char* name, WIN32_FILE_ATTRIBUTE_DATA* seen) {
    if (!GetFileAttributesExA(name, GetFileExInfoStandard, seen) ||
        (seen->dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) {
        return nullptr;
    }
    return fopen(name, "rb");
}

// Whether VORNData.Cfg is still the file that was loaded or last saved: the same creation and
// write times and size, and the same header on disk.
int Data_IsLoadedFile(const WIN32_FILE_ATTRIBUTE_DATA* now) {
    if (now->nFileSizeHigh != g_LoadedFile.nFileSizeHigh ||
        now->nFileSizeLow != g_LoadedFile.nFileSizeLow ||
        memcmp(&now->ftCreationTime, &g_LoadedFile.ftCreationTime, sizeof(FILETIME)) != 0 ||
        memcmp(&now->ftLastWriteTime, &g_LoadedFile.ftLastWriteTime, sizeof(FILETIME)) != 0) {
        return 0;
    }
    FILE* file = fopen(kDataFile, "rb");
    if (file == nullptr) {
        return 0;
    }
    DataHeader onDisk;
    int same = fread(&onDisk, 1, sizeof onDisk, file) == sizeof onDisk &&
               memcmp(&onDisk, &g_LoadedHeader, sizeof onDisk) == 0;
    fclose(file);
    return same;
}

// VORNData.Bak becomes a copy of the data file that the user may write: a link or a read-only
// file left at its name is removed first, never written through. A failed copy is reported and
// the save goes on.
void Data_Backup() {
    // An older backup stays while there is nothing to copy in its place.
    if (GetFileAttributesA(kDataFile) != INVALID_FILE_ATTRIBUTES) {
        SetFileAttributesA(kBackupFile, FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(kBackupFile);
    }
    if (!CopyFileA(kDataFile, kBackupFile, TRUE)) {
        Error_Report(__LINE__, kSourcePath, 1,
                     "Function CopyFile() failed while writing to VORNData.Cfg.");
        return;
    }
    SetFileAttributesA(kBackupFile, FILE_ATTRIBUTE_NORMAL);
}

// Writes the header and the data file's bytes after it into VORNData.New and renames it over the
// data file. 1 when saved, 0 when the data file was left as it was, -1 when there is none.
int Data_WriteNewFile() {
    FILE* from = fopen(kDataFile, "rb");
    if (from == nullptr) {
        Error_Report(__LINE__, kSourcePath, 0, kOpenFailed);
        return -1;
    }
    SetFileAttributesA(kNewDataFile, FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(kNewDataFile);
    FILE* to = fopen(kNewDataFile, "wb");
    if (to == nullptr) {
        fclose(from);
        Error_Report(__LINE__, kSourcePath, 0, kOpenFailed);
        return 0;
    }
    int saved = 1;
    if (fwrite(&g_DataHeader, 1, sizeof(DataHeader), to) != sizeof(DataHeader)) {
        Error_Report(__LINE__, kSourcePath, 0, kWriteFailed);
        saved = 0;
    }
    if (saved && !Data_CopyRest(from, to)) {
        saved = 0;
    }
    fclose(from);
    if (fclose(to) != 0) {
        Error_Report(__LINE__, kSourcePath, 0, kCloseFailed);
        saved = 0;
    }
    if (saved &&
        !MoveFileExA(kNewDataFile, kDataFile, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        Error_Report(__LINE__, kSourcePath, 1,
                     "Function MoveFileEx() failed while writing to VORNData.Cfg.");
        saved = 0;
    }
    if (!saved) {
        DeleteFileA(kNewDataFile);
    }
    return saved;
}

// The bytes after the header, as they are.
int Data_CopyRest(FILE* from, FILE* to) {
    static char buffer[kCopyChunk];
    if (fseek(from, (long)sizeof(DataHeader), SEEK_SET) != 0) {
        Error_Report(__LINE__, kSourcePath, 0, kReadFailed);
        return 0;
    }
    for (;;) {
        size_t got = fread(buffer, 1, sizeof buffer, from);
        if (got != 0 && fwrite(buffer, 1, got, to) != got) {
            Error_Report(__LINE__, kSourcePath, 0, kWriteFailed);
            return 0;
        }
        if (got < sizeof buffer) {
            if (ferror(from)) {
                Error_Report(__LINE__, kSourcePath, 0, kReadFailed);
                return 0;
            }
            return 1;
        }
    }
}

// Closes the file and leaves the model empty.
int Data_Fail(FILE* file) {
    fclose(file);
    Data_Free();
    return 0;
}

// The file's length, the position left at the start; kSizeUnknown if the file cannot seek.
size_t Data_FileSize(FILE* file) {
    size_t size = kSizeUnknown;
    if (fseek(file, 0, SEEK_END) == 0) {
        long end = ftell(file);
        if (end >= 0) {
            size = static_cast<size_t>(end);
        }
    }
    rewind(file);
    return size;
}

size_t Data_BytesLeft(FILE* file, size_t fileSize) {
    long position = ftell(file);
    if (fileSize == kSizeUnknown || position < 0) {
        return kSizeUnknown;
    }
    size_t used = static_cast<size_t>(position);
    return used < fileSize ? fileSize - used : 0;
}

// A list that the rest of the file cannot hold fails as a read to the file's end would.
int Data_ListFits(DWORD count, size_t minRecord, FILE* file, size_t fileSize) {
    if (count > Data_BytesLeft(file, fileSize) / minRecord) {
        Error_Report(__LINE__, kSourcePath, 0, kReadFailed);
        return 0;
    }
    return 1;
}

int Data_ReadValue(FILE* file, DWORD* value) {
    if (fread(value, sizeof(DWORD), 1, file) != 1) {
        Error_Report(__LINE__, kSourcePath, 0, kReadFailed);
        return 0;
    }
    return 1;
}

// Button records: the magic, then the Strings prefix, name and suffix.
int Data_ReadButtons(FILE* file, ButtonRec* buttons, DWORD count, DWORD magic,
                     const char* wrongMagic) {
    for (DWORD i = 0; i < count; ++i) {
        DWORD found;
        if (!Data_ReadValue(file, &found)) {
            return 0;
        }
        if (found != magic) {
            Debug_Print("MagicNum=%x, expected %x\n", found, magic);
            Error_Report(__LINE__, kSourcePath, 0, wrongMagic);
            return 0;
        }
        ButtonRec* button = &buttons[i];
        if (!Data_ReadString(file, &button->prefix) || !Data_ReadString(file, &button->name) ||
            !Data_ReadString(file, &button->suffix)) {
            return 0;
        }
    }
    return 1;
}

void Data_FreeButtons(ButtonRec* buttons, DWORD count) {
    if (buttons == nullptr) {
        return;
    }
    for (DWORD i = 0; i < count; ++i) {
        free(buttons[i].name);
        free(buttons[i].suffix);
        free(buttons[i].prefix);
    }
    free(buttons);
}

// A text that an older configuration program wrote in Windows-1252 reads right under the UTF-8
// code page: what is not valid UTF-8 there is taken as Windows-1252 and kept in UTF-8. The file
// stays as it is; the configuration program converts it.
int Data_FromOlderCodePage(char** place) {
    const char* text = *place;
    if (GetACP() != CP_UTF8 ||
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, nullptr, 0) != 0) {
        return 1;
    }
    int wideLength = MultiByteToWideChar(1252, 0, text, -1, nullptr, 0);
    WCHAR* wide = static_cast<WCHAR*>(calloc(static_cast<size_t>(wideLength), sizeof(WCHAR)));
    if (wide == nullptr) {
        Error_Report(__LINE__, kSourcePath, 0, kNoMemory);
        return 0;
    }
    MultiByteToWideChar(1252, 0, text, -1, wide, wideLength);
    int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    char* converted = static_cast<char*>(calloc(static_cast<size_t>(length), 1));
    if (converted == nullptr) {
        free(wide);
        Error_Report(__LINE__, kSourcePath, 0, kNoMemory);
        return 0;
    }
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, converted, length, nullptr, nullptr);
    free(wide);
    free(*place);
    *place = converted;
    return 1;
}

}  // namespace

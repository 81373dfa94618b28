// Sound effects and shortcut resolution. Start at Sound_Play: it asks the LinkResolver for the
// target of the effect's shortcut and plays it without waiting and without cutting off a sound
// that is still playing. LinkResolver::Resolve reads a shortcut through the shell link object.
#include "VORN_Sound.h"

#include <string.h>

// Constructed before WinMain and released after every module's clean-up.
LinkResolver g_LinkResolver;

int Sound_Play(char* name, HWND hwnd) {
    char target[MAX_PATH];

    if (!g_LinkResolver.IsReady()) {
        return 0;
    }
    // A searchFlag of 0 keeps the shell from hunting for a moved target, so an effect does not
    // hold up its caller with a search; just the target path is wanted, and the NULL outputs are
    // skipped.
    if (FAILED(g_LinkResolver.Resolve(hwnd, 0, name, target, NULL, NULL, NULL, NULL))) {
        return 0;
    }
    // SND_NOSTOP makes the call return FALSE at once while another sound is playing, so 0 here can
    // mean a busy device as well as a failure.
    return PlaySoundA(target, NULL, SND_FILENAME | SND_NOSTOP | SND_ASYNC);
}

LinkResolver::LinkResolver() : m_comReady(0) {
    Init();
}

LinkResolver::~LinkResolver() {
    Uninit();
}

int LinkResolver::Init() {
    HRESULT hr = CoInitialize(NULL);
    // S_FALSE, meaning COM was already initialised on this thread, counts as success too, and like
    // S_OK it must be balanced by one CoUninitialize.
    m_comReady = SUCCEEDED(hr) ? 1 : 0;
    return m_comReady;
}

int LinkResolver::IsReady() {
    return m_comReady;
}

void LinkResolver::Uninit() {
    // Clearing the flag lets the destructor run after an explicit call without uninitialising COM
    // twice.
    if (m_comReady) {
        CoUninitialize();
        m_comReady = 0;
    }
}

static void Link_TrimBlanks(char* path) {
    size_t length = strlen(path);
    while (length > 0 && path[length - 1] == ' ') {
        path[--length] = '\0';
    }
}

// The shortcut's own name: the path itself when it ends in ".lnk", else path + ".lnk".
static int Link_ShortcutName(const char* path, char* shortcut) {
    size_t length = strlen(path);
    // The length test comes first so that path + length - 4 cannot point before the string; the
    // comparison is case-sensitive.
    int isLink = length >= 4 && strcmp(path + length - 4, ".lnk") == 0;
    // Media\Hide.wav has 14 characters and needs 14 + 4 + 1 = 19 bytes; a path without the suffix
    // fits up to 255 characters.
    size_t needed = length + (isLink ? 0 : 4) + 1;
    if (needed > MAX_PATH) {
        return 0;
    }
    strcpy(shortcut, path);
    if (!isLink) {
        strcat(shortcut, ".lnk");
    }
    return 1;
}

static void Link_FileName(const char* targetPath, char* fileName) {
    const char* slash = strrchr(targetPath, '\\');
    strcpy(fileName, slash != NULL ? slash + 1 : targetPath);
}

static void Link_ClearOutputs(char* targetPath, char* fileName, char* workDir, char* description,
                              char* arguments) {
    char* outputs[] = {targetPath, fileName, workDir, description, arguments};
    for (char* output : outputs) {
        if (output != NULL) {
            output[0] = '\0';
        }
    }
}

HRESULT LinkResolver::Resolve(HWND hwnd, int searchFlag, char* path, char* targetPath,
                              char* fileName, char* workDir, char* description, char* arguments) {
    if (!m_comReady) {
        return -1;
    }
    Link_TrimBlanks(path);

    char shortcut[MAX_PATH];
    if (!Link_ShortcutName(path, shortcut)) {
        Link_ClearOutputs(targetPath, fileName, workDir, description, arguments);
        return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
    }

    IShellLinkA* link = NULL;
    IPersistFile* file = NULL;
    WCHAR wideName[MAX_PATH];
    WIN32_FIND_DATAA findData;

    // From here hr guards every step: the first failure skips the rest and falls through to the
    // releases and the clearing at the end.
    HRESULT hr = CoCreateInstance(CLSID_ShellLink, NULL, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                  (void**)&link);
    if (SUCCEEDED(hr)) {
        hr = link->QueryInterface(IID_IPersistFile, (void**)&file);
    }
    if (SUCCEEDED(hr) && MultiByteToWideChar(CP_ACP, 0, shortcut, -1, wideName, MAX_PATH) == 0) {
        hr = HRESULT_FROM_WIN32(GetLastError());
    }
    if (SUCCEEDED(hr)) {
        hr = file->Load(wideName, STGM_READ);
    }
    if (SUCCEEDED(hr) && searchFlag) {
        hr = link->Resolve(hwnd, SLR_ANY_MATCH);
    }
    if (SUCCEEDED(hr) && targetPath != NULL) {
        hr = link->GetPath(targetPath, MAX_PATH, &findData, SLGP_SHORTPATH);
    }
    if (SUCCEEDED(hr) && fileName != NULL) {
        // The file name is cut from the target path, so a caller that wants it must ask for
        // targetPath as well or gets an empty string.
        if (targetPath != NULL && targetPath[0] != '\0') {
            Link_FileName(targetPath, fileName);
        } else {
            fileName[0] = '\0';
        }
    }
    if (SUCCEEDED(hr) && workDir != NULL) {
        hr = link->GetWorkingDirectory(workDir, MAX_PATH);
    }
    if (SUCCEEDED(hr) && description != NULL) {
        hr = link->GetDescription(description, MAX_PATH);
    }
    if (SUCCEEDED(hr) && arguments != NULL) {
        hr = link->GetArguments(arguments, MAX_PATH);
    }

    if (file != NULL) {
        file->Release();
    }
    if (link != NULL) {
        link->Release();
    }
    // A late failure, say in GetArguments, also empties outputs already filled, so that no caller
    // sees a half-read shortcut.
    if (FAILED(hr)) {
        Link_ClearOutputs(targetPath, fileName, workDir, description, arguments);
    }
    return hr;
}

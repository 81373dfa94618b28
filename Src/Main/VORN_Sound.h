// Sound effects: each effect is a shell shortcut named after it (Media\Hide.wav.lnk), and the
// sound that plays is the shortcut's target.
#pragma once

#include "Win32.h"

// Owns the process's COM initialisation and reads shortcuts.
class LinkResolver {
public:
    LinkResolver();
    ~LinkResolver();

    int Init();
    int IsReady();
    void Uninit();

    // Reads the shortcut path (path + ".lnk" unless it ends in ".lnk"); path loses its trailing
    // blanks in place. Each output is an optional 260-byte buffer.
    HRESULT Resolve(HWND hwnd, int searchFlag, char* path, char* targetPath, char* fileName,
                    char* workDir, char* description, char* arguments);

private:
    int m_comReady;
};

extern LinkResolver g_LinkResolver;

// Plays the target of the effect's shortcut; nonzero when the sound started. name loses its
// trailing blanks in place.
int Sound_Play(char* name, HWND hwnd);

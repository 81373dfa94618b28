// CreateFontIndirectA and CreateFontA: a font object keeps its LOGFONT and is realised at first
// use.
#include <cstring>

#include "../Api/Kernel.h"
#include "GdiObjects.h"

HFONT WINAPI CreateFontIndirectA(const LOGFONTA* lf) {
    if (lf == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The caller's structure is copied and need not outlive the call. The last byte of the name is
    // forced to zero, so a name that fills the whole array still ends inside it. The null beside
    // the copy is the face not yet realised.
    LOGFONTA copy = *lf;
    copy.lfFaceName[LF_FACESIZE - 1] = '\0';
    HGDIOBJ font = vorn::gdi::addObject(vorn::gdi::GdiObject{vorn::gdi::Font{copy, nullptr}});
    if (font == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    }
    return static_cast<HFONT>(font);
}

HFONT WINAPI CreateFontA(int height, int width, int escapement, int orientation, int weight,
                         DWORD italic, DWORD underline, DWORD strikeOut, DWORD charSet,
                         DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                         DWORD pitchAndFamily, LPCSTR face) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    // Compared with zero before narrowing, because a plain cast to BYTE would turn a value such as
    // 256 into 0 and lose the flag.
    lf.lfItalic = static_cast<BYTE>(italic != 0);
    lf.lfUnderline = static_cast<BYTE>(underline != 0);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut != 0);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    // Copies at most LF_FACESIZE - 1 characters; the zeroed structure supplies the terminator. A
    // null face leaves the name empty.
    if (face != nullptr) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

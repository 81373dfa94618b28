// The clipboard. One window (or the task, with NULL) has it open at a time; EmptyClipboard
// makes the opener its owner, and SetClipboardData hands it global memory that it frees when
// it is emptied or the format is given again. What the process puts there stays in the
// process; its text also goes to the host when the clipboard closes, so that other programs
// can paste it. Once another program has put something there, the host's text is what
// CF_TEXT and CF_UNICODETEXT give, made afresh for each opening.
#include "Clipboard.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "../Api/Kernel.h"
#include "../Api/User.h"
#include "../Host/Host.h"
#include "../Kernel/CodePage.h"
#include "../Kernel/GlobalMemory.h"
#include "ClipboardText.h"

namespace vorn::user {

namespace {

struct Format {
    UINT format;
    HGLOBAL data;
    bool rendered;  // made by the clipboard from another text format or from the host's text
};

struct ClipboardState {
    bool open = false;
    HWND openedBy = nullptr;
    // Emptied or given data since it was opened: the host hears of it when it closes.
    bool changed = false;
    // The contents are the process's own, from its last EmptyClipboard on.
    bool ours = false;
    HWND owner = nullptr;
    std::vector<Format> formats;
    // The host's text, once this opening has asked for it, while the contents are not ours.
    std::optional<std::optional<std::string>> hostText;
};

ClipboardState& state() {
    static ClipboardState instance;
    return instance;
}

bool isText(UINT format) {
    return format == CF_TEXT || format == CF_UNICODETEXT;
}

// The formats whose data is a GDI object rather than global memory.
bool isGdiFormat(UINT format) {
    constexpr UINT kGdiFormats[] = {2 /* CF_BITMAP */, 9 /* CF_PALETTE */, 14 /* CF_ENHMETAFILE */,
                                    0x82 /* CF_DSPBITMAP */, 0x8E /* CF_DSPENHMETAFILE */};
    return std::ranges::find(kGdiFormats, format) != std::end(kGdiFormats);
}

Format* find(ClipboardState& s, UINT format) {
    auto it = std::ranges::find(s.formats, format, &Format::format);
    return it != s.formats.end() ? &*it : nullptr;
}

// Drops the formats that match; a block is freed once no format holds it any more (a program
// may give one block for two formats).
template <typename Pred>
void dropFormats(ClipboardState& s, Pred matches) {
    std::vector<HGLOBAL> dropped;
    std::erase_if(s.formats, [&](const Format& f) {
        if (!matches(f)) return false;
        dropped.push_back(f.data);
        return true;
    });
    std::sort(dropped.begin(), dropped.end());
    dropped.erase(std::unique(dropped.begin(), dropped.end()), dropped.end());
    for (HGLOBAL data : dropped) {
        if (std::ranges::find(s.formats, data, &Format::data) == s.formats.end()) {
            GlobalFree(data);
        }
    }
}

void dropAll(ClipboardState& s) {
    dropFormats(s, [](const Format&) { return true; });
}

void dropRendered(ClipboardState& s) {
    dropFormats(s, [](const Format& f) { return f.rendered; });
}

// A block's characters up to its first NUL, never past its end; nothing when it cannot be read.
template <typename Char>
std::optional<std::basic_string<Char>> textOf(HGLOBAL data) {
    SIZE_T bytes = GlobalSize(data);
    const auto* chars = static_cast<const Char*>(GlobalLock(data));
    if (chars == nullptr) return std::nullopt;
    std::basic_string_view<Char> view(chars, bytes / sizeof(Char));
    std::basic_string<Char> text(view.substr(0, view.find(Char{0})));
    GlobalUnlock(data);
    return text;
}

template <typename Char>
HGLOBAL blockOf(std::basic_string_view<Char> text) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(Char));
    if (block == nullptr) return nullptr;
    auto* out = static_cast<Char*>(GlobalLock(block));
    std::ranges::copy(text, out);
    out[text.size()] = Char{0};
    GlobalUnlock(block);
    return block;
}

// The process's own text as the host takes it: its Unicode text if it gave one, else its ANSI
// text; nothing when it gave neither.
std::optional<std::string> hostTextOf(ClipboardState& s) {
    if (Format* f = find(s, CF_UNICODETEXT); f != nullptr && !f->rendered) {
        if (auto text = textOf<char16_t>(f->data)) return clipboard::desktopFromWide(*text);
    }
    if (Format* f = find(s, CF_TEXT); f != nullptr && !f->rendered) {
        if (auto text = textOf<char>(f->data)) return clipboard::desktopFromAnsi(*text);
    }
    return std::nullopt;
}

// One text format made from the other the process gave.
HGLOBAL renderOwn(ClipboardState& s, UINT format) {
    Format* source = find(s, format == CF_TEXT ? CF_UNICODETEXT : CF_TEXT);
    if (source == nullptr) {
        SetLastError(ERROR_NOT_FOUND);
        return nullptr;
    }
    if (format == CF_TEXT) {
        std::string ansi = vorn::kernel::wideToAnsi(textOf<char16_t>(source->data).value_or(u""));
        return blockOf<char>(ansi);
    }
    std::u16string wide = vorn::kernel::ansiToWide(textOf<char>(source->data).value_or(""));
    return blockOf<char16_t>(wide);
}

// A text format made from the text another program put on the host's clipboard.
HGLOBAL renderHostText(ClipboardState& s, UINT format) {
    if (!s.hostText) s.hostText = vorn::host::current().clipboardText();
    if (!*s.hostText) {
        SetLastError(ERROR_NOT_FOUND);
        return nullptr;
    }
    const std::string& utf8 = **s.hostText;
    if (format == CF_TEXT) return blockOf<char>(clipboard::ansiFromDesktop(utf8));
    return blockOf<char16_t>(clipboard::wideFromDesktop(utf8));
}

bool hostHasText(ClipboardState& s) {
    if (!s.open) return vorn::host::current().clipboardText().has_value();
    if (!s.hostText) s.hostText = vorn::host::current().clipboardText();
    return s.hostText->has_value();
}

// Another program has put something on the clipboard since the process did: what the process
// put there is gone, and its owner is told so, later than Windows would tell it. An opening
// keeps the contents it found.
void noticeOtherPrograms(ClipboardState& s) {
    if (s.open || !s.ours || vorn::host::current().clipboardIsOurs()) return;
    HWND owner = s.owner;
    dropAll(s);
    s.ours = false;
    s.owner = nullptr;
    if (owner != nullptr && IsWindow(owner)) SendMessageA(owner, WM_DESTROYCLIPBOARD, 0, 0);
}

void close(ClipboardState& s) {
    if (s.changed && s.ours) vorn::host::current().setClipboardText(hostTextOf(s));
    // What was made of the host's text serves one opening only.
    if (!s.ours) dropRendered(s);
    s.open = false;
    s.openedBy = nullptr;
    s.changed = false;
    s.hostText.reset();
}

bool failNotOpen() {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return false;
}

}  // namespace

void resetClipboardForTests() {
    dropAll(state());
    state() = ClipboardState();
}

}  // namespace vorn::user

using vorn::user::state;

BOOL WINAPI OpenClipboard(HWND hWndNewOwner) {
    if (hWndNewOwner != nullptr && !IsWindow(hWndNewOwner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    auto& s = state();
    // A window that was destroyed with the clipboard open leaves it closed.
    if (s.open && s.openedBy != nullptr && !IsWindow(s.openedBy)) vorn::user::close(s);
    if (s.open) {
        if (s.openedBy == hWndNewOwner) return TRUE;
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    vorn::user::noticeOtherPrograms(s);
    s.open = true;
    s.openedBy = hWndNewOwner;
    return TRUE;
}

BOOL WINAPI CloseClipboard() {
    auto& s = state();
    if (!s.open) return vorn::user::failNotOpen();
    vorn::user::close(s);
    return TRUE;
}

BOOL WINAPI EmptyClipboard() {
    auto& s = state();
    if (!s.open) return vorn::user::failNotOpen();
    HWND previous = s.ours ? s.owner : nullptr;
    vorn::user::dropAll(s);
    s.ours = true;
    s.owner = s.openedBy;
    s.changed = true;
    s.hostText.reset();
    if (previous != nullptr && IsWindow(previous)) {
        SendMessageA(previous, WM_DESTROYCLIPBOARD, 0, 0);
    }
    return TRUE;
}

HANDLE WINAPI SetClipboardData(UINT uFormat, HANDLE hMem) {
    auto& s = state();
    if (!s.open) {
        vorn::user::failNotOpen();
        return nullptr;
    }
    // Only an owner window gives data: a window that emptied the clipboard. Opened for the
    // task (NULL), EmptyClipboard leaves it without an owner.
    if (!s.ours || s.owner == nullptr || !IsWindow(s.owner)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    if (uFormat == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // FIXME: no delayed rendering (a NULL handle, WM_RENDERFORMAT) and no GDI objects.
    if (hMem == nullptr || vorn::user::isGdiFormat(uFormat)) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    if (!vorn::kernel::isGlobalBlock(hMem)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // What was made of the earlier data is stale; a format given again lets its old block go.
    vorn::user::dropFormats(s, [uFormat, hMem](const vorn::user::Format& f) {
        return f.rendered || (f.format == uFormat && f.data != hMem);
    });
    if (vorn::user::find(s, uFormat) == nullptr) s.formats.push_back({uFormat, hMem, false});
    s.changed = true;
    return hMem;
}

HANDLE WINAPI GetClipboardData(UINT uFormat) {
    auto& s = state();
    if (!s.open) {
        vorn::user::failNotOpen();
        return nullptr;
    }
    if (vorn::user::Format* f = vorn::user::find(s, uFormat)) return f->data;
    if (!vorn::user::isText(uFormat)) {
        SetLastError(ERROR_NOT_FOUND);
        return nullptr;
    }
    HGLOBAL made =
        s.ours ? vorn::user::renderOwn(s, uFormat) : vorn::user::renderHostText(s, uFormat);
    if (made != nullptr) s.formats.push_back({uFormat, made, true});
    return made;
}

BOOL WINAPI IsClipboardFormatAvailable(UINT format) {
    auto& s = state();
    vorn::user::noticeOtherPrograms(s);
    if (vorn::user::find(s, format) != nullptr) return TRUE;
    if (!vorn::user::isText(format)) return FALSE;
    if (s.ours) {
        return vorn::user::find(s, CF_TEXT) != nullptr ||
               vorn::user::find(s, CF_UNICODETEXT) != nullptr;
    }
    return vorn::user::hostHasText(s);
}

int WINAPI CountClipboardFormats() {
    auto& s = state();
    vorn::user::noticeOtherPrograms(s);
    if (!s.ours) return vorn::user::hostHasText(s) ? 2 : 0;
    int count = static_cast<int>(s.formats.size());
    bool hasAnsi = vorn::user::find(s, CF_TEXT) != nullptr;
    bool hasWide = vorn::user::find(s, CF_UNICODETEXT) != nullptr;
    // The text format that would be made from the other counts too.
    if (hasAnsi != hasWide) ++count;
    return count;
}

HWND WINAPI GetClipboardOwner() {
    auto& s = state();
    vorn::user::noticeOtherPrograms(s);
    return s.ours && s.owner != nullptr && IsWindow(s.owner) ? s.owner : nullptr;
}

HWND WINAPI GetOpenClipboardWindow() {
    auto& s = state();
    return s.open ? s.openedBy : nullptr;
}

// LoadIconA for the system icons, CopyIcon, DestroyIcon, DrawIcon and DrawIconEx.
#include <map>

#include "../Api/Kernel.h"
#include "../Api/User.h"
#include "IconTable.h"
#include "StockIcons.h"

namespace {

constexpr DWORD kErrorResourceNameNotFound = ERROR_RESOURCE_NAME_NOT_FOUND;

}  // namespace

HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name) {
    // FIXME: icons of the program's own resources come with the resource loader.
    if (instance != nullptr || !IS_INTRESOURCE(name)) {
        SetLastError(kErrorResourceNameNotFound);
        return nullptr;
    }
    static auto* loaded = new std::map<WORD, HICON>();
    auto id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
    if (auto it = loaded->find(id); it != loaded->end()) {
        return it->second;
    }
    std::vector<vorn::gdi::IconImage> images = vorn::gdi::stockIconImages(id);
    if (images.empty()) {
        SetLastError(kErrorResourceNameNotFound);
        return nullptr;
    }
    HICON icon = vorn::gdi::createIcon(std::move(images), true);
    if (icon != nullptr) loaded->emplace(id, icon);
    return icon;
}

HICON WINAPI CopyIcon(HICON icon) {
    const vorn::gdi::Icon* found = vorn::gdi::findIcon(icon);
    if (found == nullptr) {
        SetLastError(ERROR_INVALID_CURSOR_HANDLE);
        return nullptr;
    }
    return vorn::gdi::createIcon(found->images);
}

BOOL WINAPI DestroyIcon(HICON icon) {
    const vorn::gdi::Icon* found = vorn::gdi::findIcon(icon);
    if (found == nullptr) {
        SetLastError(ERROR_INVALID_CURSOR_HANDLE);
        return FALSE;
    }
    if (!found->shared) vorn::gdi::eraseIcon(icon);
    return TRUE;
}

BOOL WINAPI DrawIconEx(HDC hdc, int x, int y, HICON icon, int width, int height, UINT,
                       HBRUSH background, UINT flags) {
    vorn::gdi::DeviceContext* dc = vorn::gdi::findDc(hdc);
    if (dc == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    const vorn::gdi::Icon* found = vorn::gdi::findIcon(icon);
    if (found == nullptr || found->images.empty()) {
        SetLastError(ERROR_INVALID_CURSOR_HANDLE);
        return FALSE;
    }
    if ((flags & DI_NORMAL) == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const vorn::gdi::IconImage& own = found->images.front();
    bool standard = (flags & DI_DEFAULTSIZE) != 0;
    if (width == 0) width = standard ? GetSystemMetrics(SM_CXICON) : own.width;
    if (height == 0) height = standard ? GetSystemMetrics(SM_CYICON) : own.height;
    if (background != nullptr) {
        RECT area{x, y, x + width, y + height};
        FillRect(hdc, &area, background);
    }
    vorn::gdi::drawIconImage(*dc, x, y, vorn::gdi::bestImage(*found, width, height), width, height,
                             flags);
    return TRUE;
}

BOOL WINAPI DrawIcon(HDC hdc, int x, int y, HICON icon) {
    return DrawIconEx(hdc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}

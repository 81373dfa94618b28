// LoadIconA and LoadImageA for the system icons and the program's own, CopyIcon, DestroyIcon,
// DrawIcon and DrawIconEx.
#include <map>
#include <optional>
#include <utility>

#include "../Api/Kernel.h"
#include "../Api/User.h"
#include "Dib.h"
#include "IconTable.h"
#include "StockIcons.h"

namespace {

constexpr DWORD kErrorResourceNameNotFound = ERROR_RESOURCE_NAME_NOT_FOUND;

// A view of the resource's bytes; it does not own them, and nothing here frees them.
struct ResourceBytes {
    const std::uint8_t* data = nullptr;
    DWORD size = 0;
};

std::optional<ResourceBytes> resourceBytes(HINSTANCE instance, LPCSTR name, LPCSTR type) {
    HRSRC info = FindResourceA(instance, name, type);
    if (info == nullptr) return std::nullopt;
    return ResourceBytes{
        static_cast<const std::uint8_t*>(LockResource(LoadResource(instance, info))),
        SizeofResource(instance, info)};
}

std::optional<vorn::gdi::IconImage> iconImageOf(HINSTANCE instance, WORD imageId) {
    std::optional<ResourceBytes> bytes =
        resourceBytes(instance, MAKEINTRESOURCEA(imageId), RT_ICON);
    if (!bytes) return std::nullopt;
    std::optional<vorn::gdi::DibImage> dib = vorn::gdi::decodeDib(bytes->data, bytes->size, true);
    if (!dib) return std::nullopt;
    vorn::gdi::IconImage image{dib->width, dib->height, std::move(dib->argb), std::move(dib->mask),
                               dib->hasAlpha};
    // Without alpha of its own the image is made opaque, 0x00112233 becoming 0xFF112233; its
    // transparency is then carried by the mask.
    if (!image.alpha) {
        for (std::uint32_t& c : image.argb) c |= 0xFF000000u;
    }
    return image;
}

// Every image of an icon group, in the group's order; empty with the error set when the group
// or one of its images is missing or bad.
std::vector<vorn::gdi::IconImage> groupImages(HINSTANCE instance, LPCSTR name) {
    std::optional<ResourceBytes> group = resourceBytes(instance, name, RT_GROUP_ICON);
    if (!group) return {};
    // Reads a little-endian word, so the bytes 0x20 0x01 give 0x0120. It checks no bounds: the
    // size tests below must come before any read of the entries.
    auto at16 = [&](size_t offset) {
        return static_cast<WORD>(group->data[offset] | group->data[offset + 1] << 8);
    };
    size_t count = group->size >= 6 ? at16(4) : 0;
    // The group starts with 6 bytes, holding the type at offset 2 (1 for icons) and the count at
    // 4, followed by 14 bytes for each image. Three images therefore need 48 bytes.
    if (group->size < 6 || at16(2) != 1 || group->size < 6 + 14 * count) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return {};
    }
    std::vector<vorn::gdi::IconImage> images;
    for (size_t i = 0; i < count; ++i) {
        // The last word of an entry is the id of its RT_ICON resource; for the second entry it
        // lies at 6 + 14 + 12 = 32.
        std::optional<vorn::gdi::IconImage> image = iconImageOf(instance, at16(6 + 14 * i + 12));
        // One unreadable image fails the whole group, so a caller never gets an icon with some
        // sizes left out.
        if (!image) {
            SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
            return {};
        }
        images.push_back(std::move(*image));
    }
    return images;
}

// The image that suits the size first (scaled to it), then the others for other sizes.
std::vector<vorn::gdi::IconImage> sizedFor(std::vector<vorn::gdi::IconImage> images, int width,
                                           int height) {
    vorn::gdi::Icon all{images};
    // The reference points into all, which must stay unchanged until the loop is done: the loop
    // recognises the chosen image by its address. The list must not be empty.
    const vorn::gdi::IconImage& best = vorn::gdi::bestImage(all, width, height);
    // The scaled image goes to the front because DrawIconEx takes an icon's own size from its
    // first image.
    std::vector<vorn::gdi::IconImage> ordered{vorn::gdi::scaledImage(best, width, height)};
    for (const vorn::gdi::IconImage& image : all.images) {
        if (&image != &best) ordered.push_back(image);
    }
    return ordered;
}

HICON loadResourceIcon(HINSTANCE instance, LPCSTR name, int width, int height, UINT flags) {
    std::vector<vorn::gdi::IconImage> images = groupImages(instance, name);
    if (images.empty()) return nullptr;
    // A size of 0 means the system icon size with LR_DEFAULTSIZE, else that of the group's first
    // image. It is settled before the key is built, so 0 and the same size given outright find the
    // same shared icon.
    if (width == 0)
        width = (flags & LR_DEFAULTSIZE) != 0 ? GetSystemMetrics(SM_CXICON) : images.front().width;
    if (height == 0)
        height =
            (flags & LR_DEFAULTSIZE) != 0 ? GetSystemMetrics(SM_CYICON) : images.front().height;
    // Shared icons are made once for each name and size.
    using Key = std::pair<ULONG_PTR, std::pair<int, int>>;
    static auto* shared = new std::map<Key, HICON>();
    Key key{reinterpret_cast<ULONG_PTR>(name), {width, height}};
    // Only numbered names are shared, because the key holds the name's pointer value, which for a
    // string says nothing about its text.
    bool share = (flags & LR_SHARED) != 0 && IS_INTRESOURCE(name);
    if (share) {
        // A remembered handle counts only while it still names an icon. Otherwise a new icon is
        // made and its handle overwrites the old entry.
        if (auto it = shared->find(key); it != shared->end() && vorn::gdi::findIcon(it->second)) {
            return it->second;
        }
    }
    HICON icon = vorn::gdi::createIcon(sizedFor(std::move(images), width, height), share);
    if (share && icon != nullptr) (*shared)[key] = icon;
    return icon;
}

}  // namespace

HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name) {
    if (instance != nullptr) {
        // LR_SHARED makes repeated loads of a numbered icon return one handle.
        return loadResourceIcon(instance, name, GetSystemMetrics(SM_CXICON),
                                GetSystemMetrics(SM_CYICON), LR_SHARED);
    }
    if (!IS_INTRESOURCE(name)) {
        SetLastError(kErrorResourceNameNotFound);
        return nullptr;
    }
    // Made once for each icon and system icon size.
    static auto* loaded = new std::map<std::pair<WORD, int>, HICON>();
    // A system icon's name is a number carried in the pointer, so its low 16 bits are the whole
    // id.
    auto id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
    // The system size is part of the key, so a change of it leads to a new icon while handles
    // given out before stay as they are.
    std::pair<WORD, int> key{id, GetSystemMetrics(SM_CXICON)};
    if (auto it = loaded->find(key); it != loaded->end()) {
        return it->second;
    }
    std::vector<vorn::gdi::IconImage> images = vorn::gdi::stockIconImages(id);
    if (images.empty()) {
        SetLastError(kErrorResourceNameNotFound);
        return nullptr;
    }
    HICON icon = vorn::gdi::createIcon(std::move(images), true);
    // A failure is not remembered, so the next call tries again.
    if (icon != nullptr) loaded->emplace(key, icon);
    return icon;
}

HANDLE WINAPI LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags) {
    // Loading from a file has its own error and is tested first, so it wins when a size is
    // negative too. A size of 0 passes, as it stands for a default.
    if ((flags & LR_LOADFROMFILE) != 0 || cx < 0 || cy < 0) {
        SetLastError((flags & LR_LOADFROMFILE) != 0 ? ERROR_NOT_SUPPORTED
                                                    : ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (type == IMAGE_BITMAP) {
        // FIXME: a bitmap at another size than its own is not scaled.
        return LoadBitmapA(instance, name);
    }
    if (type != IMAGE_ICON) {
        SetLastError(kErrorResourceNameNotFound);
        return nullptr;
    }
    // A module's icons come from its resources, while a null instance means the system icons,
    // which have only numbers for names.
    if (instance != nullptr) return loadResourceIcon(instance, name, cx, cy, flags);
    if (!IS_INTRESOURCE(name)) {
        SetLastError(kErrorResourceNameNotFound);
        return nullptr;
    }
    std::vector<vorn::gdi::IconImage> images =
        vorn::gdi::stockIconImages(static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name)));
    if (images.empty()) {
        SetLastError(kErrorResourceNameNotFound);
        return nullptr;
    }
    // Both sizes must be settled before sizedFor, which scales to exactly what it is given. With
    // cx 0, cy 48 and no LR_DEFAULTSIZE, only the width comes from the first image.
    if (cx == 0)
        cx = (flags & LR_DEFAULTSIZE) != 0 ? GetSystemMetrics(SM_CXICON) : images.front().width;
    if (cy == 0)
        cy = (flags & LR_DEFAULTSIZE) != 0 ? GetSystemMetrics(SM_CYICON) : images.front().height;
    return vorn::gdi::createIcon(sizedFor(std::move(images), cx, cy), (flags & LR_SHARED) != 0);
}

HICON WINAPI CopyIcon(HICON icon) {
    const vorn::gdi::Icon* found = vorn::gdi::findIcon(icon);
    if (found == nullptr) {
        SetLastError(ERROR_INVALID_CURSOR_HANDLE);
        return nullptr;
    }
    // All the images are passed on, not just the first, so the copy can still choose the best one
    // for each drawn size.
    return vorn::gdi::createIcon(found->images);
}

BOOL WINAPI DestroyIcon(HICON icon) {
    const vorn::gdi::Icon* found = vorn::gdi::findIcon(icon);
    if (found == nullptr) {
        SetLastError(ERROR_INVALID_CURSOR_HANDLE);
        return FALSE;
    }
    // Destroying a shared icon reports success but keeps it, since LoadIconA and loadResourceIcon
    // would hand out the same handle again.
    if (!found->shared) vorn::gdi::eraseIcon(icon);
    return TRUE;
}

// The unnamed parameter, the frame of an animated cursor, is ignored. All checks come before the
// background is filled, so a call they reject draws nothing.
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
    // DI_NORMAL is DI_MASK and DI_IMAGE together; either bit alone is enough to pass, and the
    // flags go on to drawIconImage.
    if ((flags & DI_NORMAL) == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const vorn::gdi::IconImage& own = found->images.front();
    bool standard = (flags & DI_DEFAULTSIZE) != 0;
    // Width and height are settled separately, so one may be given and the other left at 0.
    if (width == 0) width = standard ? GetSystemMetrics(SM_CXICON) : own.width;
    if (height == 0) height = standard ? GetSystemMetrics(SM_CYICON) : own.height;
    if (background != nullptr) {
        RECT area{x, y, x + width, y + height};
        // The fill comes first so that the brush shows through the icon's transparent parts. The
        // right and bottom edges are excluded: x = 10 and a width of 32 fill columns 10 to 41.
        FillRect(hdc, &area, background);
    }
    vorn::gdi::drawIconImage(*dc, x, y, vorn::gdi::bestImage(*found, width, height), width, height,
                             flags);
    return TRUE;
}

BOOL WINAPI DrawIcon(HDC hdc, int x, int y, HICON icon) {
    // Zero sizes with DI_DEFAULTSIZE draw at the system icon size, whatever size the icon was
    // loaded at.
    return DrawIconEx(hdc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}

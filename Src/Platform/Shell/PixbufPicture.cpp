// Icon files of the other kinds (XPM in the pixmaps folders; ICO, BMP, JPEG, GIF named by a
// desktop entry's path) read by gdk-pixbuf, opened at the first such file, never at start.
#include <dlfcn.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <sys/stat.h>

#include "IconPicture.h"

namespace vorn::shell {

namespace {

constexpr const char* kLibrary = "libgdk_pixbuf-2.0.so.0";

struct Pixbuf {
    decltype(&gdk_pixbuf_get_file_info) fileInfo = nullptr;
    decltype(&gdk_pixbuf_new_from_file) newFromFile = nullptr;
    decltype(&gdk_pixbuf_get_width) width = nullptr;
    decltype(&gdk_pixbuf_get_height) height = nullptr;
    decltype(&gdk_pixbuf_get_rowstride) rowstride = nullptr;
    decltype(&gdk_pixbuf_get_n_channels) channels = nullptr;
    decltype(&gdk_pixbuf_get_has_alpha) hasAlpha = nullptr;
    decltype(&gdk_pixbuf_get_bits_per_sample) bitsPerSample = nullptr;
    decltype(&gdk_pixbuf_read_pixels) pixels = nullptr;
};

template <typename F>
bool bind(void* library, const char* name, F& function) {
    function = reinterpret_cast<F>(dlsym(library, name));
    return function != nullptr;
}

const Pixbuf* openPixbuf() {
    void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return nullptr;
    auto* pixbuf = new Pixbuf();
    if (bind(library, "gdk_pixbuf_get_file_info", pixbuf->fileInfo) &&
        bind(library, "gdk_pixbuf_new_from_file", pixbuf->newFromFile) &&
        bind(library, "gdk_pixbuf_get_width", pixbuf->width) &&
        bind(library, "gdk_pixbuf_get_height", pixbuf->height) &&
        bind(library, "gdk_pixbuf_get_rowstride", pixbuf->rowstride) &&
        bind(library, "gdk_pixbuf_get_n_channels", pixbuf->channels) &&
        bind(library, "gdk_pixbuf_get_has_alpha", pixbuf->hasAlpha) &&
        bind(library, "gdk_pixbuf_get_bits_per_sample", pixbuf->bitsPerSample) &&
        bind(library, "gdk_pixbuf_read_pixels", pixbuf->pixels)) {
        return pixbuf;
    }
    delete pixbuf;
    dlclose(library);
    return nullptr;
}

const Pixbuf* pixbufLibrary() {
    static const Pixbuf* pixbuf = openPixbuf();
    return pixbuf;
}

std::optional<Picture> pictureOf(const Pixbuf& library, GdkPixbuf* pixbuf) {
    int width = library.width(pixbuf);
    int height = library.height(pixbuf);
    int channels = library.channels(pixbuf);
    bool alpha = library.hasAlpha(pixbuf) != FALSE;
    if (library.bitsPerSample(pixbuf) != 8 || channels != (alpha ? 4 : 3) || width <= 0 ||
        height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide) {
        return std::nullopt;
    }
    const guint8* pixels = library.pixels(pixbuf);
    int stride = library.rowstride(pixbuf);
    Picture picture{width, height, std::vector<std::uint32_t>(static_cast<size_t>(width) * height)};
    for (int y = 0; y < height; ++y) {
        const guint8* row = pixels + static_cast<size_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            const guint8* p = row + static_cast<size_t>(x) * channels;
            std::uint32_t a = alpha ? p[3] : 0xFF;
            picture.argb[static_cast<size_t>(y) * width + x] =
                (a << 24) | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
        }
    }
    return picture;
}

}  // namespace

std::optional<Picture> readPixbufPicture(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxPictureFileBytes) {
        return std::nullopt;
    }
    const Pixbuf* library = pixbufLibrary();
    if (library == nullptr) return std::nullopt;
    // The size first, from the header, so that a huge picture is never decoded.
    int width = 0;
    int height = 0;
    if (library->fileInfo(path.c_str(), &width, &height) == nullptr || width <= 0 || height <= 0 ||
        width > kMaxPictureSide || height > kMaxPictureSide) {
        return std::nullopt;
    }
    GError* error = nullptr;
    GdkPixbuf* pixbuf = library->newFromFile(path.c_str(), &error);
    if (error != nullptr) g_error_free(error);
    if (pixbuf == nullptr) return std::nullopt;
    std::optional<Picture> picture = pictureOf(*library, pixbuf);
    g_object_unref(pixbuf);
    return picture;
}

}  // namespace vorn::shell

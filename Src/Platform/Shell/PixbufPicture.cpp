// Icon files of the other kinds (XPM in the pixmaps folders; ICO, BMP, JPEG, GIF, TIFF named by
// a desktop entry's path) read by gdk-pixbuf, opened at the first such file, never at start.
// The kind comes from the file's extension and names gdk-pixbuf's loader, so that nothing
// depends on the desktop's MIME database, which gdk-pixbuf's own guess would need.
#include <dlfcn.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string_view>

#include "IconPicture.h"

namespace vorn::shell {

namespace {

constexpr const char* kLibrary = "libgdk_pixbuf-2.0.so.0";
// Written to the loader in pieces, so that a picture found too large stops early.
constexpr size_t kPiece = 64 * 1024;

struct Loader {
    std::string_view extension;
    const char* type;
};
constexpr Loader kLoaders[] = {{".xpm", "xpm"},  {".ico", "ico"},   {".bmp", "bmp"},
                               {".jpg", "jpeg"}, {".jpeg", "jpeg"}, {".gif", "gif"},
                               {".tif", "tiff"}, {".tiff", "tiff"}};

struct Pixbuf {
    decltype(&gdk_pixbuf_loader_new_with_type) newLoader = nullptr;
    decltype(&gdk_pixbuf_loader_write) write = nullptr;
    decltype(&gdk_pixbuf_loader_close) close = nullptr;
    decltype(&gdk_pixbuf_loader_get_pixbuf) pixbuf = nullptr;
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
    if (bind(library, "gdk_pixbuf_loader_new_with_type", pixbuf->newLoader) &&
        bind(library, "gdk_pixbuf_loader_write", pixbuf->write) &&
        bind(library, "gdk_pixbuf_loader_close", pixbuf->close) &&
        bind(library, "gdk_pixbuf_loader_get_pixbuf", pixbuf->pixbuf) &&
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

const char* loaderType(const std::string& path) {
    std::string lower = path;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const Loader& loader : kLoaders) {
        if (lower.ends_with(loader.extension)) return loader.type;
    }
    return nullptr;
}

bool readBytes(const std::string& path, std::string& bytes) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxPictureFileBytes) {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    bytes.resize(static_cast<size_t>(st.st_size));
    in.read(bytes.data(), st.st_size);
    return in.gcount() == st.st_size;
}

bool tooLarge(long width, long height) {
    return width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide;
}

// gdk-pixbuf reads an XPM whole before it says its size: the size is read from its first
// string ("width height colours characters") beforehand.
bool xpmTooLarge(const std::string& bytes) {
    size_t quote = bytes.find('"');
    if (quote == std::string::npos) return true;
    const char* values = bytes.c_str() + quote + 1;
    char* end = nullptr;
    long width = std::strtol(values, &end, 10);
    long height = std::strtol(end, nullptr, 10);
    return tooLarge(width, height);
}

struct Reading {
    bool tooLarge = false;
};

void sizeKnown(GdkPixbufLoader*, gint width, gint height, gpointer data) {
    if (tooLarge(width, height)) static_cast<Reading*>(data)->tooLarge = true;
}

std::optional<Picture> pictureOf(const Pixbuf& library, GdkPixbuf* pixbuf) {
    int width = library.width(pixbuf);
    int height = library.height(pixbuf);
    int channels = library.channels(pixbuf);
    bool alpha = library.hasAlpha(pixbuf) != FALSE;
    if (library.bitsPerSample(pixbuf) != 8 || channels != (alpha ? 4 : 3) ||
        tooLarge(width, height)) {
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

// Writes the bytes to the loader; false when it refuses them or the picture is too large.
bool feed(const Pixbuf& library, GdkPixbufLoader* loader, const std::string& bytes,
          const Reading& reading) {
    for (size_t at = 0; at < bytes.size() && !reading.tooLarge; at += kPiece) {
        size_t count = std::min(kPiece, bytes.size() - at);
        if (!library.write(loader, reinterpret_cast<const guchar*>(bytes.data() + at), count,
                           nullptr)) {
            return false;
        }
    }
    return !reading.tooLarge;
}

}  // namespace

std::optional<Picture> readPixbufPicture(const std::string& path) {
    const char* type = loaderType(path);
    std::string bytes;
    if (type == nullptr || !readBytes(path, bytes)) return std::nullopt;
    if (std::string_view(type) == "xpm" && xpmTooLarge(bytes)) return std::nullopt;
    const Pixbuf* library = pixbufLibrary();
    if (library == nullptr) return std::nullopt;
    GdkPixbufLoader* loader = library->newLoader(type, nullptr);
    if (loader == nullptr) return std::nullopt;
    Reading reading;
    g_signal_connect(loader, "size-prepared", G_CALLBACK(sizeKnown), &reading);
    bool fed = feed(*library, loader, bytes, reading);
    // Closing also ends a loader that stopped halfway; its complaint is no concern then.
    bool closed = library->close(loader, nullptr) != FALSE;
    std::optional<Picture> picture;
    if (fed && closed && !reading.tooLarge) {
        if (GdkPixbuf* pixbuf = library->pixbuf(loader)) picture = pictureOf(*library, pixbuf);
    }
    g_object_unref(loader);
    return picture;
}

}  // namespace vorn::shell

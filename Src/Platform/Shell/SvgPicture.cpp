// SVG icons drawn by librsvg onto a cairo image surface. The library (and cairo, pango, libxml2
// and the rest it draws in) is opened at the first SVG, never at start: most toolbars need
// none. Only librsvg's and cairo's headers are seen here, for the types of what is looked up.
#include <dlfcn.h>
#include <librsvg/rsvg.h>
#include <sys/stat.h>

#include <fstream>

#include "IconPicture.h"

namespace vorn::shell {

namespace {

constexpr const char* kLibrary = "librsvg-2.so.2";

struct Rsvg {
    decltype(&rsvg_handle_new_from_data) newFromData = nullptr;
    decltype(&rsvg_handle_render_document) renderDocument = nullptr;
    decltype(&cairo_image_surface_create) createSurface = nullptr;
    decltype(&cairo_surface_status) surfaceStatus = nullptr;
    decltype(&cairo_create) createContext = nullptr;
    decltype(&cairo_destroy) destroyContext = nullptr;
    decltype(&cairo_surface_flush) flush = nullptr;
    decltype(&cairo_image_surface_get_data) data = nullptr;
    decltype(&cairo_image_surface_get_stride) stride = nullptr;
    decltype(&cairo_surface_destroy) destroySurface = nullptr;
};

template <typename F>
bool bind(void* library, const char* name, F& function) {
    function = reinterpret_cast<F>(dlsym(library, name));
    return function != nullptr;
}

// Cairo comes with librsvg: its symbols are looked up through librsvg's handle.
const Rsvg* openRsvg() {
    void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return nullptr;
    auto* rsvg = new Rsvg();
    if (bind(library, "rsvg_handle_new_from_data", rsvg->newFromData) &&
        bind(library, "rsvg_handle_render_document", rsvg->renderDocument) &&
        bind(library, "cairo_image_surface_create", rsvg->createSurface) &&
        bind(library, "cairo_surface_status", rsvg->surfaceStatus) &&
        bind(library, "cairo_create", rsvg->createContext) &&
        bind(library, "cairo_destroy", rsvg->destroyContext) &&
        bind(library, "cairo_surface_flush", rsvg->flush) &&
        bind(library, "cairo_image_surface_get_data", rsvg->data) &&
        bind(library, "cairo_image_surface_get_stride", rsvg->stride) &&
        bind(library, "cairo_surface_destroy", rsvg->destroySurface)) {
        return rsvg;
    }
    delete rsvg;
    dlclose(library);
    return nullptr;
}

// Opened once; nothing when the library is not installed (SVG icons are then passed over).
const Rsvg* rsvgLibrary() {
    static const Rsvg* rsvg = openRsvg();
    return rsvg;
}

bool readSvg(const std::string& path, std::string& bytes) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxPictureFileBytes) {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    bytes.resize(static_cast<size_t>(st.st_size));
    in.read(bytes.data(), st.st_size);
    return in.gcount() == st.st_size;
}

// Cairo's pixels are premultiplied.
std::uint32_t straight(std::uint32_t pixel) {
    std::uint32_t alpha = pixel >> 24;
    if (alpha == 0) return 0;
    auto channel = [&](int shift) { return (((pixel >> shift) & 0xFF) * 255 + alpha / 2) / alpha; };
    return (alpha << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

std::optional<Picture> draw(const Rsvg& rsvg, RsvgHandle* handle, int size) {
    cairo_surface_t* surface = rsvg.createSurface(CAIRO_FORMAT_ARGB32, size, size);
    if (rsvg.surfaceStatus(surface) != CAIRO_STATUS_SUCCESS) {
        rsvg.destroySurface(surface);
        return std::nullopt;
    }
    cairo_t* context = rsvg.createContext(surface);
    RsvgRectangle viewport{0, 0, static_cast<double>(size), static_cast<double>(size)};
    GError* error = nullptr;
    bool drawn = rsvg.renderDocument(handle, context, &viewport, &error) != FALSE;
    if (error != nullptr) g_error_free(error);
    rsvg.destroyContext(context);
    std::optional<Picture> picture;
    if (drawn) {
        rsvg.flush(surface);
        const unsigned char* data = rsvg.data(surface);
        int stride = rsvg.stride(surface);
        picture = Picture{size, size, std::vector<std::uint32_t>(static_cast<size_t>(size) * size)};
        for (int y = 0; y < size; ++y) {
            const auto* row =
                reinterpret_cast<const std::uint32_t*>(data + static_cast<size_t>(y) * stride);
            for (int x = 0; x < size; ++x) {
                picture->argb[static_cast<size_t>(y) * size + x] = straight(row[x]);
            }
        }
    }
    rsvg.destroySurface(surface);
    return picture;
}

}  // namespace

std::optional<Picture> renderSvgPicture(const std::string& path, int size) {
    if (size <= 0 || size > kMaxPictureSide) return std::nullopt;
    std::string bytes;
    if (!readSvg(path, bytes)) return std::nullopt;
    const Rsvg* rsvg = rsvgLibrary();
    if (rsvg == nullptr) return std::nullopt;
    // From memory, without a base: the picture cannot pull other files in.
    GError* error = nullptr;
    RsvgHandle* handle =
        rsvg->newFromData(reinterpret_cast<const guint8*>(bytes.data()), bytes.size(), &error);
    if (error != nullptr) g_error_free(error);
    if (handle == nullptr) return std::nullopt;
    std::optional<Picture> picture = draw(*rsvg, handle, size);
    g_object_unref(handle);
    return picture;
}

}  // namespace vorn::shell

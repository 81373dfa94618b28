// vornmkicon DIR: draws the program's icon into DIR as an icon theme's folders hold it:
// scalable/apps/NAME.svg and SIZExSIZE/apps/NAME.png for each of the usual sizes.
//   vornmkicon DIR NAME
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "AppIcon.h"

namespace {

using vorn::art::Picture;

// 8-bit RGBA, rows top to bottom, as PNG stores them.
bool writePng(const std::string& path, const Picture& picture) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    // info is non-null only if both structures were created, so testing it alone is enough below.
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    std::vector<png_byte> rgba(static_cast<size_t>(picture.width) * picture.height * 4);
    for (size_t i = 0; i < picture.argb.size(); ++i) {
        std::uint32_t c = picture.argb[i];
        // Shifts pick out red, green, blue and alpha by value, so the result does not depend on
        // the machine's byte order.
        rgba[i * 4] = static_cast<png_byte>(c >> 16);
        rgba[i * 4 + 1] = static_cast<png_byte>(c >> 8);
        rgba[i * 4 + 2] = static_cast<png_byte>(c);
        rgba[i * 4 + 3] = static_cast<png_byte>(c >> 24);
    }
    // The row pointers point into rgba, which must keep its size and outlive the write. Both
    // vectors are filled before setjmp, so a jump back skips none of their construction.
    std::vector<png_bytep> rows;
    for (int y = 0; y < picture.height; ++y) {
        rows.push_back(rgba.data() + static_cast<size_t>(y) * picture.width * 4);
    }
    // Volatile so that its value is still defined after libpng jumps back.
    volatile bool written = false;
    // A libpng error in the calls below returns here with a non-zero value; the block is then
    // skipped and written stays false.
    if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
                     static_cast<png_uint_32>(picture.height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_rows(png, info, rows.data());
        png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    // fclose comes first in the condition so that the file is closed even after a failed write.
    // Its result counts because buffered bytes may only reach the disk here.
    return std::fclose(file) == 0 && written;
}

bool writeText(const std::string& path, const std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    // A short write counts as failure, but the file is still closed on the next line.
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: vornmkicon DIR NAME\n");
        return 2;
    }
    namespace fs = std::filesystem;
    fs::path dir = argv[1];
    std::string name = argv[2];
    std::error_code error;
    // The error_code overload reports failure through error instead of throwing.
    fs::create_directories(dir / "scalable" / "apps", error);
    bool ok =
        !error && writeText(dir / "scalable" / "apps" / (name + ".svg"), vorn::art::appIconSvg());
    for (int size : vorn::art::kAppIconSizes) {
        fs::path folder = dir / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        fs::create_directories(folder, error);
        // Each create_directories call overwrites error, so ok carries earlier failures forward.
        // After the first one, the short circuit skips all further drawing and writing, though the
        // remaining folders are still attempted.
        ok = ok && !error && writePng(folder / (name + ".png"), vorn::art::drawAppIcon(size));
    }
    if (!ok) {
        std::fprintf(stderr, "vornmkicon: cannot write the icons into %s\n", argv[1]);
        return 1;
    }
    return 0;
}

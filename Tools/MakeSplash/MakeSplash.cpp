// vornmksplash DIR: draws the splash screen's Splash.bmp and Splash.avi into DIR.
// vornmksplash --seeds BMPDIR AVIDIR: writes them and a few tiny files of the other kinds the
// readers take (1, 4 and 8 bits a pixel, rows top down, uncompressed and RLE8 clips) as seeds
// for the fuzz targets.
#include <cstdio>
#include <string>

#include "SplashArt.h"

namespace {

using namespace vorn::splashart;

bool write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    if (writeFile(path, bytes)) return true;
    std::fprintf(stderr, "vornmksplash: cannot write %s\n", path.c_str());
    return false;
}

// A small picture whose indexes run through every colour of bits bits.
IndexedPicture tiny(int width, int height, int bits) {
    IndexedPicture p(width, height);
    for (std::size_t i = 0; i < p.index.size(); ++i) {
        p.index[i] = static_cast<std::uint8_t>((i * 7) % (std::size_t{1} << bits));
    }
    return p;
}

bool writeSeeds(const std::string& bmp, const std::string& avi) {
    Palette grey;
    for (std::uint32_t i = 0; i < 256; ++i) grey.push_back(i * 0x010101u);
    ClipRecipe rle{.palette = grey,
                   .microsPerFrame = 50000,
                   .rle8 = true,
                   .frames = {tiny(6, 4, 8), tiny(6, 4, 2)}};
    ClipRecipe plain = rle;
    plain.rle8 = false;
    return write(bmp + "/mono.bmp", encodeBmp(tiny(5, 3, 1), grey, 1)) &&
           write(bmp + "/sixteen-top-down.bmp", encodeBmp(tiny(7, 2, 4), grey, 4, true)) &&
           write(bmp + "/palette.bmp", encodeBmp(tiny(3, 3, 8), grey, 8)) &&
           write(avi + "/rle8.avi", encodeAvi(rle)) && write(avi + "/plain.avi", encodeAvi(plain));
}

}  // namespace

int main(int argc, char** argv) {
    std::string first = argc > 1 ? argv[1] : "";
    bool seeds = first == "--seeds" && argc == 4;
    if (!seeds && argc != 2) {
        std::fprintf(stderr, "usage: vornmksplash DIR | vornmksplash --seeds BMPDIR AVIDIR\n");
        return 2;
    }
    std::string bmp = seeds ? argv[2] : first;
    std::string avi = seeds ? argv[3] : first;
    SplashBitmap art = drawSplashBitmap();
    if (!write(bmp + "/Splash.bmp", encodeBmp(art.picture, art.palette)) ||
        !write(avi + "/Splash.avi", encodeAvi(drawSplashClip()))) {
        return 1;
    }
    return seeds && !writeSeeds(bmp, avi) ? 1 : 0;
}

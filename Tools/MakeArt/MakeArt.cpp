// vornmkart DIR: draws the launcher's icons and the meter box picture into DIR.
#include <cstdio>
#include <string>

#include "Art.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vornmkart DIR\n");
        return 2;
    }
    std::string dir = argv[1];
    for (const vorn::art::IconArt& art : vorn::art::iconArt()) {
        // The sizes of 96 dpi, then the large icon of 192 dpi; other DPIs scale the nearest.
        std::vector<vorn::art::Picture> sizes{vorn::art::drawIcon(art.id, 32),
                                              vorn::art::drawIcon(art.id, 16),
                                              vorn::art::drawIcon(art.id, 64)};
        if (!vorn::art::writeFile(dir + "/" + art.file, vorn::art::encodeIco(sizes))) {
            std::fprintf(stderr, "vornmkart: cannot write %s/%s\n", dir.c_str(), art.file);
            return 1;
        }
    }
    if (!vorn::art::writeFile(dir + "/FreeResources.bmp",
                              vorn::art::encodeBmp(vorn::art::drawFreeResources()))) {
        std::fprintf(stderr, "vornmkart: cannot write %s/FreeResources.bmp\n", dir.c_str());
        return 1;
    }
    return 0;
}

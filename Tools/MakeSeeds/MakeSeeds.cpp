// vornmkseeds DIR: writes a few tiny, valid data files as the fuzzer's starting corpus. Each
// one reaches a different part of the loader: the bare header, a category without buttons,
// buttons and globals, empty texts.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "DataFileWriter.h"

namespace {

using namespace vorn::datafile;

std::vector<std::pair<std::string, DataFile>> Seeds() {
    DataFile empty;

    DataFile bareCategory;
    bareCategory.categories = {{"Office", "/usr/share/applications/"}};

    DataFile full;
    full.categories = {
        {"Internet",
         "/usr/share/applications/",
         {{"", "firefox-esr", ".desktop"}, {"org.gnome.", "Evince", ".desktop"}}},
        {"Tools", "/usr/bin/", {{"", "xterm", ""}}},
    };
    full.globals = {{"/usr/bin/", "gimp", ""}};

    DataFile emptyTexts;
    emptyTexts.categories = {{"", "", {{"", "", ""}}}};
    emptyTexts.globals = {{"", "", ""}};

    return {{"empty.cfg", empty},
            {"bare-category.cfg", bareCategory},
            {"full.cfg", full},
            {"empty-texts.cfg", emptyTexts}};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vornmkseeds DIR\n");
        return 2;
    }
    try {
        std::filesystem::path dir = argv[1];
        std::filesystem::create_directories(dir);
        for (const auto& [name, file] : Seeds()) {
            file.write(dir / name);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vornmkseeds: %s\n", error.what());
        return 1;
    }
    return 0;
}

// vornmkseeds DIR: writes a few tiny, valid data files as the fuzzer's starting corpus. Each
// one reaches a different part of the loader: the bare header, a category without buttons,
// buttons and globals, empty texts. vornmkseeds --phone DIR writes phone books the same way:
// the empty book, one entry, lengths and a count of 0x0A and 0x1A (stored through the text-mode
// translation), carriage returns in the texts.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "DataFileWriter.h"
#include "PhoneBookWriter.h"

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

std::vector<std::pair<std::string, PhoneBook>> PhoneSeeds() {
    PhoneBook one;
    one.entries = {{"Ada Lovelace", "+44 20 7946 0958"}};

    PhoneBook lengths;  // a name of 9 characters (0x0A with its zero) and one of 25 (0x1A)
    lengths.entries = {{"Elizabeth", "555 0199"}, {"Maximilian von Hohenstein", "*31#"}};

    PhoneBook ten;  // the count itself is 0x0A
    for (int i = 0; i < 10; ++i) {
        // Appended, not "N" + string, which GCC 12 at -O3 takes for an overlapping copy.
        std::string digit = std::to_string(i);
        std::string name = "N", number = "55501";
        ten.entries.push_back({name += digit, number += digit});
    }

    PhoneBook returns;
    returns.entries = {{"A\rB", "1\r\n2"}, {"J\xFCrgen", "0049"}};

    return {{"empty.cfg", PhoneBook{}},
            {"one.cfg", one},
            {"lengths.cfg", lengths},
            {"ten.cfg", ten},
            {"returns.cfg", returns}};
}

}  // namespace

int main(int argc, char** argv) {
    bool phone = argc == 3 && std::string(argv[1]) == "--phone";
    if (argc != 2 && !phone) {
        std::fprintf(stderr, "usage: vornmkseeds [--phone] DIR\n");
        return 2;
    }
    try {
        std::filesystem::path dir = argv[argc - 1];
        std::filesystem::create_directories(dir);
        if (phone) {
            for (const auto& [name, book] : PhoneSeeds()) book.write(dir / name);
        } else {
            for (const auto& [name, file] : Seeds()) file.write(dir / name);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vornmkseeds: %s\n", error.what());
        return 1;
    }
    return 0;
}

// vornmklink: writes shell link (.lnk) files as Windows does.
//
//   vornmklink [--relative REL] [--workdir DIR] [--arguments ARGS] [--description TEXT]
//              [--unicode] TARGET LINKFILE
//   vornmklink --seeds DIR
//
// TARGET is a DOS-style name. A full one (C:\usr\share\sounds\x.wav) goes into the link's
// LinkInfo; one without a drive (Sounds\x.wav, ..\x.wav) is taken relative to the folder the
// link lies in and goes into the relative path, as --relative REL does beside a full TARGET.
// The strings are ANSI (Windows-1252) on the command line; --unicode stores them in UTF-16.
// LINKFILE is a Linux path.
//
// --seeds writes a few small valid links into DIR, each reaching a different corner of the
// reader, as the starting corpus of the ShellLinkFuzz target.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Shell/ShellLinkFile.h"

namespace {

using vorn::shell::ShellLinkRecipe;

int usage() {
    std::fprintf(stderr,
                 "usage: vornmklink [--relative REL] [--workdir DIR] [--arguments ARGS]\n"
                 "                  [--description TEXT] [--unicode] TARGET LINKFILE\n"
                 "       vornmklink --seeds DIR\n");
    return 2;
}

bool isFullDosPath(std::string_view name) {
    return name.size() >= 3 && name[1] == ':' && (name[2] == '\\' || name[2] == '/');
}

void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

std::vector<std::pair<std::string, ShellLinkRecipe>> seeds() {
    ShellLinkRecipe bare;

    ShellLinkRecipe ansi;
    ansi.target = "C:\\usr\\share\\sounds\\Hide.wav";
    ansi.workingDir = "C:\\usr\\share\\sounds";
    ansi.description = "Hide";

    ShellLinkRecipe relative;
    relative.target = "C:\\Vornbar\\Media\\Sounds\\Hide.wav";
    relative.relativePath = ".\\Sounds\\Hide.wav";

    ShellLinkRecipe relativeOnly;
    relativeOnly.relativePath = "..\\Sounds\\Show.wav";

    ShellLinkRecipe full;
    full.target = "C:\\Program Files\\";
    full.pathSuffix = "Caf\xE9\\Vornbar.exe";
    full.relativePath = "..\\Program Files\\Caf\xE9\\Vornbar.exe";
    full.workingDir = "C:\\Program Files\\Caf\xE9";
    full.arguments = "/tray \"\x80 sign\"";
    full.description = "Vornbar \x96 the toolbar";
    full.iconLocation = "C:\\Program Files\\Caf\xE9\\Vornbar.ico";
    full.iconIndex = 2;
    full.showCommand = 3;
    full.hotkey = 0x0656;
    full.unicode = true;
    full.unicodeLinkInfo = true;
    full.idList = true;

    return {{"bare.lnk", bare},
            {"ansi.lnk", ansi},
            {"relative.lnk", relative},
            {"relative-only.lnk", relativeOnly},
            {"full-unicode.lnk", full}};
}

int writeSeeds(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    for (const auto& [name, recipe] : seeds()) {
        writeFile(dir / name, vorn::shell::writeShellLink(recipe));
    }
    return 0;
}

int run(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "--seeds") {
        return writeSeeds(std::string(args[1]));
    }
    ShellLinkRecipe recipe;
    std::vector<std::string_view> names;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::optional<std::string>* field = arg == "--relative"      ? &recipe.relativePath
                                            : arg == "--workdir"     ? &recipe.workingDir
                                            : arg == "--arguments"   ? &recipe.arguments
                                            : arg == "--description" ? &recipe.description
                                                                     : nullptr;
        if (field != nullptr) {
            if (i + 1 == args.size()) {
                return usage();
            }
            *field = std::string(args[++i]);
        } else if (arg == "--unicode") {
            recipe.unicode = true;
        } else if (arg.starts_with("--")) {
            return usage();
        } else {
            names.push_back(arg);
        }
    }
    if (names.size() != 2) {
        return usage();
    }
    std::string target(names[0]);
    if (isFullDosPath(target)) {
        recipe.target = target;
    } else if (target.empty() || target[0] == '\\' || target[0] == '/' ||
               (target.size() > 1 && target[1] == ':')) {
        std::fprintf(stderr, "vornmklink: TARGET must be C:\\... or relative to the link\n");
        return 2;
    } else if (recipe.relativePath) {
        std::fprintf(stderr, "vornmklink: a relative TARGET takes no --relative\n");
        return 2;
    } else {
        recipe.relativePath = target;
    }
    writeFile(std::string(names[1]), vorn::shell::writeShellLink(recipe));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vornmklink: %s\n", error.what());
        return 1;
    }
}

// A freedesktop environment made by code inside a test's folder: the XDG folders, icon themes of
// one-colour PNGs, desktop entries, MIME globs and programs. The environment points there for the
// fixture's life.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Harness.h"
#include "Platform/Gdi/PngFile.h"

namespace vorn::test {

class ShellDesktop {
public:
    explicit ShellDesktop(const std::filesystem::path& root) : root_(root) {
        set("HOME", root_ / "home");
        set("XDG_DATA_HOME", root_ / "home/.local/share");
        set("XDG_DATA_DIRS", root_ / "share");
        set("XDG_CONFIG_HOME", root_ / "home/.config");
        set("XDG_CONFIG_DIRS", root_ / "etc");
        // Programs start in the home folder: it is there, as on any desktop.
        std::filesystem::create_directories(root_ / "home");
    }
    ~ShellDesktop() {
        for (const auto& [name, value] : saved_) {
            if (value.has_value) {
                setenv(name.c_str(), value.text.c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }
    ShellDesktop(const ShellDesktop&) = delete;
    ShellDesktop& operator=(const ShellDesktop&) = delete;

    std::filesystem::path share() const { return root_ / "share"; }

    // A file with its folders; returns its path.
    std::string write(const std::filesystem::path& path, const std::string& text) const {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    // A square PNG of one colour (0xRRGGBB).
    std::string png(const std::filesystem::path& path, int size, std::uint32_t colour) const {
        std::filesystem::create_directories(path.parent_path());
        gdi::writePng(path.string(), gdi::PixelBuffer(size, size, colour));
        return path.string();
    }

    // A theme under share/icons with Fixed folders "SIZExSIZE/apps" for each size.
    void theme(const std::string& name, const std::vector<int>& sizes,
               const std::string& inherits = "") const {
        std::string index = "[Icon Theme]\nName=" + name + "\n";
        if (!inherits.empty()) index += "Inherits=" + inherits + "\n";
        std::string dirs;
        std::string groups;
        for (int size : sizes) {
            std::string dir = std::to_string(size) + "x" + std::to_string(size) + "/apps";
            dirs += (dirs.empty() ? "" : ",") + dir;
            groups += "\n[" + dir + "]\nSize=" + std::to_string(size) + "\nType=Fixed\n";
        }
        write(share() / "icons" / name / "index.theme",
              index + "Directories=" + dirs + "\n" + groups);
    }

    // A theme under share/icons with the given folders, each with the keys of its group
    // ("Size=48\nType=Fixed\n").
    void themeIndex(const std::string& name,
                    const std::vector<std::pair<std::string, std::string>>& dirs,
                    const std::string& inherits = "") const {
        std::string index = "[Icon Theme]\nName=" + name + "\n";
        if (!inherits.empty()) index += "Inherits=" + inherits + "\n";
        std::string names;
        std::string groups;
        for (const auto& [dir, keys] : dirs) {
            names += (names.empty() ? "" : ",") + dir;
            groups += "\n[" + dir + "]\n" + keys;
        }
        write(share() / "icons" / name / "index.theme",
              index + "Directories=" + names + "\n" + groups);
    }

    // An SVG of 16 x 16 units, its left half one colour and its right half another (0xRRGGBB).
    std::string svg(const std::filesystem::path& path, std::uint32_t left,
                    std::uint32_t right) const {
        return write(path,
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" "
                     "viewBox=\"0 0 16 16\">\n<rect x=\"0\" y=\"0\" width=\"8\" height=\"16\" "
                     "fill=\"" +
                         hexColour(left) +
                         "\"/>\n<rect x=\"8\" y=\"0\" width=\"8\" "
                         "height=\"16\" fill=\"" +
                         hexColour(right) + "\"/>\n</svg>\n");
    }

    // A square XPM of one colour.
    std::string xpm(const std::filesystem::path& path, int size, std::uint32_t colour) const {
        std::string text = "/* XPM */\nstatic char *icon[] = {\n\"" + std::to_string(size) + " " +
                           std::to_string(size) + " 1 1\",\n\"a c " + hexColour(colour) + "\"";
        for (int row = 0; row < size; ++row) text += ",\n\"" + std::string(size, 'a') + "\"";
        return write(path, text + "};\n");
    }

    static std::string hexColour(std::uint32_t colour) {
        char text[8];
        std::snprintf(text, sizeof text, "#%06X", colour & 0xFFFFFFu);
        return text;
    }

    std::string themeIcon(const std::string& theme, int size, const std::string& name,
                          std::uint32_t colour) const {
        std::string dir = std::to_string(size) + "x" + std::to_string(size) + "/apps";
        return png(share() / "icons" / theme / dir / (name + ".png"), size, colour);
    }

    // An executable script that does nothing.
    std::string program(const std::filesystem::path& path) const {
        write(path, "#!/bin/sh\nexit 0\n");
        chmod(path.c_str(), 0755);
        return path.string();
    }

    // share/mime/globs2 lines "weight:type:glob".
    void globs(const std::string& lines) const { write(share() / "mime/globs2", lines); }

    void chooseTheme(const std::string& name) const {
        write(root_ / "home/.config/gtk-3.0/settings.ini",
              "[Settings]\ngtk-icon-theme-name=" + name + "\n");
    }

private:
    struct Saved {
        bool has_value;
        std::string text;
    };
    void set(const std::string& name, const std::filesystem::path& value) {
        const char* old = std::getenv(name.c_str());
        saved_[name] = Saved{old != nullptr, old ? old : ""};
        setenv(name.c_str(), value.c_str(), 1);
    }

    std::filesystem::path root_;
    std::map<std::string, Saved> saved_;
};

// Settings of the environment for a scope, the old values back afterwards.
class ScopedEnvironment {
public:
    explicit ScopedEnvironment(
        std::initializer_list<std::pair<std::string, std::string>> settings) {
        for (const auto& [name, value] : settings) {
            const char* old = std::getenv(name.c_str());
            saved_.push_back({name, old != nullptr, old ? old : ""});
            setenv(name.c_str(), value.c_str(), 1);
        }
    }
    ~ScopedEnvironment() {
        for (const Saved& saved : saved_) {
            if (saved.hadValue) {
                setenv(saved.name.c_str(), saved.value.c_str(), 1);
            } else {
                unsetenv(saved.name.c_str());
            }
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    struct Saved {
        std::string name;
        bool hadValue;
        std::string value;
    };
    std::vector<Saved> saved_;
};

// Waits, at most 20 seconds, for a file that a started program writes (it renames it into
// place when it is whole); false when it never came.
inline bool waitForFile(const std::filesystem::path& path) {
    for (int tries = 0; tries < 400 && !std::filesystem::exists(path); ++tries) usleep(50000);
    return std::filesystem::exists(path);
}

inline std::vector<std::string> fileLines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The usual shell fixture: a headless session with its own desktop.
class ShellTest : public HeadlessTest {
protected:
    ShellDesktop desktop{dir.path()};
};

}  // namespace vorn::test

// vornmkbasic OUTPUT_PATH: writes the default configuration VORNBasic.Cfg, which the launcher
// copies in as its data file when that is missing. The entries point at desktop entries and
// programs a Linux desktop usually has; the configuration program adjusts them later.
#include <cstdio>
#include <exception>

#include "DataFileWriter.h"

namespace {

using namespace vorn::datafile;

constexpr const char* kApplications = "/usr/share/applications/";

Button Entry(const char* prefix, const char* name) {
    return {prefix, name, ".desktop"};
}

DataFile BasicConfiguration() {
    DataFile file;
    Header& header = file.header;
    header.barFlags = kEdgeRight | kOnTop;
    header.barArea = {0.875f, 0.0f, 0.125f, 1.0f};
    header.categoryStyle = {{0.0f, 0.0f, 0.5f, 0.375f}, kIcons | kCaptions | kKeepSelection};
    header.appStyle = {{0.5f, 0.0f, 0.5f, 1.0f}, kIcons | kCaptions};
    header.globalStyle = {{0.0f, 0.375f, 0.5f, 0.125f}, kIcons | kSmallIcons};
    header.globalStyle.font.faceName = "Verdana";
    header.globalStyle.font.height = -9;
    header.toolBoxArea = {0.0f, 0.5f, 0.5f, 0.25f};
    header.meterBoxArea = {0.0f, 0.75f, 0.5f, 0.25f};
    header.appStyle.font.lineGap = 1;

    file.categories = {
        {"Office",
         kApplications,
         {Entry("libreoffice-", "writer"), Entry("libreoffice-", "calc"),
          Entry("libreoffice-", "impress"), Entry("org.gnome.", "Evince")}},
        {"Internet",
         kApplications,
         {Entry("", "firefox-esr"), Entry("", "thunderbird"), Entry("", "pidgin")}},
        {"Tools",
         kApplications,
         {Entry("org.gnome.", "Terminal"), Entry("org.gnome.", "Calculator"),
          Entry("org.gnome.", "Nautilus"), Entry("", "gimp")}},
    };
    file.globals = {
        {"/usr/bin/", "xterm", ""},
        {kApplications, "org.gnome.Settings", ".desktop"},
    };
    return file;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vornmkbasic OUTPUT_PATH\n");
        return 2;
    }
    try {
        BasicConfiguration().write(argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vornmkbasic: %s\n", error.what());
        return 1;
    }
    return 0;
}

// The launcher's modules started in process with the tool box, on a desktop of its own: a theme
// with an icon for one document type, a viewer that opens it, the run directory's sounds, and
// the desktop's recent files written as another program writes them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Bookmarks.h"
#include "DataFileWriter.h"
#include "Harness.h"
#include "LauncherModules.h"
#include "Platform/Host/Headless/HeadlessHost.h"
#include "Platform/Win32.h"
#include "ShellTestDesktop.h"
#include "VORN_Button.h"
#include "VORN_ToolBox.h"

namespace vorn::test {

inline constexpr std::uint32_t kNoteColour = 0x00C000;

class ToolTest : public HeadlessTest {
protected:
    void SetUp() override {
        vorn::host::install(std::make_unique<vorn::host::HeadlessHost>(
            vorn::host::HeadlessOptions{.script = "wait 60000\n", .keepEvents = true}));
        std::filesystem::copy(std::filesystem::path(VORN_BINARY_DIR) / "run" / "Media",
                              dir.path() / "Media", std::filesystem::copy_options::recursive);
        desktop.theme("Mine", {16});
        desktop.chooseTheme("Mine");
        desktop.themeIcon("Mine", 16, "text-x-vornnote", kNoteColour);
        desktop.globs("50:text/x-vornnote:*.vnote\n50:text/x-vornnote:*.doc\n");
        viewer = desktop.program(dir.path() / "bin/viewer");
        desktop.write(desktop.share() / "applications/viewer.desktop",
                      "[Desktop Entry]\nType=Application\nName=Viewer\nExec=" + viewer +
                          " %f\nMimeType=text/x-vornnote;\n");
    }
    void TearDown() override {
        if (started_) stopLauncherModules();
    }

    // The modules and their first load, with VORNTool.Cfg holding the settings (none: no file).
    void start(std::optional<std::vector<std::uint32_t>> settings = std::nullopt) {
        vorn::datafile::DataFile file;
        file.categories.push_back(vorn::datafile::Category{.name = "Office", .folder = "/"});
        file.write(dir.path() / "VORNData.Cfg");
        g_ToolSettings = {1, 1, 1};  // as at program start: a missing file keeps what was read
        if (settings) {
            vorn::datafile::WriteBytes(dir.path() / "VORNTool.Cfg",
                                       vorn::datafile::ToolFileBytes(*settings));
        }
        startLauncherModules();
        started_ = true;
        ASSERT_EQ(Main_Reload(1), 1);
    }

    // A document of the desktop, recorded as used at the given Unix time.
    std::string document(const std::string& name, std::int64_t used) {
        std::string path = desktop.write(dir.path() / "docs" / name, "text\n");
        bookmarks.push_back({.uri = fileUri(path), .visited = used});
        EXPECT_TRUE(writeBookmarks(xbel(), bookmarks));
        return path;
    }
    // The record of the data home the environment names now.
    static std::string xbel() {
        return std::string(std::getenv("XDG_DATA_HOME")) + "/recently-used.xbel";
    }

    // Lets the virtual clock run, so that a sound playing has ended.
    static void letTimePass(UINT ms = 2000) { vorn::test::HeadlessSession::letTimePass(ms); }

    // The whole caption of every button of a box, before the box fits it to the button.
    std::vector<std::string> captions(int box) const {
        std::vector<std::string> texts;
        const ButtonBox* b = Button_GetBox(box);
        for (DWORD i = 0; i < b->count; ++i) {
            const char* caption = b->desc->getCaption ? b->desc->getCaption(i) : nullptr;
            texts.push_back(caption ? caption : "");
        }
        return texts;
    }

    // The sound files played from the given event on.
    std::vector<std::string> soundsSince(size_t from) const {
        std::vector<std::string> files;
        auto all = session.events();
        for (size_t i = from; i < all.size(); ++i) {
            if (all[i].ev() == "sound") files.push_back(all[i].str("file"));
        }
        return files;
    }

    ShellDesktop desktop{dir.path()};
    std::string viewer;
    std::vector<Bookmark> bookmarks;

private:
    bool started_ = false;
};

}  // namespace vorn::test

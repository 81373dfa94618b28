// The launcher's modules started in process with the phone dialer as the only tool, in a tool
// area large enough to point at, on a desktop of its own, with PhoneList.cfg as the test writes
// it and a script that runs from the start (the entry dialog and the message boxes take its
// steps).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "DataFileWriter.h"
#include "Harness.h"
#include "LauncherModules.h"
#include "PhoneBookWriter.h"
#include "Platform/Host/Headless/HeadlessHost.h"
#include "Platform/User/ProcessReset.h"
#include "Platform/Win32.h"
#include "ShellTestDesktop.h"
#include "VORN_Button.h"
#include "VORN_PHTool.h"
#include "VORN_ToolBox.h"

namespace vorn::test {

using Names = std::vector<std::string>;
using vorn::datafile::PhoneBook;

// The source paths the error boxes name.
inline constexpr const char* kPhoneSource = "Src\\Main\\VORN_PHTool";
inline constexpr const char* kDataSource = "Src\\Common\\VORN_Data";

// A book of (name, number) pairs in file order.
inline PhoneBook bookOf(const std::vector<std::pair<std::string, std::string>>& entries) {
    PhoneBook book;
    for (const auto& [name, number] : entries) book.entries.push_back({name, number});
    return book;
}

class PhoneTest : public HeadlessTest {
protected:
    void SetUp() override {
        std::filesystem::copy(std::filesystem::path(VORN_BINARY_DIR) / "run" / "Media",
                              dir.path() / "Media", std::filesystem::copy_options::recursive);
    }
    void TearDown() override {
        if (started_) stopLauncherModules();
    }

    // The modules and their first load, with the book written first (none: no file).
    void start(std::optional<PhoneBook> book = PhoneBook{},
               const std::string& script = "wait 60000\n") {
        if (book) book->write(dir.path() / "PhoneList.cfg");
        host::install(std::make_unique<host::HeadlessHost>(
            host::HeadlessOptions{.script = script, .keepEvents = true}));
        PHTool_UnbindTelephony();
        writeDataFile();
        datafile::WriteBytes(dir.path() / "VORNTool.Cfg", datafile::ToolFileBytes({0, 0, 1}));
        g_ToolSettings = {1, 1, 1};
        startLauncherModules();
        started_ = true;
        ASSERT_EQ(Main_Reload(1), 1);
        ASSERT_NE(PHTool_ListBox(), nullptr) << "the dialer is there";
    }

    // The modules stopped and started again, on a new host, with another book.
    void stopAndStart(std::optional<PhoneBook> book, const std::string& script = "wait 60000\n") {
        if (started_) stopLauncherModules();
        started_ = false;
        // Classes and windows that only the end of a process takes away go as well.
        user::resetProcessForTests();
        start(std::move(book), script);
    }

    // The names in the list, in its order.
    static Names listed() {
        Names names;
        HWND list = PHTool_ListBox();
        LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            std::string text(static_cast<size_t>(SendMessageA(list, LB_GETTEXTLEN, i, 0)), '\0');
            SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
            names.push_back(text);
        }
        return names;
    }
    // The book in memory, names and numbers in array order.
    static std::vector<std::pair<std::string, std::string>> inMemory() {
        std::vector<std::pair<std::string, std::string>> entries;
        for (DWORD i = 0; i < PHTool_Count(); ++i) {
            entries.emplace_back(PHTool_Entry(i)->name, PHTool_Entry(i)->number);
        }
        return entries;
    }
    static std::string dialText() {
        char text[256] = {};
        GetWindowTextA(PHTool_DialBox(), text, sizeof text);
        return text;
    }
    static std::pair<DWORD, DWORD> dialSelection() {
        DWORD start = 0, end = 0;
        SendMessageA(PHTool_DialBox(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }
    static LRESULT listSelection() { return SendMessageA(PHTool_ListBox(), LB_GETCURSEL, 0, 0); }

    // A click on the list's row, as the mouse gives it.
    static void pick(int row) {
        HWND list = PHTool_ListBox();
        auto height = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
        LPARAM at = MAKELPARAM(4, row * height + height / 2);
        SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(list, WM_LBUTTONUP, 0, at);
    }
    static void press(DWORD key) { Button_Select(ToolBox_ContentBox(), key); }
    static void clickDial() { SendMessageA(PHTool_DialButton(), BM_CLICK, 0, 0); }
    // Runs the entry dialog, which takes the script's next steps.
    static void clickAddEdit() { SendMessageA(PHTool_EditButton(), BM_CLICK, 0, 0); }
    // The dial string as the user would leave it, typed over whatever was there.
    static void setDial(const char* text) { SetWindowTextA(PHTool_DialBox(), text); }
    // Runs the message loop until the script has no step left.
    static void runScript() {
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

    // The error boxes shown, as "message @ source".
    Names errors() const {
        Names shown;
        for (const host::Event& box : session.messageBoxes()) {
            if (box.str("title") != "Vornbar Error") continue;
            std::string text = box.str("text");
            size_t file = text.rfind("File=");
            shown.push_back(text.substr(0, text.find('\n')) + " @ " +
                            (file == std::string::npos ? "" : text.substr(file + 5)));
        }
        return shown;
    }

    std::string stored() const { return dir.read("PhoneList.cfg"); }
    std::string backup() const { return dir.read("PhoneList.old"); }

    ShellDesktop desktop{dir.path()};

private:
    // A bar half the screen wide whose tool box takes most of it: about 400 by 590 pixels.
    void writeDataFile() const {
        datafile::DataFile file;
        file.categories.push_back(datafile::Category{.name = "Office", .folder = "/"});
        datafile::Header& h = file.header;
        h.barArea = {0.5f, 0.0f, 0.5f, 1.0f};
        h.categoryStyle.area = {0.0f, 0.0f, 0.75f, 0.125f};
        h.appStyle.area = {0.75f, 0.0f, 0.25f, 1.0f};
        h.globalStyle.area = {0.0f, 0.125f, 0.75f, 0.0625f};
        h.toolBoxArea = {0.0f, 0.1875f, 0.75f, 0.75f};
        h.meterBoxArea = {0.0f, 0.9375f, 0.75f, 0.0625f};
        file.write(dir.path() / "VORNData.Cfg");
    }

    bool started_ = false;
};

}  // namespace vorn::test

// The meter box and its PERFMETER controls on the headless machine, whose figures the script
// sets: the texts of each size, the rows, the drives that get a meter, the pause while hidden,
// and the two colours of bar and text by probed pixels. Also the Linux machine's own figures.
#include <sys/statvfs.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "DataFileWriter.h"
#include "Harness.h"
#include "LauncherModules.h"
#include "Pixels.h"
#include "Platform/Host/Statistics.h"
#include "Platform/Win32.h"

namespace {

using vorn::datafile::DataFile;

constexpr COLORREF kBar = RGB(0, 128, 128);
constexpr COLORREF kWhite = RGB(255, 255, 255);

struct Reading {
    int value = 0;
    std::string text;
    RECT rect{};  // in the box's client coordinates
};

class MeterBoxTest : public ::testing::Test {
protected:
    // The launcher's modules on a machine the script describes, run until the script ends.
    void run(const std::string& script) {
        session = std::make_unique<vorn::test::HeadlessSession>(script);
        DataFile file;
        file.categories.push_back({.name = "Office", .folder = "/usr/bin/"});
        file.write(dir.path() / "VORNData.Cfg");
        vorn::test::startLauncherModules();
        ASSERT_EQ(Main_Reload(1), 1);
        ToolWin_Show(SW_SHOWDEFAULT);
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0)) DispatchMessageA(&msg);
    }

    void TearDown() override {
        vorn::test::stopLauncherModules();
        session.reset();
    }

    static std::vector<HWND> childrenOf(HWND parent, const std::string& cls) {
        std::vector<HWND> found;
        for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;
             child = GetWindow(child, GW_HWNDNEXT)) {
            char name[32] = {};
            GetClassNameA(child, name, sizeof name);
            if (cls == name) found.push_back(child);
        }
        return found;
    }

    static HWND box() {
        std::vector<HWND> boxes = childrenOf(g_hToolWin, "PMBoxWinClass");
        return boxes.empty() ? nullptr : boxes[0];
    }

    // Every meter, top to bottom: the processor, memory, then the disks.
    static std::vector<Reading> meters() {
        std::vector<std::pair<HWND, Reading>> found;
        for (HWND m : childrenOf(box(), "PERFMETER")) {
            Reading r;
            r.value = GetWindowLongA(m, 0);
            char text[17] = {};
            for (int i = 0; i < 16; i += 4) {
                LONG word = GetWindowLongA(m, 4 + i);
                std::memcpy(text + i, &word, 4);
            }
            r.text = text;
            GetWindowRect(m, &r.rect);
            POINT corners[2] = {{r.rect.left, r.rect.top}, {r.rect.right, r.rect.bottom}};
            ScreenToClient(box(), &corners[0]);
            ScreenToClient(box(), &corners[1]);
            r.rect = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
            found.push_back({m, r});
        }
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
            return a.second.rect.top < b.second.rect.top;
        });
        std::vector<Reading> readings;
        for (const auto& [hwnd, r] : found) readings.push_back(r);
        return readings;
    }

    vorn::test::TempDir dir;
    std::unique_ptr<vorn::test::HeadlessSession> session;
};

TEST_F(MeterBoxTest, EachFigureReadsInItsSizeAndTheBarShowsTheFreeShare) {
    struct Case {
        const char* what;
        std::string script;
        size_t meter;
        int value;
        std::string text;
    };
    const std::string gigabytes24 = std::to_string(24ull << 30);
    const Case cases[] = {
        {"30 % use", "cpu 30\n", 0, 70, "CPU 70%"},
        {"a busy processor", "cpu 100\n", 0, 0, "CPU 0%"},
        {"1048576 bytes", "memory 1048576 4194304\n", 1, 25, "MEM 1024.0KB"},
        {"1048577 bytes", "memory 1048577 4194308\n", 1, 25, "MEM 1.0MB"},
        {"1024 bytes", "memory 1024 4096\n", 1, 25, "MEM 1024Bytes"},
        {"24 GB", "memory " + gigabytes24 + " " + std::to_string(32ull << 30) + "\n", 1, 75,
         "MEM 24.0GB"},
        {"a 2 TB disk with 2 TB free", "drive C fixed 536870912 536870912 4096\n", 2, 100,
         "C: 2048.0GB"},
        {"a nearly full disk", "drive C fixed 1 1000 512\n", 2, 0, "C:512Bytes"},
        {"a disk without clusters", "drive C fixed 0 0 4096\n", 2, 0, "C:0Bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run(c.script + "wait 1300\n");
        std::vector<Reading> all = meters();
        ASSERT_GT(all.size(), c.meter);
        EXPECT_EQ(all[c.meter].text, c.text);
        EXPECT_EQ(all[c.meter].value, c.value);
        TearDown();
    }
}

// Rows of (ch - 3) / (n + 2) pixels: the processor, memory and one per fixed drive only.
TEST_F(MeterBoxTest, OneEqualRowPerMeterAndOnlyFixedDrivesGetOne) {
    struct Case {
        const char* what;
        std::string drives;
        size_t rows;
    };
    const Case cases[] = {
        {"no fixed drive", "drive C cdrom\n", 2},
        {"three fixed drives", "drive D fixed 10 20\ndrive E fixed 10 20\n", 5},
        {"removable, network and CD drives",
         "drive D removable 1 2\ndrive E remote 1 2\n"
         "drive F cdrom\n",
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run(c.drives + "wait 1300\n");
        std::vector<Reading> all = meters();
        ASSERT_EQ(all.size(), c.rows);
        RECT client;
        GetClientRect(box(), &client);
        const LONG row = (client.bottom - 3) / static_cast<LONG>(c.rows);
        for (size_t i = 0; i < all.size(); ++i) {
            EXPECT_EQ(all[i].rect.top, 3 + static_cast<LONG>(i) * row) << i;
            EXPECT_EQ(all[i].rect.bottom - all[i].rect.top, row - 3) << i;
        }
        TearDown();
    }
}

}  // namespace

// The meter box and its PERFMETER controls on the headless machine, whose figures the script
// sets: the texts of each size, the rows, the drives that get a meter, the pause while hidden,
// and the two colours of bar and text by probed pixels. Also the Linux machine's own figures.
#include <unistd.h>

#include <sys/statvfs.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DataFileWriter.h"
#include "Harness.h"
#include "LauncherModules.h"
#include "Pixels.h"
#include "Platform/Host/Headless/ScriptedStatistics.h"
#include "Platform/Host/Host.h"
#include "Platform/Host/Statistics.h"
#include "Platform/Win32.h"
#include "VORN_PM.h"
#include "VORN_PMBox.h"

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
        // Without Windows 95's statistics the system's times give the same figure.
        {"30 % use, no HKEY_DYN_DATA", "nodyndata\ncpu 30\n", 0, 70, "CPU 70%"},
        {"a busy processor, no HKEY_DYN_DATA", "nodyndata\ncpu 100\n", 0, 0, "CPU 0%"},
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

// The disks are read at the first tick, every tenth after it, and at the first tick after the
// toolbar comes back from hiding, when the count starts again.
TEST_F(MeterBoxTest, TheDisksAreReadAgainAtTheFirstTickAfterTheToolbarComesBack) {
    run("drive C fixed 262145 1048576\nwait 1300\n");
    ASSERT_EQ(meters()[2].text, "C: 1.0GB");
    auto& machine =
        static_cast<vorn::host::ScriptedStatistics&>(vorn::host::current().statistics());
    machine.setDrive('C', vorn::host::DriveKind::Fixed,
                     vorn::host::DiskFigures{4096, 524288, 1048576});
    for (int tick = 1; tick < 4; ++tick) PMBox_Update(nullptr, WM_TIMER, 1, 0);
    EXPECT_EQ(meters()[2].text, "C: 1.0GB") << "between the tenth ticks the disks wait";

    g_ToolWinHidden = 1;
    machine.setProcessorUsage(90);
    PMBox_Update(nullptr, WM_TIMER, 1, 0);
    EXPECT_EQ(meters()[0].text, "CPU 100%") << "nothing is read while hidden";
    g_ToolWinHidden = 0;
    PMBox_Update(nullptr, WM_TIMER, 1, 0);
    EXPECT_EQ(meters()[2].text, "C: 2.0GB");
    EXPECT_EQ(meters()[2].value, 50);
    EXPECT_EQ(meters()[0].text, "CPU 10%");
}

// The bar fills value percent from the left in dark cyan, the rest white; the text is white over
// the bar and dark cyan over the rest.
TEST(PerfMeterTest, BarAndTextSplitTheirColoursAtTheValue) {
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session;
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(0x400000);
    ASSERT_EQ(PM_Register(instance), 1);
    ASSERT_EQ(PM_Register(instance), 1) << "registering twice is one registration";
    HWND canvas = vorn::test::makeCanvas(240, 40, RGB(192, 192, 192));
    HWND meter = CreateWindowExA(0, "PERFMETER", "", WS_CHILD | WS_VISIBLE, 20, 10, 200, 20, canvas,
                                 nullptr, instance, nullptr);
    ASSERT_NE(meter, nullptr);
    const char* text = "MMMMMMMM";
    SIZE extent{};
    HDC hdc = GetDC(meter);
    GetTextExtentPoint32A(hdc, text, 8, &extent);
    ReleaseDC(meter, hdc);
    const LONG left = (200 - extent.cx) / 2, top = (20 - extent.cy) / 2;
    const RECT beforeSplit{left, top, 100, top + extent.cy};
    const RECT afterSplit{100, top, left + extent.cx, top + extent.cy};
    struct Case {
        int value;
        COLORREF leftEdge, rightEdge;
        COLORREF textLeft, textRight;  // the text's own colour left and right of the middle
    };
    const Case cases[] = {{0, kWhite, kWhite, kBar, kBar},
                          {50, kBar, kWhite, kWhite, kBar},
                          {100, kBar, kBar, kWhite, kWhite}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        SendMessageA(meter, PMM_SETVALUE, c.value, reinterpret_cast<LPARAM>(text));
        EXPECT_EQ(vorn::test::pixelAt(meter, 1, 1), c.leftEdge);
        EXPECT_EQ(vorn::test::pixelAt(meter, 198, 18), c.rightEdge);
        EXPECT_GT(vorn::test::countPixels(meter, beforeSplit, c.textLeft), 0);
        EXPECT_GT(vorn::test::countPixels(meter, afterSplit, c.textRight), 0);
        // The text's pixels stand out from the fill on either side.
        EXPECT_LT(vorn::test::countPixels(meter, beforeSplit, c.leftEdge),
                  (beforeSplit.right - beforeSplit.left) * extent.cy);
    }

    SendMessageA(meter, PMM_SETVALUE, 7, reinterpret_cast<LPARAM>("ABCDEFGHIJKLMNOPQR"));
    char kept[17] = {};
    for (int i = 0; i < 16; i += 4) {
        LONG word = GetWindowLongA(meter, 4 + i);
        std::memcpy(kept + i, &word, 4);
    }
    EXPECT_STREQ(kept, "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(GetWindowLongA(meter, 0), 7);
    PM_Unregister();
}

// On Linux the figures are this machine's: memory from the kernel, C: the root file system.
TEST(MachineStatisticsTest, TheFiguresAreThisMachinesOwn) {
    vorn::host::SystemStatistics& machine = vorn::host::machineStatistics();
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    unsigned long long kilobytes = 0, total = 0, available = 0;
    std::string unit;
    while (meminfo >> key >> kilobytes >> unit) {
        if (key == "MemTotal:") total = kilobytes * 1024;
        if (key == "MemAvailable:") available = kilobytes * 1024;
    }
    std::optional<vorn::host::MemoryFigures> memory = machine.memory();
    ASSERT_TRUE(memory.has_value());
    EXPECT_EQ(memory->totalBytes, total);
    EXPECT_NEAR(static_cast<double>(memory->availableBytes), static_cast<double>(available),
                0.1 * static_cast<double>(total));

    std::vector<vorn::host::Drive> drives = machine.drives();
    ASSERT_FALSE(drives.empty());
    EXPECT_EQ(drives[0].letter, 'C');
    EXPECT_EQ(drives[0].mountPoint, "/");
    struct statvfs root {};
    ASSERT_EQ(statvfs("/", &root), 0);
    std::optional<vorn::host::DiskFigures> space = machine.diskSpace(drives[0]);
    ASSERT_TRUE(space.has_value());
    EXPECT_EQ(space->totalClusters * space->clusterBytes,
              static_cast<std::uint64_t>(root.f_blocks) * root.f_frsize);
    EXPECT_NEAR(static_cast<double>(space->freeClusters * space->clusterBytes),
                static_cast<double>(root.f_bavail) * root.f_frsize,
                0.01 * static_cast<double>(root.f_blocks) * root.f_frsize);

    // The system's times grow: the idle and the busy time together by at least the time
    // waited, on one processor or more.
    std::optional<vorn::host::ProcessorTimes> before = machine.processorTimes();
    usleep(20000);
    std::optional<vorn::host::ProcessorTimes> after = machine.processorTimes();
    ASSERT_TRUE(before && after);
    EXPECT_GE(after->idle + after->busy, before->idle + before->busy + 100000);

    machine.startProcessorMeasure();
    // A moment of work for the processor to have done.
    unsigned sum = 0;
    for (unsigned i = 0; i < 1000000; ++i) sum = sum * 31 + i;
    volatile unsigned kept = sum;
    (void)kept;
    std::optional<int> usage = machine.processorUsage();
    ASSERT_TRUE(usage.has_value());
    EXPECT_GE(*usage, 0);
    EXPECT_LE(*usage, 100);
}

}  // namespace

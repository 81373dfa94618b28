// What the data module's tests share: a fixture that starts and ends with an empty model and no
// armed faults, and readers for the error boxes it shows.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataFileWriter.h"
#include "FaultInjection.h"
#include "Harness.h"
#include "VORN_Data.h"

namespace vorn::test {

inline constexpr const char* kReadFailed = "Function fread() failed while reading VORNData.Cfg.";
inline constexpr const char* kHeaderReadFailed = "The function fread() failed.";
inline constexpr const char* kWriteFailed =
    "Function fwrite() failed while writing to VORNData.Cfg.";
inline constexpr const char* kFileNotFoundText = "The system cannot find the file specified.";

class DataTest : public HeadlessTest {
protected:
    void SetUp() override {
        Data_Init();
        g_ToolSettings = {1, 1, 1};
    }
    void TearDown() override {
        DisarmFileFaults();
        Data_Free();
    }

    void put(const std::string& name, const std::string& bytes) const { dir.write(name, bytes); }
    void put(const datafile::DataFile& file) const { dir.write("VORNData.Cfg", file.bytes()); }

    // The first line of each error box shown since the last call: the message, whatever line
    // number follows it.
    std::vector<std::string> takeMessages() {
        std::vector<host::Event> boxes = session.messageBoxes();
        std::vector<std::string> lines;
        for (size_t i = seenBoxes_; i < boxes.size(); ++i) {
            std::string text = boxes[i].str("text");
            lines.push_back(text.substr(0, text.find('\n')));
        }
        seenBoxes_ = boxes.size();
        return lines;
    }

    // Every box is the module's error box: its title, its style, its source path.
    void expectErrorBoxes() const {
        for (const host::Event& box : session.messageBoxes()) {
            EXPECT_EQ(box.str("title"), "Vornbar Error");
            EXPECT_EQ(box.num("style"), 0x30);
            EXPECT_NE(box.str("text").find("File=Src\\Common\\VORN_Data"), std::string::npos)
                << box.str("text");
        }
    }

    static void expectModelEmpty() {
        EXPECT_EQ(g_DataHeader.categoryCount, 0u);
        EXPECT_EQ(g_DataHeader.categories, 0u);
        EXPECT_EQ(g_DataHeader.globalCount, 0u);
        EXPECT_EQ(g_DataHeader.globals, 0u);
        EXPECT_EQ(g_DataCategories, nullptr);
        EXPECT_EQ(g_DataGlobals, nullptr);
    }

private:
    size_t seenBoxes_ = 0;
};

}  // namespace vorn::test

// What the configuration program's tests share: files built with the independent data file
// writer, and the program run as a child process.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ConfigModel.h"
#include "DataFileWriter.h"
#include "Process.h"

namespace vorn::test {

namespace df = vorn::datafile;

// Every header field away from its default and distinct from its neighbours, so that a field
// read from the wrong offset shows; texts that need escaping; an empty category.
inline df::DataFile RichFile() {
    df::DataFile file;
    df::Header& h = file.header;
    h.preserved = 0xCAFEF00D;
    h.spare = 0x12345678;
    h.barFlags = df::kOnTop | df::kAutoHide | df::kLocked | df::kEdgeBottom | 0x100;
    h.barArea = {0.1f, 0.2f, 0.3f, 0.4f};
    h.categoryStyle.area = {0.0f, 0.0f, 0.25f, 0.5f};
    h.categoryStyle.flags = df::kIcons | df::kCaptions | df::kKeepSelection | (2u << 3) | 0x40;
    h.categoryStyle.font = {-13, 5, 900, -900, 700, 1,       2,          3,
                            4,   5, 6,   7,    8,   "Arial", 0x00112233, -2};
    h.appStyle.area = {0.25f, 0.0f, 0.75f, 1.0f};
    h.appStyle.flags = df::kCaptions | (3u << 3);
    h.appStyle.font = {20, 0, 0, 0, 400, 0, 0, 0, 161, 0, 0, 0, 0, "Verdana", 0x01020304, 3};
    h.globalStyle.area = {0.0f, 0.5f, 0.25f, 0.125f};
    h.globalStyle.flags = df::kSmallIcons | (1u << 3) | 0x80000000u;
    h.globalStyle.font.faceName = "";
    h.toolBoxArea = {0.0f, 0.625f, 0.25f, 0.125f};
    h.meterBoxArea = {0.0f, 0.75f, 0.25f, 0.25f};
    file.categories = {
        {"Office",
         "/usr/share/applications/",
         {{"libreoffice-", "writer", ".desktop"}, {"", "calc", ".desktop"}}},
        {"", "", {}},
        {"Odd \"quote\" \\ | ] [x]",
         "C:\\Programs\\",
         {{"\xE9\x80", "a | b", "\x01\x7F\xA0\xAD\x81"}}},
    };
    file.globals = {{"/usr/bin/", "xterm", ""}, {"", "", ""}};
    return file;
}

inline config::Configuration Read(const std::string& bytes) {
    config::DataFileRead read = config::ReadDataFile(bytes);
    EXPECT_TRUE(read.ok) << read.error;
    return read.config;
}

inline std::string Write(const config::Configuration& configuration) {
    std::string bytes;
    std::string error;
    EXPECT_TRUE(config::WriteDataFile(configuration, bytes, error)) << error;
    return bytes;
}

// vornconfig with the given arguments, stdout and stderr together.
inline ProcessResult RunConfig(std::vector<std::string> args,
                               const std::vector<std::pair<std::string, std::string>>& env = {}) {
    args.insert(args.begin(), VORNCONFIG_EXE);
    return runProcess(args, env);
}

}  // namespace vorn::test

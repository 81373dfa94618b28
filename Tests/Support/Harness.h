// The in-process test harness: a temporary working directory, an isolated desktop session and a
// fresh headless host whose record of effects the test reads.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Host/Event.h"

namespace vorn::test {

// A fresh directory, made the current directory for its lifetime, removed afterwards.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    void write(const std::string& name, std::string_view bytes) const;
    std::string read(const std::string& name) const;  // "" when missing
    bool exists(const std::string& name) const;

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

// A fresh headless host (screen 1024 x 768 unless the script says otherwise) with the given
// script, and an empty process state: no windows, classes, timers or kernel handles.
class HeadlessSession {
public:
    explicit HeadlessSession(const std::string& script = "");
    ~HeadlessSession();
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    // Recorded effects, all or those of one kind ("messagebox", "window", ...).
    std::vector<host::Event> events(std::string_view ev = "") const;
    std::vector<host::Event> messageBoxes() const { return events("messagebox"); }

    // Dispatches posted messages and due timers until none is left; does not take script steps.
    void pump();
    // Runs the message loop while the virtual clock moves on by ms (the script's waits), so that
    // a sound playing has ended.
    static void letTimePass(unsigned ms);
};

// The usual fixture: each test in its own directory and session directory, on a fresh host.
class HeadlessTest : public ::testing::Test {
protected:
    TempDir dir;
    HeadlessSession session;
};

}  // namespace vorn::test

// ShellExecuteExA on the headless desktop: what would start for each kind of file, the Win32
// errors and the shell's own box when nothing can, and the record of every attempt.
#include <algorithm>
#include <string>
#include <vector>

#include "Platform/Host/Host.h"
#include "Platform/Shell/LaunchPlan.h"
#include "Platform/Shell/XdgDirs.h"
#include "Platform/Win32.h"
#include "ShellTestDesktop.h"

namespace {

using Argv = std::vector<std::string>;

// Each test writes its programs and entries below dir, launches them, and then checks the call's
// own result against the session's record of it. Every launch() replaces the error member, so a
// test reads it before launching again.
class ShellExecuteTest : public vorn::test::ShellTest {
protected:
    // Makes one call and checks what must hold whatever the outcome: a process handle exists only
    // after a start that asked for one, and hInstApp agrees with the returned BOOL. The default
    // mask lets the shell's box appear; a test that wants none adds SEE_MASK_FLAG_NO_UI.
    BOOL launch(const std::string& file, ULONG mask = SEE_MASK_NOCLOSEPROCESS,
                const char* params = nullptr) {
        SHELLEXECUTEINFOA info{.cbSize = sizeof info,
                               .fMask = mask,
                               .lpFile = file.c_str(),
                               .lpParameters = params,
                               .nShow = SW_SHOWNORMAL};
        BOOL started = ShellExecuteExA(&info);
        // Read straight after the call, because the checks below make calls of their own that
        // could change the last error. Success stores 0, which lets a table give 0 as the expected
        // error of a good launch.
        error = started ? 0 : GetLastError();
        // SEE_MASK_NOCLOSEPROCESS hands the process handle to the caller, so it is closed here.
        // Without the mask, or after a failure, the field must still be null.
        if (started && (mask & SEE_MASK_NOCLOSEPROCESS)) {
            EXPECT_NE(info.hProcess, nullptr);
            EXPECT_TRUE(CloseHandle(info.hProcess));
        } else {
            EXPECT_EQ(info.hProcess, nullptr);
        }
        // By Win32 convention an hInstApp of 32 or less is an error code, and a larger value means
        // the program started.
        EXPECT_EQ(reinterpret_cast<INT_PTR>(info.hInstApp) > 32, started != FALSE);
        return started;
    }
    // Gives the newest "shellexecute" record. ASSERT_ macros cannot be used in a function that
    // returns a value, so an empty list is reported by EXPECT_FALSE and answered with a
    // placeholder, since back() on an empty vector is undefined.
    vorn::host::Event lastRecord() {
        auto records = session.events("shellexecute");
        EXPECT_FALSE(records.empty());
        return records.empty() ? vorn::host::Event("none") : records.back();
    }
    // Writes an entry into the test's folder and returns its path. The keys land in the [Desktop
    // Entry] group after the fixed ones, so each needs its own line end, and "My App" is the name
    // that %c and the startup notice show.
    std::string entry(const std::string& name, const std::string& keys) {
        return desktop.write(dir.path() / name,
                             "[Desktop Entry]\nType=Application\nName=My App\n" + keys);
    }
    // The Win32 error of the latest launch(), or 0 if it started.
    DWORD error = 0;
};

TEST_F(ShellExecuteTest, DesktopEntryExecLines) {
    std::string tool = desktop.program(dir.path() / "bin/tool");
    // The path entry() will write to, needed before the table is built because the %k row expects
    // it as an argument.
    std::string file = (dir.path() / "app.desktop").string();
    struct Case {
        std::string exec;
        Argv argv;  // empty: the entry is not valid
    };
    // File codes such as %f and %U vanish, as no document is being opened, and so do %d to %m. %i
    // becomes two arguments, while %c stays one despite its blank. The quoted row passes through
    // two layers of escapes: the file holds "a \\"q\\" b", reading the value makes that "a \"q\"
    // b", and unquoting the argument leaves a "q" b. An unknown code, an open quote, a bare | or a
    // line without a program makes the entry invalid.
    const Case cases[] = {
        {tool, {tool}},
        {tool + " %f %U --x", {tool, "--x"}},
        {tool + " %i %c", {tool, "--icon", "tool-icon", "My App"}},
        {tool + " %k", {tool, file}},
        {tool + " 100%% --name=%c", {tool, "100%", "--name=My App"}},
        {tool + " %d %D %n %N %v %m end", {tool, "end"}},
        {tool + " \"two words\" \"a \\\\\"q\\\\\" b\" \"\\\\$HOME\"",
         {tool, "two words", "a \"q\" b", "$HOME"}},
        {tool + "   spaced   out", {tool, "spaced", "out"}},
        {tool + " %z", {}},
        {tool + " \"unterminated", {}},
        {tool + " a|b", {}},
        {"%f", {}},
    };
    for (const Case& c : cases) {
        // The same file is rewritten for each row, so its path stays the one %k expects. Icon= is
        // there in every row to give %i its value.
        entry("app.desktop", "Exec=" + c.exec + "\nIcon=tool-icon\n");
        BOOL started = launch(file, SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI);
        EXPECT_EQ(started != FALSE, !c.argv.empty()) << c.exec;
        vorn::host::Event record = lastRecord();
        if (c.argv.empty()) {
            // 193 is ERROR_BAD_EXE_FORMAT.
            EXPECT_EQ(record.num("result"), 193) << c.exec << ": not a valid application";
        } else {
            EXPECT_EQ(record.texts("argv"), c.argv) << c.exec;
        }
    }
    // Checked once after the loop: the invalid rows carried SEE_MASK_FLAG_NO_UI too, so none of
    // them may have shown a box.
    EXPECT_TRUE(session.messageBoxes().empty());
}

// Covers what an entry depends on besides a well-formed Exec= line: the terminal it asks for, the
// program itself, its TryExec= and the presence of Exec= at all.
TEST_F(ShellExecuteTest, DesktopEntryNeedsItsProgram) {
    std::string terminal = desktop.program(dir.path() / "bin/x-terminal-emulator");
    std::string tool = desktop.program(dir.path() / "bin/tool");
    struct Case {
        std::string keys;
        DWORD error;
        Argv argv;
    };
    // Terminal=true puts the terminal and -e before the entry's own arguments. The TryExec= row
    // fails although its Exec= program exists, and the row without Exec= is an invalid
    // application, not a missing file.
    const Case cases[] = {
        {"Exec=" + tool + " -v\nTerminal=true\n", 0, {terminal, "-e", tool, "-v"}},
        {"Exec=" + (dir.path() / "bin/absent").string() + "\n", ERROR_FILE_NOT_FOUND, {}},
        {"Exec=" + tool + "\nTryExec=vorn-no-such-program\n", ERROR_FILE_NOT_FOUND, {}},
        {"Name=No exec\n", 193, {}},
    };
    std::string path = (dir.path() / "bin").string();
    // Copied into a string, because the setenv below may invalidate the pointer that getenv
    // returns.
    std::string oldPath = std::getenv("PATH");
    // PATH holds this one folder only, so the terminal found is the test's own and not one
    // installed on the machine.
    setenv("PATH", path.c_str(), 1);
    for (const Case& c : cases) {
        std::string file = entry("app.desktop", c.keys);
        launch(file, SEE_MASK_FLAG_NO_UI);
        EXPECT_EQ(error, c.error) << c.keys;
        // A failed attempt records no argv, which texts() gives as an empty list, so the failing
        // rows compare with {}.
        EXPECT_EQ(lastRecord().texts("argv"), c.argv) << c.keys;
    }
    // The environment belongs to the whole process, so later tests need the old PATH back. The
    // loop uses EXPECT_ checks, which do not return early, and so this line is reached even when a
    // row fails.
    setenv("PATH", oldPath.c_str(), 1);
}

// The record keeps the caller's file and parameters as they were passed, while argv shows what
// they became: the bare name resolved to a full path, and "b c" as one argument without its
// quotes.
TEST_F(ShellExecuteTest, ExecutableStartsDirectlyWithItsParameters) {
    std::string tool = desktop.program(dir.path() / "tool");
    ASSERT_TRUE(launch("tool", SEE_MASK_NOCLOSEPROCESS, "-a \"b c\""));
    vorn::host::Event record = lastRecord();
    EXPECT_EQ(record.str("file"), "tool");
    EXPECT_EQ(record.str("params"), "-a \"b c\"");
    EXPECT_EQ(record.texts("argv"), (Argv{tool, "-a", "b c"}));
}

// What the system itself refuses to start is found before anything starts, so that a headless
// run fails what the desktop fails, with the error the desktop's own start gives.
TEST_F(ShellExecuteTest, WhatTheSystemCannotStartFailsBeforeTheStart) {
    std::filesystem::create_directories(dir.path() / "bin");
    std::string tool = desktop.program(dir.path() / "bin/tool");
    // Written without the chmod that script() adds, so it serves as a file that exists but may not
    // be run.
    std::string notRunnable = desktop.write(dir.path() / "bin/not-runnable", "#!/bin/sh\n");
    // Writes a file and makes it executable, so that only its first line can decide whether it
    // starts.
    auto script = [&](const std::string& name, const std::string& text) {
        std::string path = desktop.write(dir.path() / "bin" / name, text);
        chmod(path.c_str(), 0755);
        return path;
    };
    std::string orphan = script("orphan", "#!/no/such/interpreter\necho hi\n");
    // Blanks after #! are skipped and -w is an argument, so the interpreter to look for is
    // /no/such/perl alone.
    std::string spaced = script("spaced", "#!  /no/such/perl -w\n");
    // The script's interpreter exists but is not executable, which must give "access denied" and
    // not "not found".
    std::string stuck = script("stuck", "#!" + notRunnable + "\n");
    std::string plain = script("plain", "echo no interpreter named\n");
    std::string gone = (dir.path() / "gone").string();
    // A real binary from the machine, to show that the check for a #! line does not turn away
    // ordinary programs.
    std::string binary = vorn::shell::findProgram("true");
    ASSERT_FALSE(binary.empty());
    struct Case {
        const char* name;
        std::string file;
        std::string directory;
        DWORD error;
        std::string named;  // what the shell's box names
    };
    // A missing folder gives the same error whether it came from Path= or from lpDirectory, and
    // the box then names the folder, not the program. A script with a bad interpreter is reported
    // by the interpreter's name, also when an entry runs the script; one with no #! line is
    // reported by its own.
    const Case cases[] = {
        {"EntryInAMissingFolder",
         entry("pathless.desktop", "Exec=" + tool + "\nPath=" + gone + "\n"), "",
         ERROR_PATH_NOT_FOUND, gone},
        {"EntryInItsFolder",
         entry("pathed.desktop", "Exec=" + tool + "\nPath=" + dir.path().string() + "\n"), "",
         ERROR_SUCCESS, ""},
        {"ProgramInAMissingFolder", tool, gone, ERROR_PATH_NOT_FOUND, gone},
        {"ScriptWithoutItsInterpreter", orphan, "", ERROR_FILE_NOT_FOUND, "/no/such/interpreter"},
        {"InterpreterAfterBlanks", spaced, "", ERROR_FILE_NOT_FOUND, "/no/such/perl"},
        {"InterpreterThatCannotRun", stuck, "", ERROR_ACCESS_DENIED, notRunnable},
        {"NeitherBinaryNorScript", plain, "", 193, plain},
        {"EntryRunningAnOrphanScript", entry("orphan.desktop", "Exec=" + orphan + " %f\n"), "",
         ERROR_FILE_NOT_FOUND, "/no/such/interpreter"},
        {"Binary", binary, "", ERROR_SUCCESS, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Boxes add up over the loop, so each row compares with the count before its own launch.
        size_t boxes = session.messageBoxes().size();
        // Filled in here because launch() has no parameter for lpDirectory. Without
        // SEE_MASK_FLAG_NO_UI each failure must show its box, and without SEE_MASK_NOCLOSEPROCESS
        // there is no process handle to close.
        SHELLEXECUTEINFOA info{.cbSize = sizeof info,
                               .lpFile = c.file.c_str(),
                               .lpDirectory = c.directory.empty() ? nullptr : c.directory.c_str(),
                               .nShow = SW_SHOWNORMAL};
        BOOL started = ShellExecuteExA(&info);
        EXPECT_EQ(started != FALSE, c.error == ERROR_SUCCESS);
        vorn::host::Event record = lastRecord();
        if (c.error == ERROR_SUCCESS) {
            EXPECT_FALSE(record.texts("argv").empty());
            continue;
        }
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_EQ(record.num("result"), c.error);
        // No argv in the record means that the attempt was turned down before anything was
        // started.
        EXPECT_EQ(record.find("argv"), nullptr);
        auto shown = session.messageBoxes();
        EXPECT_EQ(shown.size(), boxes + 1);
        // If no box was added, back() would be an older row's box or undefined on an empty list,
        // so the text check is skipped once the count has failed.
        if (shown.size() == boxes) continue;
        // The quotes are part of the search, so the whole name has to match and not just the
        // beginning of a longer path.
        EXPECT_NE(shown.back().str("text").find("'" + c.named + "'"), std::string::npos)
            << shown.back().str("text");
    }
}

// The desktop's own start, given the same programs as they stand, fails with those errors.
TEST_F(ShellExecuteTest, TheDesktopsStartFailsAsThePlanSays) {
    std::string tool = desktop.program(dir.path() / "bin/tool");
    std::string orphan = desktop.write(dir.path() / "bin/orphan", "#!/no/such/interpreter\n");
    chmod(orphan.c_str(), 0755);
    // The GIO start is called directly, without planLaunch() before it, so the errors below come
    // from the start itself and can be compared with the plan's in the test above.
    vorn::host::DesktopShell& real = vorn::host::gioDesktopShell();
    // The program is good and only its folder is missing. This pairs with the
    // ProgramInAMissingFolder row above, as the next check does with ScriptWithoutItsInterpreter.
    EXPECT_EQ(real.start({.argv = {tool}, .folder = (dir.path() / "gone").string()}).error,
              static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(real.start({.argv = {orphan}}).error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// Follows one document through two choices of application: first the only entry that lists its
// type, then the user's default. Both launches pass a relative name and expect the full path in
// argv.
TEST_F(ShellExecuteTest, DocumentOpensWithTheApplicationForItsType) {
    std::string viewer = desktop.program(dir.path() / "bin/viewer");
    std::string editor = desktop.program(dir.path() / "bin/editor");
    // A line of the MIME database's globs2 form: weight, type and pattern.
    desktop.globs("50:text/x-vornnote:*.vnote\n");
    dir.write("list.vnote", "milk\n");
    std::string list = (dir.path() / "list.vnote").string();
    // No default is set yet, so MimeType= alone has to lead to this viewer. Its %u is expected to
    // become a plain path, not a file URI.
    desktop.write(desktop.share() / "applications/viewer.desktop",
                  "[Desktop Entry]\nType=Application\nName=Viewer\nExec=" + viewer +
                      " %u\nMimeType=text/x-vornnote;\n");
    ASSERT_TRUE(launch("list.vnote"));
    EXPECT_EQ(lastRecord().texts("argv"), (Argv{viewer, list})) << "MimeType= lists the type";

    // This entry has no MimeType= line, so nothing but the user's mimeapps.list can select it.
    // Both files are written after the first launch, so the second must notice them within the
    // same process.
    desktop.write(desktop.share() / "applications/editor.desktop",
                  "[Desktop Entry]\nType=Application\nName=Editor\nExec=" + editor + " %F\n");
    desktop.write(dir.path() / "home/.config/mimeapps.list",
                  "[Default Applications]\ntext/x-vornnote=editor.desktop;\n");
    ASSERT_TRUE(launch("list.vnote"));
    EXPECT_EQ(lastRecord().texts("argv"), (Argv{editor, list})) << "the user's default first";

    // A folder is opened through an application like a document is, and no entry here handles
    // folders.
    std::filesystem::create_directories(dir.path() / "Folder");
    EXPECT_FALSE(launch("Folder", SEE_MASK_FLAG_NO_UI)) << "no file manager on this desktop";
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_NO_ASSOCIATION));
}

TEST_F(ShellExecuteTest, DocumentWithoutApplicationShowsTheBox) {
    // The length is given because the first byte is a NUL, which would otherwise end the string at
    // once and leave the file empty.
    dir.write("data.bin", std::string("\0\1\2", 3));
    EXPECT_FALSE(launch("data.bin"));
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_NO_ASSOCIATION));
    auto boxes = session.messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    // The title is the file's name, and the text says why nothing opened it. The record below
    // carries the same error as the caller got.
    EXPECT_EQ(boxes[0].str("title"), "data.bin");
    EXPECT_NE(boxes[0].str("text").find("No application is set to open 'data.bin'"),
              std::string::npos);
    EXPECT_EQ(lastRecord().num("result"), ERROR_NO_ASSOCIATION);
}

TEST_F(ShellExecuteTest, MissingFileBoxAndErrorUnlessNoUi) {
    struct Case {
        ULONG mask;
        size_t boxes;
    };
    std::filesystem::create_directories(dir.path() / "Apps");
    // The flag may change only the box: both masks must give the same return value and the same
    // error.
    for (Case c : {Case{SEE_MASK_NOCLOSEPROCESS, 1},
                   Case{SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI, 0}}) {
        size_t before = session.messageBoxes().size();
        // The folder Apps exists and only the file in it is missing, so the error is
        // ERROR_FILE_NOT_FOUND. The backslash also shows that Windows separators are understood.
        EXPECT_FALSE(launch("Apps\\gone.exe", c.mask));
        EXPECT_EQ(error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
        auto boxes = session.messageBoxes();
        ASSERT_EQ(boxes.size() - before, c.boxes) << "mask " << c.mask;
        if (c.boxes) {
            // The title drops the folder, while the text repeats the path just as the caller wrote
            // it.
            EXPECT_EQ(boxes.back().str("title"), "gone.exe");
            EXPECT_EQ(boxes.back().str("text"),
                      "Cannot find 'Apps\\gone.exe'. Check that the name is spelled "
                      "correctly, and then try again.");
            EXPECT_EQ(boxes.back().num("style"), MB_OK | MB_ICONERROR);
        }
    }
    // Here the folder is missing too, which Win32 tells apart with ERROR_PATH_NOT_FOUND.
    EXPECT_FALSE(launch("C:\\no-such-folder\\gone.exe", SEE_MASK_FLAG_NO_UI));
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

// Compares whole JSON lines, so a renamed key, a changed order or an additional field fails here.
// A start records argv, folder and startup; a failure records only result, where 2 is
// ERROR_FILE_NOT_FOUND.
TEST_F(ShellExecuteTest, EveryAttemptIsRecordedInTheTranscript) {
    std::string tool = desktop.program(dir.path() / "tool");
    launch("tool", SEE_MASK_NOCLOSEPROCESS);
    launch("gone.txt", SEE_MASK_FLAG_NO_UI);
    auto records = session.events("shellexecute");
    ASSERT_EQ(records.size(), 2u);
    // The folder is the test's home because neither the caller nor an entry named one, and startup
    // is empty because a plain program has no entry to ask for a notice.
    EXPECT_EQ(records[0].toJson(),
              "{\"ev\":\"shellexecute\",\"file\":\"tool\",\"params\":\"\",\"argv\":[" +
                  vorn::host::jsonQuote(tool) + "],\"folder\":" +
                  vorn::host::jsonQuote((dir.path() / "home").string()) + ",\"startup\":[]}");
    EXPECT_EQ(records[1].toJson(),
              "{\"ev\":\"shellexecute\",\"file\":\"gone.txt\",\"params\":\"\",\"result\":2}");
}

// Where a program starts: the caller's folder, else its entry's Path=, else the home folder.
TEST_F(ShellExecuteTest, TheFolderAProgramStartsIn) {
    std::string tool = desktop.program(dir.path() / "bin/tool");
    std::string home = (dir.path() / "home").string();
    std::string work = (dir.path() / "work").string();
    std::string other = (dir.path() / "other").string();
    // Both folders must exist, since a launch into a missing one fails instead of being recorded
    // with it.
    std::filesystem::create_directories(work);
    std::filesystem::create_directories(other);
    std::string plain = entry("plain.desktop", "Exec=" + tool + "\n");
    std::string pathed = entry("pathed.desktop", "Exec=" + tool + "\nPath=" + work + "\n");
    struct Case {
        const char* name;
        std::string file;
        // A plain pointer keeps null and "" apart, so the last row can show that an empty folder
        // counts as none given.
        const char* directory;  // lpDirectory
        std::string folder;
    };
    // The entry with Path= appears twice, without and with a caller's folder, to show which one
    // wins. "." is taken from the current folder, which is the test's own, and is recorded as a
    // full path.
    const Case cases[] = {
        {"ProgramAtHome", tool, nullptr, home},
        {"EntryAtHome", plain, nullptr, home},
        {"EntryInItsPath", pathed, nullptr, work},
        {"ProgramInTheCallersFolder", tool, other.c_str(), other},
        {"TheCallersFolderBeforeThePath", pathed, other.c_str(), other},
        {"ACallersRelativeFolderIsOurs", tool, ".", dir.path().string()},
        {"ACallersEmptyFolderIsNone", tool, "", home},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SHELLEXECUTEINFOA info{.cbSize = sizeof info,
                               .fMask = SEE_MASK_FLAG_NO_UI,
                               .lpFile = c.file.c_str(),
                               .lpDirectory = c.directory,
                               .nShow = SW_SHOWNORMAL};
        ASSERT_TRUE(ShellExecuteExA(&info));
        EXPECT_EQ(lastRecord().str("folder"), c.folder);
        // The plan is asked directly as well and must name the same folder as the record. It takes
        // strings, so a null folder is passed as "".
        EXPECT_EQ(vorn::shell::planLaunch(c.file, "", c.directory ? c.directory : "").folder,
                  c.folder);
    }
    // Without a home folder a program starts at the root, as a login does.
    std::filesystem::remove(home);
    // The home folder could be removed just now only because it was empty:
    // std::filesystem::remove() does not delete a folder with contents.
    ASSERT_TRUE(launch(tool, SEE_MASK_FLAG_NO_UI));
    EXPECT_EQ(lastRecord().str("folder"), "/");
}

// The desktop is told of a start only for an entry that says its program tells it when its
// window is up; the transcript gives the name and icon it shows meanwhile.
TEST_F(ShellExecuteTest, StartupNoticeOnlyWhenTheEntryAsksForIt) {
    std::string tool = desktop.program(dir.path() / "bin/tool");
    std::string viewer = desktop.program(dir.path() / "bin/viewer");
    desktop.globs("50:text/x-vornnote:*.vnote\n");
    desktop.write(desktop.share() / "applications/viewer.desktop",
                  "[Desktop Entry]\nType=Application\nName=Viewer\nIcon=viewer-icon\nExec=" +
                      viewer + " %f\nMimeType=text/x-vornnote;\nStartupNotify=true\n");
    dir.write("list.vnote", "milk\n");
    struct Case {
        const char* name;
        std::string file;
        Argv startup;  // empty: the desktop is not told
    };
    // "My App" is the name that entry() writes. The document row takes name and icon from the
    // viewer's entry, since that is the application being started.
    const Case cases[] = {
        {"EntryThatNotifies",
         entry("notify.desktop", "Exec=" + tool + "\nIcon=tool-icon\nStartupNotify=true\n"),
         {"My App", "tool-icon"}},
        {"EntryThatDoesNot",
         entry("quiet.desktop", "Exec=" + tool + "\nStartupNotify=false\n"),
         {}},
        {"EntryThatSaysNothing", entry("silent.desktop", "Exec=" + tool + "\n"), {}},
        {"DocumentsApplicationNotifies", "list.vnote", {"Viewer", "viewer-icon"}},
        {"Program", tool, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(launch(c.file, SEE_MASK_FLAG_NO_UI));
        vorn::host::Event record = lastRecord();
        // The key must be there even when its list is empty, as texts() alone would not tell an
        // empty list from a missing key.
        ASSERT_NE(record.find("startup"), nullptr);
        EXPECT_EQ(record.texts("startup"), c.startup);
        vorn::shell::LaunchPlan plan = vorn::shell::planLaunch(c.file, "", "");
        // The plan holds a startup notice exactly when the record lists one. Its bin is the
        // program's file name without the folder, so "tool" for bin/tool.
        EXPECT_EQ(plan.startup.has_value(), !c.startup.empty());
        if (plan.startup) {
            EXPECT_EQ(plan.startup->bin,
                      std::filesystem::path(plan.argv.front()).filename().string());
        }
    }
}

// A program gets our environment without the platform's own settings and without the startup
// id the desktop gave us; the desktop's own start hands it exactly that, in the planned folder.
TEST_F(ShellExecuteTest, TheEnvironmentAndFolderAProgramGets) {
    // VORN_ANYTHING_NEW shows that the whole VORN_ prefix is dropped, not a fixed list of names.
    // The last two must survive: VORNBAR_NOT_OURS lacks the underscore after VORN, and
    // NOT_VORN_EITHER has VORN_ only in the middle.
    vorn::test::ScopedEnvironment env({{"VORN_SCRIPT", "steps.txt"},
                                       {"VORN_TRANSCRIPT", "out.jsonl"},
                                       {"VORN_HOST", "headless"},
                                       {"VORN_SOUND", "pulse"},
                                       {"VORN_SESSION_END", "record"},
                                       {"VORN_ANYTHING_NEW", "1"},
                                       {"DESKTOP_STARTUP_ID", "ours_TIME1"},
                                       {"VORNBAR_NOT_OURS", "kept"},
                                       {"NOT_VORN_EITHER", "kept"}});
    std::filesystem::path out = dir.path() / "seen";
    // The script collects its output in seen.part and renames it at the end, so that when "seen"
    // appears it is complete and the waiting test cannot read half of it. The working folder comes
    // first, then the environment.
    std::string dump =
        desktop.write(dir.path() / "bin/dump",
                      "#!/bin/sh\npwd > '" + out.string() + ".part' && env >> '" + out.string() +
                          ".part' && mv '" + out.string() + ".part' '" + out.string() + "'\n");
    chmod(dump.c_str(), 0755);
    std::string work = (dir.path() / "work").string();
    std::filesystem::create_directories(work);
    std::string file = entry("dump.desktop", "Exec=" + dump + "\nPath=" + work + "\n");

    vorn::shell::LaunchPlan plan = vorn::shell::planLaunch(file, "", "");
    ASSERT_EQ(plan.error, 0u);
    auto has = [](const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    auto startsWith = [](const std::vector<std::string>& lines, const std::string& prefix) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.starts_with(prefix); });
    };
    EXPECT_FALSE(startsWith(plan.environment, "VORN_"));
    EXPECT_FALSE(startsWith(plan.environment, "DESKTOP_STARTUP_ID="));
    EXPECT_TRUE(has(plan.environment, "VORNBAR_NOT_OURS=kept"));
    EXPECT_TRUE(has(plan.environment, "NOT_VORN_EITHER=kept"));
    EXPECT_TRUE(has(plan.environment, "HOME=" + (dir.path() / "home").string()));

    // This runs the script as a real process from the same plan that was checked above. It
    // finishes in its own time, hence the wait for its file.
    vorn::host::LaunchOutcome outcome = vorn::host::gioDesktopShell().start(plan.request());
    ASSERT_EQ(outcome.error, 0u);
    ASSERT_TRUE(vorn::test::waitForFile(out)) << "the program never ran";
    std::vector<std::string> seen = vorn::test::fileLines(out);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), work) << "its current folder";
    // With the pwd line gone, what is left is the output of env. The checks look for single lines
    // instead of comparing lists, because the shell may add variables of its own, such as PWD.
    seen.erase(seen.begin());
    EXPECT_FALSE(startsWith(seen, "VORN_")) << ::testing::PrintToString(seen);
    EXPECT_FALSE(startsWith(seen, "DESKTOP_STARTUP_ID="));
    EXPECT_TRUE(has(seen, "VORNBAR_NOT_OURS=kept"));
    EXPECT_TRUE(has(seen, "HOME=" + (dir.path() / "home").string()));
}

TEST_F(ShellExecuteTest, OnlyTheDefaultVerb) {
    // The program exists and could start, so the failure below can come only from the verb.
    std::string tool = desktop.program(dir.path() / "tool");
    SHELLEXECUTEINFOA info{
        .cbSize = sizeof info, .fMask = SEE_MASK_FLAG_NO_UI, .lpVerb = "print", .lpFile = "tool"};
    EXPECT_FALSE(ShellExecuteExA(&info));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_ASSOCIATION));
    // ShellExecuteA reports through its return value alone, where more than 32 means success.
    // "open" is accepted as the default verb's name.
    EXPECT_GT(reinterpret_cast<INT_PTR>(
                  ShellExecuteA(nullptr, "open", "tool", nullptr, nullptr, SW_SHOWNORMAL)),
              32);
}

}  // namespace

#include "Commands.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>

#include "ConfigCheck.h"
#include "ConfigFiles.h"
#include "ConfigImport.h"
#include "ConfigModel.h"
#include "ConfigReload.h"
#include "ConfigText.h"
#include "ConfigWindow.h"
#include "OlderFiles.h"

namespace vorn::config {

namespace {

constexpr const char* kUsage =
    "usage: vornconfig show DATAFILE [--tools TOOLFILE]    print the configuration as text\n"
    "       vornconfig make TEXTFILE DATAFILE [--tools TOOLFILE]\n"
    "                                                      make the files from text (- is stdin)\n"
    "       vornconfig check DATAFILE [--tools TOOLFILE]   validate and report\n"
    "       vornconfig reload HWND                         ask the launcher to reload\n"
    "       vornconfig import [--output TEXTFILE|FILE.Cfg] a configuration of the installed\n"
    "                                                      applications (text unless .Cfg)\n"
    "       vornconfig [HWND]                              the configuration window; a save\n"
    "                                                      asks the launcher HWND to reload\n"
    "       vornconfig --help | --version\n";

// A command's words: the positional ones, and the value of each --option.
struct Words {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;
};

std::optional<Words> Split(const std::vector<std::string>& args,
                           const std::vector<std::string>& allowed) {
    Words words;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i].starts_with("--")) {
            bool known = std::find(allowed.begin(), allowed.end(), args[i]) != allowed.end();
            if (!known || i + 1 == args.size() || words.options.count(args[i])) {
                return std::nullopt;
            }
            words.options[args[i]] = args[i + 1];
            ++i;
        } else {
            words.positional.push_back(args[i]);
        }
    }
    return words;
}

int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "vornconfig: %s\n", message.c_str());
    return 1;
}

bool Print(const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
           std::fflush(stdout) == 0;
}

// ignored: how many bytes stand after the last record.
bool ReadData(const std::string& path, DataFileRead& read, std::size_t& ignored,
              std::string& error) {
    std::string bytes;
    if (!ReadWholeFile(path, kMaxConfigFileSize, bytes, error)) {
        return false;
    }
    read = ReadDataFile(bytes);
    if (!read.ok) {
        error = path + ": not a valid data file: " + read.error;
        return false;
    }
    ignored = bytes.size() - read.usedBytes;
    return true;
}

bool ReadTools(const std::string& path, ToolFileRead& read, std::string& error) {
    std::string bytes;
    if (!ReadWholeFile(path, kMaxConfigFileSize, bytes, error)) {
        return false;
    }
    read = ReadToolFile(bytes);
    return true;
}

int Show(const Words& words) {
    if (words.positional.size() != 1) return Usage();
    DataFileRead data;
    std::size_t ignored = 0;
    std::string error;
    if (!ReadData(words.positional[0], data, ignored, error)) return Fail(error);
    if (words.options.count("--tools")) {
        ToolFileRead tools;
        if (!ReadTools(words.options.at("--tools"), tools, error)) return Fail(error);
        if (!tools.warning.empty()) {
            std::fprintf(stderr, "vornconfig: %s: warning: %s\n",
                         words.options.at("--tools").c_str(), tools.warning.c_str());
        }
        data.config.tools = tools.tools;
    }
    if (HoldsOlderTexts(data.config)) {
        std::fprintf(stderr,
                     "vornconfig: %s: warning: texts in Windows-1252, from an older configuration "
                     "program, are shown byte by byte; the configuration window saves them in "
                     "UTF-8\n",
                     words.positional[0].c_str());
    }
    if (!Print(ConfigurationText(data.config))) return Fail("cannot write the text");
    return 0;
}

int Make(const Words& words) {
    if (words.positional.size() != 2) return Usage();
    const std::string& textPath = words.positional[0];
    const std::string& dataPath = words.positional[1];
    std::string text;
    std::string error;
    if (!ReadWholeFile(textPath == "-" ? "/dev/stdin" : textPath, kMaxConfigFileSize, text,
                       error)) {
        return Fail(error);
    }
    Configuration config;
    if (!ParseConfigurationText(text, textPath == "-" ? "stdin" : textPath, config, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::string toolPath =
        (std::filesystem::path(dataPath).parent_path() / "VORNTool.Cfg").string();
    if (words.options.count("--tools")) {
        toolPath = words.options.at("--tools");
        if (!config.tools)
            return Fail(textPath + " has no [tools] section to write to " + toolPath);
    }
    std::string bytes;
    if (!WriteDataFile(config, bytes, error)) return Fail(error);
    if (!SaveFileSafely(dataPath, bytes, error)) return Fail(error);
    if (config.tools && !SaveFileSafely(toolPath, WriteToolFile(*config.tools), error)) {
        return Fail(error);
    }
    return 0;
}

int Check(const Words& words) {
    if (words.positional.size() != 1) return Usage();
    const std::string& path = words.positional[0];
    DataFileRead data;
    std::size_t ignored = 0;
    std::string error;
    if (!ReadData(path, data, ignored, error)) {
        std::printf("%s\n", error.c_str());
        return 1;
    }
    std::size_t buttons = 0;
    for (const Category& category : data.config.categories) buttons += category.buttons.size();
    std::printf(
        "%s: a valid data file: %zu categories, %zu application buttons, %zu global "
        "buttons\n",
        path.c_str(), data.config.categories.size(), buttons, data.config.globals.size());
    if (ignored != 0) {
        std::printf("%s: note: the %zu bytes after the last record are ignored\n", path.c_str(),
                    ignored);
    }
    for (const std::string& finding : CheckConfiguration(data.config)) {
        std::printf("%s: warning: %s\n", path.c_str(), finding.c_str());
    }
    if (words.options.count("--tools")) {
        const std::string& toolPath = words.options.at("--tools");
        ToolFileRead tools;
        if (!ReadTools(toolPath, tools, error)) {
            std::printf("%s\n", error.c_str());
            return 1;
        }
        auto state = [](std::uint32_t value) { return value ? "on" : "off"; };
        std::printf("%s: cd %s, history %s, phone %s\n", toolPath.c_str(),
                    state(tools.tools.cdTool), state(tools.tools.historyTool),
                    state(tools.tools.phoneTool));
        if (!tools.warning.empty()) {
            std::printf("%s: warning: %s\n", toolPath.c_str(), tools.warning.c_str());
        }
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int Reload(const Words& words) {
    if (words.positional.size() != 1) return Usage();
    std::optional<HWND> toolbar = ParseWindowHandle(words.positional[0]);
    if (!toolbar) {
        std::fprintf(stderr, "vornconfig: not a window handle in decimal: %s\n",
                     words.positional[0].c_str());
        return 2;
    }
    std::string error;
    if (!PostReload(*toolbar, error)) return Fail("cannot ask the launcher to reload: " + error);
    return 0;
}

bool IsDataFileName(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".cfg";
}

int Import(const Words& words) {
    if (!words.positional.empty()) return Usage();
    ImportResult imported = ImportApplications(ImportSourcesFromEnvironment());
    for (const std::string& note : imported.notes) {
        std::fprintf(stderr, "vornconfig: import: %s\n", note.c_str());
    }
    std::size_t buttons = 0;
    for (const Category& category : imported.config.categories) buttons += category.buttons.size();
    std::fprintf(stderr, "vornconfig: import: %zu applications in %zu categories\n", buttons,
                 imported.config.categories.size());
    if (!words.options.count("--output")) {
        return Print(ConfigurationText(imported.config)) ? 0 : Fail("cannot write the text");
    }
    const std::string& output = words.options.at("--output");
    std::string bytes = ConfigurationText(imported.config);
    std::string error;
    if (IsDataFileName(output) && !WriteDataFile(imported.config, bytes, error)) {
        return Fail(error);
    }
    return SaveFileSafely(output, bytes, error) ? 0 : Fail(error);
}

}  // namespace

bool StartsTheWindow(const std::vector<std::string>& args) {
    return args.empty() || (args.size() == 1 && ParseWindowHandle(args[0]));
}

int RunCommand(const std::vector<std::string>& args) {
    // The launcher starts "Config.exe <hwnd>"; a bare start is the user's.
    if (StartsTheWindow(args)) {
        return RunConfigWindow(args.empty() ? std::nullopt : ParseWindowHandle(args[0]));
    }
    const std::string& command = args[0];
    if (command == "help" || command == "--help" || command == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (command == "--version" && args.size() == 1) {
        std::printf("vornconfig %s\n", VORN_VERSION);
        return 0;
    }
    struct Entry {
        const char* name;
        std::vector<std::string> options;
        int (*run)(const Words&);
    };
    const Entry commands[] = {{"show", {"--tools"}, Show},
                              {"make", {"--tools"}, Make},
                              {"check", {"--tools"}, Check},
                              {"reload", {}, Reload},
                              {"import", {"--output"}, Import}};
    for (const Entry& entry : commands) {
        if (command == entry.name) {
            std::optional<Words> words = Split(args, entry.options);
            return words ? entry.run(*words) : Usage();
        }
    }
    return Usage();
}

}  // namespace vorn::config

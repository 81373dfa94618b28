// libFuzzer target for shell link files. Each input is read by parseShellLink; what it reads
// must come back the same through the writer. Then the input becomes Media\Input.lnk in a
// directory of the fuzzer's own and goes through the shell link object: Load, then every getter
// with a roomy and a cramped buffer, and Resolve. A crash, a leak, a mismatch or a hang is a
// finding.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "Shell/ShellLinkFile.h"
#include "Shell/ShellLinkObject.h"
#include "Win32.h"

namespace {

using vorn::shell::ShellLinkData;
using vorn::shell::ShellLinkRecipe;

std::string g_workDir;

void RemoveWorkDir() {
    std::error_code ignored;
    std::filesystem::remove_all(g_workDir, ignored);
}

std::optional<std::string> present(const ShellLinkData& link, DWORD flag, const std::string& text) {
    return (link.linkFlags & flag) != 0 ? std::optional<std::string>(text) : std::nullopt;
}

// What was read, written out again as it would be by Windows, reads back the same.
void CheckRoundTrip(const ShellLinkData& link) {
    using namespace vorn::shell;
    ShellLinkRecipe recipe{
        .target = link.localBasePath,
        .relativePath = present(link, kHasRelativePath, link.relativePath),
        .workingDir = present(link, kHasWorkingDir, link.workingDir),
        .arguments = present(link, kHasArguments, link.arguments),
        .description = present(link, kHasName, link.description),
        .iconLocation = present(link, kHasIconLocation, link.iconLocation),
        .iconIndex = link.iconIndex,
        .showCommand = link.showCommand,
        .hotkey = link.hotkey,
        .fileAttributes = link.fileAttributes,
        .unicode = (link.linkFlags & kIsUnicode) != 0,
        .unicodeLinkInfo = (link.linkFlags & kIsUnicode) != 0,
    };
    std::optional<ShellLinkData> again = parseShellLink(writeShellLink(recipe));
    if (!again) {
        std::fprintf(stderr, "ShellLinkFuzz: the writer's file does not read back\n");
        abort();
    }
    again->linkFlags = link.linkFlags;  // the writer sets only the flags it needs
    if (!(*again == link)) {
        std::fprintf(stderr, "ShellLinkFuzz: the writer's file reads back differently\n");
        abort();
    }
}

void ExerciseObject() {
    IShellLinkA* link = nullptr;
    IPersistFile* file = nullptr;
    if (vorn::shell::createShellLink(IID_IShellLinkA, reinterpret_cast<void**>(&link)) != S_OK ||
        link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)) != S_OK) {
        abort();
    }
    if (file->Load(u"Media\\Input.lnk", STGM_READ) == S_OK) {
        char roomy[MAX_PATH];
        char cramped[3];
        WIN32_FIND_DATAA found;
        int icon = 0;
        for (auto [buffer, size] : {std::pair<char*, int>{roomy, MAX_PATH}, {cramped, 3}}) {
            link->GetPath(buffer, size, &found, SLGP_SHORTPATH);
            link->GetDescription(buffer, size);
            link->GetWorkingDirectory(buffer, size);
            link->GetArguments(buffer, size);
            link->GetIconLocation(buffer, size, &icon);
        }
        link->Resolve(nullptr, SLR_NO_UI);
    }
    file->Release();
    link->Release();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Memory-backed when the system has it: every input is written to disk and read back.
    std::string pattern =
        std::filesystem::is_directory("/dev/shm")
            ? "/dev/shm/vorn-fuzz-XXXXXX"
            : (std::filesystem::temp_directory_path() / "vorn-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr || chdir(pattern.c_str()) != 0) {
        perror("ShellLinkFuzz: work directory");
        abort();
    }
    g_workDir = pattern;
    atexit(RemoveWorkDir);
    std::filesystem::create_directory("Media");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::optional<ShellLinkData> link = vorn::shell::parseShellLink(std::span(data, size));
    if (link) {
        CheckRoundTrip(*link);
    }
    FILE* out = fopen("Media/Input.lnk", "wb");
    if (out == nullptr || fwrite(data, 1, size, out) != size || fclose(out) != 0) {
        abort();
    }
    ExerciseObject();
    return 0;
}

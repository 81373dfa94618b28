/*
 * Makes the user's starting configuration by running the installed import as a child process and
 * judging its result. makeBasicFile lets the import write under a temporary name and renames that
 * file into place only when the child exits with 0 and categoriesInDataFile finds a category in
 * it. Otherwise, or when the rename fails, it copies the installed sample.
 */
#include "BasicFile.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

extern char** environ;

namespace vorn::install {

namespace {

namespace fs = std::filesystem;

// The data file's header (docs/data-files.md): its size, the category count and its magic.
constexpr std::size_t kHeaderSize = 340;
constexpr std::size_t kCategoryCountAt = 324;
constexpr std::size_t kMagicAt = 328;
constexpr std::uint32_t kMagic = 0xDECAF023;

// Reads the least significant byte first whatever the machine's own order: 23 F0 CA DE gives
// 0xDECAF023. Each byte is widened before its shift, since a shift by 24 could overflow a signed
// int. The caller keeps at + 3 inside the header.
std::uint32_t readU32(const std::array<unsigned char, kHeaderSize>& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// Runs the installation's vornconfig import into output; true when it ended well.
bool runImport(const InstallLayout& layout, const std::string& output, const std::string& log) {
    std::string program = layout.binDir + "/vornconfig";
    std::vector<std::string> args{"vornconfig", "import", "--output", output};
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must stay unchanged until the spawn has
    // returned. The null after them ends the list.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    // A signal can interrupt the wait while the child still runs, so only other errors give up.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    // A child killed by a signal has no exit status and counts as failed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

unsigned categoriesInDataFile(const std::string& path) {
    std::array<unsigned char, kHeaderSize> header{};
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return 0;
    std::size_t got = std::fread(header.data(), 1, header.size(), file);
    std::fclose(file);
    // A file shorter than the header is refused before its zero-filled rest could be taken for
    // data.
    if (got != header.size() || readU32(header, kMagicAt) != kMagic) return 0;
    return readU32(header, kCategoryCountAt);
}

void makeBasicFile(const InstallLayout& layout, const std::string& folder) {
    std::string basic = folder + "/VORNBasic.Cfg";
    // The name ends in .Cfg so that the import writes a data file, not text.
    std::string imported = folder + "/VORNBasic.New.Cfg";
    std::error_code error;
    // The exit status alone is not enough: an import that ends well but yields no category also
    // leads to the sample.
    if (runImport(layout, imported, folder + "/import.log") && categoriesInDataFile(imported) > 0) {
        fs::rename(imported, basic, error);
        if (!error) return;
    }
    // Clears away a rejected or partial import; when there is none, this does nothing.
    fs::remove(imported, error);
    fs::copy_file(layout.dataDir + "/VORNBasic.Cfg", basic, error);
    // The installed file may be read-only; the user's copy is the user's to change.
    fs::permissions(basic, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add,
                    error);
}

}  // namespace vorn::install

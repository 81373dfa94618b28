/*
 * Gives each installed .wav file a shortcut in the user's media folder. makeSoundLinks walks the
 * sounds, dosPathOf turns each path into the DOS form a shortcut stores, and writeLink writes the
 * file. A sound whose path has no such form, or whose link name is taken, is passed over.
 */
#include "SoundLinks.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "../Kernel/CodePage.h"
#include "../Kernel/DosPath.h"
#include "../Shell/ShellLinkFile.h"

namespace vorn::install {

namespace {

namespace fs = std::filesystem;

void writeLink(const fs::path& link, const std::string& target) {
    vorn::shell::ShellLinkRecipe recipe;
    recipe.target = target;
    // The path in UTF-16 too, so that the link reads the same under either code page.
    recipe.unicodeLinkInfo = true;
    std::vector<std::uint8_t> bytes = vorn::shell::writeShellLink(recipe);
    fs::path partial = link;
    // Appends to the name, as in Ding.wav.lnk.new, so the partial file shares the link's folder
    // and a rename suffices.
    partial += ".new";
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the stream's state tells of late write errors only after
    // this.
    out.close();
    std::error_code error;
    // Renamed into place whole, so that a start cut short leaves no half link behind.
    if (out) fs::rename(partial, link, error);
    if (!out || error) fs::remove(partial, error);
}

}  // namespace

std::string dosPathOf(const std::string& linuxPath) {
    // A backslash may be part of a Linux name but separates folders in a DOS path, so such a path
    // has no faithful translation.
    if (linuxPath.empty() || linuxPath[0] != '/' || linuxPath.find('\\') != std::string::npos ||
        !vorn::kernel::utf8FitsAnsi(linuxPath)) {
        return {};
    }
    return vorn::kernel::dosPathOf(linuxPath);
}

void makeSoundLinks(const std::string& sounds, const std::string& media) {
    std::error_code error;
    fs::directory_iterator entries(sounds, error);
    if (error) return;
    fs::create_directory(media, error);
    for (const fs::directory_entry& entry : entries) {
        const fs::path& sound = entry.path();
        if (sound.extension() != ".wav" || !entry.is_regular_file(error)) continue;
        fs::path link = fs::path(media) / (sound.filename().string() + ".lnk");
        std::string target = dosPathOf(sound.string());
        // symlink_status does not follow links, so even a dangling symbolic link at this name
        // counts as present and stays.
        if (target.empty() || fs::exists(fs::symlink_status(link, error))) continue;
        writeLink(link, target);
    }
}

}  // namespace vorn::install

// Every applications folder is searched below it, as menus do; an entry found earlier hides one
// of the same desktop-file id found later, so that the user's own entries (and their Hidden=true)
// win over the system's.
#include "ConfigImport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "ConfigFiles.h"
#include "Kernel/CodePage.h"
#include "Shell/DesktopEntry.h"

namespace vorn::config {

namespace fs = std::filesystem;

namespace {

// The applications folder is depth 0, so folders at depth 4 are still read but theirs below are
// not. This also ends the descent when a linked folder leads back to one above it.
constexpr int kMaxDepth = 4;
constexpr std::size_t kMaxEntries = 20000;        // per applications folder
constexpr std::size_t kMaxEntrySize = 256 << 10;  // a desktop entry is a few KiB
constexpr const char* kOther = "Other";

struct MainCategory {
    const char* key;
    const char* caption;
};

// Several keys may share a caption: AudioVideo, Audio and Video all end up in one Multimedia
// category, because entries are grouped by caption.
constexpr MainCategory kMainCategories[] = {
    {"AudioVideo", "Multimedia"},   {"Audio", "Multimedia"},    {"Video", "Multimedia"},
    {"Development", "Development"}, {"Education", "Education"}, {"Game", "Games"},
    {"Graphics", "Graphics"},       {"Network", "Internet"},    {"Office", "Office"},
    {"Science", "Science"},         {"Settings", "Settings"},   {"System", "System"},
    {"Utility", "Accessories"}};

// Both strings are already in the code page here, not in UTF-8.
struct Found {
    std::string directory;  // no trailing slash
    std::string name;       // the file name without .desktop
    std::vector<std::string> categories;
};

// A null value gives an empty list, and empty parts are dropped: "a::b" gives a and b. Callers may
// therefore read the first character of a part without a test.
std::vector<std::string> Split(const char* value, char separator) {
    std::vector<std::string> parts;
    std::string text = value == nullptr ? "" : value;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string::npos) end = text.size();
        if (end > start) parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// False when either list is empty, so an empty notShowIn excludes nothing, while a filled
// onlyShowIn excludes the entry if no desktop is known.
bool Intersects(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    return std::any_of(a.begin(), a.end(), [&](const std::string& item) {
        return std::find(b.begin(), b.end(), item) != b.end();
    });
}

// access alone would accept a folder that may be entered, hence the test for a regular file. stat
// follows links, so a link to a program counts.
bool IsExecutable(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

// A name with a slash is tested as it stands; a bare one is joined to the search folders in turn,
// so foo becomes /usr/bin/foo.
bool TryExecFound(const std::string& program, const std::vector<std::string>& searchPath) {
    if (program.find('/') != std::string::npos) {
        return IsExecutable(program);
    }
    return std::any_of(searchPath.begin(), searchPath.end(),
                       [&](const std::string& dir) { return IsExecutable(dir + "/" + program); });
}

// The launcher turns '\' into '/' and cannot take control bytes in a path.
bool UsablePath(const std::string& text) {
    // The cast matters where char is signed: without it the bytes of UTF-8 letters, 0x80 and up,
    // would compare as negative and be refused as control bytes.
    return std::none_of(text.begin(), text.end(), [](char c) {
        return c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
}

// Changes ASCII letters only, so the result does not depend on the locale.
std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// Scan the roots with the most important first: ids_ lives across roots and the first claim of an
// id wins, while scanned_ starts again for each root. The sources are held by reference and must
// outlive the scanner.
class Scanner {
public:
    explicit Scanner(const ImportSources& sources) : sources_(sources) {}

    void scanRoot(const fs::path& root) {
        scanned_ = 0;
        scan(root, "", 0);
    }

    std::vector<Found> found;
    std::vector<std::string> notes;

private:
    // Folder names become part of the id, joined by hyphens: applications/kde/foo.desktop has the
    // id kde-foo.desktop, the same as a file of that name directly in applications.
    void scan(const fs::path& folder, const std::string& idPrefix, int depth) {
        std::error_code ec;
        fs::directory_iterator it(folder, ec);
        std::vector<fs::directory_entry> children;
        // A missing or unreadable folder sets ec and yields no children. An error midway ends the
        // listing but keeps what was gathered.
        for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
            children.push_back(*it);
        }
        // Sorted, so that which entries a cap leaves out does not depend on the file system.
        std::sort(children.begin(), children.end());
        for (const fs::directory_entry& child : children) {
            std::string file = child.path().filename().string();
            if (child.is_directory(ec)) {
                if (depth < kMaxDepth) scan(child.path(), idPrefix + file + "-", depth + 1);
            } else if (file.size() > 8 && file.ends_with(".desktop") && child.is_regular_file(ec)) {
                // Counts files before their ids are compared, so duplicates use up the cap too.
                // The 20000th is still considered; the next ends this folder, and as the count
                // stays above the cap, the enclosing folders consider no further files either.
                if (++scanned_ > kMaxEntries) return;
                consider(child.path(), idPrefix + file);
            }
        }
    }

    void consider(const fs::path& path, const std::string& id) {
        // The id is claimed before the file is read or judged, so an entry rejected below still
        // blocks later ones. Moving this down would bring back system entries that the user has
        // hidden.
        if (!ids_.insert(id).second) {
            return;  // hidden by an entry of the same id in a more important folder
        }
        std::string text;
        std::string error;
        if (!ReadWholeFile(path.string(), kMaxEntrySize, text, error)) return;
        std::optional<shell::DesktopEntry> parsed = shell::parseDesktopEntry(text);
        if (!parsed) return;
        const shell::DesktopEntry& entry = *parsed;
        // These entries drop out without a note; those that fail below, on their path alone, are
        // reported to the user.
        if (entry.hidden || entry.noDisplay || entry.type != "Application" ||
            (!entry.onlyShowIn.empty() && !Intersects(entry.onlyShowIn, sources_.desktops)) ||
            Intersects(entry.notShowIn, sources_.desktops) ||
            (!entry.tryExec.empty() && !TryExecFound(entry.tryExec, sources_.searchPath))) {
            return;
        }
        // Data folders may be spelled with doubled slashes or dot parts. One normal spelling is
        // needed because MakeCategory compares directories byte by byte.
        std::string directory = path.parent_path().lexically_normal().string();
        while (directory.size() > 1 && directory.ends_with('/')) directory.pop_back();
        std::string file = path.filename().string();
        if (!UsablePath(directory) || !UsablePath(file)) {
            notes.push_back(path.string() + " left out: the launcher cannot open its path");
            return;
        }
        // The file system's names are UTF-8; the data file's texts are in the code page.
        if (!kernel::utf8FitsAnsi(directory) || !kernel::utf8FitsAnsi(file)) {
            notes.push_back(path.string() +
                            " left out: its path has characters that Windows-1252 lacks");
            return;
        }
        // The 8 bytes cut off are ".desktop", which MakeCategory puts back as the button's suffix:
        // gimp.desktop is kept as gimp.
        found.push_back({kernel::utf8ToAnsi(directory),
                         kernel::utf8ToAnsi(file.substr(0, file.size() - 8)), entry.categories});
    }

    const ImportSources& sources_;
    std::set<std::string> ids_;
    std::size_t scanned_ = 0;
};

// The order in the entry decides, not the order of the table: Qt, Network, Office gives Internet,
// since Qt is no main category and Network comes next.
std::string CategoryOf(const Found& entry) {
    for (const std::string& category : entry.categories) {
        for (const MainCategory& main : kMainCategories) {
            if (category == main.key) return main.caption;
        }
    }
    return kOther;
}

// The deepest folder that holds all the directories; each button's prefix is the rest.
Category MakeCategory(const std::string& caption, const std::vector<const Found*>& entries) {
    // entries must not be empty, as the first one supplies the starting value. The added slash
    // lets a directory itself count as a common folder.
    std::string common = entries.front()->directory + "/";
    for (const Found* entry : entries) {
        std::string directory = entry->directory + "/";
        std::size_t same = 0;
        while (same < common.size() && same < directory.size() && common[same] == directory[same]) {
            ++same;
        }
        // Cuts back to the last slash within the match, so that a folder name is not split.
        // /opt/ab/ and /opt/ac/ agree on the 6 bytes "/opt/a"; the last slash is at index 4, which
        // leaves "/opt/".
        common.resize(common.rfind('/', same == 0 ? 0 : same - 1) + 1);
    }
    Category category{caption, common, {}};
    for (const Found* entry : entries) {
        std::string directory = entry->directory + "/";
        // common is by now a prefix of every directory here, so folder, prefix, name and suffix
        // joined give the entry's full path again.
        category.buttons.push_back({directory.substr(common.size()), entry->name, ".desktop"});
    }
    return category;
}

}  // namespace

ImportSources ImportSourcesFromEnvironment() {
    ImportSources sources;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // A relative value counts as unset. The user's folder goes in before the system's, since the
    // scan favours the earlier one.
    if (dataHome != nullptr && dataHome[0] == '/') {
        sources.dataDirs.push_back(dataHome);
    } else if (home != nullptr && home[0] == '/') {
        sources.dataDirs.push_back(std::string(home) + "/.local/share");
    }
    const char* dataDirs = std::getenv("XDG_DATA_DIRS");
    if (dataDirs == nullptr || dataDirs[0] == '\0') dataDirs = "/usr/local/share:/usr/share";
    for (const std::string& dir : Split(dataDirs, ':')) {
        if (dir[0] == '/') sources.dataDirs.push_back(dir);  // relative ones are not allowed
    }
    sources.desktops = Split(std::getenv("XDG_CURRENT_DESKTOP"), ':');
    sources.searchPath = Split(std::getenv("PATH"), ':');
    return sources;
}

ImportResult ImportApplications(const ImportSources& sources) {
    Scanner scanner(sources);
    for (const std::string& dir : sources.dataDirs) {
        scanner.scanRoot(fs::path(dir) / "applications");
    }
    // Points into scanner.found, so it is filled only after the last scan, when that vector no
    // longer grows; the scanner has to live until the categories are made.
    std::map<std::string, std::vector<const Found*>> byCategory;
    for (const Found& entry : scanner.found) {
        byCategory[CategoryOf(entry)].push_back(&entry);
    }

    ImportResult result;
    result.config = DefaultConfiguration();
    result.notes = std::move(scanner.notes);
    // Ties are broken down to the directory, so the order, and with it what the cap removes, is
    // repeatable: Gimp and gimp are equal in lower case, then Gimp goes first.
    auto order = [](const Found* a, const Found* b) {
        std::string la = Lower(a->name), lb = Lower(b->name);
        return la != lb             ? la < lb
               : a->name != b->name ? a->name < b->name
                                    : a->directory < b->directory;
    };
    // The map yields captions in alphabetical order, which would put Other between Office and
    // Science; it is held back and added last.
    std::vector<std::string> captions;
    for (auto& [caption, entries] : byCategory) {
        if (caption != kOther) captions.push_back(caption);
    }
    if (byCategory.count(kOther)) captions.push_back(kOther);
    for (const std::string& caption : captions) {
        std::vector<const Found*>& entries = byCategory[caption];
        std::sort(entries.begin(), entries.end(), order);
        // Cut after sorting and before MakeCategory: of 43 entries the first 40 stay, the note
        // says 3, and the common folder depends on the kept ones alone.
        if (entries.size() > kMaxImportButtons) {
            result.notes.push_back(
                caption + ": " + std::to_string(entries.size() - kMaxImportButtons) +
                " entries left out, a category holds at most " + std::to_string(kMaxImportButtons));
            entries.resize(kMaxImportButtons);
        }
        result.config.categories.push_back(MakeCategory(caption, entries));
    }
    return result;
}

}  // namespace vorn::config

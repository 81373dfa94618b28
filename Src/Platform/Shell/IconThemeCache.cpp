/*
 * Holds the contents of the icon folders in memory and decides when they are out of date. use
 * comes first: it sets the search path and, when a noted folder has another modification time,
 * drops everything. Themes and loose icons are then read at their first request, and each folder
 * opened is noted with its time for later checks. Answers and unusable marks live as long as that
 * data, and pointers handed out end with it.
 */
#include "IconThemeCache.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <string_view>

#include "IconCacheFile.h"

namespace vorn::shell {

namespace {

constexpr auto kCheckInterval = std::chrono::seconds(2);
// An index.theme is a few dozen kilobytes; a larger file is no index.
constexpr std::streamsize kMaxIndexBytes = 1 << 20;
// Answers kept before they are all forgotten: far more than a toolbar asks for.
constexpr size_t kMaxAnswers = 1 << 14;

struct Extension {
    std::string_view suffix;
    IconFormat format;
};
constexpr Extension kExtensions[] = {
    {".png", IconFormat::Png}, {".svg", IconFormat::Svg}, {".xpm", IconFormat::Xpm}};

std::string_view suffixOf(IconFormat format) {
    for (const Extension& e : kExtensions) {
        if (e.format == format) return e.suffix;
    }
    return "";
}

std::optional<timespec> mtimeOf(const std::string& dir) {
    struct stat st;
    if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    return st.st_mtim;
}

// Absent on both sides counts as equal; a folder that appears or vanishes counts as a change.
bool sameTime(const std::optional<timespec>& a, const std::optional<timespec>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || (a->tv_sec == b->tv_sec && a->tv_nsec == b->tv_nsec);
}

bool readBounded(const std::string& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    text.resize(static_cast<size_t>(kMaxIndexBytes) + 1);
    // Asks for one byte beyond the limit, which tells a file of exactly 1048576 bytes, accepted,
    // from a longer one. A shorter file sets the stream's fail state, so gcount is what tells the
    // length.
    in.read(text.data(), kMaxIndexBytes + 1);
    text.resize(static_cast<size_t>(in.gcount()));
    return text.size() <= static_cast<size_t>(kMaxIndexBytes);
}

// Folders are listed in no fixed order and themes are filled base by base, so lookup order has to
// be made here. Folder outranks base: a file in dir 0 of base 1 comes before one in dir 2 of base
// 0.
void sortPlaces(IconNames& icons) {
    for (auto& [name, places] : icons) {
        if (places.size() < 2) continue;
        std::stable_sort(places.begin(), places.end(), [](const IconPlace& a, const IconPlace& b) {
            if (a.dir != b.dir) return a.dir < b.dir;
            if (a.base != b.base) return a.base < b.base;
            return a.format < b.format;
        });
    }
}

}  // namespace

// Never deleted, so it remains valid during exit.
IconThemeCache& iconThemeCache() {
    static auto* cache = new IconThemeCache();
    return *cache;
}

void IconThemeCache::use(const IconSearchPath& path) {
    auto now = std::chrono::steady_clock::now();
    if (started_ && path == path_) {
        if (now - checked_ < kCheckInterval) return;
        // Set before the check, so that finding no change also starts a new two-second wait.
        checked_ = now;
        if (!changed()) return;
    }
    // Must precede the lines below: it clears started_ and the list of seen folders that they fill
    // again.
    forget();
    path_ = path;
    started_ = true;
    checked_ = now;
    // Noted even when absent, so that a folder created later is noticed.
    for (const std::string& dir : path_.themeDirs) see(dir);
    for (const std::string& dir : path_.looseDirs) see(dir);
}

// Ends the life of whatever theme, loose and answer returned. Unusable marks go too, giving a
// replaced file another chance.
void IconThemeCache::forget() {
    themes_.clear();
    loose_.reset();
    unusable_.clear();
    answers_.clear();
    seen_.clear();
    started_ = false;
}

void IconThemeCache::see(const std::string& dir) {
    seen_.push_back({dir, mtimeOf(dir)});
}

// Costs one stat per noted folder. A folder's time moves when an entry is added, removed or
// renamed, not when a file is rewritten in place.
bool IconThemeCache::changed() const {
    return std::any_of(seen_.begin(), seen_.end(),
                       [](const Seen& seen) { return !sameTime(seen.mtime, mtimeOf(seen.dir)); });
}

const std::optional<std::string>* IconThemeCache::answer(const std::string& query) const {
    auto found = answers_.find(query);
    return found == answers_.end() ? nullptr : &found->second;
}

void IconThemeCache::remember(const std::string& query, const std::optional<std::string>& file) {
    // At 16384 entries the table starts afresh, even if the query is already in it.
    if (answers_.size() >= kMaxAnswers) answers_.clear();
    answers_[query] = file;
}

void IconThemeCache::markUnusable(const std::string& file) {
    unusable_.insert(file);
    // Any remembered answer may name this file, so all are looked up again.
    answers_.clear();
}

// The first base with a readable index decides for the whole theme; the other bases still
// contribute icon files, as theme shows.
std::optional<IconThemeIndex> IconThemeCache::readIndex(const std::string& name) const {
    for (const std::string& base : path_.themeDirs) {
        std::string text;
        if (!readBounded(base + "/" + name + "/index.theme", text)) continue;
        // A damaged index is passed over, as though it were not there.
        if (std::optional<IconThemeIndex> index = parseIconThemeIndex(text)) return index;
    }
    return std::nullopt;
}

bool IconThemeCache::readFolder(const std::string& folder, std::uint16_t dir, std::uint16_t base,
                                IconNames& icons) {
    DIR* stream = opendir(folder.c_str());
    if (stream == nullptr) return false;
    struct stat st;
    // The time is taken before the entries are read: a file added meanwhile makes the next check
    // differ rather than go unnoticed.
    seen_.push_back(
        {folder, fstat(dirfd(stream), &st) == 0 ? std::optional(st.st_mtim) : std::nullopt});
    while (const dirent* entry = readdir(stream)) {
        // Links, and entries whose type the file system does not report, pass on and are judged by
        // their suffix.
        if (entry->d_type == DT_DIR) continue;
        std::string_view file = entry->d_name;
        for (const Extension& e : kExtensions) {
            // A file called just ".png" has no icon name and is left out. The match is
            // case-sensitive.
            if (file.size() > e.suffix.size() && file.ends_with(e.suffix)) {
                std::string name(file.substr(0, file.size() - e.suffix.size()));
                icons[name].push_back({dir, base, e.format});
                break;
            }
        }
    }
    closedir(stream);
    return true;
}

const IndexedTheme* IconThemeCache::theme(const std::string& name) {
    auto found = themes_.find(name);
    if (found != themes_.end()) return found->second.get();
    // The empty slot is stored first, so each early return below leaves a null that remembers the
    // miss.
    std::unique_ptr<IndexedTheme>& slot = themes_[name];
    // Theme names are folder names: nothing that leaves the base.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
        return nullptr;
    }
    std::optional<IconThemeIndex> index = readIndex(name);
    if (!index) return nullptr;
    slot = std::make_unique<IndexedTheme>(IndexedTheme{name, std::move(*index), {}});
    // IconPlace stores base and dir in 16 bits, so bases beyond that range are left out.
    size_t bases = std::min<size_t>(path_.themeDirs.size(), UINT16_MAX);
    for (size_t base = 0; base < bases; ++base) {
        std::string root = path_.themeDirs[base] + "/" + name;
        if (!mtimeOf(root)) continue;
        see(root);
        // Decided for each base: either its cache file or its folders supply the icons. A failed
        // read leaves the icons untouched, so reading the folders adds no duplicates.
        if (readIconCacheFile(root, slot->index.dirs, static_cast<std::uint16_t>(base),
                              slot->icons)) {
            continue;
        }
        for (size_t dir = 0; dir < slot->index.dirs.size(); ++dir) {
            readFolder(root + "/" + slot->index.dirs[dir].name, static_cast<std::uint16_t>(dir),
                       static_cast<std::uint16_t>(base), slot->icons);
        }
    }
    sortPlaces(slot->icons);
    return slot.get();
}

const IconNames& IconThemeCache::loose() {
    // An empty optional means not read yet, unlike a map that was read and found empty.
    if (!loose_) {
        loose_.emplace();
        size_t dirs = std::min<size_t>(path_.looseDirs.size(), UINT16_MAX);
        for (size_t dir = 0; dir < dirs; ++dir) {
            readFolder(path_.looseDirs[dir], static_cast<std::uint16_t>(dir), 0, *loose_);
        }
        sortPlaces(*loose_);
    }
    return *loose_;
}

// The place must come from this theme under the current search path, as its numbers index both.
// Base /usr/share/icons, theme hicolor, dir 48x48/apps, name folder and Png give
// /usr/share/icons/hicolor/48x48/apps/folder.png.
std::string IconThemeCache::themeFile(const IndexedTheme& theme, const std::string& name,
                                      const IconPlace& place) const {
    return path_.themeDirs[place.base] + "/" + theme.name + "/" + theme.index.dirs[place.dir].name +
           "/" + name + std::string(suffixOf(place.format));
}

// Here dir indexes looseDirs, and base, which loose sets to 0, plays no part.
std::string IconThemeCache::looseFile(const std::string& name, const IconPlace& place) const {
    return path_.looseDirs[place.dir] + "/" + name + std::string(suffixOf(place.format));
}

}  // namespace vorn::shell

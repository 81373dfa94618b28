/*
 * Resolves an icon name and size to a file path. findIcon has the shared cache check its folders,
 * returns a remembered answer if there is one, and otherwise tries each candidate name against the
 * chain of themes and then the loose folders. The themes in the chain belong to the cache and last
 * only until it forgets, so a chain is built anew for each lookup and not kept.
 */
#include "IconTheme.h"

#include <climits>
#include <unordered_set>

#include "IconThemeCache.h"
#include "XdgDirs.h"

namespace vorn::shell {

namespace {

constexpr const char* kDefaultTheme = "hicolor";

// The names in the order they are tried: the own name, the shorter names its dashes give, then
// the fallbacks; each once.
std::vector<std::string> namesToTry(const IconQuery& query) {
    std::vector<std::string> names;
    std::unordered_set<std::string> seen;
    auto add = [&](const std::string& name) {
        if (!name.empty() && seen.insert(name).second) names.push_back(name);
    };
    // Only the own name is shortened; fallbacks are tried as given. A leading dash leaves an empty
    // string, which ends the loop.
    std::string name = query.name;
    while (!name.empty()) {
        add(name);
        size_t dash = name.rfind('-');
        name = dash == std::string::npos ? std::string() : name.substr(0, dash);
    }
    for (const std::string& fallback : query.fallbacks) add(fallback);
    return names;
}

// The user's theme and its parents, depth first, each once however the themes inherit; hicolor
// last, whoever names it.
void addToChain(IconThemeCache& cache, const std::string& name,
                std::vector<const IndexedTheme*>& chain, std::unordered_set<std::string>& seen) {
    // Marking the name before descending ends inheritance cycles. If A inherits B and C, and B
    // inherits D, the chain is A, B, D, C.
    if (name == kDefaultTheme || !seen.insert(name).second) return;
    const IndexedTheme* theme = cache.theme(name);
    if (theme == nullptr) return;
    chain.push_back(theme);
    for (const std::string& parent : theme->index.inherits) addToChain(cache, parent, chain, seen);
}

// When the theme is hicolor itself, addToChain adds nothing and it still enters once, here. The
// chain is empty if no theme is found.
std::vector<const IndexedTheme*> themeChain(IconThemeCache& cache, const std::string& theme) {
    std::vector<const IndexedTheme*> chain;
    std::unordered_set<std::string> seen;
    addToChain(cache, theme, chain, seen);
    if (const IndexedTheme* hicolor = cache.theme(kDefaultTheme)) chain.push_back(hicolor);
    return chain;
}

// Within one theme: the first file in a folder serving the size, else the nearest.
std::optional<std::string> lookInTheme(const IconThemeCache& cache, const IndexedTheme& theme,
                                       const std::string& name, int size) {
    auto found = theme.icons.find(name);
    if (found == theme.icons.end()) return std::nullopt;
    const std::vector<IconPlace>& places = found->second;
    // The places are sorted by folder, so the first match is in the earliest folder the index
    // lists.
    for (const IconPlace& place : places) {
        if (!theme.index.dirs[place.dir].matchesSize(size)) continue;
        std::string file = cache.themeFile(theme, name, place);
        if (!cache.unusable(file)) return file;
    }
    // Reached only when no folder serving the size has a usable file. A tie keeps the earlier
    // place, because only a smaller distance replaces it.
    std::optional<std::string> closest;
    int best = INT_MAX;
    for (const IconPlace& place : places) {
        int distance = theme.index.dirs[place.dir].sizeDistance(size);
        if (distance >= best) continue;
        std::string file = cache.themeFile(theme, name, place);
        if (cache.unusable(file)) continue;
        closest = std::move(file);
        // Lowered only for a usable file, so a nearer but unusable one does not shut out those
        // farther away.
        best = distance;
    }
    return closest;
}

// Loose icons have no known size: the first usable file in folder order is taken.
std::optional<std::string> lookLoose(IconThemeCache& cache, const std::string& name) {
    const IconNames& loose = cache.loose();
    auto found = loose.find(name);
    if (found == loose.end()) return std::nullopt;
    for (const IconPlace& place : found->second) {
        std::string file = cache.looseFile(name, place);
        if (!cache.unusable(file)) return file;
    }
    return std::nullopt;
}

std::optional<std::string> lookUp(IconThemeCache& cache, const IconQuery& query,
                                  const std::string& theme) {
    std::vector<const IndexedTheme*> chain = themeChain(cache, theme);
    // Names form the outer loop: an exact name in a parent theme or a loose folder beats a
    // shortened name in the user's own theme.
    for (const std::string& name : namesToTry(query)) {
        for (const IndexedTheme* member : chain) {
            if (auto file = lookInTheme(cache, *member, name, query.size)) return file;
        }
        if (auto file = lookLoose(cache, name)) return file;
    }
    return std::nullopt;
}

// Holds everything the answer depends on except the folders and the unusable marks; when those
// change, the cache drops its answers.
std::string queryKey(const IconQuery& query, const std::string& theme) {
    std::string key = theme + '\n' + std::to_string(query.size) + '\n' + query.name;
    for (const std::string& fallback : query.fallbacks) key += '\n' + fallback;
    return key;
}

}  // namespace

IconSearchPath iconSearchPath() {
    IconSearchPath path;
    if (!homeDir().empty()) path.themeDirs.push_back(homeDir() + "/.icons");
    std::vector<std::string> data = dataDirs();
    for (const std::string& dir : data) path.themeDirs.push_back(dir + "/icons");
    // Copied before the pixmaps folders are added: /usr/share/icons is in both lists,
    // /usr/share/pixmaps only in the loose one.
    path.looseDirs = path.themeDirs;
    for (const std::string& dir : data) path.looseDirs.push_back(dir + "/pixmaps");
    return path;
}

std::optional<std::string> findIcon(const IconQuery& query, const std::string& theme,
                                    const IconSearchPath& path) {
    IconThemeCache& cache = iconThemeCache();
    // Has to come before the answers are consulted, since it may discard them as outdated.
    cache.use(path);
    std::string key = queryKey(query, theme);
    // Two levels: a null pointer means not asked yet, an empty optional means asked and not found.
    // Misses are remembered as well, so an absent icon costs one search.
    if (const std::optional<std::string>* known = cache.answer(key)) return *known;
    std::optional<std::string> file = lookUp(cache, query, theme.empty() ? kDefaultTheme : theme);
    cache.remember(key, file);
    return file;
}

// The path is compared as text, so it must be spelled as findIcon returned it.
void markIconUnusable(const std::string& file) {
    iconThemeCache().markUnusable(file);
}

void forgetIconThemes() {
    iconThemeCache().forget();
}

}  // namespace vorn::shell

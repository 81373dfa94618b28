/*
 * Maps a file name to a content type, a content type to icon names, and a content type to the
 * desktop entries that can open it. Each answer comes from reading the files in the XDG folders
 * again, and this code caches nothing between calls. Folders are visited in the order dataDirs and
 * configDirs give, and where candidates are otherwise equal the earlier folder comes first. The
 * lists are built best choice first, so a caller can walk them and stop at the first that works.
 */
#include "MimeDatabase.h"

#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "DesktopEntry.h"
#include "XdgDirs.h"

namespace vorn::shell {

namespace {

std::string baseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string lower(std::string text) {
    // The cast matters: tolower is undefined for a negative char, which a UTF-8 byte can be.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The value of key in a "key:value" list file of the data folders, the first folder first.
std::string lookupColonFile(const std::string& name, const std::string& key) {
    for (const std::string& dir : dataDirs()) {
        std::ifstream in(dir + "/mime/" + name);
        std::string line;
        while (std::getline(in, line)) {
            // The colon must follow the key directly, so text/x-c does not pick up the line of
            // text/x-c++.
            if (line.size() > key.size() && line.compare(0, key.size(), key) == 0 &&
                line[key.size()] == ':') {
                return line.substr(key.size() + 1);
            }
        }
    }
    return "";
}

bool looksLikeText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char buffer[512];
    in.read(buffer, sizeof buffer);
    std::streamsize count = in.gcount();
    // Text here means no NUL byte among the first 512. An empty or unreadable file gives a count
    // of 0 and so passes as text.
    return std::find(buffer, buffer + count, '\0') == buffer + count;
}

// The file's entry in an applications folder, by desktop file id ("org.foo.App.desktop").
std::string findApplication(const std::string& id) {
    for (const std::string& dir : dataDirs()) {
        std::string path = dir + "/applications/" + id;
        struct stat st;
        if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return path;
    }
    return "";
}

// Keeps the first place an item was given, which is its rank. Empty strings are dropped, so
// lookups that found nothing can be passed in unchecked.
void addUnique(std::vector<std::string>& list, const std::string& item) {
    if (!item.empty() && std::find(list.begin(), list.end(), item) == list.end()) {
        list.push_back(item);
    }
}

std::vector<std::string> mimeappsDefaults(const std::string& type) {
    std::vector<std::string> files;
    for (const std::string& dir : configDirs()) files.push_back(dir + "/mimeapps.list");
    for (const std::string& dir : dataDirs()) files.push_back(dir + "/applications/mimeapps.list");
    std::vector<std::string> ids;
    for (const std::string& file : files) {
        std::ifstream in(file);
        std::string line;
        bool inDefaults = false;
        while (std::getline(in, line)) {
            // With a carriage return left on, the group header below would not compare equal.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty() && line.front() == '[') {
                inDefaults = line == "[Default Applications]";
            } else if (inDefaults && line.compare(0, type.size() + 1, type + "=") == 0) {
                std::string rest = line.substr(type.size() + 1);
                size_t start = 0;
                while (start <= rest.size()) {
                    size_t semicolon = rest.find(';', start);
                    // Without another semicolon the count is huge and substr cuts it to the rest.
                    // For "a.desktop;b.desktop;" the pieces are a.desktop, b.desktop and an empty
                    // one, which addUnique drops.
                    addUnique(ids, rest.substr(start, semicolon - start));
                    if (semicolon == std::string::npos) break;
                    start = semicolon + 1;
                }
            }
        }
    }
    return ids;
}

}  // namespace

std::string guessContentType(const std::string& path) {
    std::string name = baseName(path);
    std::string best;
    int bestWeight = -1;
    size_t bestLength = 0;
    for (const std::string& dir : dataDirs()) {
        std::ifstream in(dir + "/mime/globs2");
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line.front() == '#') continue;
            size_t first = line.find(':');
            // When there is no first colon, first + 1 wraps to 0; the check below then rejects the
            // line.
            size_t second = line.find(':', first + 1);
            if (first == std::string::npos || second == std::string::npos) continue;
            // A line such as "50:text/plain:*.txt" splits into weight 50, the type and the glob; a
            // fourth field, if present, holds flags.
            int weight = std::atoi(line.substr(0, first).c_str());
            std::string type = line.substr(first + 1, second - first - 1);
            std::string rest = line.substr(second + 1);
            size_t flags = rest.find(':');
            std::string glob = rest.substr(0, flags);
            bool caseSensitive =
                flags != std::string::npos && rest.find("cs", flags) != std::string::npos;
            // Without the cs flag both sides are lowered, so README.TXT matches *.txt.
            std::string subject = caseSensitive ? name : lower(name);
            if (!caseSensitive) glob = lower(glob);
            if (fnmatch(glob.c_str(), subject.c_str(), 0) != 0) continue;
            // At equal weight *.tar.gz (8 characters) beats *.gz (4) for a.tar.gz. A full tie
            // keeps the earlier line, hence the earlier folder.
            if (weight > bestWeight || (weight == bestWeight && glob.size() > bestLength)) {
                best = type;
                bestWeight = weight;
                bestLength = glob.size();
            }
        }
    }
    if (!best.empty()) return best;
    return looksLikeText(path) ? "text/plain" : "application/octet-stream";
}

std::vector<std::string> contentTypeIconNames(const std::string& type) {
    std::vector<std::string> names;
    addUnique(names, lookupColonFile("icons", type));
    std::string dashed = type;
    std::replace(dashed.begin(), dashed.end(), '/', '-');
    addUnique(names, dashed);
    addUnique(names, lookupColonFile("generic-icons", type));
    // For image/png this gives image-x-generic, the last resort after image-png.
    addUnique(names, type.substr(0, type.find('/')) + "-x-generic");
    return names;
}

std::vector<std::string> applicationsFor(const std::string& type) {
    std::vector<std::string> entries;
    // Defaults are added without being loaded, so the caller must cope with one that does not load
    // or cannot start. Ids with no file come back empty and vanish.
    for (const std::string& id : mimeappsDefaults(type)) addUnique(entries, findApplication(id));
    for (const std::string& dir : dataDirs()) {
        std::error_code error;
        // A missing folder sets error instead of throwing, and the loop is skipped. Subfolders are
        // not entered.
        std::filesystem::directory_iterator it(dir + "/applications", error);
        std::vector<std::string> found;
        for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
            std::string path = it->path().string();
            if (path.size() < 8 || path.compare(path.size() - 8, 8, ".desktop") != 0) continue;
            std::optional<DesktopEntry> entry = loadDesktopEntry(path);
            if (entry && !entry->hidden &&
                std::find(entry->mimeTypes.begin(), entry->mimeTypes.end(), type) !=
                    entry->mimeTypes.end()) {
                found.push_back(path);
            }
        }
        // Directory order is the file system's: sort for the same answer every time.
        std::sort(found.begin(), found.end());
        // Sorting each folder's finds on their own keeps the folder order and leaves the defaults
        // in front; a default found again here is not repeated.
        for (const std::string& path : found) addUnique(entries, path);
    }
    return entries;
}

}  // namespace vorn::shell

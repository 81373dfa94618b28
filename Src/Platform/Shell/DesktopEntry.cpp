#include "DesktopEntry.h"

#include "XdgDirs.h"

namespace vorn::shell {

namespace {

std::string_view trim(std::string_view text) {
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The string escapes of a value: \s \n \t \r \\ (others stay for the Exec rules to read).
std::string unescapeValue(std::string_view value) {
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (value[++i]) {
            case 's': out += ' '; break;
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case '\\': out += '\\'; break;
            default: out += '\\'; out += value[i];
        }
    }
    return out;
}

std::vector<std::string> splitList(const std::string& value) {
    std::vector<std::string> items;
    std::string item;
    for (char c : value) {
        if (c == ';') {
            if (!item.empty()) items.push_back(item);
            item.clear();
        } else {
            item += c;
        }
    }
    if (!item.empty()) items.push_back(item);
    return items;
}

void setKey(DesktopEntry& entry, std::string_view key, std::string value) {
    if (key == "Type")
        entry.type = std::move(value);
    else if (key == "Name")
        entry.name = std::move(value);
    else if (key == "Exec")
        entry.exec = std::move(value);
    else if (key == "TryExec")
        entry.tryExec = std::move(value);
    else if (key == "Icon")
        entry.icon = std::move(value);
    else if (key == "Path")
        entry.path = std::move(value);
    else if (key == "URL")
        entry.url = std::move(value);
    else if (key == "MimeType")
        entry.mimeTypes = splitList(value);
    else if (key == "Terminal")
        entry.terminal = value == "true";
    else if (key == "Hidden")
        entry.hidden = value == "true";
    else if (key == "StartupNotify")
        entry.startupNotify = value == "true";
}

bool isReserved(char c) {
    static constexpr std::string_view kReserved = "\t\n'\\><~|&;$*?#()`";
    return kReserved.find(c) != std::string_view::npos;
}

// One %-code inside a longer argument: only the codes that stand for one string may be there.
bool appendInline(std::string& out, char code, const ExecContext& context) {
    switch (code) {
        case '%': out += '%'; return true;
        case 'f':
        case 'u':
            if (!context.files.empty()) out += context.files.front();
            return true;
        case 'c': out += context.name; return true;
        case 'k': out += context.entryPath; return true;
        case 'd':
        case 'D':
        case 'n':
        case 'N':
        case 'v':
        case 'm': return true;  // deprecated: dropped
        default: return false;
    }
}

bool expandArgument(const std::string& arg, const ExecContext& context,
                    std::vector<std::string>& argv) {
    if (arg.size() == 2 && arg[0] == '%') {
        switch (arg[1]) {
            case 'F':
            case 'U':
                argv.insert(argv.end(), context.files.begin(), context.files.end());
                return true;
            case 'f':
            case 'u':
                if (!context.files.empty()) argv.push_back(context.files.front());
                return true;
            case 'i':
                if (!context.icon.empty()) {
                    argv.push_back("--icon");
                    argv.push_back(context.icon);
                }
                return true;
            case 'k':
                if (!context.entryPath.empty()) argv.push_back(context.entryPath);
                return true;
            default: break;
        }
    }
    std::string out;
    for (size_t i = 0; i < arg.size(); ++i) {
        if (arg[i] != '%') {
            out += arg[i];
        } else if (i + 1 == arg.size() || !appendInline(out, arg[++i], context)) {
            return false;
        }
    }
    // A deprecated code alone leaves nothing, and no empty argument in its place.
    if (!out.empty() || arg.find('%') == std::string::npos) argv.push_back(std::move(out));
    return true;
}

}  // namespace

std::optional<DesktopEntry> parseDesktopEntry(std::string_view text) {
    DesktopEntry entry;
    bool inGroup = false;
    bool sawGroup = false;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            inGroup = line == "[Desktop Entry]";
            sawGroup = sawGroup || inGroup;
            continue;
        }
        size_t equals = line.find('=');
        if (!inGroup || equals == std::string_view::npos) continue;
        std::string_view key = trim(line.substr(0, equals));
        // Localised keys (Name[de]) are not needed: the launcher shows its own captions.
        if (key.find('[') != std::string_view::npos) continue;
        setKey(entry, key, unescapeValue(trim(line.substr(equals + 1))));
    }
    if (!sawGroup || entry.type.empty()) return std::nullopt;
    return entry;
}

std::optional<DesktopEntry> loadDesktopEntry(const std::string& path) {
    std::string text;
    if (!readWholeFile(path, text)) return std::nullopt;
    return parseDesktopEntry(text);
}

std::optional<std::vector<std::string>> splitExec(std::string_view exec) {
    std::vector<std::string> args;
    std::string current;
    bool inArg = false;
    for (size_t i = 0; i < exec.size(); ++i) {
        char c = exec[i];
        if (c == ' ') {
            if (inArg) args.push_back(std::move(current));
            current.clear();
            inArg = false;
        } else if (c == '"') {
            inArg = true;
            for (++i;; ++i) {
                if (i == exec.size()) return std::nullopt;
                if (exec[i] == '"') break;
                if (exec[i] == '\\' && i + 1 < exec.size() &&
                    std::string_view("\"`$\\").find(exec[i + 1]) != std::string_view::npos) {
                    ++i;
                }
                current += exec[i];
            }
        } else if (isReserved(c)) {
            return std::nullopt;
        } else {
            current += c;
            inArg = true;
        }
    }
    if (inArg) args.push_back(std::move(current));
    return args;
}

std::optional<std::vector<std::string>> execArgv(std::string_view exec,
                                                 const ExecContext& context) {
    std::optional<std::vector<std::string>> split = splitExec(exec);
    if (!split || split->empty()) return std::nullopt;
    std::vector<std::string> argv;
    for (const std::string& arg : *split) {
        if (!expandArgument(arg, context, argv)) return std::nullopt;
    }
    if (argv.empty() || argv.front().empty()) return std::nullopt;
    return argv;
}

}  // namespace vorn::shell

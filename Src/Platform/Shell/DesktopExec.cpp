// The Exec line of a desktop entry: split by its quoting rules, then each field code replaced
// by whole arguments. The result is an argv; nothing here is ever handed to a shell.
#include "DesktopEntry.h"

namespace vorn::shell {

namespace {

// Space and the double quote are missing from the set because splitExec handles both before it
// asks here. The test applies outside quotes only.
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

// Appends what one split argument stands for: none, one or several arguments. With files a and b,
// "%F" adds a and b, "--open=%f" adds "--open=a", and "x%F" fails because a list cannot sit inside
// a longer argument. On false, argv may already hold earlier arguments, so the caller must drop
// it.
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
        // The increment below consumes the code with its percent sign, so "%%f" gives the literal
        // "%f" and is not expanded again.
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

std::optional<std::vector<std::string>> splitExec(std::string_view exec) {
    std::vector<std::string> args;
    std::string current;
    // Tells an argument that is empty from no argument at all: a quoted "" is kept, while a run of
    // spaces adds nothing.
    bool inArg = false;
    for (size_t i = 0; i < exec.size(); ++i) {
        char c = exec[i];
        if (c == ' ') {
            if (inArg) args.push_back(std::move(current));
            current.clear();
            inArg = false;
        } else if (c == '"') {
            // A quote may open in the middle of an argument and does not end it: a"b c"d becomes
            // the single argument "ab cd".
            inArg = true;
            for (++i;; ++i) {
                if (i == exec.size()) return std::nullopt;
                if (exec[i] == '"') break;
                // Inside quotes a backslash escapes just these four characters; before another
                // one, as in "\n", it stays in the text.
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
    // Splitting comes before expansion, so a file name with spaces, quotes or reserved characters
    // stays one argument.
    std::optional<std::vector<std::string>> split = splitExec(exec);
    if (!split || split->empty()) return std::nullopt;
    std::vector<std::string> argv;
    for (const std::string& arg : *split) {
        if (!expandArgument(arg, context, argv)) return std::nullopt;
    }
    // "%f" without files leaves no argument, and a leading "" leaves an empty program name;
    // neither can be launched.
    if (argv.empty() || argv.front().empty()) return std::nullopt;
    return argv;
}

}  // namespace vorn::shell

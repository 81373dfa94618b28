/*
 * Compiles a resource script into binary resources and prints them as C++ source. compileFile
 * first runs the Preprocessor over the script and the files it includes, which leaves one flat
 * list of tokens with the macros expanded. The Parser then turns that list into resources, reading
 * icon and bitmap files as it meets them. It asks the Preprocessor where those files lie, so the
 * Preprocessor has to outlive it. The first error found is thrown as a Failure and ends up in the
 * Result. generateSource works from the finished resources alone.
 */
#include "ResourceScript.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace vorn::rc {

namespace {

// What fail throws and compileFile catches. As a type of its own it keeps script errors apart from
// other exceptions, which pass through compileFile.
struct Failure {
    Error error;
};

// For strings, text holds the decoded characters without quotes; for the other kinds it holds the
// spelling. value is set for numbers only. file and line serve error messages, and file is also
// where the search for a named file begins.
struct Token {
    enum Kind { kEnd, kNumber, kString, kName, kPunct } kind = kEnd;
    std::string text;
    std::int64_t value = 0;
    std::string file;
    int line = 0;
};

// Being marked noreturn, it lets functions with a result end in a call to it without a return
// after it.
[[noreturn]] void fail(const std::string& file, int line, const std::string& message) {
    throw Failure{Error{file, line, message}};
}

[[noreturn]] void fail(const Token& at, const std::string& message) {
    fail(at.file, at.line, message);
}

// Opened as binary, so that offsets into icon and bitmap files hold and line ends aren't changed.
// An empty file gives an empty string; nullopt means that it couldn't be opened.
std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string dosToUnix(std::string name) {
    for (char& c : name) {
        if (c == '\\') c = '/';
    }
    return name;
}

// The system's constants that scripts use through the SDK's headers; a script's
// #include <...> stands for these.
const std::map<std::string, std::int64_t>& systemConstants() {
    // Built at the first call and shared afterwards. The values are 64 bits wide, so 0x80000000
    // stays positive in expressions. A script's own #define of one of these names wins, because
    // the Preprocessor replaces it before the Parser looks here.
    static const std::map<std::string, std::int64_t> table{
        {"WS_OVERLAPPED", 0},
        {"WS_POPUP", 0x80000000},
        {"WS_CHILD", 0x40000000},
        {"WS_MINIMIZE", 0x20000000},
        {"WS_VISIBLE", 0x10000000},
        {"WS_DISABLED", 0x08000000},
        {"WS_CLIPSIBLINGS", 0x04000000},
        {"WS_CLIPCHILDREN", 0x02000000},
        {"WS_MAXIMIZE", 0x01000000},
        {"WS_CAPTION", 0x00C00000},
        {"WS_BORDER", 0x00800000},
        {"WS_DLGFRAME", 0x00400000},
        {"WS_VSCROLL", 0x00200000},
        {"WS_HSCROLL", 0x00100000},
        {"WS_SYSMENU", 0x00080000},
        {"WS_THICKFRAME", 0x00040000},
        {"WS_GROUP", 0x00020000},
        {"WS_TABSTOP", 0x00010000},
        {"WS_MINIMIZEBOX", 0x00020000},
        {"WS_MAXIMIZEBOX", 0x00010000},
        {"WS_EX_DLGMODALFRAME", 0x00000001},
        {"WS_EX_NOPARENTNOTIFY", 0x00000004},
        {"WS_EX_TOPMOST", 0x00000008},
        {"WS_EX_ACCEPTFILES", 0x00000010},
        {"WS_EX_TRANSPARENT", 0x00000020},
        {"WS_EX_TOOLWINDOW", 0x00000080},
        {"WS_EX_WINDOWEDGE", 0x00000100},
        {"WS_EX_CLIENTEDGE", 0x00000200},
        {"WS_EX_CONTEXTHELP", 0x00000400},
        {"WS_EX_RIGHT", 0x00001000},
        {"WS_EX_CONTROLPARENT", 0x00010000},
        {"WS_EX_STATICEDGE", 0x00020000},
        {"WS_EX_APPWINDOW", 0x00040000},
        {"DS_ABSALIGN", 0x0001},
        {"DS_SYSMODAL", 0x0002},
        {"DS_3DLOOK", 0x0004},
        {"DS_FIXEDSYS", 0x0008},
        {"DS_NOFAILCREATE", 0x0010},
        {"DS_LOCALEDIT", 0x0020},
        {"DS_SETFONT", 0x0040},
        {"DS_MODALFRAME", 0x0080},
        {"DS_NOIDLEMSG", 0x0100},
        {"DS_SETFOREGROUND", 0x0200},
        {"DS_CONTROL", 0x0400},
        {"DS_CENTER", 0x0800},
        {"DS_CENTERMOUSE", 0x1000},
        {"DS_CONTEXTHELP", 0x2000},
        {"DS_SHELLFONT", 0x0048},
        {"BS_PUSHBUTTON", 0x0000},
        {"BS_DEFPUSHBUTTON", 0x0001},
        {"BS_CHECKBOX", 0x0002},
        {"BS_AUTOCHECKBOX", 0x0003},
        {"BS_RADIOBUTTON", 0x0004},
        {"BS_3STATE", 0x0005},
        {"BS_AUTO3STATE", 0x0006},
        {"BS_GROUPBOX", 0x0007},
        {"BS_USERBUTTON", 0x0008},
        {"BS_AUTORADIOBUTTON", 0x0009},
        {"BS_OWNERDRAW", 0x000B},
        {"BS_LEFTTEXT", 0x0020},
        {"BS_TEXT", 0x0000},
        {"BS_ICON", 0x0040},
        {"BS_BITMAP", 0x0080},
        {"BS_LEFT", 0x0100},
        {"BS_RIGHT", 0x0200},
        {"BS_CENTER", 0x0300},
        {"BS_TOP", 0x0400},
        {"BS_BOTTOM", 0x0800},
        {"BS_VCENTER", 0x0C00},
        {"BS_PUSHLIKE", 0x1000},
        {"BS_MULTILINE", 0x2000},
        {"BS_NOTIFY", 0x4000},
        {"BS_FLAT", 0x8000},
        {"ES_LEFT", 0x0000},
        {"ES_CENTER", 0x0001},
        {"ES_RIGHT", 0x0002},
        {"ES_MULTILINE", 0x0004},
        {"ES_UPPERCASE", 0x0008},
        {"ES_LOWERCASE", 0x0010},
        {"ES_PASSWORD", 0x0020},
        {"ES_AUTOVSCROLL", 0x0040},
        {"ES_AUTOHSCROLL", 0x0080},
        {"ES_NOHIDESEL", 0x0100},
        {"ES_OEMCONVERT", 0x0400},
        {"ES_READONLY", 0x0800},
        {"ES_WANTRETURN", 0x1000},
        {"ES_NUMBER", 0x2000},
        {"SS_LEFT", 0x0000},
        {"SS_CENTER", 0x0001},
        {"SS_RIGHT", 0x0002},
        {"SS_ICON", 0x0003},
        {"SS_BLACKRECT", 0x0004},
        {"SS_GRAYRECT", 0x0005},
        {"SS_WHITERECT", 0x0006},
        {"SS_BLACKFRAME", 0x0007},
        {"SS_GRAYFRAME", 0x0008},
        {"SS_WHITEFRAME", 0x0009},
        {"SS_SIMPLE", 0x000B},
        {"SS_LEFTNOWORDWRAP", 0x000C},
        {"SS_BITMAP", 0x000E},
        {"SS_NOPREFIX", 0x0080},
        {"SS_NOTIFY", 0x0100},
        {"SS_CENTERIMAGE", 0x0200},
        {"SS_SUNKEN", 0x1000},
        {"LBS_NOTIFY", 0x0001},
        {"LBS_SORT", 0x0002},
        {"LBS_NOREDRAW", 0x0004},
        {"LBS_MULTIPLESEL", 0x0008},
        {"LBS_OWNERDRAWFIXED", 0x0010},
        {"LBS_OWNERDRAWVARIABLE", 0x0020},
        {"LBS_HASSTRINGS", 0x0040},
        {"LBS_USETABSTOPS", 0x0080},
        {"LBS_NOINTEGRALHEIGHT", 0x0100},
        {"LBS_MULTICOLUMN", 0x0200},
        {"LBS_WANTKEYBOARDINPUT", 0x0400},
        {"LBS_EXTENDEDSEL", 0x0800},
        {"LBS_DISABLENOSCROLL", 0x1000},
        {"LBS_NOSEL", 0x4000},
        {"LBS_STANDARD", 0x00A00003},
        {"IDOK", 1},
        {"IDCANCEL", 2},
        {"IDABORT", 3},
        {"IDRETRY", 4},
        {"IDIGNORE", 5},
        {"IDYES", 6},
        {"IDNO", 7},
        {"IDCLOSE", 8},
        {"IDHELP", 9},
    };
    return table;
}

// Turns files into tokens, running the preprocessor's #include, #define and conditionals on
// the way. Object-like macros only.
class Preprocessor {
public:
    explicit Preprocessor(std::vector<std::string> searchDirs)
        : searchDirs_(std::move(searchDirs)) {}

    // Reads one file and appends its tokens to the shared list. An #include calls this again from
    // the middle of a scan, so the included tokens land exactly where the directive stood.
    // includedFrom is the file name's token in the including file, or null for the script itself,
    // and serves error messages.
    void run(const std::string& path, const Token* includedFrom) {
        std::optional<std::string> text = readFile(path);
        if (!text) {
            if (includedFrom != nullptr)
                fail(*includedFrom, "cannot open include file \"" + path + "\"");
            fail(path, 0, "cannot open the script");
        }
        // Stops a file that includes itself. The script counts as the first level, so includedFrom
        // can't be null by the time the limit is passed.
        if (++depth_ > 32) fail(*includedFrom, "#include nested too deeply");
        // Each file must close the conditionals that it opens, so the count has to be the same
        // again after the scan.
        std::size_t conditionalsAtStart = conditionals_.size();
        scan(path, *text);
        if (conditionals_.size() != conditionalsAtStart)
            fail(path, lastLine_, "#if without #endif");
        --depth_;
    }

    // The result of a run, in script order. compileFile moves it into the Parser.
    std::vector<Token> tokens;

private:
    // Splits a file into blanks, comments, directives and tokens. Text under a false conditional
    // still goes through lexOne, so a string without its end is an error there too; its tokens are
    // then dropped.
    void scan(const std::string& file, const std::string& text) {
        std::size_t i = 0;
        int line = 1;
        // True until a token is met on the line. Blanks and comments leave it as it is, so a
        // directive may follow them; a '#' after a token goes to lexOne and is refused.
        bool lineStart = true;
        while (i < text.size()) {
            char c = text[i];
            if (c == '\n') {
                ++line;
                ++i;
                lineStart = true;
                continue;
            }
            if (c == ' ' || c == '\t' || c == '\r' || c == '\f') {
                ++i;
                continue;
            }
            if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
                while (i < text.size() && text[i] != '\n') ++i;
                continue;
            }
            if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
                // Kept for the error message, which should point at the comment's start and not at
                // the end of the file.
                int startLine = line;
                i += 2;
                while (i + 1 < text.size() && !(text[i] == '*' && text[i + 1] == '/')) {
                    if (text[i] == '\n') ++line;
                    ++i;
                }
                if (i + 1 >= text.size()) fail(file, startLine, "comment without its end");
                i += 2;
                continue;
            }
            if (c == '#' && lineStart) {
                std::string directive;
                int at = line;
                ++i;
                while (i < text.size() && text[i] != '\n') {
                    // A backslash right before the newline continues the directive. The space put
                    // in its place keeps the words on both sides apart, and line goes on counting
                    // while at keeps the directive's first line for messages. The newline that
                    // ends the directive is left for the outer loop to count.
                    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\n') {
                        ++line;
                        i += 2;
                        directive += ' ';
                        continue;
                    }
                    directive += text[i++];
                }
                lastLine_ = at;
                runDirective(file, at, directive);
                continue;
            }
            lineStart = false;
            Token token = lexOne(file, line, text, i);
            lastLine_ = line;
            if (active()) emit(std::move(token), {});
        }
    }

    // Reads the token that starts at text[i] and leaves i just behind it. The caller must have
    // skipped blanks and comments. It is used on whole files and on the text of a single
    // directive, which is why it takes the line from outside.
    static Token lexOne(const std::string& file, int line, const std::string& text,
                        std::size_t& i) {
        Token t;
        t.file = file;
        t.line = line;
        char c = text[i];
        auto isIdent = [](char ch, bool first) {
            return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch == '_' ||
                   (!first && ch >= '0' && ch <= '9');
        };
        // L"..." is read like "...": the prefix is dropped, since putWide widens the text later
        // anyway.
        if (c == 'L' && i + 1 < text.size() && text[i + 1] == '"') ++i, c = '"';
        if (c == '"') {
            t.kind = Token::kString;
            ++i;
            for (;;) {
                if (i >= text.size() || text[i] == '\n')
                    fail(file, line, "string without its closing quote");
                char ch = text[i++];
                if (ch == '"') {
                    // A doubled quote stands for one quote inside the string: "a""b" gives a"b.
                    if (i < text.size() && text[i] == '"') {
                        t.text += '"';
                        ++i;
                        continue;
                    }
                    break;
                }
                if (ch == '\\' && i < text.size()) {
                    char e = text[i++];
                    switch (e) {
                        case 'n': t.text += '\n'; break;
                        case 't': t.text += '\t'; break;
                        case 'r': t.text += '\r'; break;
                        case '0': t.text += '\0'; break;
                        case 'a': t.text += '\b'; break;
                        default: t.text += e; break;
                    }
                    continue;
                }
                t.text += ch;
            }
            return t;
        }
        if (c >= '0' && c <= '9') {
            t.kind = Token::kNumber;
            std::size_t start = i;
            int base = 10;
            if (c == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
                base = 16;
                i += 2;
            }
            // The limit is checked after each digit, so the value before a step fits in 32 bits
            // and the step can't overflow 64. 0x1F gives 1 * 16 + 15 = 31. A leading zero doesn't
            // mean octal: 010 is ten.
            std::uint64_t value = 0;
            bool digits = false;
            while (i < text.size()) {
                char ch = text[i];
                // 99 is beyond both bases, so any other character ends the number, as does a
                // letter in a decimal one.
                int d = ch >= '0' && ch <= '9'   ? ch - '0'
                        : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                        : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                                 : 99;
                if (d >= base) break;
                value = value * static_cast<unsigned>(base) + static_cast<unsigned>(d);
                if (value > 0xFFFFFFFFu) fail(file, line, "number too large");
                digits = true;
                ++i;
            }
            while (i < text.size() &&
                   (text[i] == 'L' || text[i] == 'l' || text[i] == 'U' || text[i] == 'u'))
                ++i;
            // A number must have digits and must not run into a name. For 12ab the digits stop at
            // the a, and the loop below collects the rest so that the message shows the whole
            // word.
            if (!digits || (i < text.size() && isIdent(text[i], false))) {
                while (i < text.size() && isIdent(text[i], false)) ++i;
                fail(file, line, "bad number '" + text.substr(start, i - start) + "'");
            }
            t.text = text.substr(start, i - start);
            t.value = static_cast<std::int64_t>(value);
            return t;
        }
        if (isIdent(c, true)) {
            t.kind = Token::kName;
            while (i < text.size() && isIdent(text[i], false)) t.text += text[i++];
            return t;
        }
        // Operators and brackets are single characters, so no lookahead is needed. A character
        // outside this set is an error.
        if (std::string(",|+-(){}~&").find(c) != std::string::npos) {
            t.kind = Token::kPunct;
            t.text = std::string(1, c);
            ++i;
            return t;
        }
        fail(file, line, std::string("unexpected character '") + c + "'");
    }

    // Appends a token, or what it stands for if it is a macro. The parts are expanded in turn when
    // the macro is used, not when it is defined: after #define A B and #define B 5, an A gives 5.
    // A macro without a body vanishes. expanding is passed by value and holds the macros being
    // replaced on this path, so a macro that names itself stays a plain name instead of recursing
    // without end.
    void emit(Token token, std::set<std::string> expanding) {
        if (token.kind == Token::kName) {
            auto macro = macros_.find(token.text);
            if (macro != macros_.end() && expanding.count(token.text) == 0) {
                expanding.insert(token.text);
                for (Token part : macro->second) {
                    // The parts take the place of use, so errors point there, and a file named
                    // through a macro is looked for beside the file that uses it.
                    part.file = token.file;
                    part.line = token.line;
                    emit(std::move(part), expanding);
                }
                return;
            }
        }
        tokens.push_back(std::move(token));
    }

    // A token counts only if all the conditionals around it hold, so an inner true one can't
    // switch on text inside an outer false one.
    bool active() const {
        for (bool on : conditionals_) {
            if (!on) return false;
        }
        return true;
    }

    // Takes the text after the '#', splits it into words and carries it out. The conditionals are
    // handled before the test of active(), so that #ifdef and #endif stay paired inside skipped
    // text; the other directives do nothing there.
    void runDirective(const std::string& file, int line, const std::string& directive) {
        std::vector<Token> words;
        std::size_t i = 0;
        while (i < directive.size()) {
            char c = directive[i];
            if (c == ' ' || c == '\t' || c == '\r') {
                ++i;
                continue;
            }
            if (c == '/' && i + 1 < directive.size() && directive[i + 1] == '/') break;
            // lexOne knows no '<', so the name in angle brackets is taken whole as one token,
            // brackets included. The first character tells it from a quoted name further down.
            if (c == '<' && !words.empty() && words[0].text == "include") {
                std::size_t end = directive.find('>', i);
                if (end == std::string::npos) fail(file, line, "#include <...> without its '>'");
                words.push_back(
                    Token{Token::kPunct, directive.substr(i, end - i + 1), 0, file, line});
                i = end + 1;
                continue;
            }
            // Only a bracket that touches the name makes a function-like macro: #define F(x) is
            // refused, while #define F (1) is a plain macro whose body is (1). At least two words
            // have been read here, so i - 1 is a valid place.
            if (c == '(' && words.size() == 2 && words[0].text == "define" &&
                directive[i - 1] != ' ' && directive[i - 1] != '\t') {
                fail(file, line, "function-like macros are not supported");
            }
            words.push_back(lexOne(file, line, directive, i));
        }
        // A '#' alone on its line is allowed and does nothing.
        if (words.empty()) return;
        const std::string& name = words[0].text;
        if (name == "ifdef" || name == "ifndef") {
            if (words.size() != 2 || words[1].kind != Token::kName)
                fail(file, line, "#" + name + " needs one name");
            // Looks at the script's own macros and not at the table of system constants, so #ifdef
            // WS_CHILD is false unless a script has defined that name.
            bool defined = macros_.count(words[1].text) != 0;
            conditionals_.push_back(name == "ifdef" ? defined : !defined);
            return;
        }
        if (name == "else") {
            if (conditionals_.empty()) fail(file, line, "#else without #if");
            conditionals_.back() = !conditionals_.back();
            return;
        }
        if (name == "endif") {
            if (conditionals_.empty()) fail(file, line, "#endif without #if");
            conditionals_.pop_back();
            return;
        }
        if (!active()) return;
        if (name == "include") {
            if (words.size() != 2) fail(file, line, "#include needs one file name");
            if (words[1].kind == Token::kPunct && words[1].text.front() == '<') return;
            if (words[1].kind != Token::kString)
                fail(file, line, "#include needs a quoted file name");
            // Nested scan. words belongs to this call and stays alive until run returns, so the
            // pointer remains valid. Macros defined by the included file stay defined afterwards.
            run(locate(file, words[1].text), &words[1]);
            return;
        }
        if (name == "define") {
            if (words.size() < 2 || words[1].kind != Token::kName)
                fail(file, line, "#define needs a name");
            // The words after the name, not yet expanded. A second definition of a name replaces
            // the first without a message, and a name alone gets an empty body.
            macros_[words[1].text] = std::vector<Token>(words.begin() + 2, words.end());
            return;
        }
        if (name == "undef") {
            if (words.size() != 2) fail(file, line, "#undef needs one name");
            // Erasing a name that isn't defined does nothing, so that is no error.
            macros_.erase(words[1].text);
            return;
        }
        if (name == "pragma") return;
        if (name == "error") fail(file, line, "#error" + directive.substr(5));
        fail(file, line, "unknown directive #" + name);
    }

public:
    // A file named in a script: beside that script, then in each search folder.
    std::string locate(const std::string& from, const std::string& name) const {
        namespace fs = std::filesystem;
        fs::path wanted = dosToUnix(name);
        // An absolute name is used as it is and isn't looked for in the search folders.
        if (wanted.is_absolute()) return wanted.string();
        fs::path beside = fs::path(from).parent_path() / wanted;
        if (fs::exists(beside)) return beside.string();
        for (const std::string& dir : searchDirs_) {
            fs::path there = fs::path(dir) / wanted;
            if (fs::exists(there)) return there.string();
        }
        // Nothing was found: the path beside the script is returned all the same, so the caller's
        // attempt to open it fails and reports the error.
        return beside.string();
    }

private:
    std::vector<std::string> searchDirs_;
    std::map<std::string, std::vector<Token>> macros_;
    // One entry for each open conditional, outermost first. The stack is shared by all files, and
    // run checks that a file leaves it as deep as it was.
    std::vector<bool> conditionals_;
    int depth_ = 0;
    // The line of the last token or directive, used to report a missing #endif.
    int lastLine_ = 0;
};

void put16(std::vector<std::uint8_t>& out, unsigned v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFFu);
    put16(out, v >> 16);
}

// Each byte becomes one 16-bit unit, followed by a zero unit, so an empty text takes two bytes.
// The cast to unsigned char matters: where char is signed, 0xE9 would otherwise be stored as
// 0xFFE9 and not as 0x00E9.
void putWide(std::vector<std::uint8_t>& out, const std::string& text) {
    // Scripts are in the ANSI code page; its first 256 code points match Latin-1 but for
    // 0x80-0x9F, which the launcher's texts do not use.
    for (char c : text) put16(out, static_cast<unsigned char>(c));
    put16(out, 0);
}

// Pads to a multiple of four counted from the start of the vector, so it aligns correctly as long
// as the vector holds one template from its first byte.
void align4(std::vector<std::uint8_t>& out) {
    while (out.size() % 4 != 0) out.push_back(0);
}

// Reads a little-endian number without checking the length, so callers must make sure that four
// bytes are there. The casts through unsigned char keep high bytes from being sign-extended over
// the others.
std::uint32_t get32(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

unsigned get16(const std::string& b, std::size_t at) {
    return static_cast<unsigned char>(b[at]) |
           static_cast<unsigned>(static_cast<unsigned char>(b[at + 1])) << 8;
}

// A string or an ordinal, as a template stores a class, a title or a menu.
struct NameOrId {
    // Says which of the other two fields counts. As built by default this is an empty string,
    // which putNameOrId writes as a single zero unit.
    bool isId = false;
    std::uint16_t id = 0;
    std::string text;
};

// The unit 0xFFFF announces a number in place of a text, so the button class, 0x80, is written as
// FFFF 0080.
void putNameOrId(std::vector<std::uint8_t>& out, const NameOrId& n) {
    if (n.isId) {
        put16(out, 0xFFFF);
        put16(out, n.id);
    } else {
        putWide(out, n.text);
    }
}

// One dialog item between parsing and writing. It is kept because the template's header carries
// the number of items and comes before them. The coordinates have passed the 16-bit check and are
// cut to that size when written.
struct Control {
    std::uint32_t helpId = 0, exStyle = 0, style = 0;
    std::int64_t x = 0, y = 0, cx = 0, cy = 0;
    std::uint32_t id = 0;
    NameOrId cls, title;
};

// A recursive descent parser: each method starts at the current token and leaves the place just
// behind what it has read. One or two tokens of lookahead decide every choice, so it never has to
// go back, and an error ends the run by throwing.
class Parser {
public:
    Parser(std::vector<Token> tokens, const Preprocessor& pre)
        : tokens_(std::move(tokens)), pre_(pre) {
        // The list always ends in a kEnd token, so peek has something to return at any time. It
        // takes the last token's file and line, which gives errors at the end of the file a usable
        // place.
        Token end;
        end.kind = Token::kEnd;
        end.file = tokens_.empty() ? std::string() : tokens_.back().file;
        end.line = tokens_.empty() ? 0 : tokens_.back().line;
        tokens_.push_back(end);
    }

    // Moves the resources out, so a Parser is good for one run.
    std::vector<Resource> run() {
        while (peek().kind != Token::kEnd) statement();
        return std::move(out_);
    }

private:
    const Token& peek(std::size_t ahead = 0) const {
        // Clamped to the last token: looking past the end keeps giving kEnd.
        return tokens_[std::min(pos_ + ahead, tokens_.size() - 1)];
    }
    // Returns a copy and stops at kEnd, so calling it again at the end does no harm.
    Token next() {
        Token t = peek();
        if (pos_ < tokens_.size() - 1) ++pos_;
        return t;
    }
    // The comparison is exact, so keywords have to be written in capitals.
    bool isWord(const char* w, std::size_t ahead = 0) const {
        return peek(ahead).kind == Token::kName && peek(ahead).text == w;
    }
    bool isPunct(const char* p) const { return peek().kind == Token::kPunct && peek().text == p; }
    bool accept(const char* p) {
        if (!isPunct(p)) return false;
        next();
        return true;
    }
    static std::string describe(const Token& t) {
        switch (t.kind) {
            case Token::kEnd: return "the end of the file";
            case Token::kString: return "\"" + t.text + "\"";
            default: return "'" + t.text + "'";
        }
    }
    void expect(const char* p) {
        if (!accept(p))
            fail(peek(), std::string("expected '") + p + "' before " + describe(peek()));
    }
    bool atBegin() const { return isWord("BEGIN") || isPunct("{"); }
    bool atEnd() const { return isWord("END") || isPunct("}"); }

    // A number, a bracketed expression, a known name or a sign with what it applies to. A sign
    // binds to the one operand after it, so -1+2 is 1. Results may be negative: ~0 is -1, which
    // word refuses, while a cast to 32 bits makes it 0xFFFFFFFF.
    std::int64_t primary() {
        Token t = next();
        if (t.kind == Token::kNumber) return t.value;
        if (t.kind == Token::kPunct && t.text == "(") {
            std::int64_t v = expression();
            expect(")");
            return v;
        }
        if (t.kind == Token::kPunct && t.text == "-") return -primary();
        if (t.kind == Token::kPunct && t.text == "~") return ~primary();
        if (t.kind == Token::kName && t.text == "NOT") return ~primary();
        if (t.kind == Token::kName) {
            // Script macros were replaced before parsing, so a name that is left here is either a
            // system constant or undefined.
            auto known = systemConstants().find(t.text);
            if (known != systemConstants().end()) return known->second;
            fail(t, "undefined name '" + t.text + "'");
        }
        fail(t, "expected a number before " + describe(t));
    }
    std::int64_t sum() {
        std::int64_t v = primary();
        for (;;) {
            if (accept("+"))
                v += primary();
            else if (accept("-"))
                v -= primary();
            else
                return v;
        }
    }
    // '|' and '&' rank alike and go from left to right, unlike in C: 1|2&2 is (1|2)&2 = 2. '+' and
    // '-' bind tighter, so 1|2+4 is 1|6 = 7.
    std::int64_t expression() {
        std::int64_t v = sum();
        for (;;) {
            if (accept("|"))
                v |= sum();
            else if (accept("&"))
                v &= sum();
            else
                return v;
        }
    }
    // Style bits: terms set bits of the default, NOT terms clear them.
    std::uint32_t style(std::uint32_t value) {
        // Reads sums and not whole expressions, so that the '|' is left for this loop and a NOT
        // after it is seen as clearing bits. Starting from 0x50000000, NOT WS_VISIBLE | WS_TABSTOP
        // gives 0x40000000 and then 0x40010000. The terms act in order, so a later one can undo an
        // earlier one.
        do {
            if (isWord("NOT")) {
                next();
                value &= ~static_cast<std::uint32_t>(primary());
            } else {
                value |= static_cast<std::uint32_t>(sum());
            }
        } while (accept("|"));
        return value;
    }
    std::uint16_t word(const char* what) {
        // Remembered before the expression is read, so the message points at its first token.
        Token at = peek();
        std::int64_t v = expression();
        if (v < 0 || v > 0xFFFF)
            fail(at, std::string(what) + " out of range: " + std::to_string(v));
        return static_cast<std::uint16_t>(v);
    }
    // Templates store coordinates as signed 16-bit numbers, hence this range. Negative ones are
    // allowed.
    std::int64_t coordinate() {
        Token at = peek();
        std::int64_t v = expression();
        if (v < -32768 || v > 32767) fail(at, "coordinate out of range: " + std::to_string(v));
        return v;
    }
    std::string string(const char* what) {
        Token t = next();
        if (t.kind != Token::kString)
            fail(t, std::string("expected ") + what + " before " + describe(t));
        return t.text;
    }
    // These old keywords may stand before a file name or a dialog's coordinates. They are read
    // over and have no effect on the output.
    void memoryFlags() {
        static const std::set<std::string> kFlags{"DISCARDABLE", "MOVEABLE", "FIXED",
                                                  "PURE",        "IMPURE",   "PRELOAD",
                                                  "LOADONCALL",  "SHARED",   "NONSHARED"};
        while (peek().kind == Token::kName && kFlags.count(peek().text) != 0) next();
    }

    void add(const Token& at, std::uint16_t type, std::uint16_t id, std::vector<std::uint8_t> data,
             const char* kind) {
        // An id has to be unique within its type only: BITMAP 5 and DIALOGEX 5 can stand side by
        // side.
        if (!seen_.insert({type, id}).second)
            fail(at, std::string("duplicate ") + kind + " resource " + std::to_string(id));
        out_.push_back(Resource{type, id, std::move(data)});
    }

    // One top-level statement: an id, then a type, then what that type needs. LANGUAGE is checked
    // for its form and otherwise ignored.
    void statement() {
        if (isWord("LANGUAGE")) {
            next();
            expression();
            expect(",");
            expression();
            return;
        }
        Token at = peek();
        // Two names in a row mean a resource named by a word that no macro replaced with a number.
        // Testing for it here gives a clearer message than the one for an undefined name. System
        // constants pass, so IDOK ICON means id 1.
        if (at.kind == Token::kName && peek(1).kind == Token::kName &&
            systemConstants().count(at.text) == 0) {
            fail(at, "resource names are not supported, only numbers: '" + at.text + "'");
        }
        std::uint16_t id = word("resource id");
        if (id == 0) fail(at, "resource id 0");
        Token type = next();
        if (type.kind != Token::kName)
            fail(type, "expected a resource type before " + describe(type));
        if (type.text == "ICON") return icon(type, id);
        if (type.text == "BITMAP") return bitmap(type, id);
        if (type.text == "DIALOGEX") return dialog(type, id);
        fail(type, "unsupported resource type '" + type.text + "'");
    }

    // Reads the file that an ICON or BITMAP statement names. The search starts beside the file in
    // which the statement stands, which may be an included one, and the message shows the name as
    // the script spells it.
    std::string fileOf(const Token& at) {
        memoryFlags();
        Token name = next();
        if (name.kind != Token::kString)
            fail(name, "expected a quoted file name before " + describe(name));
        std::string path = pre_.locate(at.file, name.text);
        std::optional<std::string> bytes = readFile(path);
        if (!bytes) fail(name, "cannot open \"" + name.text + "\"");
        return *bytes;
    }

    // Splits an icon file into one resource for each image and a group that lists them, the form
    // in which Windows keeps icons in a program. The group gets the script's id; the images get
    // numbers of their own.
    void icon(const Token& at, std::uint16_t id) {
        std::string file = fileOf(at);
        auto bad = [&](const std::string& why) { fail(at, "not an icon file: " + why); };
        // The header is a zero, the type and the number of images, two bytes each. Type 1 is an
        // icon; cursor files have 2 and are refused.
        if (file.size() < 6 || get16(file, 0) != 0 || get16(file, 2) != 1) bad("no icon header");
        unsigned count = get16(file, 4);
        if (count == 0) bad("no images");
        // Makes sure that the whole directory is there, 16 bytes an image, before the loop reads
        // from it.
        if (file.size() < 6 + 16 * static_cast<std::size_t>(count)) bad("directory cut short");
        std::vector<std::uint8_t> group;
        put16(group, 0);
        put16(group, 1);
        put16(group, count);
        for (unsigned i = 0; i < count; ++i) {
            std::size_t entry = 6 + 16 * static_cast<std::size_t>(i);
            std::uint32_t size = get32(file, entry + 8);
            std::uint32_t offset = get32(file, entry + 12);
            // Compares with what is left after offset and doesn't add the two, because a 32-bit
            // sum can wrap: 0xFFFFFFF0 + 0x20 is 0x10 and would pass. The test of offset has to
            // come first, so that the subtraction can't go below zero.
            if (size == 0 || offset > file.size() || size > file.size() - offset)
                bad("image outside the file");
            if (nextIconId_ == 0xFFFF) fail(at, "too many icon images");
            // Counts on through all the icons of the script, starting at 1, so images of different
            // icons don't share a number.
            std::uint16_t imageId = ++nextIconId_;
            add(at, kTypeIcon, imageId,
                std::vector<std::uint8_t>(file.begin() + offset, file.begin() + offset + size),
                "icon image");
            // A group entry has 14 bytes where the file's has 16: the first 8 are copied, the size
            // follows, and a 16-bit id replaces the 32-bit offset. A file with two images thus
            // gives a group of 6 + 2 * 14 = 34 bytes.
            for (std::size_t b = 0; b < 8; ++b)
                group.push_back(static_cast<std::uint8_t>(file[entry + b]));
            put32(group, size);
            put16(group, imageId);
        }
        add(at, kTypeGroupIcon, id, std::move(group), "ICON");
    }

    void bitmap(const Token& at, std::uint16_t id) {
        std::string file = fileOf(at);
        // At least the 14-byte file header and a 40-byte info header must be there. The rest of
        // the content isn't checked.
        if (file.size() < 14 + 40 || file[0] != 'B' || file[1] != 'M')
            fail(at, "not a bitmap file");
        // The resource is the bitmap without its file header.
        add(at, kTypeBitmap, id, std::vector<std::uint8_t>(file.begin() + 14, file.end()),
            "BITMAP");
    }

    // A quoted string is a text and anything else is read as a number from 0 to 65535. Dialog
    // items use this for titles, since an ICON item names its picture by number.
    NameOrId textOrId() {
        NameOrId n;
        if (peek().kind == Token::kString) {
            n.text = next().text;
        } else {
            n.isId = true;
            n.id = word("resource id");
        }
        return n;
    }

    // Names of the predefined classes match in any case and become their fixed atoms, so "Button"
    // gives 0x80. Other classes keep the script's spelling.
    static NameOrId classOf(const std::string& name) {
        static const std::map<std::string, std::uint16_t> kAtoms{
            {"BUTTON", 0x80},  {"EDIT", 0x81},      {"STATIC", 0x82},
            {"LISTBOX", 0x83}, {"SCROLLBAR", 0x84}, {"COMBOBOX", 0x85}};
        std::string upper;
        for (char c : name) upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
        auto atom = kAtoms.find(upper);
        if (atom != kAtoms.end()) return NameOrId{true, atom->second, {}};
        return NameOrId{false, 0, name};
    }

    // Reads one item in either of two forms. CONTROL gives text, id, class and style before the
    // place. The short keywords imply class and style, and take the style last, as an optional
    // addition.
    Control control() {
        constexpr std::uint32_t kChild = 0x40000000u | 0x10000000u;  // WS_CHILD | WS_VISIBLE
        struct Kind {
            std::uint16_t atom;
            std::uint32_t style;
            // Whether the statement begins with a text or number for the title. EDITTEXT and
            // LISTBOX have none and start with the id.
            bool text;
        };
        static const std::map<std::string, Kind> kKinds{
            {"PUSHBUTTON", {0x80, 0x00010000, true}},
            {"DEFPUSHBUTTON", {0x80, 0x00010001, true}},
            // As rc.exe: the check boxes are tab stops, the radio buttons not (the program
            // marks the first of each group).
            {"CHECKBOX", {0x80, 0x00010002, true}},
            {"AUTOCHECKBOX", {0x80, 0x00010003, true}},
            {"STATE3", {0x80, 0x00010005, true}},
            {"AUTO3STATE", {0x80, 0x00010006, true}},
            {"RADIOBUTTON", {0x80, 0x00000004, true}},
            {"AUTORADIOBUTTON", {0x80, 0x00000009, true}},
            {"GROUPBOX", {0x80, 0x00000007, true}},
            {"LTEXT", {0x82, 0x00020000, true}},
            {"CTEXT", {0x82, 0x00020001, true}},
            {"RTEXT", {0x82, 0x00020002, true}},
            {"ICON", {0x82, 0x00000003, true}},
            {"EDITTEXT", {0x81, 0x00810000, false}},
            {"LISTBOX", {0x83, 0x00800001, false}},
        };
        Token keyword = next();
        Control c;
        if (keyword.kind == Token::kName && keyword.text == "CONTROL") {
            c.title = textOrId();
            expect(",");
            c.id = static_cast<std::uint32_t>(expression());
            expect(",");
            // The class may be quoted or a bare word; a number is refused.
            Token cls = next();
            if (cls.kind != Token::kString && cls.kind != Token::kName)
                fail(cls, "expected a class name before " + describe(cls));
            c.cls = classOf(cls.text);
            expect(",");
            // The item starts out as a visible child, so a script has to write NOT WS_VISIBLE to
            // hide it.
            c.style = style(kChild);
            expect(",");
            c.x = coordinate();
            expect(",");
            c.y = coordinate();
            expect(",");
            c.cx = coordinate();
            expect(",");
            c.cy = coordinate();
            if (accept(",")) {
                c.exStyle = static_cast<std::uint32_t>(expression());
                if (accept(",")) c.helpId = static_cast<std::uint32_t>(expression());
            }
            return c;
        }
        auto kind = keyword.kind == Token::kName ? kKinds.find(keyword.text) : kKinds.end();
        // A dialog whose END is missing can end up here as well, when the next statement is taken
        // for an item.
        if (kind == kKinds.end()) fail(keyword, "unknown control statement " + describe(keyword));
        c.cls = NameOrId{true, kind->second.atom, {}};
        if (kind->second.text) {
            c.title = textOrId();
            expect(",");
        }
        c.id = static_cast<std::uint32_t>(expression());
        expect(",");
        c.x = coordinate();
        expect(",");
        c.y = coordinate();
        // An ICON item may leave out its size, which then stays 0 by 0. To give a style, the size
        // must be there too, because a comma after y is taken to start the size.
        bool isIcon = keyword.text == "ICON";
        if (!isIcon || isPunct(",")) {
            expect(",");
            c.cx = coordinate();
            expect(",");
            c.cy = coordinate();
        }
        c.style = kChild | kind->second.style;
        if (accept(",")) {
            // Works on top of the keyword's style. A PUSHBUTTON starts with 0x50000000 |
            // 0x00010000 = 0x50010000, and NOT WS_TABSTOP turns it into 0x50000000.
            c.style = style(c.style);
            if (accept(",")) {
                c.exStyle = static_cast<std::uint32_t>(expression());
                if (accept(",")) c.helpId = static_cast<std::uint32_t>(expression());
            }
        }
        return c;
    }

    // Reads the whole dialog first and writes the template afterwards, because the styles and the
    // number of items stand at its front but are known only at the end.
    void dialog(const Token& at, std::uint16_t id) {
        constexpr std::uint32_t kCaption = 0x00C00000, kSetFont = 0x40;
        memoryFlags();
        std::int64_t x = coordinate();
        expect(",");
        std::int64_t y = coordinate();
        expect(",");
        std::int64_t cx = coordinate();
        expect(",");
        std::int64_t cy = coordinate();
        std::uint32_t helpId = 0;
        if (accept(",")) helpId = static_cast<std::uint32_t>(expression());
        // Holds when the script has no STYLE. A STYLE line starts from 0 and replaces all of it,
        // so these bits must then be written out if they are wanted.
        std::uint32_t dialogStyle = 0x80000000u | 0x00800000u | 0x00080000u;  // popup, border, menu
        std::uint32_t exStyle = 0;
        bool hasFont = false, hasCaption = false;
        std::string caption, face;
        unsigned points = 0, weight = 0, italic = 0, charset = 1;
        NameOrId menu, cls;
        bool hasMenu = false, hasClass = false;
        // Options may come in any order, and if one is repeated the later values count. The end of
        // the file isn't a name, so a missing BEGIN stops the loop with an error.
        while (!atBegin()) {
            Token option = next();
            if (option.kind != Token::kName)
                fail(option, "expected BEGIN before " + describe(option));
            if (option.text == "STYLE") {
                dialogStyle = style(0);
            } else if (option.text == "EXSTYLE") {
                exStyle = static_cast<std::uint32_t>(expression());
            } else if (option.text == "CAPTION") {
                caption = string("a caption");
                hasCaption = true;
            } else if (option.text == "FONT") {
                points = word("point size");
                expect(",");
                face = string("a typeface name");
                if (accept(",")) {
                    weight = word("weight");
                    if (accept(",")) {
                        italic = word("italic flag");
                        if (accept(",")) charset = word("character set");
                    }
                }
                hasFont = true;
            } else if (option.text == "MENU") {
                menu = textOrId();
                hasMenu = true;
            } else if (option.text == "CLASS") {
                cls = textOrId();
                hasClass = true;
            } else if (option.text == "LANGUAGE") {
                expression();
                expect(",");
                expression();
            } else if (option.text == "CHARACTERISTICS" || option.text == "VERSION") {
                expression();
            } else {
                fail(option, "unknown dialog option '" + option.text + "'");
            }
        }
        next();
        std::vector<Control> controls;
        while (!atEnd()) {
            if (peek().kind == Token::kEnd) fail(peek(), "dialog without END");
            controls.push_back(control());
        }
        next();
        // Done after all the options, so that a STYLE line following CAPTION or FONT can't wipe
        // out these bits.
        if (hasCaption) dialogStyle |= kCaption;
        if (hasFont) dialogStyle |= kSetFont;
        // The template stores the count in 16 bits.
        if (controls.size() > 0xFFFF) fail(at, "too many controls");

        std::vector<std::uint8_t> t;
        // Version 1 and the mark 0xFFFF tell Windows that this is an extended template. In that
        // layout the help id and the extended style come before the style, and the order of the
        // fields here must not change.
        put16(t, 1);
        put16(t, 0xFFFF);
        put32(t, helpId);
        put32(t, exStyle);
        put32(t, dialogStyle);
        put16(t, static_cast<unsigned>(controls.size()));
        // Negative values are stored as two's complement: -1 becomes 0xFFFF.
        for (std::int64_t v : {x, y, cx, cy}) put16(t, static_cast<unsigned>(v) & 0xFFFFu);
        // A zero unit means no menu, and in the same way below the default dialog class.
        if (hasMenu)
            putNameOrId(t, menu);
        else
            put16(t, 0);
        if (hasClass)
            putNameOrId(t, cls);
        else
            put16(t, 0);
        putWide(t, caption);
        // Readers of the template expect the font fields exactly when this bit is set, so the bit
        // decides and not hasFont: a STYLE with DS_SETFONT but no FONT line still gets them, with
        // the initial values.
        if ((dialogStyle & kSetFont) != 0) {
            put16(t, points);
            put16(t, weight);
            // Italic flag and character set share one 16-bit unit, a byte each; writing either as
            // 16 bits would shift all that follows.
            t.push_back(static_cast<std::uint8_t>(italic));
            t.push_back(static_cast<std::uint8_t>(charset));
            putWide(t, face);
        }
        for (const Control& c : controls) {
            // Each item has to begin on a multiple of four bytes. The texts before it vary in
            // length, so padding goes in front of every item and none follows the last.
            align4(t);
            put32(t, c.helpId);
            put32(t, c.exStyle);
            put32(t, c.style);
            for (std::int64_t v : {c.x, c.y, c.cx, c.cy})
                put16(t, static_cast<unsigned>(v) & 0xFFFFu);
            // The extended layout has 32 bits for an item's id.
            put32(t, c.id);
            putNameOrId(t, c.cls);
            putNameOrId(t, c.title);
            put16(t, 0);  // no creation data
        }
        add(at, kTypeDialog, id, std::move(t), "DIALOGEX");
    }

    std::vector<Token> tokens_;
    // Held by reference and used to locate icon and bitmap files.
    const Preprocessor& pre_;
    std::size_t pos_ = 0;
    std::vector<Resource> out_;
    // The pairs of type and id added so far, for finding duplicates.
    std::set<std::pair<std::uint16_t, std::uint16_t>> seen_;
    std::uint16_t nextIconId_ = 0;
};

}  // namespace

// The usual form of compiler messages, file:line: error: text, which many editors and build tools
// can follow to the place.
std::string Error::text() const {
    return file + ":" + std::to_string(line) + ": error: " + message;
}

// Returns either resources or an error. Only the tokens are moved out of the Preprocessor, so its
// search folders are still there when the Parser calls locate.
Result compileFile(const std::string& path, const std::vector<std::string>& searchDirs) {
    Result result;
    try {
        Preprocessor pre(searchDirs);
        pre.run(path, nullptr);
        Parser parser(std::move(pre.tokens), pre);
        result.resources = parser.run();
    } catch (const Failure& failure) {
        // Makes sure that a failed run hands over no resources.
        result.resources.clear();
        result.error = failure.error;
    }
    return result;
}

// Prints one array for each resource and a table that registers them. The arrays are named by
// their position, so resources of different types with the same id don't clash: the first is
// kData0, the next kData1.
std::string generateSource(const std::vector<Resource>& resources, const std::string& origin) {
    std::ostringstream s;
    s << "// Made by vornrc from " << origin << ".\n";
    s << "#include <iterator>\n\n#include \"Kernel/Resources.h\"\n\nnamespace {\n\n";
    for (std::size_t i = 0; i < resources.size(); ++i) {
        const Resource& r = resources[i];
        s << "// type " << r.type << ", id " << r.id << "\n";
        s << "const BYTE kData" << i << "[] = {";
        // An empty array is not C++: keep one byte and register a size of 0.
        std::vector<std::uint8_t> bytes = r.data.empty() ? std::vector<std::uint8_t>{0} : r.data;
        for (std::size_t b = 0; b < bytes.size(); ++b) {
            if (b % 16 == 0) s << "\n   ";
            // Room enough: a text such as " 0xFF," has six characters and the closing zero makes
            // seven.
            char hex[8];
            std::snprintf(hex, sizeof hex, " 0x%02X,", bytes[b]);
            s << hex;
        }
        s << "\n};\n\n";
    }
    // The printed code registers its table in the constructor of a namespace-scope object, so it
    // runs during static initialisation when the source is linked into a program.
    s << "struct Registration {\n    Registration() {\n";
    // With no resources the table would be an empty array, which C++ doesn't allow, so a null
    // table with a count of 0 is registered.
    if (resources.empty()) {
        s << "        vorn::kernel::registerResources(nullptr, 0);\n";
    } else {
        // The table is printed as static, so it still exists after the constructor has returned.
        // The sizes come from the resources' own data, which gives 0 for an empty one though its
        // array holds a byte.
        s << "        static const vorn::kernel::ResourceEntry entries[] = {\n";
        for (std::size_t i = 0; i < resources.size(); ++i) {
            s << "            {" << resources[i].type << ", " << resources[i].id << ", kData" << i
              << ", " << resources[i].data.size() << "},\n";
        }
        s << "        };\n        vorn::kernel::registerResources(entries, std::size(entries));\n";
    }
    s << "    }\n};\n\nconst Registration kRegistration;\n\n}  // namespace\n";
    return s.str();
}

}  // namespace vorn::rc

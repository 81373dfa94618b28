// Parsing of the headless input script. Words are separated by blanks; a window name with blanks
// is written in double quotes. Numbers are decimal or 0x hexadecimal. # starts a comment line.
#include "Script.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "../../Api/Shell.h"
#include "../../Api/User.h"

namespace vorn::host {

namespace {

// One accepted spelling and the virtual key it stands for; two spellings may share a key, as
// Return and Enter do.
struct KeyName {
    const char* name;
    UINT vk;
};

// Searched from the top by virtualKeyFromName, ignoring case. Letters, digits and F1 to F12 are
// missing here because that function works them out from the name itself.
constexpr KeyName kKeyNames[] = {
    {"Return", VK_RETURN}, {"Enter", VK_RETURN}, {"Escape", VK_ESCAPE},   {"Esc", VK_ESCAPE},
    {"Tab", VK_TAB},       {"Space", VK_SPACE},  {"Backspace", VK_BACK},  {"Back", VK_BACK},
    {"Delete", VK_DELETE}, {"Left", VK_LEFT},    {"Right", VK_RIGHT},     {"Up", VK_UP},
    {"Down", VK_DOWN},     {"Home", VK_HOME},    {"End", VK_END},         {"PageUp", VK_PRIOR},
    {"PageDown", VK_NEXT}, {"Shift", VK_SHIFT},  {"Control", VK_CONTROL}, {"Alt", VK_MENU},
    {"Insert", VK_INSERT},
};

// Each char goes through unsigned char first: std::tolower is undefined for negative values, which
// bytes above 0x7F have where char is signed.
bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// Splits a line into words; a double-quoted word may hold blanks.
std::vector<std::string> splitWords(std::string_view line, int lineNo) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        std::string word;
        // A quote opens a quoted word only where a word begins; inside a bare word it is an
        // ordinary character, so a"b stays one word with its quote.
        if (line[i] == '"') {
            size_t end = line.find('"', i + 1);
            if (end == std::string_view::npos) {
                throw ScriptError(lineNo, "unterminated quoted name");
            }
            // The quotes themselves are dropped. Two quotes with nothing between them give an
            // empty word, so code that takes a word must be ready for one.
            word = std::string(line.substr(i + 1, end - i - 1));
            // Goes on right behind the closing quote, so text that touches it starts a word of its
            // own: "ab"cd gives ab and cd.
            i = end + 1;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) {
                word += line[i++];
            }
        }
        words.push_back(std::move(word));
    }
    return words;
}

long long parseNumber(const std::string& word, int lineNo) {
    // A quoted empty word gets this far. Without the check strtoll would stop at once on the
    // terminator and the word would pass as 0.
    if (word.empty()) {
        throw ScriptError(lineNo, "missing number");
    }
    char* end = nullptr;
    // Base 0 lets the prefix choose the base: 10 is ten, 0x10 is sixteen and 010 is eight. A sign
    // is accepted too, so callers that need a positive number check that themselves.
    long long value = std::strtoll(word.c_str(), &end, 0);
    // The whole word must have been read. For 12ms strtoll stops at the m, and for a word without
    // digits at its first character; both are refused.
    if (*end != '\0') {
        throw ScriptError(lineNo, "not a number: " + word);
    }
    return value;
}

// The limits count the verb as well, so a step with two arguments asks for 3. words must not be
// empty, since the message names words[0]; parseLine returns early on a line without words.
void expectWords(const std::vector<std::string>& words, size_t min, size_t max, int lineNo) {
    if (words.size() < min || words.size() > max) {
        throw ScriptError(lineNo, "wrong number of words for '" + words[0] + "'");
    }
}

// Builds a step from a verb, x and y. The kind comes from the caller and not from the verb, so
// that one click line can yield several steps from the same words.
ScriptStep pointStep(ScriptStep::Kind kind, const std::vector<std::string>& words, int lineNo) {
    expectWords(words, 3, 3, lineNo);
    ScriptStep step{.kind = kind, .line = lineNo};
    step.point = {static_cast<LONG>(parseNumber(words[1], lineNo)),
                  static_cast<LONG>(parseNumber(words[2], lineNo))};
    return step;
}

// Edge names ignore case, unlike the verbs and settings, which must be written exactly in lower
// case.
UINT parseEdge(const std::string& word, int lineNo) {
    constexpr std::pair<const char*, UINT> kEdges[] = {
        {"left", ABE_LEFT}, {"top", ABE_TOP}, {"right", ABE_RIGHT}, {"bottom", ABE_BOTTOM}};
    for (const auto& [name, edge] : kEdges) {
        if (equalsIgnoreCase(word, name)) {
            return edge;
        }
    }
    throw ScriptError(lineNo, "unknown edge: " + word);
}

// A taskbar or dock: its edge and a thickness that fits the screen.
void parseDock(ScriptStep& step, const Script& script, const std::string& edgeWord,
               const std::string& sizeWord, int lineNo) {
    step.edge = parseEdge(edgeWord, lineNo);
    long long size = parseNumber(sizeWord, lineNo);
    // A bar at the left or right edge takes its thickness from the screen's width, one at the top
    // or bottom from its height. On the default 1024 by 768 screen, left 1024 still fits and top
    // 769 is refused.
    bool across = step.edge == ABE_LEFT || step.edge == ABE_RIGHT;
    // The limit is the script's starting screen size. A display step does not alter script.screen,
    // so docks that come after one are still measured against the first size.
    if (size <= 0 || size > (across ? script.screen.cx : script.screen.cy)) {
        throw ScriptError(lineNo, "thickness out of range: " + sizeWord);
    }
    step.size = static_cast<LONG>(size);
}

ScriptStep taskbarStep(const Script& script, const std::vector<std::string>& words, int lineNo) {
    expectWords(words, 3, 5, lineNo);
    // The taskbar starts out topmost and the settings then change its bits from left to right:
    // with autohide both bits are set, with autohide and notopmost only ABS_AUTOHIDE is left.
    ScriptStep step{.kind = ScriptStep::Kind::Taskbar, .line = lineNo, .code = ABS_ALWAYSONTOP};
    parseDock(step, script, words[1], words[2], lineNo);
    for (size_t i = 3; i < words.size(); ++i) {
        if (words[i] == "autohide") {
            step.code |= ABS_AUTOHIDE;
        } else if (words[i] == "notopmost") {
            step.code &= ~static_cast<UINT>(ABS_ALWAYSONTOP);
        } else {
            throw ScriptError(lineNo, "unknown taskbar setting: " + words[i]);
        }
    }
    return step;
}

// A drive letter, upper case, as the script names it ("D" or "D:").
std::string driveLetter(const std::string& word, int lineNo) {
    std::string letter = word.substr(0, word.size() == 2 && word[1] == ':' ? 1 : word.size());
    if (letter.size() != 1 || !std::isalpha(static_cast<unsigned char>(letter[0]))) {
        throw ScriptError(lineNo, "not a drive letter: " + word);
    }
    letter[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(letter[0])));
    return letter;
}

std::uint64_t parseAmount(const std::string& word, int lineNo) {
    long long value = parseNumber(word, lineNo);
    // Must come before the cast: -1 would turn into the largest unsigned value and pass for a huge
    // amount.
    if (value < 0) {
        throw ScriptError(lineNo, "amount out of range: " + word);
    }
    return static_cast<std::uint64_t>(value);
}

// The machine's telephony: "none" (no library), "desktop" (requests answered as the desktop
// would) or the answer every later request gets, a TAPIERR_ code or 0.
ScriptStep telephonyStep(const std::string& word, int lineNo) {
    // The step's defaults already describe "desktop": library installed and no fixed answer. That
    // word therefore changes nothing below.
    ScriptStep step{.kind = ScriptStep::Kind::Telephony, .line = lineNo};
    if (word == "none") {
        step.telephonyInstalled = false;
    } else if (word != "desktop") {
        long long answer = parseNumber(word, lineNo);
        // Negative answers are allowed, and the bounds keep the cast to the 32-bit LONG from
        // changing the value.
        if (answer < INT32_MIN || answer > INT32_MAX) {
            throw ScriptError(lineNo, "telephony answer out of range: " + word);
        }
        step.callAnswer = static_cast<LONG>(answer);
    }
    return step;
}

// Steps that set the simulated machine's figures.
bool parseStatisticsLine(Script& script, const std::vector<std::string>& words, int lineNo) {
    using K = ScriptStep::Kind;
    const std::string& verb = words[0];
    if (verb == "cpu") {
        expectWords(words, 2, 2, lineNo);
        long long percent = parseNumber(words[1], lineNo);
        if (percent < 0 || percent > 100) {
            throw ScriptError(lineNo, "processor use out of range: " + words[1]);
        }
        script.steps.push_back(
            {.kind = K::Cpu, .line = lineNo, .code = static_cast<UINT>(percent)});
    } else if (verb == "memory") {
        expectWords(words, 3, 3, lineNo);
        ScriptStep step{.kind = K::Memory, .line = lineNo};
        step.amount = parseAmount(words[1], lineNo);
        step.total = parseAmount(words[2], lineNo);
        // The line gives the available amount first and the total second; equal figures are
        // accepted.
        if (step.amount > step.total) {
            throw ScriptError(lineNo, "more memory available than there is");
        }
        script.steps.push_back(step);
    } else if (verb == "drive") {
        expectWords(words, 3, 6, lineNo);
        // The position in this list becomes the step's code: fixed 0, removable 1, remote 2, cdrom
        // 3. Changing the order changes what the code means to whoever runs the step.
        static const std::vector<std::string> kinds = {"fixed", "removable", "remote", "cdrom"};
        auto kind = std::find(kinds.begin(), kinds.end(), words[2]);
        if (kind == kinds.end()) {
            throw ScriptError(lineNo, "unknown drive kind: " + words[2]);
        }
        ScriptStep step{.kind = K::Drive,
                        .line = lineNo,
                        .code = static_cast<UINT>(kind - kinds.begin()),
                        .text = driveLetter(words[1], lineNo)};
        // Space is optional. Without it amount, total and unit stay 0, a unit that a line with
        // figures cannot give, so the two cases can be told apart.
        if (words.size() >= 5) {
            step.amount = parseAmount(words[3], lineNo);
            step.total = parseAmount(words[4], lineNo);
            // The sixth word is the cluster size in bytes. The line drive D fixed 100 200 means
            // 100 free of 200 clusters of 4096 bytes, so 409600 bytes free.
            step.unit = words.size() == 6 ? parseAmount(words[5], lineNo) : 4096;
            if (step.amount > step.total || step.unit == 0) {
                throw ScriptError(lineNo, "drive space out of range");
            }
        } else if (words.size() == 4) {
            // Four words would give the free clusters without the total, which leaves nothing to
            // check them against.
            throw ScriptError(lineNo, "a drive's space takes free and total clusters");
        }
        script.steps.push_back(step);
    } else if (verb == "nodyndata") {
        expectWords(words, 1, 1, lineNo);
        script.steps.push_back({.kind = K::NoDynamicData, .line = lineNo});
    } else if (verb == "telephony") {
        expectWords(words, 2, 2, lineNo);
        script.steps.push_back(telephonyStep(words[1], lineNo));
    } else if (verb == "nodrive") {
        expectWords(words, 2, 2, lineNo);
        script.steps.push_back(
            {.kind = K::NoDrive, .line = lineNo, .text = driveLetter(words[1], lineNo)});
    } else {
        // False means only that the verb belongs to another group, so parseLine can try the next
        // one. A known verb with bad arguments throws instead.
        return false;
    }
    return true;
}

// A track's length, M:SS or M:SS.FF (frames of 1/75 s), in frames.
std::uint32_t trackLength(const std::string& word, int lineNo) {
    unsigned minutes = 0, seconds = 0, frames = 0;
    char colon = 0, dot = 0, extra = 0;
    // The last %c is there to catch trailing text. 3:20 reads 3 fields and 3:20.10 reads 5, but
    // 3:20x reads 4 and 3:20.10x reads 6, and neither count is accepted below.
    int read = std::sscanf(word.c_str(), "%u%c%u%c%u%c", &minutes, &colon, &seconds, &dot, &frames,
                           &extra);
    bool valid = (read == 3 && colon == ':') || (read == 5 && colon == ':' && dot == '.');
    // A length of zero is refused, so every track holds at least one frame and no two tracks of a
    // disc start at the same place.
    if (!valid || seconds > 59 || frames >= kCdFramesPerSecond || minutes > 99 ||
        (minutes == 0 && seconds == 0 && frames == 0)) {
        throw ScriptError(lineNo, "not a track length (M:SS or M:SS.FF): " + word);
    }
    // For 3:20.10 this is (3 * 60 + 20) * 75 + 10 = 15010 frames.
    return (minutes * 60 + seconds) * kCdFramesPerSecond + frames;
}

// A disc of tracks one after the other; "data" marks the next track as a data track.
CdDisc discOf(const std::vector<std::string>& words, int lineNo) {
    CdDisc disc;
    // The frame where the next track begins. The line disc 0:10 data 0:20 gives an audio track at
    // 0 of 750 frames and a data track at 750 of 1500 frames.
    std::uint32_t start = 0;
    bool data = false;
    for (size_t i = 1; i < words.size(); ++i) {
        if (words[i] == "data") {
            data = true;
            continue;
        }
        std::uint32_t length = trackLength(words[i], lineNo);
        disc.tracks.push_back(CdTrack{.start = start, .length = length, .audio = !data});
        start += length;
        // The mark holds for one track only; the next length is audio again unless data is
        // repeated before it.
        data = false;
    }
    // If data is still set here, the line ended with the word and no length followed it.
    if (disc.tracks.empty() || data || disc.tracks.size() > 99) {
        throw ScriptError(lineNo, "a disc takes 1 to 99 track lengths");
    }
    return disc;
}

// Steps that change the machine's CD drive and the disc in it.
bool parseCdLine(Script& script, const std::vector<std::string>& words, int lineNo) {
    using K = ScriptStep::Kind;
    const std::string& verb = words[0];
    if (verb == "cdrom") {
        expectWords(words, 1, 2, lineNo);
        // The position becomes the step's code: a bare cdrom is 0, none 1, busy 2 and free 3. The
        // empty entry stands for the missing word.
        static const std::vector<std::string> settings = {"", "none", "busy", "free"};
        auto setting = std::find(settings.begin(), settings.end(),
                                 words.size() == 2 ? words[1] : std::string());
        // An empty word in quotes would match the first entry and pass for a bare cdrom, so it is
        // refused by name.
        if (setting == settings.end() || (words.size() == 2 && words[1].empty())) {
            throw ScriptError(lineNo, "cdrom takes none, busy or free");
        }
        script.steps.push_back({.kind = K::CdRom,
                                .line = lineNo,
                                .code = static_cast<UINT>(setting - settings.begin())});
    } else if (verb == "disc") {
        // No word count is checked here because discOf takes any number of lengths and limits the
        // tracks itself.
        script.steps.push_back({.kind = K::Disc, .line = lineNo, .disc = discOf(words, lineNo)});
    } else if (verb == "nodisc") {
        expectWords(words, 1, 1, lineNo);
        script.steps.push_back({.kind = K::NoDisc, .line = lineNo});
    } else if (verb == "tray") {
        expectWords(words, 2, 2, lineNo);
        if (words[1] != "open" && words[1] != "close") {
            throw ScriptError(lineNo, "tray takes open or close");
        }
        script.steps.push_back(
            {.kind = K::Tray, .line = lineNo, .code = words[1] == "open" ? 1u : 0u});
    } else {
        return false;
    }
    return true;
}

// A screen size of a screen or display step.
SIZE screenSize(const std::vector<std::string>& words, int lineNo) {
    expectWords(words, 3, 3, lineNo);
    SIZE size{static_cast<LONG>(parseNumber(words[1], lineNo)),
              static_cast<LONG>(parseNumber(words[2], lineNo))};
    if (size.cx <= 0 || size.cy <= 0) {
        throw ScriptError(lineNo, "screen size must be positive");
    }
    return size;
}

// The desktop's DPI of a dpi step: from a quarter of the design DPI to five times it, the
// range Windows' scaling offers and more.
int dotsPerInch(const std::vector<std::string>& words, int lineNo) {
    expectWords(words, 2, 2, lineNo);
    long long dpi = parseNumber(words[1], lineNo);
    // Both ends are allowed: with the default of 96, a quarter is 24 and five times is 480.
    if (dpi < 24 || dpi > 480) {
        throw ScriptError(lineNo, "dpi must be from 24 to 480");
    }
    return static_cast<int>(dpi);
}

// Steps that change the simulated desktop.
bool parseDesktopLine(Script& script, const std::vector<std::string>& words, int lineNo) {
    using K = ScriptStep::Kind;
    const std::string& verb = words[0];
    if (verb == "taskbar") {
        script.steps.push_back(taskbarStep(script, words, lineNo));
    } else if (verb == "appbar") {
        expectWords(words, 4, 4, lineNo);
        ScriptStep step{.kind = K::AppBar, .line = lineNo, .text = words[1]};
        parseDock(step, script, words[2], words[3], lineNo);
        script.steps.push_back(step);
    } else if (verb == "appbar-remove") {
        expectWords(words, 2, 2, lineNo);
        script.steps.push_back({.kind = K::AppBarRemove, .line = lineNo, .text = words[1]});
    } else if (verb == "fullscreen") {
        expectWords(words, 2, 2, lineNo);
        if (words[1] != "on" && words[1] != "off") {
            throw ScriptError(lineNo, "fullscreen takes on or off");
        }
        script.steps.push_back(
            {.kind = K::FullScreen, .line = lineNo, .code = words[1] == "on" ? 1u : 0u});
    } else if (verb == "display") {
        // Only adds a step and leaves script.screen alone, which holds the size the desktop starts
        // with.
        script.steps.push_back(
            {.kind = K::Display, .line = lineNo, .screen = screenSize(words, lineNo)});
    } else {
        return false;
    }
    return true;
}

// Turns one line into steps. Blank and comment lines add none, screen and dpi set fields of the
// script, and click, rclick, wheel and key add several steps. Each step keeps the line number, so
// those from one line share it.
void parseLine(Script& script, std::string_view rawLine, int lineNo) {
    std::vector<std::string> words = splitWords(rawLine, lineNo);
    // Indexing an empty first word is allowed, as std::string yields a null character at its end;
    // such a line goes on and fails as an unknown step. A # in a later word has no special
    // meaning.
    if (words.empty() || words[0][0] == '#') {
        return;
    }
    const std::string& verb = words[0];
    using K = ScriptStep::Kind;
    auto& steps = script.steps;
    if (verb == "screen") {
        // parseDock checks thicknesses against script.screen while parsing, so a size that came
        // later would leave earlier checks made against the wrong screen.
        if (!steps.empty()) {
            throw ScriptError(lineNo, "'screen' must come before every other step");
        }
        script.screen = screenSize(words, lineNo);
    } else if (verb == "dpi") {
        // Like the screen size this is a starting value without a place in the order of steps.
        // Neither line adds a step, so screen and dpi may come in either order.
        if (!steps.empty()) {
            throw ScriptError(lineNo, "'dpi' must come before every other step");
        }
        script.dpi = dotsPerInch(words, lineNo);
    } else if (verb == "wait" || verb == "waitpost") {
        expectWords(words, 2, 2, lineNo);
        long long ms = parseNumber(words[1], lineNo);
        // The limit is the largest signed 32-bit number of milliseconds. A number too big for long
        // long arrives clamped by strtoll and is refused here as well.
        if (ms < 0 || ms > 0x7FFFFFFF) {
            throw ScriptError(lineNo, "time out of range");
        }
        steps.push_back({.kind = verb == "wait" ? K::Wait : K::WaitPost,
                         .line = lineNo,
                         .ms = static_cast<DWORD>(ms)});
    } else if (verb == "move") {
        steps.push_back(pointStep(K::Move, words, lineNo));
    } else if (verb == "press") {
        steps.push_back(pointStep(K::Press, words, lineNo));
    } else if (verb == "release") {
        steps.push_back(pointStep(K::Release, words, lineNo));
    } else if (verb == "click") {
        // The move comes first so that the pointer is already at the point when the button goes
        // down.
        for (K kind : {K::Move, K::Press, K::Release}) {
            steps.push_back(pointStep(kind, words, lineNo));
        }
    } else if (verb == "rclick") {
        for (K kind : {K::Move, K::RightPress, K::RightRelease}) {
            steps.push_back(pointStep(kind, words, lineNo));
        }
    } else if (verb == "wheel") {
        expectWords(words, 4, 4, lineNo);
        long long delta = parseNumber(words[3], lineNo);
        // Win32 carries the wheel's turn as a signed 16-bit value, hence the range. A turn of 0
        // would be no turn at all; -120 is one notch backwards.
        if (delta == 0 || delta < -0x8000 || delta > 0x7FFF) {
            throw ScriptError(lineNo, "wheel turn out of range: " + words[3]);
        }
        // Leaves off the turn, because pointStep accepts exactly three words.
        std::vector<std::string> at(words.begin(), words.begin() + 3);
        steps.push_back(pointStep(K::Move, at, lineNo));
        ScriptStep turn = pointStep(K::Wheel, at, lineNo);
        turn.delta = static_cast<int>(delta);
        steps.push_back(turn);
    } else if (verb == "clickwin") {
        expectWords(words, 2, 3, lineNo);
        ScriptStep step{.kind = K::ClickWin, .line = lineNo, .text = words[1]};
        // Without a third word controlId stays empty, which keeps "no control named" distinct from
        // a control with the id 0.
        if (words.size() == 3) {
            step.controlId = static_cast<int>(parseNumber(words[2], lineNo));
        }
        steps.push_back(step);
    } else if (verb == "clickclose") {
        expectWords(words, 2, 2, lineNo);
        steps.push_back({.kind = K::ClickClose, .line = lineNo, .text = words[1]});
    } else if (verb == "key") {
        expectWords(words, 2, 2, lineNo);
        // Keys held together are joined by +: each goes down in order and up in reverse.
        std::vector<UINT> held;
        std::string_view chord = words[1];
        for (std::size_t start = 0;;) {
            // The search starts one past the name's first character, so a leading + counts as part
            // of the name and +A is refused as unknown. In A+ the second name is empty and is
            // refused too.
            std::size_t plus = chord.find('+', start + 1);
            // For the last name plus is npos, and substr cuts the oversized length to what is
            // left.
            std::string_view name = chord.substr(start, plus - start);
            std::optional<UINT> vk = virtualKeyFromName(name);
            if (!vk) {
                throw ScriptError(lineNo, "unknown key: " + std::string(name));
            }
            held.push_back(*vk);
            if (plus == std::string_view::npos) break;
            start = plus + 1;
        }
        // Steps are added only once every name is known. Control+Shift+A gives Control, Shift, A
        // down, then A, Shift, Control up.
        for (UINT vk : held) steps.push_back({.kind = K::KeyDown, .line = lineNo, .code = vk});
        for (auto it = held.rbegin(); it != held.rend(); ++it) {
            steps.push_back({.kind = K::KeyUp, .line = lineNo, .code = *it});
        }
    } else if (verb == "type") {
        // Taken from the raw line, since splitting would lose quotes and runs of blanks. The first
        // "type" found is the verb itself, as it is the line's first word.
        std::string_view rest = rawLine.substr(rawLine.find("type") + 4);
        // Only the one blank that separates the verb goes; any further ones are part of the text.
        // A line with the verb alone gives an empty text.
        if (!rest.empty() && (rest[0] == ' ' || rest[0] == '\t')) {
            rest.remove_prefix(1);
        }
        steps.push_back({.kind = K::Type, .line = lineNo, .text = std::string(rest)});
    } else if (verb == "clipboard") {
        // The rest of the line, as another program puts it on the clipboard: UTF-8.
        std::string_view rest = rawLine.substr(rawLine.find("clipboard") + 9);
        // As for type, blanks after the first separator are kept.
        if (!rest.empty() && (rest[0] == ' ' || rest[0] == '\t')) {
            rest.remove_prefix(1);
        }
        steps.push_back({.kind = K::Clipboard, .line = lineNo, .text = std::string(rest)});
    } else if (verb == "post") {
        expectWords(words, 5, 5, lineNo);
        // The words are target, message, wParam and lParam. A negative number wraps in the
        // unsigned fields, so -1 as wParam sets all its bits.
        steps.push_back({.kind = K::Post,
                         .line = lineNo,
                         .code = static_cast<UINT>(parseNumber(words[2], lineNo)),
                         .wParam = static_cast<WPARAM>(parseNumber(words[3], lineNo)),
                         .lParam = static_cast<LPARAM>(parseNumber(words[4], lineNo)),
                         .text = words[1]});
    } else if (verb == "screenshot") {
        expectWords(words, 2, 2, lineNo);
        steps.push_back({.kind = K::Screenshot, .line = lineNo, .text = words[1]});
    } else if (!parseDesktopLine(script, words, lineNo) &&
               !parseStatisticsLine(script, words, lineNo) && !parseCdLine(script, words, lineNo)) {
        // Reached only when all three groups returned false. The || chain stops at the group that
        // knows the verb, which has added its step by then.
        throw ScriptError(lineNo, "unknown step: " + verb);
    }
}

}  // namespace

// Tries the table first, then the function keys, then single letters and digits. An empty name
// matches none of them and gives nullopt.
std::optional<UINT> virtualKeyFromName(std::string_view name) {
    for (const KeyName& key : kKeyNames) {
        if (equalsIgnoreCase(name, key.name)) {
            return key.vk;
        }
    }
    // The length check leaves a lone F to the letter rule below.
    if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
        int number = std::atoi(std::string(name.substr(1)).c_str());
        // Writing the number back and comparing refuses what atoi lets through, such as F01 or
        // F1x. F12 gives VK_F1 + 11.
        if (number >= 1 && number <= 12 && std::to_string(number) == name.substr(1)) {
            return VK_F1 + static_cast<UINT>(number - 1);
        }
    }
    // The virtual keys of letters and digits equal their upper-case ASCII codes, so a and A both
    // give 0x41.
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
        return static_cast<UINT>(std::toupper(static_cast<unsigned char>(name[0])));
    }
    return std::nullopt;
}

Script parseScript(std::string_view text) {
    Script script;
    int lineNo = 0;
    size_t start = 0;
    // With <= an empty text, or one that ends in a newline, yields a last empty line, which
    // parseLine ignores. Without a final newline, start ends up at size + 1 and the loop stops.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        // Removes the rest of a CRLF line end, which would otherwise end up in the text of type
        // and clipboard steps.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // Blank and comment lines are counted too, so that errors and steps name the line as an
        // editor shows it, from 1.
        parseLine(script, line, ++lineNo);
        start = end + 1;
    }
    return script;
}

}  // namespace vorn::host

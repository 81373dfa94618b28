// The help file's text, line by line: the title line, "== [number] Title ==" headings, blank
// lines between paragraphs, "- " bullets, "#" comments and [[Topic]] or [[Topic|text]] links,
// resolved to topic indices once every title is known. loadHelpFile reads no more than the
// size limit allows and takes only regular files.
#include "HelpFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <unordered_map>

#include "../Api/Kernel.h"
#include "../Kernel/CodePage.h"
#include "../Kernel/ErrnoMap.h"

namespace vorn::shell {

namespace {

char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The key by which titles are compared. Link resolution in finish and findTitle must both use it,
// or a link and a search could disagree.
std::string foldedTitle(std::string_view title) {
    std::string folded(title);
    for (char& c : folded) c = lowerAscii(c);
    return folded;
}

std::string_view trim(std::string_view text, std::string_view chars = " ") {
    size_t first = text.find_first_not_of(chars);
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(chars);
    return text.substr(first, last - first + 1);
}

std::string_view cut(std::string_view text, size_t limit) {
    return text.size() > limit ? text.substr(0, limit) : text;
}

// UTF-8 when the text says so with a byte order mark or is well-formed UTF-8 with characters
// beyond ASCII; anything else is Windows-1252 already.
std::string toAnsi(std::string_view bytes) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    bool marked = bytes.starts_with(kByteOrderMark);
    if (marked) bytes.remove_prefix(kByteOrderMark.size());
    // Pure ASCII reads the same in both encodings, so it skips the conversion. When the conversion
    // yields nothing, the bytes are returned as they are.
    bool beyondAscii = false;
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            beyondAscii = true;
            break;
        }
    }
    if (beyondAscii) {
        std::optional<std::u16string> wide = vorn::kernel::utf8ToWide(bytes, !marked);
        if (wide) return vorn::kernel::wideToAnsi(*wide);
    }
    return std::string(bytes);
}

// Control characters (binary junk, tabs) become spaces; line ends stay.
void blankControls(std::string& text) {
    for (char& c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass for control
        // characters without this cast.
        auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\n' && c != '\r') || byte == 0x7F) c = ' ';
    }
}

// The title is a view into the line being read, so startTopic copies it before that text goes
// away.
struct Heading {
    std::string_view title;
    std::optional<DWORD> context;
};

// "== Title ==" or "== 10 Title ==", with any number of '=' at either end.
std::optional<Heading> headingOf(std::string_view line) {
    // Four characters at least, so that the same "=" signs in "==" or "===" do not count as both
    // ends.
    if (line.size() < 4 || !line.starts_with("==") || !line.ends_with("==")) return std::nullopt;
    std::string_view inner = trim(line, "= ");
    if (inner.empty()) return std::nullopt;
    Heading heading{inner, std::nullopt};
    size_t digits = 0;
    while (digits < inner.size() && inner[digits] >= '0' && inner[digits] <= '9') ++digits;
    // "10 Title" gives context 10 and "Title", but "10th Title" and a bare "2024" stay whole as
    // titles. Ten digits are enough for the largest DWORD, 4294967295.
    if (digits == 0 || digits > 10 || digits == inner.size() || inner[digits] != ' ') {
        return heading;
    }
    std::string_view rest = trim(inner.substr(digits));
    if (rest.empty()) return heading;  // a title that is only a number
    // Ten digits can reach 9999999999, which needs more than 32 bits; a number too large for a
    // DWORD leaves the heading's text whole, digits included.
    unsigned long long number = 0;
    for (size_t i = 0; i < digits; ++i)
        number = number * 10 + static_cast<unsigned>(inner[i] - '0');
    if (number > 0xFFFFFFFFull) return heading;
    return Heading{rest, static_cast<DWORD>(number)};
}

// A piece of a block before the titles are known: a link keeps the title it names.
struct RawSpan {
    std::string text;
    std::string target;
    bool link = false;
};

struct RawBlock {
    HelpBlock::Kind kind = HelpBlock::Kind::Paragraph;
    std::vector<RawSpan> spans;
};

// Joins neighbouring plain text into one span, so two plain spans never stand side by side in a
// raw block.
void addPlain(std::vector<RawSpan>& spans, std::string_view text) {
    if (text.empty()) return;
    if (!spans.empty() && !spans.back().link) {
        spans.back().text += text;
    } else {
        spans.push_back(RawSpan{std::string(text), {}, false});
    }
}

// Splits a block's text at its links, as many as the budget allows; the others show their text
// only. An opening "[[" without its "]]" is text.
std::vector<RawSpan> splitLinks(std::string_view text, size_t& linkBudget) {
    std::vector<RawSpan> spans;
    // Everything before this position is already in spans. "See [[Topic|here]]." gives plain "See
    // ", a link "here" to "Topic", and plain ".".
    size_t at = 0;
    while (at < text.size()) {
        size_t open = text.find("[[", at);
        if (open == std::string_view::npos) break;
        size_t close = text.find("]]", open + 2);
        if (close == std::string_view::npos) break;
        // The innermost opening wins: in "a [[b [[C]]" the part "a [[b " becomes plain text and
        // the loop goes on at the second "[[".
        size_t reopened = text.find("[[", open + 2);
        if (reopened != std::string_view::npos && reopened < close) {
            addPlain(spans, text.substr(at, reopened - at));
            at = reopened;
            continue;
        }
        std::string_view inner = text.substr(open + 2, close - open - 2);
        size_t bar = inner.find('|');
        std::string_view target = trim(inner.substr(0, bar));
        std::string_view shown =
            bar == std::string_view::npos ? target : trim(inner.substr(bar + 1));
        // "[[Topic|]]" shows the topic's own title.
        if (shown.empty()) shown = target;
        addPlain(spans, text.substr(at, open - at));
        // With no topic named, as in "[[|text]]", the brackets stay visible as written.
        if (target.empty()) {
            addPlain(spans, text.substr(open, close + 2 - open));
        } else if (linkBudget == 0) {
            addPlain(spans, shown);
        } else {
            // The budget is shared by the whole file and is spent here even if the title later
            // proves unknown.
            --linkBudget;
            spans.push_back(RawSpan{std::string(shown), std::string(target), true});
        }
        at = close + 2;
    }
    addPlain(spans, text.substr(at));
    return spans;
}

struct RawTopic {
    std::string title;
    std::optional<DWORD> context;
    std::vector<RawBlock> blocks;
};

// Gathers lines into topics and blocks, the block in progress as one text.
class Reader {
public:
    void line(std::string_view raw) {
        std::string_view whole = trim(raw);
        // A comment line does not end the open block, so a paragraph continues on the line after
        // it.
        if (whole.starts_with('#')) return;
        // The heading test takes the whole line, before the length cut, because cutting a long
        // heading would lose its closing "==".
        if (std::optional<Heading> heading = headingOf(whole)) {
            endBlock();
            startTopic(*heading);
            return;
        }
        std::string_view text = trim(cut(whole, kHelpMaxLineBytes));
        if (text.empty()) {
            endBlock();
            return;
        }
        // Before the first heading, the first line with text is the file's title and later ones
        // are ignored.
        if (!inTopic_) {
            if (!titleSeen_) title_ = cut(text, kHelpMaxTitleBytes);
            titleSeen_ = true;
            return;
        }
        // The bare "-" is needed because trimming has already removed the space of an empty
        // bullet.
        if (text == "-" || text.starts_with("- ")) {
            endBlock();
            startBlock(HelpBlock::Kind::Bullet, trim(text.substr(1)));
            return;
        }
        if (!blockOpen_) {
            startBlock(HelpBlock::Kind::Paragraph, text);
            return;
        }
        // Later lines join the open block, a bullet as well as a paragraph. After an empty bullet
        // there is no text yet, so no space is put in front.
        if (!text_.empty()) append(" ");
        append(text);
    }

    HelpFile finish() {
        // The last block may have no blank line or heading after it to close it.
        endBlock();
        HelpFile file;
        file.title = std::move(title_);
        std::unordered_map<std::string, int> byTitle;
        for (size_t i = 0; i < topics_.size(); ++i) {
            // emplace keeps the first of several equal titles, as findTitle does. The map is
            // filled before the loop below moves the titles away, and its indices hold because the
            // topics keep their order.
            byTitle.emplace(foldedTitle(topics_[i].title), static_cast<int>(i));
        }
        for (RawTopic& raw : topics_) {
            HelpTopic topic{std::move(raw.title), raw.context, {}};
            for (RawBlock& rawBlock : raw.blocks) {
                HelpBlock block{rawBlock.kind, {}};
                for (RawSpan& span : rawBlock.spans) {
                    auto found = span.link ? byTitle.find(foldedTitle(span.target)) : byTitle.end();
                    int target = found != byTitle.end() ? found->second : -1;
                    // A link whose title is unknown turns into plain text and joins the plain span
                    // before it; plain text after it then joins too.
                    if (target < 0 && !block.spans.empty() && block.spans.back().target < 0) {
                        block.spans.back().text += span.text;
                    } else {
                        block.spans.push_back(HelpSpan{std::move(span.text), target});
                    }
                }
                topic.blocks.push_back(std::move(block));
            }
            file.topics.push_back(std::move(topic));
        }
        return file;
    }

private:
    void startTopic(const Heading& heading) {
        // Set even for a topic over the limit, whose lines are then read as blocks and dropped by
        // endBlock. The caller must end the open block first, since endBlock adds to the last
        // topic.
        inTopic_ = true;
        taking_ = topics_.size() < kHelpMaxTopics;
        if (taking_) {
            topics_.push_back(
                RawTopic{std::string(cut(heading.title, kHelpMaxTitleBytes)), heading.context, {}});
        }
    }

    void startBlock(HelpBlock::Kind kind, std::string_view text) {
        blockOpen_ = true;
        kind_ = kind;
        text_.clear();
        append(text);
    }

    void append(std::string_view text) {
        // Cannot wrap around, because text_ grows only here and never past the limit.
        size_t room = kHelpMaxBlockBytes - text_.size();
        text_ += cut(text, room);
    }

    void endBlock() {
        if (!blockOpen_) return;
        blockOpen_ = false;
        // taking_ is checked before topics_.back(): when it is true, the current topic is the last
        // one stored. Blocks dropped here spend no link budget.
        if (!taking_ || topics_.back().blocks.size() >= kHelpMaxBlocksPerTopic ||
            blockCount_ >= kHelpMaxBlocks) {
            return;
        }
        std::vector<RawSpan> spans = splitLinks(text_, linkBudget_);
        // An empty bullet has no spans, so it leaves no block and does not count towards the
        // limits.
        if (spans.empty()) return;
        topics_.back().blocks.push_back(RawBlock{kind_, std::move(spans)});
        ++blockCount_;
    }

    std::string title_;
    bool titleSeen_ = false;
    bool inTopic_ = false;
    bool taking_ = false;  // the current topic is within the limit
    std::vector<RawTopic> topics_;
    size_t blockCount_ = 0;
    size_t linkBudget_ = kHelpMaxLinks;
    bool blockOpen_ = false;
    HelpBlock::Kind kind_ = HelpBlock::Kind::Paragraph;
    std::string text_;
};

}  // namespace

int HelpFile::findContext(DWORD context) const {
    for (size_t i = 0; i < topics.size(); ++i) {
        // A topic without a number matches nothing, not even context 0, since an empty optional
        // never equals a value.
        if (topics[i].context == context) return static_cast<int>(i);
    }
    return -1;
}

int HelpFile::findTitle(std::string_view wanted) const {
    std::string folded = foldedTitle(wanted);
    for (size_t i = 0; i < topics.size(); ++i) {
        if (foldedTitle(topics[i].title) == folded) return static_cast<int>(i);
    }
    return -1;
}

std::optional<HelpFile> parseHelpText(std::string_view bytes) {
    std::string text = toAnsi(cut(bytes, kHelpMaxFileBytes));
    blankControls(text);
    Reader reader;
    size_t start = 0;
    // Equality is let through, so text that ends in a line break, or is empty, gives one last
    // empty line, which just closes a block.
    while (start <= text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        reader.line(std::string_view(text).substr(start, end - start));
        // CR LF counts as one line end; taken as two, it would put an empty line after each line
        // and break up the paragraphs.
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++end;
        start = end + 1;
    }
    HelpFile file = reader.finish();
    if (file.topics.empty()) return std::nullopt;
    return file;
}

HelpLoad loadHelpFile(const std::string& linuxPath) {
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO, which the
    // regular file check then refuses.
    int fd = open(linuxPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return HelpLoad{vorn::kernel::win32ErrorFromErrnoForPath(errno, linuxPath), {}};
    }
    struct stat info {};
    // Asks the open descriptor rather than the path, so the answer is about the very file that is
    // read, even if the path is replaced meanwhile.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return HelpLoad{ERROR_ACCESS_DENIED, {}};
    }
    if (static_cast<unsigned long long>(info.st_size) > kHelpMaxFileBytes) {
        close(fd);
        return HelpLoad{kErrorFileTooLarge, {}};
    }
    // Read in pieces up to one byte over the limit, which tells a file that grew since fstat.
    std::string bytes;
    char piece[65536];
    while (bytes.size() <= kHelpMaxFileBytes) {
        ssize_t n = read(fd, piece, sizeof piece);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // The error is taken before close, which may change errno.
            DWORD error = vorn::kernel::win32ErrorFromErrno(errno);
            close(fd);
            return HelpLoad{error, {}};
        }
        if (n == 0) break;
        // The loop condition leaves room for at least one byte, and a file that grew stops at
        // exactly one byte over the limit.
        bytes.append(piece, std::min(static_cast<size_t>(n), kHelpMaxFileBytes + 1 - bytes.size()));
    }
    close(fd);
    if (bytes.size() > kHelpMaxFileBytes) return HelpLoad{kErrorFileTooLarge, {}};
    std::optional<HelpFile> file = parseHelpText(bytes);
    if (!file) return HelpLoad{kErrorInvalidData, {}};
    return HelpLoad{ERROR_SUCCESS, std::move(*file)};
}

}  // namespace vorn::shell

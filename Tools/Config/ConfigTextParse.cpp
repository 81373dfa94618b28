// Reading the configuration text, line by line; the first mistake stops it with its line number.
#include <cstdio>
#include <map>
#include <vector>

#include "ConfigText.h"
#include "ConfigTextNames.h"
#include "TextTokens.h"

namespace vorn::config {

namespace {

using namespace text;

// The position of the word is also its code in the flags, so the order of the names matters. Gives
// -1 for an unknown word; case counts.
template <std::size_t N>
int IndexOf(const std::string& word, const char* const (&names)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        if (word == names[i]) return static_cast<int>(i);
    }
    return -1;
}

// Lists the names for a message: kEdges gives "right, left, top or bottom".
template <std::size_t N>
std::string Alternatives(const char* const (&names)[N]) {
    std::string out;
    for (std::size_t i = 0; i < N; ++i) {
        out += (i == 0 ? "" : i + 1 == N ? " or " : ", ") + std::string(names[i]);
    }
    return out;
}

enum class Section { None, Bar, Style, Category, Globals, Tools };

// Holds the state of one reading: run cuts the text into lines, parseLine tells sections from
// keys, parseSection sets where the following keys belong, and parseKey hands each key to the
// method of that section. Values go straight into config_, so after a failure it is half filled. A
// method that fails leaves its message in message_ and returns false, and run puts the file name
// and line number in front. An object serves one run, since the line number and the sections seen
// are not reset.
class Parser {
public:
    Parser(std::string_view fileName, Configuration& config)
        : fileName_(fileName), config_(config) {}

    bool run(std::string_view text, std::string& error) {
        // Some editors put the UTF-8 byte order mark first; left in, it would make the first line
        // neither a section, a key nor a comment.
        if (text.starts_with("\xEF\xBB\xBF")) {
            text.remove_prefix(3);
        }
        // The second condition sends an empty text through once, as one blank line, so it succeeds
        // and leaves the defaults.
        while (!text.empty() || lineNo_ == 0) {
            ++lineNo_;
            std::size_t newline = text.find('\n');
            std::string_view line = text.substr(0, newline);
            // A last line without a newline takes all that is left; npos + 1 would be 0 and the
            // loop would never end.
            text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
            // Accepts files with Windows line ends.
            if (line.ends_with('\r')) line.remove_suffix(1);
            if (!parseLine(line)) {
                error = std::string(fileName_) + ":" + std::to_string(lineNo_) + ": " + message_;
                return false;
            }
        }
        return true;
    }

private:
    // Returns false so that a caller can write "return fail(...)".
    bool fail(std::string message) {
        message_ = std::move(message);
        return false;
    }

    bool parseLine(std::string_view line) {
        while (!line.empty() && IsSpace(line.front())) line.remove_prefix(1);
        while (!line.empty() && IsSpace(line.back())) line.remove_suffix(1);
        // A '#' starts a comment only as the first character of a line; later in the line it
        // reaches the tokenizer, as in "color = #4080FF".
        if (line.empty() || line.front() == '#') {
            return true;
        }
        if (line.front() == '[') {
            return parseSection(line.substr(1));
        }
        // A key is made of small letters only, so "Edge = left" has an empty key and is refused
        // below.
        std::size_t keyEnd = 0;
        while (keyEnd < line.size() && line[keyEnd] >= 'a' && line[keyEnd] <= 'z') ++keyEnd;
        std::string key(line.substr(0, keyEnd));
        std::string_view rest = line.substr(keyEnd);
        while (!rest.empty() && IsSpace(rest.front())) rest.remove_prefix(1);
        if (key.empty() || !rest.starts_with('=')) {
            return fail("expected a [section] or a line 'key = value'");
        }
        std::vector<Token> value;
        // The value is split before the section is checked, so a malformed value is reported
        // first. Tokenize writes its own message.
        if (!Tokenize(rest.substr(1), value, message_)) {
            return false;
        }
        if (section_ == Section::None) {
            return fail("'" + key + "' stands before the first [section]");
        }
        // A button may be repeated, as each line adds one. Any other key may stand once per
        // section, and the map remembers its line for the message.
        if (key != "button") {
            auto [seen, fresh] = keysSeen_.emplace(key, lineNo_);
            if (!fresh) {
                return fail("'" + key + "' is given twice in this section (first on line " +
                            std::to_string(seen->second) + ")");
            }
        }
        return parseKey(key, value);
    }

    bool parseSection(std::string_view inside) {
        std::vector<Token> tokens;
        if (!Tokenize(inside, tokens, message_)) {
            return false;
        }
        // The opening bracket is already cut off, so the last token has to be the closing one;
        // anything after it on the line, even a comment, is an error.
        if (tokens.empty() || tokens.back().kind != Token::Close) {
            return fail("a section header must end with ']'");
        }
        tokens.pop_back();
        // Keys are counted per section, so "area" may stand in [bar] and again in [style app].
        keysSeen_.clear();
        const std::string usage =
            "expected [bar], [style category|app|global], [category \"NAME\"], [globals] or "
            "[tools]";
        if (tokens.empty() || tokens[0].kind != Token::Word) {
            return fail(usage);
        }
        const std::string& word = tokens[0].text;
        // Returns before the check for repeated sections: each such header appends a category,
        // even under a name already used, and file order becomes list order.
        if (word == "category") {
            if (tokens.size() != 2 || tokens[1].kind != Token::Text) {
                return fail("a category section names its category in quotes: [category \"NAME\"]");
            }
            config_.categories.push_back(Category{tokens[1].text, "", {}});
            section_ = Section::Category;
            return true;
        }
        std::string name = word;
        if (word == "style") {
            int index = tokens.size() == 2 && tokens[1].kind == Token::Word
                            ? IndexOf(tokens[1].text, kStyleSections)
                            : -1;
            if (index < 0) {
                return fail("a style section is [style category], [style app] or [style global]");
            }
            // Points into the header, which is a direct member of config_, so categories added
            // later do not move it.
            style_ = &StyleOf(config_.header, index);
            section_ = Section::Style;
            // The style's word becomes part of the name, so [style app] and [style global] do not
            // count as the same section.
            name += " " + tokens[1].text;
        } else if (tokens.size() == 1 && word == "bar") {
            section_ = Section::Bar;
        } else if (tokens.size() == 1 && word == "globals") {
            section_ = Section::Globals;
        } else if (tokens.size() == 1 && word == "tools") {
            section_ = Section::Tools;
            // The section alone sets the tools, and those it does not mention stay at 1.
            config_.tools = ToolSettings{};
        } else {
            return fail("unknown section; " + usage);
        }
        // emplace leaves an existing entry alone, so seen holds the line of the first one.
        auto [seen, fresh] = sectionsSeen_.emplace(name, lineNo_);
        if (!fresh) {
            return fail("[" + name + "] is given twice (first on line " +
                        std::to_string(seen->second) + ")");
        }
        return true;
    }

    bool parseKey(const std::string& key, const std::vector<Token>& value) {
        switch (section_) {
            case Section::Bar: return barKey(key, value);
            case Section::Style: return styleKey(key, value);
            case Section::Category: return categoryKey(key, value);
            case Section::Globals: return globalsKey(key, value);
            case Section::Tools: return toolsKey(key, value);
            case Section::None: break;
        }
        // Not reached for a key before the first section, as parseLine has already refused it with
        // a message.
        return false;
    }

    // The keys edge, flags and otherbits share barFlags. Each replaces only its own bits, so they
    // may come in any order and one left out keeps the default's bits: "edge = top" puts 2 << 3 =
    // 0x10 into the mask 0x18 and nothing else.
    bool barKey(const std::string& key, const std::vector<Token>& value) {
        Header& header = config_.header;
        if (key == "edge") {
            int edge = oneWord(value) ? IndexOf(value[0].text, kEdges) : -1;
            if (edge < 0) return fail("edge is " + Alternatives(kEdges));
            return setBits(header.barFlags, kBarEdgeMask,
                           static_cast<std::uint32_t>(edge) << kBarEdgeShift);
        }
        if (key == "flags") return flags(value, kBarFlags, kBarFlagBits, header.barFlags);
        if (key == "otherbits") return otherBits(value, kBarKnownBits, header.barFlags);
        if (key == "area") return area(value, header.barArea);
        if (key == "toolboxarea") return area(value, header.toolBoxArea);
        if (key == "meterarea") return area(value, header.meterBoxArea);
        if (key == "preserved") return u32(value, header.preserved);
        if (key == "spare") return u32(value, header.spare);
        return unknown(key,
                       "edge, flags, otherbits, area, toolboxarea, meterarea, preserved, spare");
    }

    bool styleKey(const std::string& key, const std::vector<Token>& value) {
        // Set by parseSection before section_ becomes Style, so it is not null here.
        BoxStyle& style = *style_;
        Font& font = style.font;
        if (key == "area") return area(value, style.area);
        if (key == "flags") return flags(value, kStyleFlags, kStyleFlagBits, style.flags);
        if (key == "placement") {
            int placement = -1;
            long long number = 0;
            // Takes the word or its code: "iconbelow" and "2" both store 0x10. The range 0 to 3
            // keeps the shifted number inside the mask.
            if (oneWord(value)) {
                placement = IndexOf(value[0].text, kPlacements);
                if (placement < 0 && ParseInteger(value[0].text, 0, 3, number)) {
                    placement = static_cast<int>(number);
                }
            }
            if (placement < 0) return fail("placement is " + Alternatives(kPlacements) + " (0-3)");
            return setBits(style.flags, kStylePlacementMask,
                           static_cast<std::uint32_t>(placement) << kStylePlacementShift);
        }
        if (key == "otherbits") return otherBits(value, kStyleKnownBits, style.flags);
        if (key == "face") {
            if (!oneText(value)) return false;
            std::string face = value[0].text;
            // Trailing zeros are only padding in the file, so they go before the length is
            // measured. For a text of zeros alone, or an empty one, find_last_not_of gives npos,
            // npos + 1 wraps to 0 and the whole text is erased.
            face.erase(face.find_last_not_of('\0') + 1);
            // Checked here so that the mistake is reported with its line, and not only when the
            // data file is written.
            if (face.size() > kFaceNameSize) {
                return fail("the face name has " + std::to_string(face.size()) +
                            " bytes; it holds at most 32");
            }
            font.faceName = face;
            return true;
        }
        // Pairs a key with the field it fills. A new font field needs a row here, a word in the
        // list of known keys below and a line in the writer.
        struct Signed {
            const char* key;
            std::int32_t* field;
        };
        // The first element names its type so that the compiler can deduce the list; the others
        // follow it.
        for (const Signed& field : {Signed{"height", &font.height},
                                    {"width", &font.width},
                                    {"escapement", &font.escapement},
                                    {"orientation", &font.orientation},
                                    {"weight", &font.weight},
                                    {"linegap", &font.lineGap}}) {
            if (key == field.key) return i32(value, *field.field);
        }
        // The one-byte fields stand apart because their values must lie between 0 and 255.
        struct Byte {
            const char* key;
            std::uint8_t* field;
        };
        for (const Byte& field : {Byte{"italic", &font.italic},
                                  {"underline", &font.underline},
                                  {"strikeout", &font.strikeOut},
                                  {"charset", &font.charSet},
                                  {"outprecision", &font.outPrecision},
                                  {"clipprecision", &font.clipPrecision},
                                  {"quality", &font.quality},
                                  {"pitchandfamily", &font.pitchAndFamily}}) {
            if (key == field.key) return byte(value, *field.field);
        }
        if (key == "color") return color(value, font.textColor);
        return unknown(key,
                       "area, flags, placement, otherbits, face, height, width, escapement, "
                       "orientation, weight, italic, underline, strikeout, charset, "
                       "outprecision, clipprecision, quality, pitchandfamily, color, linegap");
    }

    bool categoryKey(const std::string& key, const std::vector<Token>& value) {
        // section_ becomes Category only after a category was appended, so the list is not empty,
        // and its last element is the section being read.
        Category& category = config_.categories.back();
        if (key == "folder") {
            if (!oneText(value)) return false;
            category.folder = value[0].text;
            return true;
        }
        if (key == "button") return button(value, category.buttons);
        return unknown(key, "folder, button");
    }

    bool globalsKey(const std::string& key, const std::vector<Token>& value) {
        if (key == "button") return button(value, config_.globals);
        return unknown(key, "button");
    }

    bool toolsKey(const std::string& key, const std::vector<Token>& value) {
        // parseSection created the settings when it met [tools], so the optional holds a value.
        ToolSettings& tools = *config_.tools;
        std::uint32_t* field = key == "cd"        ? &tools.cdTool
                               : key == "history" ? &tools.historyTool
                               : key == "phone"   ? &tools.phoneTool
                                                  : nullptr;
        if (field == nullptr) return unknown(key, "cd, history, phone");
        long long number = 0;
        // The words stand for 1 and 0; any other 32-bit number is stored as given, which brings
        // back what ToolText wrote.
        if (oneWord(value) && (value[0].text == "on" || value[0].text == "off")) {
            *field = value[0].text == "on" ? 1 : 0;
        } else if (oneWord(value) && ParseInteger(value[0].text, 0, 0xFFFFFFFFll, number)) {
            *field = static_cast<std::uint32_t>(number);
        } else {
            return fail(key + " is on, off or a number");
        }
        return true;
    }

    bool unknown(const std::string& key, const char* known) {
        return fail("unknown key '" + key + "' here; this section knows " + known);
    }

    // Sets no message, unlike oneText, so a caller has to fail with its own.
    static bool oneWord(const std::vector<Token>& value) {
        return value.size() == 1 && value[0].kind == Token::Word;
    }

    // Leaves the message itself, so a caller just returns false.
    bool oneText(const std::vector<Token>& value) {
        if (value.size() == 1 && value[0].kind == Token::Text) return true;
        return fail("expected one text in double quotes (\"\" for the empty text)");
    }

    // Wants exactly five tokens, texts at 0, 2 and 4 and bars between them. An empty part is still
    // written, as "".
    bool button(const std::vector<Token>& value, std::vector<Button>& buttons) {
        bool shape = value.size() == 5;
        for (std::size_t i = 0; shape && i < 5; ++i) {
            shape = value[i].kind == (i % 2 == 0 ? Token::Text : Token::Bar);
        }
        if (!shape) {
            return fail("a button is \"prefix\" | \"name\" | \"suffix\", three quoted texts");
        }
        buttons.push_back(Button{value[0].text, value[2].text, value[4].text});
        return true;
    }

    // Fills out only after all four numbers were read, so a bad area does not leave a mixture.
    bool area(const std::vector<Token>& value, Area& out) {
        float numbers[4] = {};
        bool good = value.size() == 4;
        for (std::size_t i = 0; good && i < 4; ++i) {
            good = value[i].kind == Token::Word && ParseFloat(value[i].text, numbers[i]);
        }
        if (!good) return fail("an area is four numbers: x y width height");
        out = {numbers[0], numbers[1], numbers[2], numbers[3]};
        return true;
    }

    // Replaces the named bits as a whole: a flag not listed is cleared, even when the default has
    // it. The mask must cover exactly the bits in names, so that placement, edge and other bits
    // stay.
    template <std::size_t N>
    bool flags(const std::vector<Token>& value, const FlagName (&names)[N], std::uint32_t mask,
               std::uint32_t& field) {
        std::string known;
        for (const FlagName& flag : names)
            known += std::string(known.empty() ? "" : ", ") + flag.name;
        const std::string usage = "flags are none or some of " + known + ", joined by |";
        // "none" counts only when it stands alone; among other flags it is an unknown name.
        if (oneWord(value) && value[0].text == "none") {
            return setBits(field, mask, 0);
        }
        std::uint32_t bits = 0;
        // Names stand at even positions and bars at odd ones, so "icons | captions" is three
        // tokens. Naming a flag twice changes nothing.
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (i % 2 == 1) {
                if (value[i].kind != Token::Bar) return fail(usage);
                continue;
            }
            const FlagName* found = nullptr;
            for (const FlagName& flag : names) {
                if (value[i].kind == Token::Word && value[i].text == flag.name) found = &flag;
            }
            if (found == nullptr) return fail(usage);
            bits |= found->bit;
        }
        // An even count means that the value ends in a bar, and an empty value never entered the
        // loop.
        if (value.empty() || value.size() % 2 == 0) return fail(usage);
        return setBits(field, mask, bits);
    }

    // Replaces all the bits outside known. Bits that have a key of their own are refused, so two
    // lines cannot contradict each other: in [bar], 0x120 passes, but 0x104 fails because 0x04 is
    // "locked".
    bool otherBits(const std::vector<Token>& value, std::uint32_t known, std::uint32_t& field) {
        long long number = 0;
        if (!oneWord(value) || !ParseInteger(value[0].text, 0, 0xFFFFFFFFll, number)) {
            return fail("otherbits is a number such as 0x00000100");
        }
        std::uint32_t bits = static_cast<std::uint32_t>(number);
        if (bits & known) {
            char mask[16];
            std::snprintf(mask, sizeof mask, "0x%02X", known);
            return fail(std::string("otherbits may not hold the bits the other keys name (") +
                        mask + ")");
        }
        return setBits(field, ~known, bits);
    }

    bool color(const std::vector<Token>& value, std::uint32_t& field) {
        long long number = 0;
        // Seven characters mean exactly six digits after the '#'.
        if (oneWord(value) && value[0].text.size() == 7 && value[0].text[0] == '#' &&
            ParseInteger("0x" + value[0].text.substr(1), 0, 0xFFFFFF, number)) {
            std::uint32_t rgb = static_cast<std::uint32_t>(number);
            // Swaps red and blue into COLORREF order: "#4080FF" is read as 0x4080FF and stored as
            // 0x00FF8040, the reverse of ColorText.
            field = ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
            return true;
        }
        // This form keeps the high byte. The prefix is required, so a plain decimal number is
        // refused.
        if (oneWord(value) && value[0].text.starts_with("0x") &&
            ParseInteger(value[0].text, 0, 0xFFFFFFFFll, number)) {
            field = static_cast<std::uint32_t>(number);
            return true;
        }
        return fail("color is #RRGGBB or a COLORREF number 0xXXBBGGRR");
    }

    bool u32(const std::vector<Token>& value, std::uint32_t& field) {
        // Read into 64 bits, because the upper limit 0xFFFFFFFF does not fit a signed 32-bit
        // number.
        long long number = 0;
        if (!oneWord(value) || !ParseInteger(value[0].text, 0, 0xFFFFFFFFll, number)) {
            return fail("expected a number from 0 to 0xFFFFFFFF");
        }
        field = static_cast<std::uint32_t>(number);
        return true;
    }

    bool i32(const std::vector<Token>& value, std::int32_t& field) {
        long long number = 0;
        if (!oneWord(value) || !ParseInteger(value[0].text, INT32_MIN, INT32_MAX, number)) {
            return fail("expected a whole number from -2147483648 to 2147483647");
        }
        field = static_cast<std::int32_t>(number);
        return true;
    }

    bool byte(const std::vector<Token>& value, std::uint8_t& field) {
        long long number = 0;
        if (!oneWord(value) || !ParseInteger(value[0].text, 0, 255, number)) {
            return fail("expected a number from 0 to 255");
        }
        field = static_cast<std::uint8_t>(number);
        return true;
    }

    // Exchanges the masked bits and keeps the rest: field 0x25, mask 0x18 and bits 0x10 give 0x35.
    // The bits must lie inside the mask, as they are not cut to it. Always true, so a key method
    // can return it directly.
    static bool setBits(std::uint32_t& field, std::uint32_t mask, std::uint32_t bits) {
        field = (field & ~mask) | bits;
        return true;
    }

    // Only a view, so the caller's file name must outlive the parser.
    std::string_view fileName_;
    Configuration& config_;
    int lineNo_ = 0;
    std::string message_;
    Section section_ = Section::None;
    BoxStyle* style_ = nullptr;
    std::map<std::string, int> keysSeen_;
    // Maps a section to the line of its first header; categories are not entered.
    std::map<std::string, int> sectionsSeen_;
};

}  // namespace

bool ParseConfigurationText(std::string_view text, std::string_view fileName, Configuration& config,
                            std::string& error) {
    // Works on a copy of its own, so that after a mistake the caller's configuration is unchanged
    // and does not hold half of the text.
    Configuration parsed = DefaultConfiguration();
    if (!Parser(fileName, parsed).run(text, error)) {
        return false;
    }
    config = std::move(parsed);
    return true;
}

}  // namespace vorn::config

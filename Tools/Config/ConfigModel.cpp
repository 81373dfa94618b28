// The binary side of the model: VORNData.Cfg and VORNTool.Cfg, little-endian, no padding.
#include "ConfigModel.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <limits>

namespace vorn::config {

namespace {

// Smallest records, to bound what a count may claim: a String is at least its length and zero.
constexpr std::uint64_t kMinString = 5;
// The mark and three empty texts: 4 + 15 = 19 bytes.
constexpr std::uint64_t kMinButton = 4 + 3 * kMinString;
// Two empty texts, the button count and the end mark: 10 + 4 + 4 = 18 bytes.
constexpr std::uint64_t kMinCategory = 2 * kMinString + 4 + 4;

// Thrown by ByteReader and caught in ReadDataFile, which turns it into the result's error. It does
// not derive from std::exception, so a handler for that would miss it.
struct FormatError {
    std::string message;
};

std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

// Walks a view it does not own, so the bytes must outlive it. pos_ must not pass the end, or
// remaining() would wrap to a huge number; u32 and text check before they move, while u8 and take
// leave that to the caller.
class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

    std::size_t offset() const { return pos_; }
    std::size_t remaining() const { return bytes_.size() - pos_; }

    std::uint32_t u32(const std::string& what) {
        if (remaining() < 4) {
            fail(what, "the file ends inside it");
        }
        std::uint32_t value = 0;
        // Puts the lowest byte first whatever the host's order: 01 02 00 00 gives 0x201, or 513.
        // The cast to unsigned char keeps a byte of 0x80 or more from being sign-extended over the
        // higher bits.
        for (int i = 0; i < 4; ++i) {
            value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[pos_ + i]))
                     << (8 * i);
        }
        pos_ += 4;
        return value;
    }
    std::int32_t i32(const std::string& what) { return static_cast<std::int32_t>(u32(what)); }
    // Copies the bits rather than converting the number; ByteWriter does the reverse.
    float f32(const std::string& what) { return std::bit_cast<float>(u32(what)); }
    // Unchecked: only for the header, whose size is checked first.
    std::uint8_t u8() { return static_cast<std::uint8_t>(bytes_[pos_++]); }
    // substr shortens a request that runs past the end, but pos_ would still advance by n, so the
    // caller must know that n bytes are left.
    std::string_view take(std::size_t n) {
        std::string_view part = bytes_.substr(pos_, n);
        pos_ += n;
        return part;
    }

    void expect(std::uint32_t expected, const std::string& what) {
        // Taken before u32 moves on, so the message gives the position where the mark starts.
        std::size_t at = pos_;
        std::uint32_t value = u32(what);
        if (value != expected) {
            throw FormatError{what + " at byte " + std::to_string(at) + " is " + Hex(value) +
                              ", expected " + Hex(expected)};
        }
    }

    // A String: a u32 length counting the terminating zero, then that many bytes.
    std::string text(const std::string& what) {
        // The text "ab" is stored as length 3, then a, b and zero. Errors name the place of the
        // length, not of the bytes behind it.
        std::size_t at = pos_;
        std::uint32_t length = u32(what + " length");
        if (length == 0) {
            fail(what, "its length is 0, but a text counts its terminating zero", at);
        }
        // Compared with what is left rather than added to pos_, so that a huge length cannot
        // overflow a sum. The zero length refused above is what lets back() be called below.
        if (length > remaining()) {
            fail(what, "its length " + std::to_string(length) + " runs past the end of the file",
                 at);
        }
        std::string_view body = take(length);
        if (body.back() != '\0') {
            fail(what, "it does not end with a zero byte", at);
        }
        // Only the last byte is dropped; zeros inside the text stay part of it.
        return std::string(body.substr(0, body.size() - 1));
    }

    // A count whose records, each at least minSize bytes, must fit in what is left.
    std::uint32_t count(const std::string& what, std::uint64_t minSize, std::uint64_t extra = 0) {
        std::size_t at = pos_;
        std::uint32_t value = u32(what);
        // minSize is 64 bits wide, so the product with a 32-bit count cannot wrap. extra stands
        // for fixed bytes after the records: with 40 bytes left, 2 buttons need 2 * 19 + 4 = 42
        // and are refused. A damaged count thus fails here, before the caller starts its loop.
        if (value * minSize + extra > remaining()) {
            fail(what,
                 std::to_string(value) + " claimed, more than the remaining " +
                     std::to_string(remaining()) + " bytes can hold",
                 at);
        }
        return value;
    }

    [[noreturn]] void fail(const std::string& what, const std::string& why) {
        fail(what, why, pos_);
    }
    [[noreturn]] static void fail(const std::string& what, const std::string& why, std::size_t at) {
        throw FormatError{what + " at byte " + std::to_string(at) + ": " + why};
    }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

Area ReadArea(ByteReader& in) {
    Area area;
    area.x = in.f32("area");
    area.y = in.f32("area");
    area.width = in.f32("area");
    area.height = in.f32("area");
    return area;
}

// Takes 88 bytes: 16 of area, 4 of flags, 20 for five integers, 8 single bytes, 32 of face name,
// and 8 for colour and line gap. The single bytes and the face name are read unchecked, on the
// strength of the header size test in ReadDataFile.
BoxStyle ReadStyle(ByteReader& in) {
    BoxStyle style;
    style.area = ReadArea(in);
    style.flags = in.u32("style flags");
    Font& font = style.font;
    font.height = in.i32("font");
    font.width = in.i32("font");
    font.escapement = in.i32("font");
    font.orientation = in.i32("font");
    font.weight = in.i32("font");
    // The order of this list is the order in the file; ByteWriter::style has to list the same
    // fields in the same order.
    for (std::uint8_t* field :
         {&font.italic, &font.underline, &font.strikeOut, &font.charSet, &font.outPrecision,
          &font.clipPrecision, &font.quality, &font.pitchAndFamily}) {
        *field = in.u8();
    }
    std::string_view face = in.take(kFaceNameSize);
    // Cuts only the zeros at the end, so bytes behind an inner zero survive a read and a write. In
    // a field of nothing but zeros the search returns npos, and npos + 1 is 0, which gives an
    // empty name.
    font.faceName = std::string(face.substr(0, face.find_last_not_of('\0') + 1));
    font.textColor = in.u32("font");
    font.lineGap = in.i32("font");
    return style;
}

// The mark comes first, so a reader that has lost its place stops here instead of taking stray
// bytes for texts. Category buttons and global ones carry different marks, hence the parameter.
Button ReadButton(ByteReader& in, const std::string& what, std::uint32_t magic) {
    in.expect(magic, what + " mark");
    Button button;
    button.prefix = in.text(what + " prefix");
    button.name = in.text(what + " name");
    button.suffix = in.text(what + " suffix");
    return button;
}

// The counterpart of ByteReader, field for field. It checks nothing: sizes are narrowed to 32 bits
// and face names cut to their field, so WriteDataFile calls Writable first.
class ByteWriter {
public:
    void u8(std::uint8_t value) { bytes_.push_back(static_cast<char>(value)); }
    void u32(std::uint32_t value) {
        // Lowest byte first, as the reader expects; the cast keeps the low 8 bits of the shifted
        // value, so 0x201 goes out as 01 02 00 00.
        for (int shift = 0; shift < 32; shift += 8) {
            u8(static_cast<std::uint8_t>(value >> shift));
        }
    }
    void i32(std::int32_t value) { u32(static_cast<std::uint32_t>(value)); }
    void f32(float value) { u32(std::bit_cast<std::uint32_t>(value)); }
    void raw(std::string_view bytes) { bytes_.append(bytes); }
    void text(const std::string& text) {
        // The length includes the zero written below; kMaxText leaves room for that 1.
        u32(static_cast<std::uint32_t>(text.size() + 1));
        raw(text);
        u8(0);
    }
    void area(const Area& area) {
        f32(area.x);
        f32(area.y);
        f32(area.width);
        f32(area.height);
    }
    void style(const BoxStyle& style) {
        area(style.area);
        u32(style.flags);
        const Font& font = style.font;
        for (std::int32_t value :
             {font.height, font.width, font.escapement, font.orientation, font.weight}) {
            i32(value);
        }
        for (std::uint8_t value :
             {font.italic, font.underline, font.strikeOut, font.charSet, font.outPrecision,
              font.clipPrecision, font.quality, font.pitchAndFamily}) {
            u8(value);
        }
        // Works on a copy, padded with zeros to the fixed width. A name that fills all 32 bytes is
        // written without a terminating zero, which ReadStyle accepts.
        std::string face = font.faceName;
        face.resize(kFaceNameSize, '\0');
        raw(face);
        u32(font.textColor);
        i32(font.lineGap);
    }
    void button(const Button& button, std::uint32_t magic) {
        u32(magic);
        text(button.prefix);
        text(button.name);
        text(button.suffix);
    }
    // Moves the buffer out, so the writer is finished after this call.
    std::string take() { return std::move(bytes_); }

private:
    std::string bytes_;
};

// One below the largest 32-bit number, as a stored length counts the zero too: 4294967294 bytes
// give the length 4294967295, which still fits.
constexpr std::size_t kMaxText = std::numeric_limits<std::uint32_t>::max() - 1;
constexpr std::size_t kMaxCount = std::numeric_limits<std::uint32_t>::max();

// Tests everything the writer would otherwise cut or narrow without a word, before a byte is
// produced. A new text or count in the format needs its test here as well.
bool Writable(const Configuration& config, std::string& error) {
    for (const BoxStyle* style :
         {&config.header.categoryStyle, &config.header.appStyle, &config.header.globalStyle}) {
        if (style->font.faceName.size() > kFaceNameSize) {
            error = "a face name has more than 32 bytes";
            return false;
        }
    }
    auto tooLong = [](const Button& b) {
        return b.prefix.size() > kMaxText || b.name.size() > kMaxText || b.suffix.size() > kMaxText;
    };
    if (config.categories.size() > kMaxCount || config.globals.size() > kMaxCount) {
        error = "too many records for the file's counts";
        return false;
    }
    for (const Category& category : config.categories) {
        if (category.buttons.size() > kMaxCount || category.name.size() > kMaxText ||
            category.folder.size() > kMaxText) {
            error = "a category is too large for the file's counts";
            return false;
        }
        for (const Button& button : category.buttons) {
            if (tooLong(button)) {
                error = "a text is too long for the file's lengths";
                return false;
            }
        }
    }
    for (const Button& button : config.globals) {
        if (tooLong(button)) {
            error = "a text is too long for the file's lengths";
            return false;
        }
    }
    return true;
}

}  // namespace

DataFileRead ReadDataFile(std::string_view bytes) {
    DataFileRead result;
    // The header reads below depend on this test: 12 bytes of flags, three areas of 16, three
    // styles of 88 and 16 bytes of counts and marks make 340.
    if (bytes.size() < kHeaderSize) {
        result.error = "the file holds " + std::to_string(bytes.size()) +
                       " bytes, fewer than the 340 of the header";
        return result;
    }
    ByteReader in(bytes);
    try {
        Header& header = result.config.header;
        header.preserved = in.u32("preserved");
        header.barFlags = in.u32("bar flags");
        header.spare = in.u32("spare");
        header.barArea = ReadArea(in);
        header.categoryStyle = ReadStyle(in);
        header.appStyle = ReadStyle(in);
        header.globalStyle = ReadStyle(in);
        header.toolBoxArea = ReadArea(in);
        header.meterBoxArea = ReadArea(in);
        // Kept for the error below, which is raised once the counts are already behind the reader;
        // it is 324, or 340 less the last 16 bytes.
        std::size_t countsAt = in.offset();
        std::uint32_t categoryCount = in.u32("category count");
        in.expect(kListMagic, "the categories slot of the header");
        std::uint32_t globalCount = in.u32("global count");
        in.expect(kListMagic, "the globals slot of the header");

        // Both lists share the remaining bytes, so their least sizes are added before the
        // comparison. In 64 bits even two counts of 4294967295 do not overflow. A file of just the
        // header has 0 bytes left and passes only with both counts 0.
        if (static_cast<std::uint64_t>(categoryCount) * kMinCategory +
                static_cast<std::uint64_t>(globalCount) * kMinButton >
            in.remaining()) {
            ByteReader::fail("the header's counts",
                             std::to_string(categoryCount) + " categories and " +
                                 std::to_string(globalCount) +
                                 " global buttons claimed, more than the remaining " +
                                 std::to_string(in.remaining()) + " bytes can hold",
                             countsAt);
        }
        for (std::uint32_t c = 0; c < categoryCount; ++c) {
            std::string what = "category " + std::to_string(c + 1);
            Category category;
            category.name = in.text(what + " name");
            category.folder = in.text(what + " folder");
            // The extra 4 bytes are the end mark that follows the buttons, even when there are
            // none.
            std::uint32_t buttonCount = in.count(what + " button count", kMinButton, 4);
            for (std::uint32_t b = 0; b < buttonCount; ++b) {
                category.buttons.push_back(
                    ReadButton(in, what + ", button " + std::to_string(b + 1), kButtonMagic));
            }
            in.expect(kListMagic, what + " end mark");
            result.config.categories.push_back(std::move(category));
        }
        for (std::uint32_t g = 0; g < globalCount; ++g) {
            result.config.globals.push_back(
                ReadButton(in, "global button " + std::to_string(g + 1), kGlobalMagic));
        }
    } catch (const FormatError& error) {
        result.error = error.message;
        // Drops the part that was already read, so that a failed read does not hand out half a
        // configuration.
        result.config = {};
        return result;
    }
    result.ok = true;
    // Bytes after the last record are no error; a caller can compare this with the file's size to
    // notice them.
    result.usedBytes = in.offset();
    return result;
}

// Must write the fields in the very order in which ReadDataFile reads them, so a change to one
// needs the same change in the other. bytes is assigned only at the end and keeps its old content
// when Writable refuses.
bool WriteDataFile(const Configuration& config, std::string& bytes, std::string& error) {
    if (!Writable(config, error)) {
        return false;
    }
    const Header& header = config.header;
    ByteWriter out;
    out.u32(header.preserved);
    out.u32(header.barFlags);
    out.u32(header.spare);
    out.area(header.barArea);
    out.style(header.categoryStyle);
    out.style(header.appStyle);
    out.style(header.globalStyle);
    out.area(header.toolBoxArea);
    out.area(header.meterBoxArea);
    out.u32(static_cast<std::uint32_t>(config.categories.size()));
    out.u32(kListMagic);
    out.u32(static_cast<std::uint32_t>(config.globals.size()));
    out.u32(kListMagic);
    for (const Category& category : config.categories) {
        out.text(category.name);
        out.text(category.folder);
        out.u32(static_cast<std::uint32_t>(category.buttons.size()));
        for (const Button& button : category.buttons) {
            out.button(button, kButtonMagic);
        }
        // Closes a category, even one without buttons. The globals below have no such mark; their
        // count alone ends them.
        out.u32(kListMagic);
    }
    for (const Button& button : config.globals) {
        out.button(button, kGlobalMagic);
    }
    bytes = out.take();
    return true;
}

ToolFileRead ReadToolFile(std::string_view bytes) {
    ToolFileRead result;
    // This order is the order in the file, and kNames below and WriteToolFile repeat it.
    std::uint32_t* values[] = {&result.tools.cdTool, &result.tools.historyTool,
                               &result.tools.phoneTool};
    ByteReader in(bytes);
    // Whole values only: 10 bytes hold 2, the odd 2 bytes are ignored and the third setting keeps
    // its default. Bytes past the twelfth are ignored too. The bound also means that u32 cannot
    // run short here, where nothing catches its FormatError.
    std::size_t held = std::min<std::size_t>(bytes.size() / 4, 3);
    for (std::size_t i = 0; i < held; ++i) {
        *values[i] = in.u32("tool setting");
    }
    if (held < 3) {
        static const char* const kNames[] = {"cdTool", "historyTool", "phoneTool"};
        result.warning = "the tool file holds " + std::to_string(bytes.size()) + " bytes; ";
        // Names the settings from the first absent one on: with 1 held, the list reads
        // "historyTool, phoneTool".
        for (std::size_t i = held; i < 3; ++i) {
            result.warning += std::string(i > held ? ", " : "") + kNames[i];
        }
        result.warning += " missing: the launcher keeps its own setting (on at its start)";
    }
    return result;
}

// Produces 12 bytes with all three settings, so a file written here is read back without a
// warning.
std::string WriteToolFile(const ToolSettings& tools) {
    ByteWriter out;
    out.u32(tools.cdTool);
    out.u32(tools.historyTool);
    out.u32(tools.phoneTool);
    return out.take();
}

}  // namespace vorn::config

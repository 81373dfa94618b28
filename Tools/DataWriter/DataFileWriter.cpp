// Serialises the plain structs of DataFileWriter.h into the little-endian bytes of the files.
// Start at DataFile::bytes().
#include "DataFileWriter.h"

#include <bit>
#include <fstream>
#include <stdexcept>

namespace vorn::datafile {

namespace {

constexpr std::size_t kFaceNameSize = 32;

// Collects the file's bytes in order and, when given a Layout, notes where named parts begin. The
// Layout is borrowed and may be null, in which case mark does nothing.
class Out {
public:
    explicit Out(Layout* layout) : layout_(layout) {}

    // Records the current size, so it must come before the part's first byte is written. A name
    // marked twice keeps its first offset.
    void mark(const std::string& name) {
        if (layout_ != nullptr) {
            layout_->emplace(name, bytes_.size());
        }
    }
    void u8(std::uint8_t value) { bytes_.push_back(static_cast<char>(value)); }
    void u32(std::uint32_t value) {
        // Shifting puts the low byte first whatever the host's byte order: 0xDECAF023 is stored as
        // 23 F0 CA DE.
        for (int shift = 0; shift < 32; shift += 8) {
            u8(static_cast<std::uint8_t>(value >> shift));
        }
    }
    void i32(std::int32_t value) { u32(static_cast<std::uint32_t>(value)); }
    void f32(float value) { u32(std::bit_cast<std::uint32_t>(value)); }
    void raw(std::string_view bytes) { bytes_.append(bytes); }

    void area(const Area& area) {
        f32(area.x);
        f32(area.y);
        f32(area.width);
        f32(area.height);
    }
    // Takes 68 bytes: five 32-bit values, eight single bytes, 32 for the face, then colour and
    // line gap. The order is the file's layout, so fields must not be rearranged.
    void font(const Font& font) {
        for (std::int32_t value :
             {font.height, font.width, font.escapement, font.orientation, font.weight}) {
            i32(value);
        }
        for (std::uint8_t value :
             {font.italic, font.underline, font.strikeOut, font.charSet, font.outPrecision,
              font.clipPrecision, font.quality, font.pitchAndFamily}) {
            u8(value);
        }
        // Cutting to 31 first means the padding to 32 adds at least one zero, so the stored name
        // is terminated.
        std::string face = font.faceName.substr(0, kFaceNameSize - 1);
        face.resize(kFaceNameSize, '\0');
        raw(face);
        u32(font.textColor);
        i32(font.lineGap);
    }
    void style(const Style& style) {
        area(style.area);
        u32(style.flags);
        font(style.font);
    }
    // A plain "abc" becomes length 4, the three letters and a zero; an empty text becomes length 1
    // and a zero. With a length set, prefix and bytes go out unchecked and no zero is added.
    void string(const std::string& name, const FileString& text) {
        mark(name);
        if (text.length) {
            u32(*text.length);
            raw(text.bytes);
        } else {
            u32(static_cast<std::uint32_t>(text.bytes.size() + 1));
            raw(text.bytes);
            u8(0);
        }
    }
    void button(const std::string& name, const Button& button, std::uint32_t magic) {
        mark(name);
        // A magic set on the button itself wins over the one the caller passes for its place.
        u32(button.magic.value_or(magic));
        string(name + ".prefix", button.prefix);
        string(name + ".name", button.name);
        string(name + ".suffix", button.suffix);
    }

    // Moves the bytes out, so the object is finished after this call.
    std::string take() { return std::move(bytes_); }

private:
    Layout* layout_;
    std::string bytes_;
};

// Writes 340 bytes: 12 for the first three values, 16 for the bar area, 3 * 88 for the styles, 32
// for two areas and 16 for the counts and magics.
void WriteHeader(Out& out, const Header& header, std::uint32_t categoryCount,
                 std::uint32_t globalCount) {
    out.mark("header");
    out.u32(header.preserved);
    out.u32(header.barFlags);
    out.u32(header.spare);
    out.area(header.barArea);
    out.style(header.categoryStyle);
    out.style(header.appStyle);
    out.style(header.globalStyle);
    out.area(header.toolBoxArea);
    out.area(header.meterBoxArea);
    // A count set in the header replaces the real one, which lets the file announce more or fewer
    // records than follow.
    out.u32(header.categoryCount.value_or(categoryCount));
    out.u32(header.categoriesMagic);
    out.u32(header.globalCount.value_or(globalCount));
    out.u32(header.globalsMagic);
}

}  // namespace

FileString FileString::Raw(std::string bytes, std::uint32_t length) {
    FileString text(std::move(bytes));
    text.length = length;
    return text;
}

// Writes header, categories with their buttons, globals and trailing bytes, in that order. Names
// passed to the Layout carry zero-based indexes, such as category[0].button[1].prefix.
std::string DataFile::bytes(Layout* layout) const {
    Out out(layout);
    WriteHeader(out, header, static_cast<std::uint32_t>(categories.size()),
                static_cast<std::uint32_t>(globals.size()));
    for (std::size_t c = 0; c < categories.size(); ++c) {
        const Category& category = categories[c];
        std::string name = "category[" + std::to_string(c) + "]";
        out.mark(name);
        out.string(name + ".name", category.name);
        out.string(name + ".folder", category.folder);
        out.mark(name + ".buttonCount");
        out.u32(category.buttonCount.value_or(static_cast<std::uint32_t>(category.buttons.size())));
        for (std::size_t b = 0; b < category.buttons.size(); ++b) {
            out.button(name + ".button[" + std::to_string(b) + "]", category.buttons[b],
                       kButtonMagic);
        }
        out.mark(name + ".endMark");
        out.u32(category.endMark);
    }
    for (std::size_t g = 0; g < globals.size(); ++g) {
        out.button("global[" + std::to_string(g) + "]", globals[g], kGlobalMagic);
    }
    out.mark("end");
    out.raw(trailing);

    std::string result = out.take();
    // The cut comes last, so a Layout describes the uncut file and may hold offsets past the end
    // of the result. A cutAt beyond the size changes nothing.
    if (cutAt && *cutAt < result.size()) {
        result.resize(*cutAt);
    }
    return result;
}

Layout DataFile::layout() const {
    Layout layout;
    // Runs the whole serialisation for its marks alone; the bytes are dropped.
    bytes(&layout);
    return layout;
}

void DataFile::write(const std::filesystem::path& path) const {
    WriteBytes(path, bytes());
}

std::string StringBytes(const FileString& text) {
    Out out(nullptr);
    out.string("", text);
    return out.take();
}

std::string HeaderBytes(const Header& header, std::uint32_t categoryCount,
                        std::uint32_t globalCount) {
    Out out(nullptr);
    WriteHeader(out, header, categoryCount, globalCount);
    return out.take();
}

// The values stand alone, with no count or magic before them; an empty vector gives an empty file.
std::string ToolFileBytes(const std::vector<std::uint32_t>& values) {
    Out out(nullptr);
    for (std::uint32_t value : values) {
        out.u32(value);
    }
    return out.take();
}

void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing before the test flushes the buffer, so a write that fails only then is still
    // reported. A failed open ends in the same exception, as the stream stays in its failed state.
    file.close();
    if (!file) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

}  // namespace vorn::datafile

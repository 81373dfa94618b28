/*
 * Finds texts that are not well-formed UTF-8, converts them from Windows-1252 and saves their
 * files again. ConvertOlderFiles goes through the known files; for each it reads the bytes,
 * decodes them to a Configuration or a PhoneBook, converts the texts and writes the file only if
 * one changed. A converted text is well-formed, so a later run leaves it alone. All of this
 * depends on the code page being UTF-8; otherwise no text counts as older.
 */
#include "OlderFiles.h"

#include <cstdint>
#include <cstring>

#include "ConfigFiles.h"
#include "Kernel/CodePage.h"

namespace vorn::config {

namespace {
// The part of a face name the launcher reads: up to its zero.
std::string_view ShownFace(const std::string& face) {
    return std::string_view(face).substr(0, face.find('\0'));
}

bool Convert(std::string& text) {
    // The result tells whether the text changed, and the callers use it to decide whether to save.
    // A lone byte E9, an accented e, is not well-formed and becomes the two bytes C3 A9.
    if (!IsOlderText(text)) return false;
    text = kernel::windows1252ToUtf8(text);
    return true;
}

// The visible part, up to a zero byte, is converted; what stands after the zero is kept when
// there is still room for it.
bool ConvertFaceName(std::string& face) {
    std::size_t zero = face.find('\0');
    std::string shown(ShownFace(face));
    if (!Convert(shown)) return false;
    std::string tail = zero == std::string::npos ? "" : face.substr(zero);
    // The launcher needs its zero within the 32 bytes.
    shown.resize(kernel::ansiPrefixLength(shown, kFaceNameSize - 1));
    // Conversion can lengthen the name. With 10 visible bytes and a tail of 22, one accented
    // letter makes 11 + 22 = 33, which is over 32, so the tail is dropped.
    face = shown + (shown.size() + tail.size() <= kFaceNameSize ? tail : "");
    return true;
}

bool ConvertButtons(std::vector<Button>& buttons) {
    bool any = false;
    for (Button& button : buttons) {
        // The |= evaluates its right side each time; a short-circuiting || would stop converting
        // after the first change.
        any |= Convert(button.prefix);
        any |= Convert(button.name);
        any |= Convert(button.suffix);
    }
    return any;
}

// Every text of the configuration, the face names apart.
std::vector<const std::string*> Texts(const Configuration& config) {
    // Holds pointers into config, so the list is good only while config lives and its vectors are
    // not changed.
    std::vector<const std::string*> texts;
    for (const Category& category : config.categories) {
        texts.push_back(&category.name);
        texts.push_back(&category.folder);
        for (const Button& b : category.buttons)
            texts.insert(texts.end(), {&b.prefix, &b.name, &b.suffix});
    }
    for (const Button& b : config.globals)
        texts.insert(texts.end(), {&b.prefix, &b.name, &b.suffix});
    return texts;
}

std::vector<std::string*> FaceNames(Header& header) {
    return {&header.categoryStyle.font.faceName, &header.appStyle.font.faceName,
            &header.globalStyle.font.faceName};
}

// The text-mode translation of the phone book's bytes.
std::string WithoutCarriageReturns(std::string_view file) {
    std::string bytes;
    bytes.reserve(file.size());
    for (std::size_t i = 0; i < file.size(); ++i) {
        // Drops a '\r' just before a '\n'; a lone one is data and stays.
        if (file[i] == '\r' && i + 1 < file.size() && file[i + 1] == '\n') continue;
        bytes += file[i];
    }
    return bytes;
}

std::string WithCarriageReturns(std::string_view bytes) {
    std::string file;
    file.reserve(bytes.size() + bytes.size() / 16);
    for (char c : bytes) {
        // The numbers are affected too: a length of 10 has the low byte 0A, which the file holds
        // as 0D 0A. Reading must undo this before any length is decoded.
        if (c == '\n') file += '\r';
        file += c;
    }
    return file;
}

class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    std::optional<std::uint32_t> u32() {
        // at_ never passes the size, so the subtraction cannot wrap.
        if (bytes_.size() - at_ < 4) return std::nullopt;
        std::uint32_t value = 0;
        // Goes from the last byte to the first, as the lowest byte is stored first: 0A 00 00 00
        // gives 10.
        for (std::size_t i = 4; i > 0; --i) {
            value = (value << 8) | static_cast<unsigned char>(bytes_[at_ + i - 1]);
        }
        at_ += 4;
        return value;
    }
    // A String: its length counts the zero that ends it.
    std::optional<std::string> text() {
        std::optional<std::uint32_t> length = u32();
        // Zero is refused first, because *length - 1 would wrap below. The length is checked
        // against the bytes left before the ending zero is looked at.
        if (!length || *length == 0 || bytes_.size() - at_ < *length ||
            bytes_[at_ + *length - 1] != '\0') {
            return std::nullopt;
        }
        std::string value(bytes_.substr(at_, *length - 1));
        at_ += *length;
        return value;
    }
    std::string_view rest() const { return bytes_.substr(at_); }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

void PutU32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void PutText(std::string& out, const std::string& text) {
    // Counts the ending zero, as Reader::text expects: "Ann" is stored with length 4.
    PutU32(out, static_cast<std::uint32_t>(text.size() + 1));
    out += text;
    out += '\0';
}

bool ConvertDataFile(const std::string& path, std::string& error) {
    std::string bytes;
    if (!ReadWholeFile(path, kMaxConfigFileSize, bytes, error)) return false;
    DataFileRead read = ReadDataFile(bytes);
    // False means there is nothing to report: the file could not be decoded or holds no older
    // text, and it stays as it is. True means older text was found, and a failure to save it is
    // then told through error.
    if (!read.ok || !ConvertOlderTexts(read.config)) return false;
    std::string converted;
    // The bytes after the last record go too, as every save of the program leaves them out.
    if (!WriteDataFile(read.config, converted, error)) return true;
    SaveFileSafely(path, converted, error);
    return true;
}

bool ConvertPhoneBook(const std::string& path, std::string& error) {
    std::string bytes;
    if (!ReadWholeFile(path, kMaxConfigFileSize, bytes, error)) return false;
    std::optional<PhoneBook> book = ReadPhoneBook(bytes);
    if (!book || !ConvertOlderTexts(*book)) return false;
    SaveFileSafely(path, WritePhoneBook(*book), error);
    return true;
}

}  // namespace

bool IsOlderText(std::string_view text) {
    return kernel::ansiIsUtf8() && !kernel::isWellFormedUtf8(text);
}

bool HoldsOlderTexts(const Configuration& config) {
    // Looks at the same texts as ConvertOlderTexts but changes nothing; a text field added to one
    // must be added to the other.
    for (const std::string* text : Texts(config)) {
        if (IsOlderText(*text)) return true;
    }
    const Header& h = config.header;
    for (const BoxStyle* style : {&h.categoryStyle, &h.appStyle, &h.globalStyle}) {
        if (IsOlderText(ShownFace(style->font.faceName))) return true;
    }
    return false;
}

bool ConvertOlderTexts(Configuration& config) {
    bool any = false;
    for (Category& category : config.categories) {
        any |= Convert(category.name);
        any |= Convert(category.folder);
        any |= ConvertButtons(category.buttons);
    }
    any |= ConvertButtons(config.globals);
    for (std::string* face : FaceNames(config.header)) any |= ConvertFaceName(*face);
    return any;
}

std::optional<PhoneBook> ReadPhoneBook(std::string_view file) {
    std::string bytes = WithoutCarriageReturns(file);
    Reader reader(bytes);
    std::optional<std::uint32_t> count = reader.u32();
    if (!count) return std::nullopt;
    PhoneBook book;
    // The count comes from the file, so nothing is reserved for it; if it is too large, the first
    // missing entry ends the reading with no result.
    for (std::uint32_t i = 0; i < *count; ++i) {
        std::optional<std::string> name = reader.text();
        std::optional<std::string> number = name ? reader.text() : std::nullopt;
        if (!number) return std::nullopt;
        book.entries.push_back({std::move(*name), std::move(*number)});
    }
    // What follows the entries is kept undecoded, and WritePhoneBook puts it back after them.
    book.rest = reader.rest();
    return book;
}

std::string WritePhoneBook(const PhoneBook& book) {
    std::string bytes;
    PutU32(bytes, static_cast<std::uint32_t>(book.entries.size()));
    for (const PhoneEntry& entry : book.entries) {
        PutText(bytes, entry.name);
        PutText(bytes, entry.number);
    }
    return WithCarriageReturns(bytes + book.rest);
}

bool ConvertOlderTexts(PhoneBook& book) {
    bool any = false;
    for (PhoneEntry& entry : book.entries) {
        any |= Convert(entry.name);
        any |= Convert(entry.number);
    }
    return any;
}

std::vector<OlderFile> ConvertOlderFiles(const std::string& folder) {
    std::vector<OlderFile> done;
    if (!kernel::ansiIsUtf8()) return done;
    struct Kind {
        const char* name;
        bool (*convert)(const std::string&, std::string&);
    };
    for (const Kind& kind :
         {Kind{"VORNData.Cfg", ConvertDataFile}, Kind{"VORNBasic.Cfg", ConvertDataFile},
          Kind{"PhoneList.cfg", ConvertPhoneBook}}) {
        std::string error;
        // Each file is handled by itself, so a failure in one does not stop the next. An error set
        // along with a false result is dropped.
        if (kind.convert(folder + "/" + kind.name, error)) done.push_back({kind.name, error});
    }
    return done;
}

}  // namespace vorn::config

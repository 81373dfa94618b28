// Reading of extended dialog templates: little-endian words, texts of 16-bit characters ended by
// a zero, each item aligned on four bytes from the start of the template.
#include "DialogTemplate.h"

namespace vorn::user {

namespace {

// A read past the end clears ok_ for good, and word() then returns 0 without moving. Callers can
// therefore read a run of fields and test ok() once at the end.
class Reader {
public:
    Reader(const BYTE* bytes, std::size_t size) : bytes_(bytes), size_(size) {}

    bool ok() const { return ok_; }

    WORD word() {
        if (!ok_ || at_ + 2 > size_) {
            ok_ = false;
            return 0;
        }
        auto value = static_cast<WORD>(bytes_[at_] | bytes_[at_ + 1] << 8);
        at_ += 2;
        return value;
    }
    // The low word is read in a statement of its own, since | does not fix the order of its
    // operands. Bytes 78 56 34 12 give 0x12345678.
    DWORD dword() {
        DWORD low = word();
        return low | static_cast<DWORD>(word()) << 16;
    }
    // Going through SHORT keeps the sign: 0xFFFF is -1, not 65535.
    int coord() { return static_cast<SHORT>(word()); }
    // Characters beyond the ANSI range become '?'.
    std::string text() {
        std::string s;
        while (ok_) {
            WORD c = word();
            if (c == 0) break;
            s += c < 0x100 ? static_cast<char>(c) : '?';
        }
        return s;
    }
    // Looks at two bytes without consuming them, so that a text keeps its first character. FF FF
    // 80 00 gives ordinal 0x80; a lone zero word gives an empty text.
    NameOrOrdinal nameOrOrdinal() {
        NameOrOrdinal n;
        if (at_ + 2 <= size_ && bytes_[at_] == 0xFF && bytes_[at_ + 1] == 0xFF) {
            word();
            n.ordinal = word();
        } else {
            n.text = text();
        }
        return n;
    }
    void skip(std::size_t count) {
        if (at_ + count > size_) {
            ok_ = false;
            return;
        }
        at_ += count;
    }
    // From offset 30 this skips 2 bytes to 32; from 32 it skips none.
    void align() { skip(((at_ + 3) & ~std::size_t{3}) - at_); }

private:
    const BYTE* bytes_;
    std::size_t size_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

constexpr DWORD kSetFont = 0x0040;

}  // namespace

std::optional<DialogTemplate> readDialogTemplate(const BYTE* bytes, std::size_t size) {
    if (bytes == nullptr) return std::nullopt;
    Reader r(bytes, size);
    // Input too short for these words fails here too, as a failed read gives 0.
    if (r.word() != 1 || r.word() != 0xFFFF) return std::nullopt;
    DialogTemplate t;
    t.helpId = r.dword();
    t.exStyle = r.dword();
    t.style = r.dword();
    WORD count = r.word();
    t.x = r.coord();
    t.y = r.coord();
    t.cx = r.coord();
    t.cy = r.coord();
    t.menu = r.nameOrOrdinal();
    t.cls = r.nameOrOrdinal();
    t.title = r.text();
    if (t.style & kSetFont) {
        t.points = r.word();
        t.weight = r.word();
        // Only the low byte is used; the high one is dropped.
        WORD italicAndCharset = r.word();
        t.italic = (italicAndCharset & 0xFF) != 0;
        t.face = r.text();
    }
    // Testing ok() stops a large count from adding blank items once the bytes have run out.
    for (WORD i = 0; i < count && r.ok(); ++i) {
        r.align();
        DialogItem item;
        item.helpId = r.dword();
        item.exStyle = r.dword();
        item.style = r.dword();
        item.x = r.coord();
        item.y = r.coord();
        item.cx = r.coord();
        item.cy = r.coord();
        item.id = r.dword();
        item.cls = r.nameOrOrdinal();
        item.title = r.nameOrOrdinal();
        r.skip(r.word());  // the creation data, not passed on
        t.items.push_back(std::move(item));
    }
    // An item cut short has already been added, so the whole result is dropped.
    if (!r.ok()) return std::nullopt;
    return t;
}

}  // namespace vorn::user

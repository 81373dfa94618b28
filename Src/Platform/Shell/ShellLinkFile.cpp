/*
 * Turns the bytes of a Windows shortcut into a ShellLinkData, and a ShellLinkRecipe into such
 * bytes. Both directions keep one sequence: a fixed header whose flags say what follows, then an
 * optional ID list, an optional LinkInfo block with the target's path, and up to five counted
 * strings. The parser moves one Cursor through the file and gives nullopt when a part does not
 * hold together; the writer works out the flags first, then appends the parts to a Writer. Only
 * the flags mark a part as present, so flags and order must agree in both halves.
 */
#include "ShellLinkFile.h"

#include <stdexcept>
#include <string_view>
#include <utility>

#include "../Api/Com.h"
#include "../Api/Shell.h"
#include "../Api/User.h"
#include "../Kernel/CodePage.h"

namespace vorn::shell {

namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::size_t kHeaderSize = 0x4C;
// Seven 32-bit fields, 28 bytes; the Unicode header adds two more offsets and so has 36.
constexpr std::size_t kLinkInfoMinimalHeader = 0x1C;
constexpr std::size_t kLinkInfoUnicodeHeader = 0x24;
constexpr std::size_t kVolumeIdMinimalSize = 0x10;
// As a label offset this value is also a marker: it says that a second offset, for a UTF-16 label,
// stands at byte 16.
constexpr std::size_t kVolumeIdUnicodeLabel = 0x14;
constexpr std::size_t kNetworkLinkMinimalSize = 0x14;
constexpr DWORD kVolumeIdAndLocalBasePath = 0x1;
constexpr DWORD kCommonNetworkRelativeLink = 0x2;
constexpr DWORD kDriveFixed = 3;

// Little-endian fields at an offset that the caller has checked against the block.
WORD u16At(Bytes bytes, std::size_t at) {
    return static_cast<WORD>(bytes[at] | (bytes[at + 1] << 8));
}

// Each byte is widened before its shift, since a high byte of 0x80 or more shifted by 24 would not
// fit a signed int.
DWORD u32At(Bytes bytes, std::size_t at) {
    return static_cast<DWORD>(bytes[at]) | (static_cast<DWORD>(bytes[at + 1]) << 8) |
           (static_cast<DWORD>(bytes[at + 2]) << 16) | (static_cast<DWORD>(bytes[at + 3]) << 24);
}

// Reads the file front to back; any read past the end fails the cursor for good.
class Cursor {
public:
    explicit Cursor(Bytes bytes) : bytes_(bytes) {}

    bool ok() const { return ok_; }
    std::size_t offset() const { return at_; }

    std::optional<Bytes> take(std::size_t count) {
        // at_ never passes the end, so the subtraction cannot wrap, whereas at_ + count could for
        // a huge count.
        if (!ok_ || count > bytes_.size() - at_) {
            ok_ = false;
            return std::nullopt;
        }
        Bytes chunk = bytes_.subspan(at_, count);
        at_ += count;
        return chunk;
    }
    // Gives 0 after a failed read, which looks like a real zero; callers tell the two apart by
    // ok() or by the next take().
    WORD u16() {
        std::optional<Bytes> chunk = take(2);
        return chunk ? u16At(*chunk, 0) : 0;
    }
    DWORD u32() {
        std::optional<Bytes> chunk = take(4);
        return chunk ? u32At(*chunk, 0) : 0;
    }
    // A LinkInfo block begins with its own size, which counts that field too.
    std::optional<Bytes> sizedBlock() {
        if (!ok_ || bytes_.size() - at_ < 4) {
            ok_ = false;
            return std::nullopt;
        }
        // The size is peeked at without moving the cursor, so the block keeps its size field and
        // the offsets inside it count from its own start. A size of 0 gives an empty block, which
        // parseLinkInfo rejects.
        return take(u32At(bytes_, at_));
    }

private:
    Bytes bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

// The first three fields are little-endian numbers and the last eight bytes are copied in order,
// 16 bytes in all; Writer::guid is the reverse.
GUID guidAt(Bytes bytes, std::size_t at) {
    GUID guid{u32At(bytes, at), u16At(bytes, at + 4), u16At(bytes, at + 6), {}};
    for (std::size_t i = 0; i < 8; ++i) {
        guid.Data4[i] = bytes[at + 8 + i];
    }
    return guid;
}

// NUL-terminated strings inside a block, starting at an offset already checked to lie in it.
std::optional<std::string> ansiStringAt(Bytes block, std::size_t at) {
    // The terminator has to lie within the block: text that runs to the end without one gives
    // nullopt, not a shortened string.
    for (std::size_t end = at; end < block.size(); ++end) {
        if (block[end] == 0) {
            return std::string(reinterpret_cast<const char*>(block.data() + at), end - at);
        }
    }
    return std::nullopt;
}

std::optional<std::string> wideStringAt(Bytes block, std::size_t at) {
    std::u16string wide;
    // Stops when fewer than two bytes are left, so an odd byte at the end is never read as half a
    // unit.
    for (std::size_t unit = at; block.size() - unit >= 2; unit += 2) {
        char16_t c = u16At(block, unit);
        if (c == 0) {
            return kernel::wideToAnsi(wide);
        }
        wide += c;
    }
    return std::nullopt;
}

bool volumeIdIsSound(Bytes volume) {
    if (volume.size() < 4) {
        return false;
    }
    std::size_t size = u32At(volume, 0);
    // A size of exactly 0x10 would leave no room for a label; the smallest that passes is 0x11, a
    // lone NUL, which is what writeLinkInfo makes.
    if (size <= kVolumeIdMinimalSize || size > volume.size()) {
        return false;
    }
    // Cut to the stated size, so that a label cannot find its terminator in the data that follows
    // the volume ID.
    volume = volume.first(size);
    std::size_t label = u32At(volume, 12);
    if (label == kVolumeIdUnicodeLabel) {
        // The UTF-16 label's offset follows the ANSI one; the label comes after both.
        std::size_t wideLabel = size >= kVolumeIdUnicodeLabel ? u32At(volume, 16) : 0;
        return wideLabel >= kVolumeIdUnicodeLabel && wideLabel < size &&
               wideStringAt(volume, wideLabel).has_value();
    }
    return label >= kVolumeIdMinimalSize && label < size && ansiStringAt(volume, label).has_value();
}

bool networkLinkIsSound(Bytes link) {
    if (link.size() < 4) {
        return false;
    }
    std::size_t size = u32At(link, 0);
    if (size < kNetworkLinkMinimalSize || size > link.size()) {
        return false;
    }
    link = link.first(size);
    std::size_t netName = u32At(link, 8);
    return netName >= kNetworkLinkMinimalSize && netName < size &&
           ansiStringAt(link, netName).has_value();
}

// The target's full path from a LinkInfo block; "" when it names no local path.
std::optional<std::string> parseLinkInfo(Bytes info) {
    if (info.size() < kLinkInfoMinimalHeader) {
        return std::nullopt;
    }
    std::size_t headerSize = u32At(info, 4);
    bool hasUnicode = headerSize >= kLinkInfoUnicodeHeader;
    // A header is either exactly 0x1C bytes or at least 0x24; a size between, such as 0x20, is
    // refused. The bound against the block also makes the reads at 28 and 32 below fit.
    if ((headerSize != kLinkInfoMinimalHeader && !hasUnicode) || headerSize > info.size()) {
        return std::nullopt;
    }
    DWORD flags = u32At(info, 8);
    std::size_t volumeId = u32At(info, 12);
    std::size_t localBasePath = u32At(info, 16);
    std::size_t networkLink = u32At(info, 20);
    std::size_t suffix = u32At(info, 24);
    std::size_t wideLocalBasePath = hasUnicode ? u32At(info, 28) : 0;
    std::size_t wideSuffix = hasUnicode ? u32At(info, 32) : 0;
    // Offsets count from the start of the block, and one that points back into the header is
    // refused.
    auto inBody = [&](std::size_t at) { return at >= headerSize && at < info.size(); };

    // A zero offset is a string the writer left out. A link that an older Windows wrote holds
    // its ANSI paths in Windows-1252.
    auto readAnsi = [&](std::size_t at) -> std::optional<std::string> {
        if (at == 0) return std::string();
        std::optional<std::string> text = inBody(at) ? ansiStringAt(info, at) : std::nullopt;
        return text ? std::optional(kernel::ansiFromStoredText(*text)) : std::nullopt;
    };
    auto readWide = [&](std::size_t at) -> std::optional<std::string> {
        if (at == 0) return std::string();
        return inBody(at) ? wideStringAt(info, at) : std::nullopt;
    };

    // Both suffixes are read before the flags are looked at, so a bad suffix offset spoils a link
    // to a network share too.
    std::optional<std::string> suffixText = readAnsi(suffix);
    std::optional<std::string> wideSuffixText = readWide(wideSuffix);
    if (!suffixText || !wideSuffixText) {
        return std::nullopt;
    }
    if ((flags & kCommonNetworkRelativeLink) != 0 &&
        (!inBody(networkLink) || !networkLinkIsSound(info.subspan(networkLink)))) {
        return std::nullopt;
    }
    if ((flags & kVolumeIdAndLocalBasePath) == 0) {
        return std::string();  // a network share: not a path the layer can open
    }
    // A zero base path needs its own test here, because readAnsi takes zero as an empty string.
    if (!inBody(volumeId) || !volumeIdIsSound(info.subspan(volumeId)) || localBasePath == 0) {
        return std::nullopt;
    }
    std::optional<std::string> base = readAnsi(localBasePath);
    std::optional<std::string> wideBase = readWide(wideLocalBasePath);
    if (!base || !wideBase) {
        return std::nullopt;
    }
    // The UTF-16 form, when there is one, keeps characters the writer's code page could not.
    if (wideLocalBasePath != 0) {
        // A block may have a UTF-16 base but no UTF-16 suffix; the ANSI suffix then completes the
        // path. "C:\docs\" with the suffix "a.txt" gives "C:\docs\a.txt".
        return *wideBase + (wideSuffix != 0 ? *wideSuffixText : *suffixText);
    }
    return *base + *suffixText;
}

std::optional<std::string> readCountedString(Cursor& cursor, bool unicode) {
    std::size_t count = cursor.u16();
    // The count is in characters, not bytes: a count of 3 takes 6 bytes from a Unicode link and 3
    // from an ANSI one.
    std::optional<Bytes> text = cursor.take(unicode ? count * 2 : count);
    if (!text) {
        return std::nullopt;
    }
    if (!unicode) {
        return kernel::ansiFromStoredText(
            std::string_view(reinterpret_cast<const char*>(text->data()), text->size()));
    }
    std::u16string wide(count, u'\0');
    for (std::size_t i = 0; i < count; ++i) {
        wide[i] = u16At(*text, i * 2);
    }
    return kernel::wideToAnsi(wide);
}

int knownShowCommand(DWORD value) {
    // Any other value is to be taken as a normal window.
    return value == SW_SHOWMAXIMIZED || value == SW_SHOWMINNOACTIVE ? static_cast<int>(value)
                                                                    : SW_SHOWNORMAL;
}

}  // namespace

std::optional<ShellLinkData> parseShellLink(std::span<const std::uint8_t> file) {
    Cursor cursor(file);
    std::optional<Bytes> header = cursor.take(kHeaderSize);
    if (!header || u32At(*header, 0) != kHeaderSize ||
        !IsEqualGUID(guidAt(*header, 4), CLSID_ShellLink)) {
        return std::nullopt;
    }
    ShellLinkData link;
    link.linkFlags = u32At(*header, 0x14);
    link.fileAttributes = u32At(*header, 0x18);
    // The field is signed: 0xFFFFFFFF reads as -1.
    link.iconIndex = static_cast<std::int32_t>(u32At(*header, 0x38));
    link.showCommand = knownShowCommand(u32At(*header, 0x3C));
    link.hotkey = u16At(*header, 0x40);

    if ((link.linkFlags & kHasLinkTargetIdList) != 0) {
        // The ID list is stepped over unread. If it runs past the end the cursor stays failed,
        // which a later read or the last ok() test turns into nullopt.
        cursor.take(cursor.u16());
    }
    if ((link.linkFlags & kHasLinkInfo) != 0) {
        std::optional<Bytes> info = cursor.sizedBlock();
        std::optional<std::string> path = info ? parseLinkInfo(*info) : std::nullopt;
        if (!path) {
            return std::nullopt;
        }
        // This flag drops only the path; the block must still be sound, since the strings are
        // found by stepping over it.
        if ((link.linkFlags & kForceNoLinkInfo) == 0) {
            link.localBasePath = std::move(*path);
        }
    }
    bool unicode = (link.linkFlags & kIsUnicode) != 0;
    // The table is in file order, not just a lookup: the strings carry no tag, so swapping two
    // rows would put each text in the other's field. writeShellLink keeps the same order.
    const std::pair<DWORD, std::string*> strings[] = {
        {kHasName, &link.description},          {kHasRelativePath, &link.relativePath},
        {kHasWorkingDir, &link.workingDir},     {kHasArguments, &link.arguments},
        {kHasIconLocation, &link.iconLocation},
    };
    for (const auto& [flag, text] : strings) {
        if ((link.linkFlags & flag) == 0) {
            continue;
        }
        std::optional<std::string> value = readCountedString(cursor, unicode);
        if (!value) {
            return std::nullopt;
        }
        *text = std::move(*value);
    }
    // Catches an ID list cut short when no later part is flagged, as nothing else would have
    // noticed it.
    if (!cursor.ok()) {
        return std::nullopt;
    }
    return link;
}

namespace {

class Writer {
public:
    void u8(std::uint8_t value) { bytes_.push_back(value); }
    // Writes the low 16 bits, low byte first; higher bits are dropped without notice.
    void u16(std::size_t value) {
        u8(static_cast<std::uint8_t>(value));
        u8(static_cast<std::uint8_t>(value >> 8));
    }
    void u32(std::size_t value) {
        u16(value & 0xFFFF);
        u16((value >> 16) & 0xFFFF);
    }
    void guid(const GUID& id) {
        u32(id.Data1);
        u16(id.Data2);
        u16(id.Data3);
        for (BYTE b : id.Data4) {
            u8(b);
        }
    }
    void ansiz(std::string_view text) {
        append(text);
        u8(0);
    }
    void widez(std::string_view text) {
        for (char16_t c : kernel::ansiToWide(text)) {
            u16(c);
        }
        u16(0);
    }
    void append(std::string_view text) { bytes_.insert(bytes_.end(), text.begin(), text.end()); }
    void append(const Writer& other) {
        bytes_.insert(bytes_.end(), other.bytes_.begin(), other.bytes_.end());
    }
    void zeros(std::size_t count) { bytes_.insert(bytes_.end(), count, 0); }
    std::size_t size() const { return bytes_.size(); }
    // Moves the buffer out, so it has to be the last call on a Writer.
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

// The shell's folder for the computer, the root of a drive's ID list.
constexpr GUID kComputerFolder = {
    0x20D04FE0, 0x3AEA, 0x1069, {0xA2, 0xD8, 0x08, 0x00, 0x2B, 0x30, 0x30, 0x9D}};

void writeIdList(Writer& out, const std::string& target) {
    // A target without a drive letter, an empty one included, gets the C: drive.
    char drive = target.size() >= 2 && target[1] == ':' ? target[0] : 'C';
    // Built apart because its size goes in front. That size counts the end mark but not itself: 20
    // + 25 + 2 = 47.
    Writer list;
    list.u16(0x14);  // Computer
    list.u8(0x1F);
    list.u8(0x50);
    list.guid(kComputerFolder);
    constexpr std::size_t kDriveItemSize = 0x19;
    list.u16(kDriveItemSize);  // the drive, its name in a fixed field
    list.u8(0x2F);
    list.ansiz(std::string{drive} + ":\\");
    // Fills the item up to its fixed 25 bytes: 3 for size and type, 4 for "C:\" with its NUL, 18
    // zeros.
    list.zeros(kDriveItemSize - 3 - 4);
    list.u16(0);  // end of the list
    out.u16(list.size());
    out.append(list);
}

void writeLinkInfo(Writer& out, const ShellLinkRecipe& recipe) {
    std::size_t headerSize =
        recipe.unicodeLinkInfo ? kLinkInfoUnicodeHeader : kLinkInfoMinimalHeader;
    // The body is built first, since the header in front of it holds offsets into it. Each offset
    // is headerSize plus the body's length so far: with the Unicode header and "C:\a.txt", the
    // volume ID is at 36, the base path at 36 + 17 = 53, and the suffix at 53 + 9 = 62.
    Writer body;
    std::size_t volumeId = headerSize;
    body.u32(kVolumeIdMinimalSize + 1);
    body.u32(kDriveFixed);
    body.u32(0x1CE5F00D);  // serial number
    body.u32(kVolumeIdMinimalSize);
    body.ansiz("");  // no volume label
    std::size_t localBasePath = headerSize + body.size();
    body.ansiz(recipe.target);
    std::size_t suffix = headerSize + body.size();
    body.ansiz(recipe.pathSuffix);
    std::size_t wideLocalBasePath = headerSize + body.size();
    std::size_t wideSuffix = 0;
    if (recipe.unicodeLinkInfo) {
        body.widez(recipe.target);
        wideSuffix = headerSize + body.size();
        body.widez(recipe.pathSuffix);
    }

    // The total counts this field as well, as Cursor::sizedBlock expects.
    out.u32(headerSize + body.size());
    out.u32(headerSize);
    out.u32(kVolumeIdAndLocalBasePath);
    out.u32(volumeId);
    out.u32(localBasePath);
    out.u32(0);  // no network share
    out.u32(suffix);
    if (recipe.unicodeLinkInfo) {
        out.u32(wideLocalBasePath);
        out.u32(wideSuffix);
    }
    out.append(body);
}

void writeCountedString(Writer& out, const std::string& text, bool unicode) {
    // The count field has 16 bits; a longer text would wrap and shift every part after it, so it
    // throws instead.
    if (text.size() > 0xFFFF) {
        throw std::length_error("shell link string longer than 65535 characters");
    }
    out.u16(text.size());
    if (!unicode) {
        out.append(text);
        return;
    }
    for (char16_t c : kernel::ansiToWide(text)) {
        out.u16(c);
    }
}

}  // namespace

// Throws std::length_error when one of the five strings is too long for its count.
std::vector<std::uint8_t> writeShellLink(const ShellLinkRecipe& recipe) {
    const std::pair<DWORD, const std::optional<std::string>*> strings[] = {
        {kHasName, &recipe.description},          {kHasRelativePath, &recipe.relativePath},
        {kHasWorkingDir, &recipe.workingDir},     {kHasArguments, &recipe.arguments},
        {kHasIconLocation, &recipe.iconLocation},
    };
    DWORD flags = 0;
    flags |= recipe.idList ? kHasLinkTargetIdList : 0;
    flags |= recipe.target.empty() ? 0 : kHasLinkInfo;
    flags |= recipe.unicode ? kIsUnicode : 0;
    for (const auto& [flag, text] : strings) {
        // What counts is whether the string was given, not whether it has text: a given empty
        // string is flagged and written with a count of 0.
        flags |= text->has_value() ? flag : 0;
    }

    Writer out;
    out.u32(kHeaderSize);
    out.guid(CLSID_ShellLink);
    out.u32(flags);
    out.u32(recipe.fileAttributes);
    out.zeros(3 * 8);  // creation, access and write times
    out.u32(0);        // target size
    // The cast keeps the bits of a negative index, so -1 comes back as -1 from parseShellLink.
    out.u32(static_cast<DWORD>(recipe.iconIndex));
    out.u32(static_cast<DWORD>(recipe.showCommand));
    out.u16(recipe.hotkey);
    out.zeros(2 + 4 + 4);  // reserved

    // These tests have to match those that set the flags above; a part written without its flag
    // would be read as the next part.
    if (recipe.idList) {
        writeIdList(out, recipe.target);
    }
    if (!recipe.target.empty()) {
        writeLinkInfo(out, recipe);
    }
    for (const auto& [flag, text] : strings) {
        if (text->has_value()) {
            writeCountedString(out, **text, recipe.unicode);
        }
    }
    out.u32(0);  // terminal block: no extra data
    return out.take();
}

}  // namespace vorn::shell

/*
 * Decodes the property's bytes in one forward pass and derives the caret's blink time from the
 * result. parseXSettings reads the header, whose first byte fixes the byte order of the numbers
 * after it, then calls readSetting once for each setting the header announces. A failed read
 * travels up as an empty optional, so a caller gets the complete list or nothing.
 * caretBlinkTimeFrom works on such a list alone and needs no reader.
 */
#include "XSettings.h"

#include <algorithm>

#include "../Host.h"

namespace vorn::host {

namespace {

constexpr unsigned char kLsbFirst = 0;
constexpr unsigned char kMsbFirst = 1;
// The shortest toggle: GTK's shortest cycle is 100 ms.
constexpr UINT kShortestBlink = 50;

// Rounds up to a multiple of four: 5 gives 8, and 8 stays 8. The sum wraps for an n within three
// of the type's maximum, so an untrusted n needs a bound first.
std::size_t padded(std::size_t n) {
    return (n + 3) & ~static_cast<std::size_t>(3);
}

// Reads the property front to back; every read checks that the bytes are there.
class Reader {
public:
    explicit Reader(std::span<const unsigned char> data) : data_(data) {}

    void setMsbFirst(bool msbFirst) { msbFirst_ = msbFirst; }
    // Subtracts rather than adding n to at_, which could wrap for a huge n. The difference cannot:
    // at_ moves only after a check and so stays within the data.
    bool has(std::size_t n) const { return data_.size() - at_ >= n; }

    // Builds the value from its most significant byte down. The bytes 01 02 give 0x0201 with the
    // least significant byte first and 0x0102 otherwise. A failed read leaves the position where
    // it was.
    std::optional<std::uint32_t> number(std::size_t width) {
        if (!has(width)) return std::nullopt;
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < width; ++i) {
            std::size_t from = msbFirst_ ? i : width - 1 - i;
            value = (value << 8) | data_[at_ + from];
        }
        at_ += width;
        return value;
    }
    // n bytes, then the padding to four.
    std::optional<std::string> bytes(std::size_t n) {
        // The plain comparison comes first because padded() can wrap: with a 32-bit size, a length
        // of 0xFFFFFFFD would be padded to 0 and pass has().
        if (n > data_.size() || !has(padded(n))) return std::nullopt;
        std::string text(reinterpret_cast<const char*>(data_.data() + at_), n);
        at_ += padded(n);
        return text;
    }
    bool skip(std::size_t n) {
        if (!has(n)) return false;
        at_ += n;
        return true;
    }

private:
    std::span<const unsigned char> data_;
    std::size_t at_ = 0;
    bool msbFirst_ = false;
};

// Fills only the member that belongs to the type. On false the setting may be partly filled, and
// readSetting drops it.
bool readValue(Reader& in, XSetting& setting) {
    switch (setting.type) {
        case XSetting::Type::Integer: {
            std::optional<std::uint32_t> value = in.number(4);
            if (!value) return false;
            setting.integer = static_cast<std::int32_t>(*value);
            return true;
        }
        case XSetting::Type::String: {
            std::optional<std::uint32_t> length = in.number(4);
            std::optional<std::string> text = length ? in.bytes(*length) : std::nullopt;
            if (!text) return false;
            setting.string = std::move(*text);
            return true;
        }
        case XSetting::Type::Color:
            for (std::uint16_t& channel : setting.color) {
                std::optional<std::uint32_t> value = in.number(2);
                if (!value) return false;
                channel = static_cast<std::uint16_t>(*value);
            }
            return true;
    }
    return false;
}

// One setting: its type, a byte unused, its name, the serial of its last change, its value.
std::optional<XSetting> readSetting(Reader& in) {
    std::optional<std::uint32_t> type = in.number(1);
    // 2 is Color, the last enumerator. The range is checked before the cast below, so a new type
    // needs this limit raised as well as a case in readValue.
    if (!type || *type > 2 || !in.skip(1)) return std::nullopt;
    XSetting setting;
    setting.type = static_cast<XSetting::Type>(*type);
    std::optional<std::uint32_t> nameLength = in.number(2);
    std::optional<std::string> name = nameLength ? in.bytes(*nameLength) : std::nullopt;
    if (!name || !in.skip(4)) return std::nullopt;
    setting.name = std::move(*name);
    if (!readValue(in, setting)) return std::nullopt;
    return setting;
}

// The first match wins. A setting of that name with another type is passed over, as if it were
// absent.
const XSetting* integerNamed(const std::vector<XSetting>& settings, std::string_view name) {
    for (const XSetting& setting : settings) {
        if (setting.name == name && setting.type == XSetting::Type::Integer) return &setting;
    }
    return nullptr;
}

}  // namespace

std::optional<std::vector<XSetting>> parseXSettings(std::span<const unsigned char> data) {
    Reader in(data);
    std::optional<std::uint32_t> order = in.number(1);
    // A single byte reads the same in either order, so this one can be read before the order is
    // known. The three bytes skipped fill the header's first four.
    if (!order || (*order != kLsbFirst && *order != kMsbFirst) || !in.skip(3)) return std::nullopt;
    in.setMsbFirst(*order == kMsbFirst);
    // The serial is read only to step over it and to be sure it is there.
    std::optional<std::uint32_t> serial = in.number(4);
    std::optional<std::uint32_t> count = in.number(4);
    if (!serial || !count) return std::nullopt;
    std::vector<XSetting> settings;
    // Each setting takes at least twelve bytes: a count beyond that is a lie, not a reservation.
    settings.reserve(std::min<std::size_t>(*count, data.size() / 12));
    for (std::uint32_t i = 0; i < *count; ++i) {
        std::optional<XSetting> setting = readSetting(in);
        if (!setting) return std::nullopt;
        settings.push_back(std::move(*setting));
    }
    return settings;
}

UINT caretBlinkTimeFrom(const std::vector<XSetting>& settings) {
    // Only an explicit 0 decides here; any other value, or none, leaves the answer to the cycle
    // time.
    if (const XSetting* blink = integerNamed(settings, "Net/CursorBlink")) {
        if (blink->integer == 0) return kCaretDoesNotBlink;
    }
    if (const XSetting* cycle = integerNamed(settings, "Net/CursorBlinkTime")) {
        // Half the cycle is one toggle: 1200 gives 600, while 60 gives 30 and is raised to 50.
        // Zero and negative values go on to the default; a negative one would turn huge in the
        // unsigned cast.
        if (cycle->integer > 0)
            return std::max(static_cast<UINT>(cycle->integer) / 2, kShortestBlink);
    }
    return kDefaultCaretBlinkTime;
}

}  // namespace vorn::host

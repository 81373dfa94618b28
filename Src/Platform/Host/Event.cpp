// Recorded effects and their JSON form.
#include "Event.h"

#include <cstdio>
#include <utility>

#include "../Kernel/CodePage.h"

namespace vorn::host {

namespace {

// Holds an event as a name and a list of fields in the order they were added, reads them back by
// key, and writes the whole as one JSON object. The add overloads differ in the variant
// alternative they store, and each returns the event so that calls can be chained. toJson hands
// every value to appendValue, which picks the JSON form from the alternative held. Names, keys and
// texts all pass through jsonQuote, so the output is printable ASCII throughout.
void appendEscape(std::string& out, unsigned code) {
    // Backslash, u, four hex digits and the terminator take seven bytes; the code comes from a
    // char16_t, so it never needs a fifth digit.
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\u%04x", code);
    out += buffer;
}

void appendValue(std::string& out, const Event::Value& value) {
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
        out += std::to_string(*number);
    } else if (const auto* text = std::get_if<std::string>(&value)) {
        out += jsonQuote(*text);
    } else if (const auto* texts = std::get_if<std::vector<std::string>>(&value)) {
        out += '[';
        for (const std::string& item : *texts) {
            out += jsonQuote(item);
            out += ',';
        }
        // Each item leaves a comma behind, and the last one is overwritten by the bracket. An
        // empty list has no comma, and overwriting would destroy the opening bracket.
        if (texts->empty()) {
            out += ']';
        } else {
            out.back() = ']';
        }
    } else {
        // RECT is the one alternative left; a type added to Value without a branch of its own
        // would make std::get throw here.
        const RECT& r = std::get<RECT>(value);
        out += '[';
        for (LONG side : {r.left, r.top, r.right, r.bottom}) {
            out += std::to_string(side);
            out += ',';
        }
        out.back() = ']';
    }
}

}  // namespace

std::string jsonQuote(std::string_view utf8) {
    std::string out = "\"";
    // Ill-formed UTF-8 shows as U+FFFD; everything beyond ASCII as escapes, a character beyond
    // U+FFFF as its surrogate pair.
    for (char16_t c : vorn::kernel::utf8ToWide(utf8, false).value_or(u"")) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20 || c >= 0x7F) {
                    appendEscape(out, c);
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
    return out;
}

Event& Event::add(std::string_view key, std::int64_t value) {
    // The key is not looked up first: adding it twice keeps both fields, toJson writes both, and
    // find returns the earlier one.
    fields_.push_back({std::string(key), value});
    return *this;
}

Event& Event::add(std::string_view key, std::string_view value) {
    fields_.push_back({std::string(key), std::string(value)});
    return *this;
}

Event& Event::addAnsi(std::string_view key, std::string_view ansi) {
    // The converted temporary lives until add returns, and add copies it.
    return add(key, vorn::kernel::ansiToUtf8(ansi));
}

Event& Event::add(std::string_view key, const RECT& rect) {
    fields_.push_back({std::string(key), rect});
    return *this;
}

Event& Event::add(std::string_view key, std::vector<std::string> texts) {
    fields_.push_back({std::string(key), std::move(texts)});
    return *this;
}

const Event::Field* Event::find(std::string_view key) const {
    for (const Field& field : fields_) {
        if (field.key == key) {
            // The pointer leads into fields_, so a later add may leave it dangling.
            return &field;
        }
    }
    return nullptr;
}

std::string Event::str(std::string_view key) const {
    const Field* field = find(key);
    if (field == nullptr) {
        return {};
    }
    const auto* text = std::get_if<std::string>(&field->value);
    return text ? *text : std::string();
}

std::int64_t Event::num(std::string_view key) const {
    const Field* field = find(key);
    if (field == nullptr) {
        return 0;
    }
    const auto* number = std::get_if<std::int64_t>(&field->value);
    return number ? *number : 0;
}

std::vector<std::string> Event::texts(std::string_view key) const {
    const Field* field = find(key);
    if (field == nullptr) {
        return {};
    }
    const auto* texts = std::get_if<std::vector<std::string>>(&field->value);
    return texts ? *texts : std::vector<std::string>();
}

std::string Event::toJson() const {
    std::string out = "{\"ev\":";
    out += jsonQuote(ev_);
    // The name is already written, so each field can start with a comma: Event("sound") with ms 5
    // gives {"ev":"sound","ms":5}.
    for (const Field& field : fields_) {
        out += ',';
        out += jsonQuote(field.key);
        out += ':';
        appendValue(out, field.value);
    }
    out += "}";
    return out;
}

}  // namespace vorn::host

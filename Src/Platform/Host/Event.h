// One outside effect, recorded by the host: an event name and ordered fields, written as one JSON
// object per line ({"ev":"messagebox","title":...}).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "../Api/Types.h"

namespace vorn::host {

class Event {
public:
    using Value = std::variant<std::int64_t, std::string, RECT, std::vector<std::string>>;
    struct Field {
        std::string key;
        Value value;
    };

    explicit Event(std::string_view ev) : ev_(ev) {}

    Event& add(std::string_view key, std::int64_t value);
    Event& add(std::string_view key, std::string_view value);
    Event& add(std::string_view key, const char* value) {
        return add(key, std::string_view(value));
    }
    // A text in the program's ANSI code page, recorded in UTF-8.
    Event& addAnsi(std::string_view key, std::string_view ansi);
    Event& add(std::string_view key, const RECT& rect);
    Event& add(std::string_view key, std::vector<std::string> texts);  // a JSON array

    const std::string& ev() const { return ev_; }
    const std::vector<Field>& fields() const { return fields_; }
    const Field* find(std::string_view key) const;
    std::string str(std::string_view key) const;                 // "" when absent or not text
    std::int64_t num(std::string_view key) const;                // 0 when absent or not a number
    std::vector<std::string> texts(std::string_view key) const;  // empty when absent

    std::string toJson() const;

private:
    std::string ev_;
    std::vector<Field> fields_;
};

// JSON string literal of a UTF-8 text: the events' texts are UTF-8, so that a name from the
// desktop is recorded whole whatever the code page; the program's own ANSI texts are turned into
// UTF-8 where they are recorded (kernel::ansiToUtf8).
std::string jsonQuote(std::string_view utf8);

}  // namespace vorn::host

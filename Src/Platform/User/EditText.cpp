#include "EditText.h"

#include <algorithm>
#include <utility>

namespace vorn::user {

namespace {

// The kinds of character a word is made of: letters and digits (the accented letters of
// Windows-1252 among them), blanks, and the rest.
enum class CharKind { Word, Blank, Other };

CharKind kindOf(char c) {
    auto u = static_cast<unsigned char>(c);
    if (u == ' ' || u == '\t') return CharKind::Blank;
    if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_' ||
        u >= 0xC0) {
        return CharKind::Word;
    }
    return CharKind::Other;
}

// The small letters of Windows-1252 beyond ASCII whose capitals are not 0x20 below them.
constexpr std::pair<unsigned char, unsigned char> kOtherCases[] = {
    {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9E, 0x8E}, {0xFF, 0x9F}};

}  // namespace

char upperAnsi(char c) {
    auto u = static_cast<unsigned char>(c);
    if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7)) {
        return static_cast<char>(u - 0x20);
    }
    for (auto [small, capital] : kOtherCases) {
        if (u == small) return static_cast<char>(capital);
    }
    return c;
}

char lowerAnsi(char c) {
    auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7)) {
        return static_cast<char>(u + 0x20);
    }
    for (auto [small, capital] : kOtherCases) {
        if (u == capital) return static_cast<char>(small);
    }
    return c;
}

EditText::EditText(std::string text, std::size_t caret, std::size_t anchor)
    : text_(std::move(text)),
      caret_(std::min(caret, text_.size())),
      anchor_(std::min(anchor, text_.size())) {}

void EditText::setText(std::string text) {
    text_ = std::move(text);
    caret_ = anchor_ = 0;
}

void EditText::select(long start, long end) {
    if (start < 0) {
        anchor_ = caret_;
        return;
    }
    std::size_t last = text_.size();
    anchor_ = std::min(static_cast<std::size_t>(start), last);
    caret_ = end < 0 ? last : std::min(static_cast<std::size_t>(end), last);
}

void EditText::moveTo(std::size_t pos, bool extend) {
    caret_ = std::min(pos, text_.size());
    if (!extend) anchor_ = caret_;
}

void EditText::left(bool extend, bool byWord) {
    if (!extend && !byWord && hasSelection()) {
        moveTo(selectionStart(), false);
        return;
    }
    moveTo(byWord ? previousWordStart(caret_) : (caret_ > 0 ? caret_ - 1 : 0), extend);
}

void EditText::right(bool extend, bool byWord) {
    if (!extend && !byWord && hasSelection()) {
        moveTo(selectionEnd(), false);
        return;
    }
    moveTo(byWord ? nextWordStart(caret_) : caret_ + 1, extend);
}

std::size_t EditText::room(std::size_t limit) const {
    std::size_t kept = text_.size() - (selectionEnd() - selectionStart());
    return kept < limit ? limit - kept : 0;
}

EditText::Fit EditText::replaceSelection(std::string_view insert, std::size_t limit) {
    std::size_t start = selectionStart();
    std::size_t taken = std::min(insert.size(), room(limit));
    if (taken == 0 && !insert.empty()) return Fit::None;
    text_.replace(start, selectionEnd() - start, insert.substr(0, taken));
    caret_ = anchor_ = start + taken;
    return taken == insert.size() ? Fit::All : Fit::Part;
}

bool EditText::deleteBack() {
    if (!hasSelection()) {
        if (caret_ == 0) return false;
        anchor_ = caret_ - 1;
    }
    replaceSelection({}, text_.size());
    return true;
}

bool EditText::deleteForward() {
    if (!hasSelection()) {
        if (caret_ >= text_.size()) return false;
        anchor_ = caret_ + 1;
    }
    replaceSelection({}, text_.size());
    return true;
}

void EditText::selectWordAt(std::size_t pos) {
    if (text_.empty()) return;
    pos = std::min(pos, text_.size() - 1);
    CharKind kind = kindOf(text_[pos]);
    std::size_t start = pos, stop = pos + 1;
    while (start > 0 && kindOf(text_[start - 1]) == kind) --start;
    while (stop < text_.size() && kindOf(text_[stop]) == kind) ++stop;
    anchor_ = start;
    caret_ = stop;
}

std::size_t EditText::previousWordStart(std::size_t from) const {
    std::size_t pos = std::min(from, text_.size());
    while (pos > 0 && kindOf(text_[pos - 1]) == CharKind::Blank) --pos;
    if (pos == 0) return 0;
    CharKind kind = kindOf(text_[pos - 1]);
    while (pos > 0 && kindOf(text_[pos - 1]) == kind) --pos;
    return pos;
}

std::size_t EditText::nextWordStart(std::size_t from) const {
    std::size_t pos = std::min(from, text_.size());
    if (pos < text_.size()) {
        CharKind kind = kindOf(text_[pos]);
        if (kind != CharKind::Blank) {
            while (pos < text_.size() && kindOf(text_[pos]) == kind) ++pos;
        }
    }
    while (pos < text_.size() && kindOf(text_[pos]) == CharKind::Blank) ++pos;
    return pos;
}

}  // namespace vorn::user

/*
 * Edits and moves within one line of text. Public moves and edits set the caret and anchor through
 * startOf, before and after, which keep both on character boundaries of the code page. Insertions
 * and deletions both end in replaceSelection: a deletion without a selection first stretches one
 * over the neighbouring character. Word moves and double clicks rest on kindOf, which sorts
 * characters into three kinds, and walk over runs of one kind.
 */
#include "EditText.h"

#include <algorithm>
#include <utility>

#include "../Kernel/CodePage.h"

namespace vorn::user {

namespace {

// The kinds of character a word is made of: letters and digits (the accented letters of
// Windows-1252 among them, and beyond it letters and ideographs), blanks, and the rest.
enum class CharKind { Word, Blank, Other };

// Beyond Latin-1 the punctuation, symbol and emoji blocks are no part of a word.
bool isSymbolBlock(char32_t c) {
    // The upper bounds are exclusive. U+FFFD, the replacement character, counts as a symbol, so
    // undecodable input joins no word.
    return (c >= 0x2000 && c < 0x2C00) || (c >= 0x3000 && c < 0x3040) ||
           (c >= 0xFE00 && c < 0xFE10) || (c >= 0x1F000 && c < 0x1FC00) || c == 0xFFFD;
}

// Needs at to be the start of a character inside the text, as text[at] is read without a check. In
// a single-byte code page the byte alone decides, with 0xC0 as the border; in UTF-8 the whole
// character is decoded first.
CharKind kindOf(std::string_view text, std::size_t at) {
    auto u = static_cast<unsigned char>(text[at]);
    if (u == ' ' || u == '\t') return CharKind::Blank;
    if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_') {
        return CharKind::Word;
    }
    if (!vorn::kernel::ansiIsUtf8()) return u >= 0xC0 ? CharKind::Word : CharKind::Other;
    std::vector<vorn::kernel::AnsiChar> one =
        vorn::kernel::decodeAnsi(text.substr(at, vorn::kernel::ansiCharLength(text, at)));
    char32_t c = one.front().code;
    return c >= 0xC0 && !isSymbolBlock(c) ? CharKind::Word : CharKind::Other;
}

}  // namespace

// text_ is declared before caret_ and anchor_ and so is initialised first; startOf reads it to cut
// both positions.
EditText::EditText(std::string text, std::size_t caret, std::size_t anchor)
    : text_(std::move(text)), caret_(startOf(caret)), anchor_(startOf(anchor)) {}

void EditText::setText(std::string text) {
    text_ = std::move(text);
    caret_ = anchor_ = 0;
}

std::size_t EditText::startOf(std::size_t pos) const {
    return vorn::kernel::ansiCharStart(text_, std::min(pos, text_.size()));
}

std::size_t EditText::before(std::size_t pos) const {
    // Stepping back one byte may land inside a character, so its start is looked up: with a
    // two-byte é at 0, before(2) looks at 1 and gives 0.
    return pos > 0 ? vorn::kernel::ansiCharStart(text_, pos - 1) : 0;
}

std::size_t EditText::after(std::size_t pos) const {
    return std::min(pos + vorn::kernel::ansiCharLength(text_, pos), text_.size());
}

void EditText::select(long start, long end) {
    if (start < 0) {
        anchor_ = caret_;
        return;
    }
    // The order of start and end is kept: select(5, 2) puts the anchor at 5 and the caret at 2.
    anchor_ = startOf(static_cast<std::size_t>(start));
    caret_ = end < 0 ? text_.size() : startOf(static_cast<std::size_t>(end));
}

void EditText::moveTo(std::size_t pos, bool extend) {
    caret_ = startOf(pos);
    if (!extend) anchor_ = caret_;
}

void EditText::left(bool extend, bool byWord) {
    if (!extend && !byWord && hasSelection()) {
        moveTo(selectionStart(), false);
        return;
    }
    moveTo(byWord ? previousWordStart(caret_) : before(caret_), extend);
}

void EditText::right(bool extend, bool byWord) {
    if (!extend && !byWord && hasSelection()) {
        moveTo(selectionEnd(), false);
        return;
    }
    moveTo(byWord ? nextWordStart(caret_) : after(caret_), extend);
}

// Ten bytes with three selected keep 7, so a limit of 12 leaves room for 5. Text already at or
// over the limit gives 0, where the unsigned subtraction would wrap round.
std::size_t EditText::room(std::size_t limit) const {
    std::size_t kept = text_.size() - (selectionEnd() - selectionStart());
    return kept < limit ? limit - kept : 0;
}

EditText::Fit EditText::replaceSelection(std::string_view insert, std::size_t limit) {
    std::size_t start = selectionStart();
    std::size_t taken = vorn::kernel::ansiPrefixLength(insert, room(limit));
    // When not even one character fits, the selection stays as it was. An empty insertion is let
    // through, as that is how the deletions remove the selection.
    if (taken == 0 && !insert.empty()) return Fit::None;
    text_.replace(start, selectionEnd() - start, insert.substr(0, taken));
    caret_ = anchor_ = start + taken;
    return taken == insert.size() ? Fit::All : Fit::Part;
}

bool EditText::deleteBack() {
    if (!hasSelection()) {
        if (caret_ == 0) return false;
        anchor_ = before(caret_);
    }
    replaceSelection({}, text_.size());
    return true;
}

bool EditText::deleteForward() {
    if (!hasSelection()) {
        if (caret_ >= text_.size()) return false;
        anchor_ = after(caret_);
    }
    replaceSelection({}, text_.size());
    return true;
}

// A position at or past the end counts as the last character. In "ab  cd" position 3 selects the
// blanks from 2 to 4, and position 6 selects "cd". The caret ends on the right.
void EditText::selectWordAt(std::size_t pos) {
    if (text_.empty()) return;
    pos = startOf(std::min(pos, text_.size() - 1));
    CharKind kind = kindOf(text_, pos);
    std::size_t start = pos, stop = after(pos);
    while (start > 0 && kindOf(text_, before(start)) == kind) start = before(start);
    while (stop < text_.size() && kindOf(text_, stop) == kind) stop = after(stop);
    anchor_ = start;
    caret_ = stop;
}

// Blanks before the position are skipped first, then one run of a single kind. In "ab, cd" the
// stops from 6 are 4, 2 and 0, the comma being a run of its own.
std::size_t EditText::previousWordStart(std::size_t from) const {
    std::size_t pos = startOf(from);
    while (pos > 0 && kindOf(text_, before(pos)) == CharKind::Blank) pos = before(pos);
    if (pos == 0) return 0;
    CharKind kind = kindOf(text_, before(pos));
    while (pos > 0 && kindOf(text_, before(pos)) == kind) pos = before(pos);
    return pos;
}

// The run at the position is passed first, then the blanks after it. In "ab, cd" the stops from 0
// are 2, 4 and 6.
std::size_t EditText::nextWordStart(std::size_t from) const {
    std::size_t pos = startOf(from);
    if (pos < text_.size()) {
        CharKind kind = kindOf(text_, pos);
        if (kind != CharKind::Blank) {
            while (pos < text_.size() && kindOf(text_, pos) == kind) pos = after(pos);
        }
    }
    while (pos < text_.size() && kindOf(text_, pos) == CharKind::Blank) pos = after(pos);
    return pos;
}

}  // namespace vorn::user

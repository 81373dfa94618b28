// The text of a single-line edit control with its caret and selection anchor: the edits and
// moves the control's keys, mouse and EM_ messages make, without any window or drawing. The
// selection runs between the anchor and the caret, in either order. Positions and the limit count
// bytes, as the A messages do, but the caret and the anchor only ever stand between two
// characters of the code page, and an edit takes or leaves whole characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "TextCase.h"

namespace vorn::user {

class EditText {
public:
    EditText() = default;
    explicit EditText(std::string text, std::size_t caret = 0, std::size_t anchor = 0);

    const std::string& text() const { return text_; }
    std::size_t size() const { return text_.size(); }
    std::size_t caret() const { return caret_; }
    std::size_t anchor() const { return anchor_; }
    std::size_t selectionStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
    std::size_t selectionEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }
    bool hasSelection() const { return caret_ != anchor_; }

    // New text with the caret at its start and nothing selected.
    void setText(std::string text);

    // EM_SETSEL: a negative start keeps the caret and selects nothing, a negative end is the
    // end of the text; both are cut to the text and to the start of the character they fall in.
    // The caret goes to end, the anchor to start.
    void select(long start, long end);
    void selectAll() { select(0, -1); }

    // Puts the caret at pos (cut to the text, at a character's start); the anchor follows unless
    // the selection extends.
    void moveTo(std::size_t pos, bool extend);
    // The arrow keys and Home and End. Without extend a selection collapses to the side the
    // key points to; byWord moves to the start of the previous or next word instead.
    void left(bool extend, bool byWord = false);
    void right(bool extend, bool byWord = false);
    void home(bool extend) { moveTo(0, extend); }
    void end(bool extend) { moveTo(text_.size(), extend); }

    // How much of an insertion the limit let in.
    enum class Fit { All, Part, None };
    // Replaces the selection with insert, as many of its whole characters as keep the text
    // within limit bytes; the caret ends after what went in. Part and None also mean the limit
    // was hit.
    Fit replaceSelection(std::string_view insert, std::size_t limit);
    // How many bytes may replace the selection and keep the text within limit.
    std::size_t room(std::size_t limit) const;
    // Backspace and Delete: the selection, else the character before or after the caret.
    // False when there was nothing to delete.
    bool deleteBack();
    bool deleteForward();

    // The word around pos, as a double click selects it: from the start of the run of letters
    // (or of blanks, or of other characters) that holds pos to its end.
    void selectWordAt(std::size_t pos);

private:
    std::size_t previousWordStart(std::size_t from) const;
    std::size_t nextWordStart(std::size_t from) const;
    // The character boundaries around a position.
    std::size_t startOf(std::size_t pos) const;
    std::size_t before(std::size_t pos) const;
    std::size_t after(std::size_t pos) const;

    std::string text_;
    std::size_t caret_ = 0;
    std::size_t anchor_ = 0;
};

}  // namespace vorn::user

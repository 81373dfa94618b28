// Where an EDIT control's characters stand and how it looks: the text as shown (a * for each
// character of a password), the edge of every character in the control's font, the part of the
// text in view, and the painting of frame (ChildFrame), background, text, selection and caret.
// Positions are the text's bytes; only those between two characters are ever asked for.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "../Api/User.h"

namespace vorn::user {

struct EditLayout {
    std::string text;
    std::string shown;
    std::vector<std::size_t> shownAt;  // shownAt[i]: where text position i stands in shown
    std::vector<int> edges;            // edges[i]: the left of the character at text position i
    RECT area{};                       // the formatting rectangle, in client coordinates
    int lineHeight = 0;
    std::size_t firstVisible = 0;
    int origin = 0;  // the client x of the text's start, as scrolled and aligned

    int width() const { return edges.back(); }
    int xOf(std::size_t pos) const { return origin + edges[pos]; }
};

// The layout of text in the control, from firstVisible on.
EditLayout Edit_Layout(HWND hwnd, const std::string& text, std::size_t firstVisible);

// The first character to show so that the caret is in view and the field is as full as the
// text allows.
std::size_t Edit_ScrollFor(const EditLayout& layout, std::size_t caret);

// The position between two characters nearest to client x.
std::size_t Edit_PositionAt(const EditLayout& layout, int x);

// WM_PAINT.
void Edit_Paint(HWND hwnd);

}  // namespace vorn::user

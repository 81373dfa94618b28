// The items of a single-selection list box of strings: their texts and data values, the
// selection and the top index, with the answers the LB_ messages give. No window: the LISTBOX
// control (ListBoxControl.cpp) keeps one of these and draws it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "../Api/User.h"

namespace vorn::user {

class ListBoxItems {
public:
    explicit ListBoxItems(bool sorted = false) : sorted_(sorted) {}

    int count() const { return static_cast<int>(items_.size()); }
    bool valid(int index) const { return index >= 0 && index < count(); }

    // LB_ADDSTRING: at its place in the order when sorted, else at the end. The index, or
    // LB_ERRSPACE when there is no room.
    int add(std::string_view text);
    // LB_INSERTSTRING: at index (-1: the end), never sorted. The index, LB_ERR past the end.
    int insert(int index, std::string_view text);
    // LB_DELETESTRING: the number of items left, or LB_ERR.
    int remove(int index);
    // LB_RESETCONTENT.
    void clear();

    // The text of a valid index.
    const std::string& text(int index) const { return items_[static_cast<size_t>(index)].text; }
    // LB_GETITEMDATA and LB_SETITEMDATA (LB_ERR for an invalid index).
    LRESULT data(int index) const;
    LRESULT setData(int index, LPARAM value);

    // LB_FINDSTRING (a prefix) and LB_FINDSTRINGEXACT, ignoring case: the first match after
    // index `after` (-1 or out of range: from the start), round to the beginning; or LB_ERR.
    int find(int after, std::string_view text, bool exact) const;

    // The selected index, or -1.
    int selection() const { return selection_; }
    // LB_SETCURSEL: -1 clears; an invalid index changes nothing. The index, or LB_ERR (also
    // for -1, as Win32 answers).
    int select(int index);

    // How many items the view shows whole (at least one); the top index keeps within range.
    void setPage(int items);
    int page() const { return page_; }
    int top() const { return top_; }
    // The top index as far as the last page allows: LB_OKAY, or LB_ERR for an invalid index.
    int setTop(int index);
    // Scrolls the least that shows the item whole.
    void scrollTo(int index);
    // The highest top index: the last page full.
    int maxTop() const;

private:
    struct Item {
        std::string text;
        LPARAM data = 0;
    };

    int sortedPlace(std::string_view text) const;
    int put(int index, std::string_view text);

    std::vector<Item> items_;
    bool sorted_;
    int selection_ = -1;
    int top_ = 0;
    int page_ = 1;
};

// Compares texts as the sorted list box orders them: ignoring case, the code page's letters
// included (TextCase.h). Negative, zero or positive.
int compareItemTexts(std::string_view a, std::string_view b);

}  // namespace vorn::user

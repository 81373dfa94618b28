/*
 * Keeps the items in a vector beside a selection and a top index, and corrects both as items come
 * and go. add and insert share put; add alone looks for a sorted place. put and remove shift the
 * indexes and then call setPage with the page unchanged, which pulls the top index back into
 * range. Sorting and both kinds of search go through compareItemTexts, so they agree on which
 * texts are equal.
 */
#include "ListBoxItems.h"

#include <algorithm>
#include <new>
#include <vector>

#include "../Kernel/CodePage.h"
#include "TextCase.h"

namespace vorn::user {

namespace {

// The text's start of as many characters as the prefix has, compared with the prefix.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    std::size_t characters = vorn::kernel::decodeAnsi(prefix).size();
    std::vector<vorn::kernel::AnsiChar> start = vorn::kernel::decodeAnsi(text);
    if (start.size() < characters) return false;
    // The cut is a byte offset: with two characters wanted and lengths 1 and 2, it falls at 1 + 2
    // = 3. An empty prefix cuts at 0 and so matches each text.
    std::size_t end =
        characters == 0 ? 0 : start[characters - 1].offset + start[characters - 1].length;
    return compareItemTexts(text.substr(0, end), prefix) == 0;
}

}  // namespace

int compareItemTexts(std::string_view a, std::string_view b) {
    return compareIgnoringCase(a, b);
}

int ListBoxItems::sortedPlace(std::string_view text) const {
    // After the items that compare equal, so that equal texts keep the order they came in.
    auto at = std::upper_bound(
        items_.begin(), items_.end(), text,
        [](std::string_view t, const Item& item) { return compareItemTexts(t, item.text) < 0; });
    return static_cast<int>(at - items_.begin());
}

int ListBoxItems::put(int index, std::string_view text) {
    try {
        items_.insert(items_.begin() + index, Item{std::string(text), 0});
    } catch (const std::bad_alloc&) {
        return LB_ERRSPACE;
    }
    // The selection follows its item, not its number; -1 stays, being below any index put
    // receives.
    if (selection_ >= index) ++selection_;
    setPage(page_);
    return index;
}

int ListBoxItems::add(std::string_view text) {
    return put(sorted_ ? sortedPlace(text) : count(), text);
}

int ListBoxItems::insert(int index, std::string_view text) {
    if (index == -1) index = count();
    if (index < 0 || index > count()) return LB_ERR;
    return put(index, text);
}

int ListBoxItems::remove(int index) {
    if (!valid(index)) return LB_ERR;
    items_.erase(items_.begin() + index);
    if (selection_ == index) {
        selection_ = -1;
    } else if (selection_ > index) {
        --selection_;
    }
    // With item 2 gone, a top index of 5 becomes 4, so the same item stays first in view.
    if (top_ > index) --top_;
    setPage(page_);
    return count();
}

void ListBoxItems::clear() {
    items_.clear();
    selection_ = -1;
    top_ = 0;
}

LRESULT ListBoxItems::data(int index) const {
    return valid(index) ? items_[static_cast<size_t>(index)].data : LB_ERR;
}

LRESULT ListBoxItems::setData(int index, LPARAM value) {
    if (!valid(index)) return LB_ERR;
    items_[static_cast<size_t>(index)].data = value;
    return TRUE;
}

int ListBoxItems::find(int after, std::string_view text, bool exact) const {
    int n = count();
    if (after < -1 || after >= n) after = -1;
    // The item at `after` is tried last, so a lone match finds itself again. An empty list skips
    // the loop and the division by n.
    for (int step = 1; step <= n; ++step) {
        int index = (after + step) % n;
        const std::string& item = items_[static_cast<size_t>(index)].text;
        if (exact ? compareItemTexts(item, text) == 0 : startsWithIgnoringCase(item, text)) {
            return index;
        }
    }
    return LB_ERR;
}

int ListBoxItems::select(int index) {
    if (index == -1) {
        selection_ = -1;
        return LB_ERR;
    }
    if (!valid(index)) return LB_ERR;
    selection_ = index;
    return index;
}

void ListBoxItems::setPage(int items) {
    page_ = std::max(items, 1);
    top_ = std::clamp(top_, 0, maxTop());
}

int ListBoxItems::maxTop() const {
    return std::max(0, count() - page_);
}

int ListBoxItems::setTop(int index) {
    // Index 0 is accepted even with no items.
    if (index < 0 || (index >= count() && index != 0)) return LB_ERR;
    top_ = std::min(index, maxTop());
    return LB_OKAY;
}

void ListBoxItems::scrollTo(int index) {
    if (!valid(index)) return;
    if (index < top_) {
        top_ = index;
    } else if (index >= top_ + page_) {
        // Makes the item the last whole row: index 9 with a page of 4 gives top 6, showing 6 to 9.
        top_ = index - page_ + 1;
    }
}

}  // namespace vorn::user

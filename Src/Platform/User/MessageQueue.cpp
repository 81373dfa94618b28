/*
 * Keeps posted messages in one deque and WM_QUIT apart from them, as a flag with its exit code.
 * take() searches from the front, so the oldest match wins unless postFirst() put something ahead
 * of it. A key-down that is removed hands its text to typed_, where typedText() shows it. take()
 * does not look at the quit flag; a loop has to ask takeQuit() as well.
 */
#include "MessageQueue.h"

#include "../Host/Host.h"

namespace vorn::user {

namespace {

// A null filter accepts messages of any window, and 0 for both bounds accepts any message.
// Otherwise both ends are included: min 5 and max 5 accept message 5 alone, while min 5 and max 0
// accept nothing.
bool passes(const MSG& msg, HWND filter, UINT min, UINT max) {
    if (filter != nullptr && msg.hwnd != filter) {
        return false;
    }
    if (min == 0 && max == 0) {
        return true;
    }
    return msg.message >= min && msg.message <= max;
}

}  // namespace

void MessageQueue::post(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    postKey(hwnd, msg, wParam, lParam, {});
}

void MessageQueue::postKey(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                           std::u32string typed) {
    messages_.push_back(
        {MSG{hwnd, msg, wParam, lParam, vorn::host::current().tickCount(), POINT{0, 0}},
         std::move(typed)});
}

void MessageQueue::postFirst(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    messages_.push_front(
        {MSG{hwnd, msg, wParam, lParam, vorn::host::current().tickCount(), POINT{0, 0}}, {}});
}

std::optional<MSG> MessageQueue::take(HWND filter, UINT min, UINT max, bool remove) {
    for (auto it = messages_.begin(); it != messages_.end(); ++it) {
        if (passes(it->msg, filter, min, max)) {
            MSG msg = it->msg;
            if (remove) {
                // Every key-down, so that one that typed nothing is not taken for an earlier
                // one of the same content that did.
                if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
                    typed_.taken(msg, std::move(it->typed));
                }
                // erase() destroys the entry, so the message was copied and the text moved out
                // before it.
                messages_.erase(it);
            }
            return msg;
        }
    }
    return std::nullopt;
}

void MessageQueue::discardFor(HWND hwnd) {
    std::erase_if(messages_, [hwnd](const Queued& queued) { return queued.msg.hwnd == hwnd; });
}

std::optional<MSG> MessageQueue::takeQuit(bool remove) {
    if (!quitPosted_) {
        return std::nullopt;
    }
    // A peek leaves the flag set, so the next call reports WM_QUIT again. quitTaken_ then stays
    // set until clear().
    if (remove) {
        quitPosted_ = false;
        quitTaken_ = true;
    }
    return MSG{
        nullptr,    WM_QUIT, static_cast<WPARAM>(quitCode_), 0, vorn::host::current().tickCount(),
        POINT{0, 0}};
}

// Assigning a fresh queue also resets the typed text and both quit flags.
void MessageQueue::clear() {
    *this = MessageQueue();
}

MessageQueue& queue() {
    // Allocated once and never deleted, so it stays usable while static objects are destroyed at
    // exit.
    static auto* instance = new MessageQueue();
    return *instance;
}

bool ModalStack::answerInnermost() {
    if (loops_.empty()) {
        return false;
    }
    loops_.back()();
    return true;
}

ModalStack& modalLoops() {
    static auto* instance = new ModalStack();
    return *instance;
}

}  // namespace vorn::user

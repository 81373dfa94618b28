// The thread's message queue: posted messages (a key press with the text it typed), the quit
// flag, and the stack of modal loops that are running inside one another.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "../Api/User.h"
#include "TypedText.h"

namespace vorn::user {

class MessageQueue {
public:
    void post(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // A key going down (WM_KEYDOWN, WM_SYSKEYDOWN) that typed text: the text goes with it.
    void postKey(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, std::u32string typed);
    // Ahead of everything queued: the characters of a key just taken come before the input
    // that followed it, as Windows' posted messages come before its input.
    void postFirst(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // The first message that passes the filter, removed from the queue when remove is set; a
    // key press taken leaves its text (none for a key that typed nothing) in typedText().
    std::optional<MSG> take(HWND filter, UINT min, UINT max, bool remove);
    void discardFor(HWND hwnd);
    const TypedText& typedText() const { return typed_; }

    void postQuit(int code) {
        quitPosted_ = true;
        quitCode_ = code;
    }
    std::optional<MSG> takeQuit(bool remove);
    // Whether a loop has taken WM_QUIT off the queue: the program left its loop as asked.
    bool quitTaken() const { return quitTaken_; }

    void clear();

private:
    struct Queued {
        MSG msg;
        std::u32string typed;
    };

    std::deque<Queued> messages_;
    TypedText typed_;
    bool quitPosted_ = false;
    bool quitTaken_ = false;
    int quitCode_ = 0;
};

MessageQueue& queue();

// A modal loop (message box, dialog) that can answer for itself when the input runs out, as
// Enter would.
class ModalStack {
public:
    void push(std::function<void()> answerByDefault) {
        loops_.push_back(std::move(answerByDefault));
    }
    void pop() { loops_.pop_back(); }
    // Asks the innermost loop to answer; false when only the main loop is running.
    bool answerInnermost();
    void clear() { loops_.clear(); }

private:
    std::vector<std::function<void()>> loops_;
};

ModalStack& modalLoops();

}  // namespace vorn::user

// The thread's message queue: posted messages, the quit flag, and the stack of modal loops that
// are running inside one another.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "../Api/User.h"

namespace vorn::user {

class MessageQueue {
public:
    void post(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // The first message that passes the filter, removed from the queue when remove is set.
    std::optional<MSG> take(HWND filter, UINT min, UINT max, bool remove);
    void discardFor(HWND hwnd);

    void postQuit(int code) {
        quitPosted_ = true;
        quitCode_ = code;
    }
    std::optional<MSG> takeQuit(bool remove);
    // Whether a loop has taken WM_QUIT off the queue: the program left its loop as asked.
    bool quitTaken() const { return quitTaken_; }

    void clear();

private:
    std::deque<MSG> messages_;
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

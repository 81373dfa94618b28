// Posting, sending, retrieving and dispatching messages. GetMessageA is the one place where the
// thread waits: on posted messages, posts from other processes, due timers and host input.
#include <cstdlib>

#include "../Api/Kernel.h"
#include "../Host/Host.h"
#include "ExternalChannel.h"
#include "FrameClock.h"
#include "InputRouter.h"
#include "KeyState.h"
#include "MessageQueue.h"
#include "Timers.h"
#include "TypedText.h"
#include "UpdateRegion.h"
#include "WindowSurface.h"
#include "WindowTable.h"

using vorn::user::queue;
using vorn::user::timers;

namespace {

bool inRange(UINT msg, UINT min, UINT max) {
    return (min == 0 && max == 0) || (msg >= min && msg <= max);
}

// Takes a message without waiting: posted messages first, then posts from other processes, the
// quit message once the queue is empty, WM_PAINT for windows owed paint, and due timers last.
// A WM_PAINT stays until the window validates; the drawn windows go to the host before a timer.
// Animations show their due frames first of all.
std::optional<MSG> takeReady(HWND filter, UINT min, UINT max, bool remove) {
    // A frame may end its clip, whose notice is then taken with the other posted messages.
    vorn::user::frameClock().run();
    if (auto msg = queue().take(filter, min, max, remove)) {
        if (remove) vorn::user::noteKeyMessage(*msg);
        return msg;
    }
    vorn::user::ExternalChannel::instance().drain();
    if (auto msg = queue().take(filter, min, max, remove)) {
        if (remove) vorn::user::noteKeyMessage(*msg);
        return msg;
    }
    if (auto quit = queue().takeQuit(remove)) {
        return quit;
    }
    if (inRange(WM_PAINT, min, max)) {
        if (HWND hwnd = vorn::user::nextWindowToPaint(filter)) {
            return MSG{hwnd, WM_PAINT, 0, 0, vorn::host::current().tickCount(), POINT{0, 0}};
        }
    }
    vorn::user::presentDrawnWindows();
    if (!remove) {
        return std::nullopt;
    }
    return timers().takeDue(vorn::host::current().tickCount(), filter, min, max);
}

// No input will come again: the innermost modal loop answers for itself; with none left the
// desktop session is over.
std::optional<MSG> inputExhausted() {
    if (vorn::user::modalLoops().answerInnermost()) {
        return std::nullopt;
    }
    if (vorn::host::current().endsProcessWhenIdle()) {
        ExitProcess(0);
    }
    return MSG{nullptr, WM_QUIT, 0, 0, vorn::host::current().tickCount(), POINT{0, 0}};
}

}  // namespace

BOOL WINAPI PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (hwnd == nullptr) {
        queue().post(nullptr, msg, wParam, lParam);
        return TRUE;
    }
    if (vorn::user::windows().find(hwnd) != nullptr) {
        queue().post(hwnd, msg, wParam, lParam);
        return TRUE;
    }
    auto& channel = vorn::user::ExternalChannel::instance();
    std::uint16_t slot = vorn::user::slotOfHandle(hwnd);
    if (slot == 0 || slot == channel.claimedSlot()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // The receiver refuses these as well; saying so here spares the sender a silent loss.
    if (!vorn::user::acceptsFromOutside(msg)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return channel.send(hwnd, msg, wParam, lParam);
}

LRESULT WINAPI SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    vorn::user::Window* window = vorn::user::windows().find(hwnd);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return vorn::user::callWindowProc(*window, msg, wParam, lParam);
}

BOOL WINAPI GetMessageA(LPMSG out, HWND filter, UINT min, UINT max) {
    if (out == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    for (;;) {
        std::optional<MSG> msg = takeReady(filter, min, max, true);
        if (!msg) {
            auto& host = vorn::host::current();
            int fd = vorn::user::ExternalChannel::instance().fd();
            std::optional<DWORD> deadline =
                vorn::user::earlierDue(timers().nextDue(), vorn::user::frameClock().nextDue());
            if (!host.waitForEvents(deadline, fd, vorn::user::inputRouter())) {
                msg = inputExhausted();
            }
        }
        if (msg) {
            *out = *msg;
            return out->message != WM_QUIT;
        }
    }
}

BOOL WINAPI PeekMessageA(LPMSG out, HWND filter, UINT min, UINT max, UINT remove) {
    std::optional<MSG> msg = takeReady(filter, min, max, (remove & PM_REMOVE) != 0);
    if (!msg || out == nullptr) {
        return FALSE;
    }
    *out = *msg;
    return TRUE;
}

// A key press types the text the keyboard made of it, which came with its message: one
// character message per byte in the code page, WM_SYSCHAR for a key pressed with Alt
// (WM_SYSKEYDOWN), next in the queue, before any input that came after the key. A key message
// the program made itself types nothing.
BOOL WINAPI TranslateMessage(const MSG* msg) {
    if (msg == nullptr) {
        return FALSE;
    }
    if (msg->message == WM_KEYUP || msg->message == WM_SYSKEYUP) {
        return TRUE;
    }
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) {
        return FALSE;
    }
    if (const std::u32string* typed = queue().typedText().of(*msg)) {
        std::vector<vorn::user::CharacterMessage> characters =
            vorn::user::characterMessagesOf(msg->message, *typed);
        for (auto it = characters.rbegin(); it != characters.rend(); ++it) {
            queue().postFirst(msg->hwnd, it->message, it->code, msg->lParam);
        }
    }
    return TRUE;
}

LRESULT WINAPI DispatchMessageA(const MSG* msg) {
    if (msg == nullptr) {
        return 0;
    }
    if (msg->message == WM_TIMER && msg->lParam != 0) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, msg->wParam, vorn::host::current().tickCount());
        return 0;
    }
    if (msg->hwnd == nullptr) {
        return 0;
    }
    return SendMessageA(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

void WINAPI PostQuitMessage(int code) {
    queue().postQuit(code);
}

UINT_PTR WINAPI SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    if (hwnd != nullptr && vorn::user::windows().find(hwnd) == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return timers().set(hwnd, id, elapse, proc);
}

BOOL WINAPI KillTimer(HWND hwnd, UINT_PTR id) {
    if (!timers().kill(hwnd, id)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

LRESULT WINAPI CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return proc != nullptr ? proc(hwnd, msg, wParam, lParam) : 0;
}

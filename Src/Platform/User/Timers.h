// Timers: due times on the host's tick count, turned into WM_TIMER when the queue is empty.
#pragma once

#include <optional>
#include <vector>

#include "../Api/User.h"
#include "../Host/Host.h"

namespace vorn::user {

class TimerTable {
public:
    UINT_PTR set(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
    bool kill(HWND hwnd, UINT_PTR id);
    void killAllOf(HWND hwnd);

    // The WM_TIMER of the first due timer that passes the filter; the timer restarts.
    std::optional<MSG> takeDue(DWORD now, HWND filter, UINT min, UINT max);
    std::optional<DWORD> nextDue() const;
    void clear() { timers_.clear(); }

private:
    struct Timer {
        HWND hwnd;
        UINT_PTR id;
        UINT elapse;
        TIMERPROC proc;
        DWORD due;
    };
    std::vector<Timer> timers_;
    UINT_PTR nextThreadTimerId_ = 1;
};

TimerTable& timers();

using vorn::host::tickBefore;

}  // namespace vorn::user

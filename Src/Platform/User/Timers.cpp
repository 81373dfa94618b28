/*
 * Keeps timers keyed by window and id together, and hands them out as WM_TIMER messages one at a
 * time. Setting one stamps its due time from the host's tick count; taking one picks the timer
 * longest due and winds it up again, so it runs until it is killed or the table is cleared. Tick
 * counts wrap, so due times are compared through tickBefore.
 */
#include "Timers.h"

#include "../Host/Host.h"
#include "WindowTable.h"

namespace vorn::user {

namespace {

constexpr UINT kMinimumElapse = 10;
constexpr UINT kMaximumElapse = 0x7FFFFFFF;

}  // namespace

UINT_PTR TimerTable::set(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    elapse = elapse < kMinimumElapse ? kMinimumElapse : elapse;
    elapse = elapse > kMaximumElapse ? kMaximumElapse : elapse;
    if (hwnd == nullptr) {
        bool known = false;
        for (const Timer& timer : timers_) {
            known = known || (timer.hwnd == nullptr && timer.id == id);
        }
        // A timer without a window keeps the caller's id only if such a timer already runs under
        // it. In a new table a request for id 7 returns 1, and kill needs that 1.
        if (id == 0 || !known) {
            id = nextThreadTimerId_++;
        }
    }
    DWORD due = vorn::host::current().tickCount() + elapse;
    for (Timer& timer : timers_) {
        if (timer.hwnd == hwnd && timer.id == id) {
            // Setting a running timer restarts it.
            timer = Timer{hwnd, id, elapse, proc, due};
            return hwnd == nullptr ? id : (id != 0 ? id : 1);
        }
    }
    timers_.push_back(Timer{hwnd, id, elapse, proc, due});
    return hwnd == nullptr ? id : (id != 0 ? id : 1);
}

bool TimerTable::kill(HWND hwnd, UINT_PTR id) {
    return std::erase_if(timers_, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; }) > 0;
}

void TimerTable::killAllOf(HWND hwnd) {
    std::erase_if(timers_, [&](const Timer& t) { return t.hwnd == hwnd; });
}

std::optional<MSG> TimerTable::takeDue(DWORD now, HWND filter, UINT min, UINT max) {
    if (!(min == 0 && max == 0) && (WM_TIMER < min || WM_TIMER > max)) {
        return std::nullopt;
    }
    Timer* earliest = nullptr;
    for (Timer& timer : timers_) {
        if (filter != nullptr && timer.hwnd != filter) {
            continue;
        }
        if (!tickBefore(now, timer.due) &&
            (earliest == nullptr || tickBefore(timer.due, earliest->due))) {
            earliest = &timer;
        }
    }
    if (earliest == nullptr) {
        return std::nullopt;
    }
    // Counted from now, not from the old due time: with an elapse of 100, due at 1000 and taken at
    // 1350, it is next due at 1450, and the missed periods send nothing.
    earliest->due = now + earliest->elapse;
    return MSG{
        earliest->hwnd, WM_TIMER, earliest->id, reinterpret_cast<LPARAM>(earliest->proc), now,
        POINT{0, 0}};
}

std::optional<DWORD> TimerTable::nextDue() const {
    std::optional<DWORD> next;
    for (const Timer& timer : timers_) {
        if (!next || tickBefore(timer.due, *next)) {
            next = timer.due;
        }
    }
    return next;
}

TimerTable& timers() {
    static auto* instance = new TimerTable();
    return *instance;
}

}  // namespace vorn::user

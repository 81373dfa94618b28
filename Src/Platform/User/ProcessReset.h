// Returns the process to the state it had at start: no windows, classes, messages, timers,
// input state or kernel handles. For test harnesses that run many cases in one process.
#pragma once

namespace vorn::user {

void resetProcessForTests();

}  // namespace vorn::user

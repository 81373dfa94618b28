// The classes the system provides to every program: BUTTON, STATIC and the dialog class, as far
// as the message box needs them.
#pragma once

namespace vorn::user {

constexpr const char* kDialogClass = "#32770";

// Registers them once per process (again after a reset).
void registerSystemClasses();

}  // namespace vorn::user

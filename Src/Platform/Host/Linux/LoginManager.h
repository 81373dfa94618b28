// Ending the session through the login manager (systemd-logind, on the system bus), which
// applies the desktop's own rules: it may ask for a password, or refuse.
#pragma once

#include "../../Api/Types.h"

namespace vorn::host {

// PowerOff or Reboot for the ExitWindowsEx flags, asked interactively. ERROR_SUCCESS when the
// login manager took the request; ERROR_NOT_SUPPORTED for what it offers no call for (logging
// off); ERROR_ACCESS_DENIED when it refused; ERROR_SERVICE_NOT_ACTIVE when it is not there.
DWORD requestSessionEnd(UINT flags);

// The login manager's method for the flags: "Reboot", "PowerOff", or nullptr.
const char* sessionEndMethod(UINT flags);

}  // namespace vorn::host

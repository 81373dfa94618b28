// TAPI32's assisted telephony: tapiRequestMakeCallA hands the number to the desktop's
// application for tel: URIs, the user's own dialer, which places the call.
#pragma once

namespace vorn::tapi {

// Whether TAPI32.DLL can be loaded: the host's machine has it.
bool telephonyInstalled();

}  // namespace vorn::tapi

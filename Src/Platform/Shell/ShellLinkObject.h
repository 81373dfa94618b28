// The shell link object that CoCreateInstance makes for CLSID_ShellLink: IShellLinkA and
// IPersistFile on one object, reading link files but never writing them.
#pragma once

#include "../Api/Com.h"

namespace vorn::shell {

// *object gets the interface asked for, holding the only reference; for an interface the object
// does not have, nullptr and E_NOINTERFACE.
HRESULT createShellLink(REFIID riid, void** object);

}  // namespace vorn::shell

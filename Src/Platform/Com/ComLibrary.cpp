// CoInitialize, CoUninitialize, CoCreateInstance: the apartment of each thread and the one class
// the layer serves, the shell link.
#include "../Api/Com.h"
#include "../Api/Shell.h"
#include "../Shell/ShellLinkObject.h"

namespace {

// How many times the thread initialised COM without uninitialising it.
thread_local int t_initCount = 0;

}  // namespace

HRESULT WINAPI CoInitialize(LPVOID reserved) {
    (void)reserved;
    return t_initCount++ == 0 ? S_OK : S_FALSE;
}

void WINAPI CoUninitialize() {
    if (t_initCount > 0) {
        --t_initCount;
    }
}

HRESULT WINAPI CoCreateInstance(REFCLSID rclsid, LPUNKNOWN outer, DWORD context, REFIID riid,
                                LPVOID* object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    if (t_initCount == 0) {
        return CO_E_NOTINITIALIZED;
    }
    if (outer != nullptr) {
        return CLASS_E_NOAGGREGATION;
    }
    if (IsEqualCLSID(rclsid, CLSID_ShellLink) && (context & CLSCTX_INPROC_SERVER) != 0) {
        return vorn::shell::createShellLink(riid, object);
    }
    return REGDB_E_CLASSNOTREG;
}

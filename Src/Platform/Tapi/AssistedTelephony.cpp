// tapiRequestMakeCallA: the dial string becomes a tel: URI, the desktop's rules for
// x-scheme-handler/tel (the same as for opening a URL) find the application that takes it, and
// the host hands the call over: the Linux desktop starts that application with the URI as its
// argument (argv, no shell), the headless host answers as its script says. Every request is
// recorded with its answer.
#include "AssistedTelephony.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "../Api/Kernel.h"
#include "../Api/Tapi.h"
#include "../Host/Host.h"
#include "../Shell/LaunchPlan.h"
#include "TelUri.h"

namespace vorn::tapi {

namespace {

// An optional text of the request, cut to the room the interface gives it.
std::string requestText(LPCSTR text, long room) {
    if (text == nullptr) return "";
    std::string kept(text);
    if (kept.size() >= static_cast<std::size_t>(room))
        kept.resize(static_cast<std::size_t>(room) - 1);
    return kept;
}

LONG answered(host::Event event, LONG result) {
    host::current().record(event.add("result", static_cast<std::int64_t>(result)));
    return result;
}

}  // namespace

bool telephonyInstalled() {
    return host::current().hasTelephony();
}

}  // namespace vorn::tapi

LONG WINAPI tapiRequestMakeCallA(LPCSTR lpszDestAddress, LPCSTR lpszAppName, LPCSTR lpszCalledParty,
                                 LPCSTR lpszComment) {
    using vorn::host::Event;
    if (lpszDestAddress == nullptr) {
        return vorn::tapi::answered(Event("call"), TAPIERR_INVALPOINTER);
    }
    std::string destination = lpszDestAddress;
    Event event = Event("call").add("dest", destination);
    std::optional<std::string> uri = vorn::tapi::telUri(destination);
    if (destination.size() >= static_cast<std::size_t>(TAPIMAXDESTADDRESSSIZE) || !uri) {
        return vorn::tapi::answered(event, TAPIERR_INVALDESTADDRESS);
    }
    vorn::host::CallRequest call{
        .destination = destination,
        .uri = *uri,
        .appName = vorn::tapi::requestText(lpszAppName, TAPIMAXAPPNAMESIZE),
        .calledParty = vorn::tapi::requestText(lpszCalledParty, TAPIMAXCALLEDPARTYSIZE),
        .comment = vorn::tapi::requestText(lpszComment, TAPIMAXCOMMENTSIZE)};
    vorn::shell::LaunchPlan plan = vorn::shell::planLaunch(*uri, "", "");
    std::vector<std::string> argv;
    if (plan.error == ERROR_SUCCESS) {
        call.handler = plan.request();
        argv = plan.argv;
    }
    event.add("uri", *uri).add("argv", argv);
    return vorn::tapi::answered(event, vorn::host::current().placeCall(call));
}

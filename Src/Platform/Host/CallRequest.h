// What the layer asks of the desktop when a program requests a call (tapiRequestMakeCallA): the
// number as the program gave it, the tel: URI it became, and how the desktop's handler for tel:
// URIs would start, when there is one.
#pragma once

#include <optional>
#include <string>

#include "LaunchRequest.h"

namespace vorn::host {

struct CallRequest {
    std::string destination;  // the dial string, as the program gave it
    std::string uri;          // "tel:..."
    // The application registered for x-scheme-handler/tel, with the URI as its argument;
    // nothing when no application can take it.
    std::optional<LaunchRequest> handler;
    std::string appName;  // the texts the program added, "" for none
    std::string calledParty;
    std::string comment;
};

}  // namespace vorn::host

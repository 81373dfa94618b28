// The process's one desktop listener, kept apart from any host so that it outlives them.
#include "Desktop.h"

namespace vorn::host {

namespace {

DesktopListener*& listenerSlot() {
    static DesktopListener* listener = nullptr;
    return listener;
}

}  // namespace

void setDesktopListener(DesktopListener* listener) {
    listenerSlot() = listener;
}

void notifyDesktopChanged(DesktopChange change) {
    if (DesktopListener* listener = listenerSlot()) {
        listener->desktopChanged(change);
    }
}

}  // namespace vorn::host

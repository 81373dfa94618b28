#include "WindowEvents.h"

#include "../Host/Host.h"

namespace vorn::user {

void recordWindow(const char* op, const Window& window) {
    if (window.isChild()) {
        return;
    }
    vorn::host::current().record(vorn::host::Event("window")
                                     .add("op", op)
                                     .add("class", window.cls->name)
                                     .add("name", window.text)
                                     .add("rect", window.rect));
}

}  // namespace vorn::user

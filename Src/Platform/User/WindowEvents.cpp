#include "WindowEvents.h"

#include <string_view>

#include "../Host/Host.h"
#include "WindowTable.h"

namespace vorn::user {

void recordWindow(const char* op, const Window& window) {
    if (window.isChild()) {
        return;
    }
    vorn::host::Event event("window");
    event.add("op", op).add("class", window.cls->name).add("name", window.text);
    event.add("rect", window.rect);
    // The handle in decimal, as a command line carries it to another process.
    if (std::string_view(op) == "create") event.add("hwnd", handleValue(window.handle));
    vorn::host::current().record(event);
}

}  // namespace vorn::user

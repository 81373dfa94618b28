/*
 * Reports changes of top-level windows to the current host in two ways: as an event in its
 * transcript and as a windowChanged call with the window's handle, owner, rectangle, names and
 * styles. Operations come in as strings, which a small table turns into the host's change values.
 * Child windows are left out of both.
 */
#include "WindowEvents.h"

#include <cstring>
#include <string_view>

#include "../Host/Host.h"
#include "WindowTable.h"

namespace vorn::user {

namespace {

struct ChangeName {
    const char* op;
    vorn::host::WindowChange change;
};

// An op that is not listed here still reaches the transcript, but windowChanged is not called for
// it.
constexpr ChangeName kChanges[] = {
    {"create", vorn::host::WindowChange::Create},   {"show", vorn::host::WindowChange::Show},
    {"hide", vorn::host::WindowChange::Hide},       {"move", vorn::host::WindowChange::Move},
    {"destroy", vorn::host::WindowChange::Destroy},
};

// A display host keeps its own windows in step with ours.
void tellHost(const char* op, const Window& window) {
    for (const ChangeName& entry : kChanges) {
        if (std::strcmp(entry.op, op) == 0) {
            vorn::host::current().windowChanged(entry.change, {.handle = window.handle,
                                                               .owner = window.owner,
                                                               .rect = window.rect,
                                                               .className = window.cls->name,
                                                               .title = window.text,
                                                               .style = window.style,
                                                               .exStyle = window.exStyle});
            return;
        }
    }
}

}  // namespace

// The class, name and rectangle are read from the window itself, so "destroy" must be recorded
// before its entry is erased.
void recordWindow(const char* op, const Window& window) {
    if (window.isChild()) {
        return;
    }
    vorn::host::Event event("window");
    event.add("op", op).addAnsi("class", window.cls->name).addAnsi("name", window.text);
    event.add("rect", window.rect);
    // The handle in decimal, as a command line carries it to another process.
    if (std::string_view(op) == "create") event.add("hwnd", handleValue(window.handle));
    vorn::host::current().record(event);
    tellHost(op, window);
}

// Call it after the order and WS_EX_TOPMOST have been changed, as SetWindowPos does after restack:
// the host is sent exStyle as it stands now.
void recordZOrder(const Window& window, const char* place) {
    if (window.isChild()) {
        return;
    }
    vorn::host::current().record(vorn::host::Event("window")
                                     .add("op", "zorder")
                                     .addAnsi("class", window.cls->name)
                                     .addAnsi("name", window.text)
                                     .add("place", place));
    // A display host reads the topmost state again, as after a move.
    tellHost("move", window);
}

}  // namespace vorn::user

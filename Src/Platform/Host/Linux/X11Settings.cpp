/*
 * Follows the XSETTINGS manager of the display's default screen. The constructor interns the atoms
 * and reads once; handle checks each event it is given and reads again when one concerns the
 * manager. Each read looks the owner up afresh, so a new manager replaces the old one with nothing
 * to carry over.
 */
#include "X11Settings.h"

#include <string>

#include "../Host.h"
#include "XSettings.h"

namespace vorn::host {

namespace {

// A settings property is a few kilobytes; one that is larger is not read.
constexpr long kLongestProperty = 64 * 1024 / 4;

// The selection is per screen: screen 0 gives _XSETTINGS_S0.
Atom selectionOf(Display* d) {
    std::string name = "_XSETTINGS_S" + std::to_string(DefaultScreen(d));
    return XInternAtom(d, name.c_str(), False);
}

std::optional<std::vector<XSetting>> readProperty(Display* d, Window owner, Atom settings) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, owner, settings, 0, kLongestProperty, False, settings, &type, &format,
                           &count, &after, &data) != Success) {
        return std::nullopt;
    }
    std::optional<std::vector<XSetting>> parsed;
    // The length asked for counts 32-bit units, so 16384 of them are 64 KiB; a longer property
    // leaves a rest in after and is dropped whole, not parsed in part.
    if (data != nullptr && type == settings && format == 8 && after == 0) {
        parsed = parseXSettings(std::span<const unsigned char>(data, count));
    }
    if (data != nullptr) XFree(data);
    return parsed;
}

}  // namespace

X11Settings::X11Settings(X11Display& display)
    : display_(display),
      selection_(selectionOf(display.get())),
      settings_(XInternAtom(display.get(), "_XSETTINGS_SETTINGS", False)),
      manager_(XInternAtom(display.get(), "MANAGER", False)),
      caretBlinkTime_(kDefaultCaretBlinkTime) {
    read();
}

void X11Settings::read() {
    Display* d = display_.get();
    XGrabServer(d);  // so that the owner cannot go between asking for it and watching it
    owner_ = XGetSelectionOwner(d, selection_);
    if (owner_ != None) XSelectInput(d, owner_, PropertyChangeMask | StructureNotifyMask);
    XUngrabServer(d);
    std::optional<std::vector<XSetting>> settings;
    if (owner_ != None) settings = readProperty(d, owner_, settings_);
    // No owner and an unreadable property both count as an empty list, so a value from an earlier
    // owner does not linger.
    caretBlinkTime_ = caretBlinkTimeFrom(settings.value_or(std::vector<XSetting>{}));
    XFlush(d);
}

bool X11Settings::handle(const XEvent& event) {
    // The message goes to the root window, where X11Screens selects StructureNotifyMask; this
    // class selects events only on the owner.
    bool announced = event.type == ClientMessage && event.xclient.message_type == manager_ &&
                     event.xclient.format == 32 &&
                     static_cast<Atom>(event.xclient.data.l[1]) == selection_;
    bool changed =
        owner_ != None && ((event.type == PropertyNotify && event.xproperty.window == owner_ &&
                            event.xproperty.atom == settings_) ||
                           (event.type == DestroyNotify && event.xdestroywindow.window == owner_));
    if (announced || changed) read();
    return announced || changed;
}

}  // namespace vorn::host

// The desktop's clipboard on Wayland: the seat's selection through its data device. While the
// program's text is on it we are the selection's source and write the text to whoever asks;
// otherwise a paste asks the source for its text and reads it a bounded time. The compositor
// tells a client of the selection only while it has the keyboard focus, so a paste sees what
// was copied elsewhere only once one of our windows has had the focus since.
#pragma once

#include <wayland-client.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "WaylandDisplay.h"
#include "WaylandSeat.h"

namespace vorn::host {

class WaylandClipboard {
public:
    WaylandClipboard(WaylandDisplay& display, WaylandSeat& seat);
    ~WaylandClipboard();
    WaylandClipboard(const WaylandClipboard&) = delete;
    WaylandClipboard& operator=(const WaylandClipboard&) = delete;

    void set(std::optional<std::string> utf8);
    std::optional<std::string> text();
    bool owned() const { return source_ != nullptr; }

    static constexpr int kWaitMs = 1000;
    static constexpr std::size_t kLargestText = std::size_t{1} << 20;

private:
    struct Offer {
        wl_data_offer* offer = nullptr;
        std::vector<std::string> types;
    };
    static void dataOffer(void* data, wl_data_device*, wl_data_offer* offer);
    static void selection(void* data, wl_data_device*, wl_data_offer* offer);
    static void offered(void* data, wl_data_offer* offer, const char* type);
    static void send(void* data, wl_data_source* source, const char* type, std::int32_t fd);
    static void cancelled(void* data, wl_data_source* source);
    Offer* find(wl_data_offer* offer);
    void dropOffer(wl_data_offer* offer);
    void dropSource();

    WaylandDisplay& display_;
    WaylandSeat& seat_;
    wl_data_device* device_ = nullptr;
    wl_data_source* source_ = nullptr;
    std::string text_;
    std::vector<Offer> offers_;            // announced, not yet the selection or dropped
    wl_data_offer* selection_ = nullptr;   // the others' selection now
    const char* selectionType_ = nullptr;  // the text type it is read as
};

}  // namespace vorn::host

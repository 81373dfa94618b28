/*
 * Collects each output's events in a pending description and publishes it when the compositor says
 * "done", so that half an update is never measured. Each publication, removal or change of host
 * scale measures all published outputs again through metricsOfOutputs. A flag is raised only when
 * the result differs, and takeChange reads and clears it.
 */
#include "WaylandScreens.h"

#include <algorithm>

namespace vorn::host {

namespace {

// The mirrored quarter turns swap width and height just as the plain ones do; half turns do not.
bool turnedQuarter(std::int32_t transform) {
    switch (transform) {
        case WL_OUTPUT_TRANSFORM_90:
        case WL_OUTPUT_TRANSFORM_270:
        case WL_OUTPUT_TRANSFORM_FLIPPED_90:
        case WL_OUTPUT_TRANSFORM_FLIPPED_270: return true;
        default: return false;
    }
}

void ignoreName(void*, wl_output*, const char*) {}

}  // namespace

WaylandScreens::WaylandScreens(WaylandDisplay& display) : display_(display) {
    display_.setOutputListener({[this](std::uint32_t name, wl_output* o) { added(name, o); },
                                [this](std::uint32_t name) { removed(name); }});
}

WaylandScreens::~WaylandScreens() {
    // The callbacks hold this object's address, so they are replaced by empty ones before it goes.
    display_.setOutputListener({});
}

WaylandScreens::Output* WaylandScreens::find(wl_output* output) {
    for (auto& o : outputs_) {
        if (o->output == output) return o.get();
    }
    return nullptr;
}

void WaylandScreens::added(std::uint32_t name, wl_output* output) {
    auto made = std::make_unique<Output>();
    made->name = name;
    made->output = output;
    static const wl_output_listener listener = {
        .geometry = geometry,
        .mode = mode,
        .done = done,
        .scale = scale,
        .name = ignoreName,
        .description = ignoreName,
    };
    // The listener gets the whole object rather than the one Output, and each handler looks the
    // output up again; an event for an output no longer listed is ignored.
    wl_output_add_listener(output, &listener, this);
    outputs_.push_back(std::move(made));
}

void WaylandScreens::removed(std::uint32_t name) {
    std::erase_if(outputs_, [name](const auto& o) { return o->name == name; });
    // The next usable output in the list becomes the primary here.
    measure();
}

void WaylandScreens::geometry(void* data, wl_output* output, std::int32_t x, std::int32_t y,
                              std::int32_t, std::int32_t, std::int32_t, const char*, const char*,
                              std::int32_t transform) {
    if (Output* o = static_cast<WaylandScreens*>(data)->find(output)) {
        o->pending.x = x;
        o->pending.y = y;
        o->turned = turnedQuarter(transform);
    }
}

void WaylandScreens::mode(void* data, wl_output* output, std::uint32_t flags, std::int32_t width,
                          std::int32_t height, std::int32_t) {
    // An output may list other modes than the one in use; only the current one counts.
    if ((flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
    if (Output* o = static_cast<WaylandScreens*>(data)->find(output)) {
        o->modeWidth = width;
        o->modeHeight = height;
    }
}

void WaylandScreens::scale(void* data, wl_output* output, std::int32_t factor) {
    if (Output* o = static_cast<WaylandScreens*>(data)->find(output)) {
        o->pending.scale = std::max(factor, 1);
    }
}

void WaylandScreens::done(void* data, wl_output* output) {
    auto* self = static_cast<WaylandScreens*>(data);
    if (Output* o = self->find(output)) {
        // The swap waits until here because geometry and mode are separate events: whichever came
        // first, both are known now. A mode of 1920 x 1080 on a quarter-turned output gives 1080 x
        // 1920.
        o->pending.width = o->turned ? o->modeHeight : o->modeWidth;
        o->pending.height = o->turned ? o->modeWidth : o->modeHeight;
        o->shown = o->pending;
        o->done = true;
        self->measure();
    }
}

void WaylandScreens::measure() {
    std::vector<OutputGeometry> shown;
    for (const auto& o : outputs_) {
        // An output announced but not yet done has no complete description and is left out.
        if (o->done) shown.push_back(o->shown);
    }
    ScreenMetrics now = metricsOfOutputs(shown, hostScale_);
    if (!(now == metrics_)) {
        metrics_ = now;
        changed_ = true;
    }
}

wl_output* WaylandScreens::primary() const {
    // The list keeps the order of announcement, so the first output that is done and has a mode is
    // taken. primaryScale uses the same test and so speaks of the same output.
    for (const auto& o : outputs_) {
        if (o->done && o->shown.width > 0) return o->output;
    }
    return nullptr;
}

int WaylandScreens::primaryScale() const {
    for (const auto& o : outputs_) {
        if (o->done && o->shown.width > 0) return o->shown.scale;
    }
    return 1;
}

void WaylandScreens::setHostScale(int scale) {
    hostScale_ = std::max(scale, 1);
    measure();
    // The new measurement is the starting point, not a change to report; a change not yet taken is
    // dropped with it.
    changed_ = false;
}

bool WaylandScreens::takeChange() {
    bool was = changed_;
    changed_ = false;
    return was;
}

}  // namespace vorn::host

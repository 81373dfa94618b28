/*
 * Works out a DPI from one of two sources: the text of an X resource database, or a screen's size
 * in pixels and millimetres. Each function checks its own input and returns nothing when it is
 * unusable, so a caller can go on to another source. The two share only the limits below.
 */
#include "DesktopDpi.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace vorn::host {

namespace {

constexpr double kLowest = 24;
constexpr double kHighest = 480;
constexpr int kStep = 24;
constexpr int kDesign = 96;

// The number at the start of a resource's value, in the C locale's notation whatever the
// program's locale.
std::optional<double> leadingNumber(std::string_view text) {
    size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) return std::nullopt;
    double value = 0;
    // Parsing stops at the first character that cannot belong to the number, so "192 dpi" gives
    // 192. It also accepts "inf" and "nan", which xftDpi has to turn away itself.
    auto result = std::from_chars(text.data() + start, text.data() + text.size(), value);
    if (result.ec != std::errc()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<int> xftDpi(std::string_view resources) {
    static const bool initialised = (XrmInitialize(), true);
    (void)initialised;
    std::string text(resources);
    XrmDatabase database = XrmGetStringDatabase(text.c_str());
    if (database == nullptr) return std::nullopt;
    char* type = nullptr;
    XrmValue value{};
    std::optional<double> dpi;
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr != nullptr) {
        // value.addr points into the database, so the number is taken before the database is
        // destroyed.
        dpi = leadingNumber(std::string_view(static_cast<const char*>(value.addr)));
    }
    XrmDestroyDatabase(database);
    // NaN compares false with both limits; without isfinite it would reach lround.
    if (!dpi || !std::isfinite(*dpi) || *dpi < kLowest || *dpi > kHighest) return std::nullopt;
    return static_cast<int>(std::lround(*dpi));
}

std::optional<int> physicalDpi(int pixels, int millimetres) {
    if (pixels <= 0 || millimetres <= 0) return std::nullopt;
    double dpi = pixels * 25.4 / millimetres;
    if (dpi > kHighest * 2) return std::nullopt;  // a size no screen has
    // 1920 pixels over 344 mm are 141.8 DPI, or 5.9 steps, which round to 6 and give 144. A result
    // of 72 is raised to 96, one of 600 lowered to 480.
    int stepped = static_cast<int>(std::lround(dpi / kStep)) * kStep;
    return std::clamp(stepped, kDesign, static_cast<int>(kHighest));
}

}  // namespace vorn::host

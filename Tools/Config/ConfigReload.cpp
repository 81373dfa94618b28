/*
 * Gets hold of the launcher's toolbar window, from the decimal handle on the command line or by
 * its window class, and posts it the reload message. A caller first obtains a window from one of
 * the two lookups, both of which give nullopt for none, and then posts to it. Posting only queues
 * the message, so success does not mean that the launcher has reloaded.
 */
#include "ConfigReload.h"

#include <charconv>
#include <cstdint>
#include <cstdio>

namespace vorn::config {

namespace {

constexpr UINT kReloadMessage = WM_USER + 1;
constexpr const char* kToolbarClass = "VORNToolWin";

std::string SystemText(DWORD code) {
    char* text = nullptr;
    DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
    if (length == 0 || text == nullptr) {
        char fallback[32];
        std::snprintf(fallback, sizeof fallback, "error %lu", static_cast<unsigned long>(code));
        return fallback;
    }
    std::string result(text, length);
    // FormatMessageA allocated this buffer, so it is ours to free once copied.
    LocalFree(text);
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r')) {
        result.pop_back();
    }
    return result;
}

}  // namespace

std::optional<HWND> ParseWindowHandle(const std::string& text) {
    std::int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    // from_chars stops without an error at the first odd character, so "12x" is caught only by
    // comparing end.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    // "%i" of a negative handle is its 32 bits read as signed.
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(static_cast<std::uint32_t>(value)));
}

std::optional<HWND> FindLauncher() {
    HWND toolbar = FindWindowA(kToolbarClass, nullptr);
    if (toolbar == nullptr) return std::nullopt;
    return toolbar;
}

bool PostReload(HWND toolbar, std::string& error) {
    if (!PostMessageA(toolbar, kReloadMessage, 0, 0)) {
        error = SystemText(GetLastError());
        return false;
    }
    return true;
}

}  // namespace vorn::config

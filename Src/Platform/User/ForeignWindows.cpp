/*
 * Builds two fixed handles in the slot that no process claims: number 1 for foreignWindow, 2 for
 * taskbarWindow.
 */
#include "ForeignWindows.h"

#include "ExternalChannel.h"
#include "WindowTable.h"

namespace vorn::user {

namespace {

HWND foreignHandle(std::uint16_t number) {
    return handleFromValue(static_cast<std::uint32_t>(kForeignSlot) << 16 | number);
}

}  // namespace

HWND foreignWindow() {
    return foreignHandle(1);
}

HWND taskbarWindow() {
    return foreignHandle(2);
}

}  // namespace vorn::user

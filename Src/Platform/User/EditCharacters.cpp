/*
 * Carries an unfinished character's bytes between calls, packed into one integer in the window's
 * kPending slot. Edit_TakeTypedByte unpacks them, runs takeTypedByte and packs the string again;
 * zero means nothing waits.
 */
#include "EditCharacters.h"

#include "EditState.h"
#include "TypedCharacter.h"

namespace vorn::user {

namespace {

// At most three bytes wait: the fourth completes any character. The low byte counts them.
std::string pendingBytes(HWND hwnd) {
    auto packed = static_cast<unsigned long long>(edit::get(hwnd, edit::kPending));
    std::string bytes;
    for (unsigned i = 0; i < (packed & 0xFF) && i < 3; ++i) {
        bytes += static_cast<char>((packed >> (8 * (i + 1))) & 0xFF);
    }
    return bytes;
}

// Bytes E3 81 are kept as 0x81E302, count lowest. The cast to unsigned char stops a byte above
// 0x7F from spreading its sign over the higher bytes.
void keepPending(HWND hwnd, const std::string& bytes) {
    unsigned long long packed = bytes.size();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        packed |= static_cast<unsigned long long>(static_cast<unsigned char>(bytes[i]))
                  << (8 * (i + 1));
    }
    edit::set(hwnd, edit::kPending, static_cast<LONG_PTR>(packed));
}

}  // namespace

std::optional<std::string> Edit_TakeTypedByte(HWND hwnd, unsigned char byte) {
    std::string pending = pendingBytes(hwnd);
    std::optional<std::string> typed = takeTypedByte(pending, byte);
    keepPending(hwnd, pending);
    return typed;
}

void Edit_ForgetTypedBytes(HWND hwnd) {
    edit::set(hwnd, edit::kPending, 0);
}

}  // namespace vorn::user

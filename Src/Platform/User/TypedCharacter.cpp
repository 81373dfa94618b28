/*
 * Gathers the bytes of one typed character in the caller's pending string and gives them back
 * together once the lead byte's length is reached.
 */
#include "TypedCharacter.h"

#include "../Kernel/CodePage.h"

namespace vorn::user {

std::optional<std::string> takeTypedByte(std::string& pending, unsigned char byte) {
    std::string typed = pending + static_cast<char>(byte);
    if (byte < 0x80 || vorn::kernel::ansiCharLength(typed, 0) < typed.size()) {
        typed = std::string(1, static_cast<char>(byte));
    }
    if (typed.size() < vorn::kernel::ansiSequenceLength(static_cast<unsigned char>(typed[0]))) {
        pending = typed;
        return std::nullopt;
    }
    pending.clear();
    // Pending is already empty here, so a malformed UTF-8 sequence is dropped whole and cannot
    // spoil the next character.
    if (vorn::kernel::ansiIsUtf8() && !vorn::kernel::isWellFormedUtf8(typed)) return std::nullopt;
    return typed;
}

}  // namespace vorn::user

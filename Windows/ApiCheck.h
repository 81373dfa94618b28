// What the check program compares: a constant as the layer defines it and as Windows does.
#pragma once

// The Windows headers, in the order they need.
#include "Win32.h"

#include <cstdint>
#include <type_traits>

// A handle or a number as the bits a 32-bit program passes.
template <typename T>
std::uint32_t constantBits(T value) {
    if constexpr (std::is_pointer_v<T>) {
        return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(value));
    } else {
        return static_cast<std::uint32_t>(value);
    }
}

void reportConstant(const char* header, const char* name, std::uint32_t windows,
                    std::uint32_t layer);

#define VORN_CHECK_CONSTANT(header, name, windows, layer) \
    reportConstant(header, name, constantBits(windows), constantBits(layer))

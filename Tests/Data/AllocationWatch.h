// The largest single heap block requested while a watch lives, seen through the sanitizer
// allocator's hooks; without a sanitizer runtime nothing is seen and available() is false.
#pragma once

#include <cstddef>

namespace vorn::test {

class AllocationWatch {
public:
    AllocationWatch();
    ~AllocationWatch();
    AllocationWatch(const AllocationWatch&) = delete;
    AllocationWatch& operator=(const AllocationWatch&) = delete;

    static bool available();
    std::size_t largest() const;
};

}  // namespace vorn::test

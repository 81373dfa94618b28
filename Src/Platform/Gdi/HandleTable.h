// Small-integer handles for one kind of object (GDI objects, device contexts, icons, image
// lists). Each kind has its own range, so a handle of one kind never names an object of another.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace vorn::gdi {

template <typename T>
class HandleTable {
public:
    explicit HandleTable(std::uint32_t base) : base_(base) {}

    // The new object's handle value, or 0 when the range is full.
    std::uint32_t add(std::unique_ptr<T> object) {
        for (std::uint32_t tries = 0; tries < kRange; ++tries) {
            next_ = next_ % (kRange - 1) + 1;
            std::uint32_t value = base_ + next_;
            if (items_.count(value) == 0) {
                items_.emplace(value, std::move(object));
                return value;
            }
        }
        return 0;
    }

    T* find(std::uint32_t value) const {
        auto it = items_.find(value);
        return it == items_.end() ? nullptr : it->second.get();
    }

    bool erase(std::uint32_t value) { return items_.erase(value) != 0; }

    template <typename Predicate>
    void eraseIf(Predicate predicate) {
        std::erase_if(items_, [&](const auto& item) { return predicate(*item.second); });
    }

    template <typename Visit>
    void forEach(Visit visit) const {
        for (const auto& [value, object] : items_) visit(value, *object);
    }

private:
    static constexpr std::uint32_t kRange = 0x10000;
    std::unordered_map<std::uint32_t, std::unique_ptr<T>> items_;
    std::uint32_t base_;
    std::uint32_t next_ = 0;
};

// 0 for anything that cannot be one of ours.
template <typename Handle>
std::uint32_t handleBits(Handle h) {
    auto value = reinterpret_cast<std::uintptr_t>(h);
    return value > 0xFFFFFFFFu ? 0 : static_cast<std::uint32_t>(value);
}

template <typename Handle>
Handle handleOf(std::uint32_t value) {
    return reinterpret_cast<Handle>(static_cast<std::uintptr_t>(value));
}

}  // namespace vorn::gdi

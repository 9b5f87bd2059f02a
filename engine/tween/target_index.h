#pragma once
// TargetIndex: target object -> the first and last tween on it, so kill-by-target and the
// destroyed-target check cost the tweens of that target, not a scan of the pool. Open
// addressing with linear probing (load at most one half) and backward-shift deletion: no
// allocation except when the table grows. The tweens of one target are chained through
// their cold records. Internal to the tween module.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hex {
class Object;
}

namespace hex::detail {

class TargetIndex {
public:
    struct Chain {
        std::uint32_t head;
        std::uint32_t tail;
    };

    // nullptr when the target has no tweens.
    Chain* Find(const Object* target);
    // The chain of the target, made empty ({k_noTween, k_noTween}) when new; `added` tells.
    Chain& FindOrAdd(const Object* target, bool& added);
    void Erase(const Object* target);
    void Clear();
    std::size_t size() const { return m_count; }

private:
    struct Slot {
        const Object* key = nullptr;
        Chain chain{};
    };
    std::size_t Home(const Object* key) const;
    void Grow();

    std::vector<Slot> m_slots;  // size is zero or a power of two
    std::size_t m_count = 0;
};

}  // namespace hex::detail

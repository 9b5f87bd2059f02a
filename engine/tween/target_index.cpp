/*
 * Maps a target pointer to its chain of tweens in a flat table where a null key marks a free slot.
 * Searches start at the key's home slot and step forward, wrapping at the end, until they meet the
 * key or a free slot; keeping at least half the table free makes those loops end. Growing and
 * erasing move entries, so a Chain pointer or reference is good only until the next insert or
 * erase.
 */
#include "engine/tween/target_index.h"

#include <bit>

#include "engine/tween/tween_record.h"

namespace hex::detail {

std::size_t TargetIndex::Home(const Object* key) const {
    // Fibonacci hashing of the address; the low bits of heap pointers carry little.
    const auto bits = reinterpret_cast<std::uintptr_t>(key) >> 4;
    const std::uint64_t mixed = static_cast<std::uint64_t>(bits) * 0x9E3779B97F4A7C15ull;
    // Keeps the top bits of the product, the best mixed: 64 slots give a shift of 58, which leaves
    // 6 bits.
    const int shift = 64 - std::countr_zero(m_slots.size());
    return static_cast<std::size_t>(mixed >> shift) & (m_slots.size() - 1);
}

TargetIndex::Chain* TargetIndex::Find(const Object* target) {
    if (m_count == 0) return nullptr;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = Home(target);; i = (i + 1) & mask) {
        Slot& s = m_slots[i];
        if (s.key == target) return &s.chain;
        if (!s.key) return nullptr;
    }
}

TargetIndex::Chain& TargetIndex::FindOrAdd(const Object* target, bool& added) {
    // Tested before the key is looked up: 64 slots hold up to 32 keys, and the next call doubles
    // the table even if its target is already present.
    if ((m_count + 1) * 2 > m_slots.size()) Grow();
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = Home(target);; i = (i + 1) & mask) {
        Slot& s = m_slots[i];
        if (s.key == target) {
            added = false;
            return s.chain;
        }
        if (!s.key) {
            s.key = target;
            s.chain = {k_noTween, k_noTween};
            ++m_count;
            added = true;
            return s.chain;
        }
    }
}

void TargetIndex::Erase(const Object* target) {
    if (m_count == 0) return;
    const std::size_t mask = m_slots.size() - 1;
    std::size_t hole = Home(target);
    while (m_slots[hole].key != target) {
        if (!m_slots[hole].key) return;
        hole = (hole + 1) & mask;
    }
    // Pull later members of the probe run back into the hole, so lookups never stop early.
    for (std::size_t j = (hole + 1) & mask; m_slots[j].key; j = (j + 1) & mask) {
        const std::size_t home = Home(m_slots[j].key);
        // An entry stays when its home lies after the hole on the way to it. With the hole at 5
        // and j at 7, home 5 moves but home 6 stays; with the hole at 62 and j at 1 of 64, home 63
        // stays.
        const bool movable = hole <= j ? (home <= hole || home > j) : (home <= hole && home > j);
        if (movable) {
            m_slots[hole] = m_slots[j];
            hole = j;
        }
    }
    m_slots[hole] = Slot{};
    --m_count;
}

void TargetIndex::Clear() {
    for (Slot& s : m_slots) s = Slot{};
    m_count = 0;
}

void TargetIndex::Grow() {
    std::vector<Slot> old;
    old.swap(m_slots);
    m_slots.resize(old.empty() ? 64 : old.size() * 2);
    const std::size_t mask = m_slots.size() - 1;
    for (const Slot& s : old) {
        if (!s.key) continue;
        // Homes depend on the table size, so entries are placed afresh. Keys are unique, so the
        // first free slot will do.
        std::size_t i = Home(s.key);
        while (m_slots[i].key) i = (i + 1) & mask;
        m_slots[i] = s;
    }
}

}  // namespace hex::detail

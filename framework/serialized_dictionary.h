#pragma once
// SerializedDictionary<K, V>: a keyed table that designer data stores as two parallel lists,
// "keyData" and "valueData". Reading the lists rebuilds the table (a key given twice keeps its
// later value); writing fills the lists in the table's order. Entries keep the order in which
// keys were first added, so iteration is deterministic.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/asset_reader.h"

namespace QuorvGamesSDKSlim {

template <class K, class V>
class SerializedDictionary {
public:
    using Entry = std::pair<K, V>;

    std::vector<K> keyData;
    std::vector<V> valueData;

    // The value of `key`, or nullptr.
    V* Find(const K& key) {
        for (Entry& e : m_entries) {
            if (e.first == key) return &e.second;
        }
        return nullptr;
    }
    const V* Find(const K& key) const { return const_cast<SerializedDictionary*>(this)->Find(key); }
    bool ContainsKey(const K& key) const { return Find(key) != nullptr; }
    bool TryGetValue(const K& key, V& out) const {
        if (const V* v = Find(key)) {
            out = *v;
            return true;
        }
        return false;
    }

    // Adds or replaces.
    void Set(const K& key, V value) {
        if (V* v = Find(key)) {
            *v = std::move(value);
        } else {
            m_entries.emplace_back(key, std::move(value));
        }
    }
    // The value of `key`, default-constructed and added when absent.
    V& operator[](const K& key) {
        if (V* v = Find(key)) return *v;
        m_entries.emplace_back(key, V{});
        return m_entries.back().second;
    }
    bool Remove(const K& key) {
        auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.first == key; });
        if (it == m_entries.end()) return false;
        m_entries.erase(it);
        return true;
    }
    void Clear() { m_entries.clear(); }
    std::size_t Count() const { return m_entries.size(); }
    bool Empty() const { return m_entries.empty(); }

    auto begin() { return m_entries.begin(); }
    auto end() { return m_entries.end(); }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

    // Before the table is written: the lists become the table, in its order.
    void OnBeforeSerialize() {
        keyData.clear();
        valueData.clear();
        for (const Entry& e : m_entries) {
            keyData.push_back(e.first);
            valueData.push_back(e.second);
        }
    }
    // After the lists were read: the table becomes the lists (later duplicates win). Returns
    // false, leaving the table empty, when the lists differ in length.
    bool OnAfterDeserialize() {
        m_entries.clear();
        if (keyData.size() != valueData.size()) return false;
        for (std::size_t i = 0; i < keyData.size(); ++i) Set(keyData[i], valueData[i]);
        return true;
    }

private:
    std::vector<Entry> m_entries;
};

// Designer data: {"keyData": [...], "valueData": [...]}, of equal length.
template <class K, class V>
void ReadAsset(hex::AssetReader& reader, SerializedDictionary<K, V>& table) {
    reader.Field("keyData", table.keyData).Field("valueData", table.valueData);
    if (table.keyData.size() != table.valueData.size()) {
        reader.Fail("valueData", "expected as many values as keyData has keys (" +
                                     std::to_string(table.keyData.size()) + "), got " +
                                     std::to_string(table.valueData.size()));
    }
    table.OnAfterDeserialize();
}

}  // namespace QuorvGamesSDKSlim

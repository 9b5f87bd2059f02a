/*
 * Pairs each ease with its name in a table built once, on the first call, and kept for the whole
 * run, so the returned span stays valid.
 */
#include "engine/tween/ease_asset.h"

#include <array>

namespace hex {

std::span<const AssetEnumName<Ease>> AssetEnumNames(Ease) {
    static const auto names = [] {
        // InOutBounce must stay the last enumerator: an ease added after it would be left out of
        // the table.
        constexpr int k_count = static_cast<int>(Ease::InOutBounce) + 1;
        std::array<AssetEnumName<Ease>, k_count> table{};
        for (int i = 0; i < k_count; ++i) table[i] = {EaseName(static_cast<Ease>(i)), static_cast<Ease>(i)};
        return table;
    }();
    return names;
}

}  // namespace hex

#pragma once
// Small value types shared by the configuration groups and the parts that read them.

#include <array>
#include <span>

#include "engine/platform/asset_reader.h"
#include "engine/tween/ease.h"

namespace QuorvGamesSDKSlim {

// One tween's settings, as designers write them.
struct TweenData {
    float Delay = 0;
    float Duration = 0;
    hex::Ease Ease = hex::Ease::Unset;
    int LoopCount = 0;
};
void ReadAsset(hex::AssetReader& reader, TweenData& data);

namespace Collectable {
enum class eCollectableType { Coin = 0 };
inline constexpr std::array<hex::AssetEnumName<eCollectableType>, 1> k_collectableTypeNames{{{"Coin", eCollectableType::Coin}}};
inline std::span<const hex::AssetEnumName<eCollectableType>> AssetEnumNames(eCollectableType) {
    return k_collectableTypeNames;
}
// The store key of a collectable type: its name.
inline const char* ToString(eCollectableType type) {
    switch (type) {
        case eCollectableType::Coin: return "Coin";
    }
    return "Coin";
}
}  // namespace Collectable

}  // namespace QuorvGamesSDKSlim

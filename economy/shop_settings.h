#pragma once
// ShopSettings: the shop screen's behaviour and animation settings. ShopEditorSettings: the
// colours that mark items by rarity and unlock method in editing tools.

#include <glm/vec4.hpp>

#include "economy/range_curve.h"
#include "economy/shop_types.h"
#include "engine/tween/ease.h"
#include "framework/serialized_dictionary.h"

namespace QuorvGamesSDKSlim::Shop {

// A punch of a cell's scale.
struct PunchTweenParameters {
    float Power = 0;       // added scale
    float Duration = 0;    // seconds
    int Vibration = 0;     // oscillations
    float Elasticity = 0;  // 0 .. 1
};

struct ShopGeneralSettings {
    bool IsShowLockedItemSilhouettes = true;  // a locked cell shows a silhouette, else a question mark
    bool IsCloseShopOnClickingSelectedItem = true;
};

struct ShopAppearSettings {
    float AppearDuration = 0;  // seconds of a cell's pop-in
    hex::Ease AppearEase = hex::Ease::Unset;
    RangeCurve AppearDelay;  // seconds, evaluated at the cell's position in the grid
};

struct ShopRandomUnlockSettings {
    int SequenceLength = 0;  // highlight steps of a random unlock
    RangeCurve Delay;        // seconds after a step, evaluated at the step's number
};

struct ShopTweenSettings {
    PunchTweenParameters PunchOnSelect;
    PunchTweenParameters PunchOnUnlockSelect;  // each random-unlock step
    PunchTweenParameters PunchOnUnlock;
};

struct ShopSettings {
    ShopGeneralSettings General;
    ShopAppearSettings Appear;
    ShopRandomUnlockSettings RandomUnlock;
    ShopTweenSettings Tweens;
};

using ItemRarityColorDictionary = SerializedDictionary<eItemRarity, glm::vec4>;
using UnlockMethodColorDictionary = SerializedDictionary<eItemUnlockMethod, glm::vec4>;

struct ShopEditorSettings {
    ItemRarityColorDictionary RarityColors;
    UnlockMethodColorDictionary UnlockMethodColors;

    // White without an entry.
    glm::vec4 GetRarityColor(eItemRarity rarity) const;
    glm::vec4 GetUnlockMethodColor(eItemUnlockMethod method) const;
};

}  // namespace QuorvGamesSDKSlim::Shop

#pragma once
// The collectables' scene pieces, made in code: the pool templates and the HUD's sender and
// the manager, for the scene builder.
//
// CollectableUIPrefab ("CollectableUI", pool CollectableUI): a flying icon.
//   CollectableUI            + CollectableUI (plain transform: a prefab's root cannot be a
//   └─ Icon                    RectTransform, so the icon's rectangle is its child)
//                            RectTransform, k_IconSize square, Image of the kind's sprite
//                            (the UI kit's coin), takes no presses
// CollectableEarnMessagePrefab ("CollectableEarnMessage", pool CollectableEarnMessage): a
// world-space "+amount" message, k_MessageUnitsPerMetre canvas units per metre.
//   CollectableEarnMessage   + CollectableEarnMessage, FaceCamera
//   ├─ Canvas                RectTransform scaled to metres
//   │  └─ Group              RectTransform + CanvasGroup (SizeMultiplier scales it)
//   │     ├─ Background      Image: a rounded panel, hidden unless the settings show it
//   │     ├─ Text            Text "+{0}": bold, light with a dark outline
//   │     └─ Icon            Image: the kind's sprite
//   └─ Earn Particles        ParticleSystem (one burst, not looping, world space) + renderer
//
// AddUniversalCollectableSender: the HUD's "Collectable Sender", a small bottom-left anchored
// rectangle (so its anchored position is a screen point / the canvas scale factor).
// BuildCollectableManager: a world-space canvas "CollectableManager" at the origin under
// `parent` (nullptr: at the scene's root) with the manager on it. A parent must hold the HUD
// among its descendants for the manager's SetRefs, which the builder calls once the HUD
// exists; at the root the manager takes the scene's HUD.
//
// Wiring in the scene builder, by example:
//   PoolConfig icons;  icons.Template = CollectableUIPrefab();  icons.InitialQuantity = 20;
//   pools.PoolItemsDefinition.Set(ePoolType::CollectableUI, icons);
//   PoolConfig messages;  messages.Template = CollectableEarnMessagePrefab();  messages.InitialQuantity = 2;
//   pools.PoolItemsDefinition.Set(ePoolType::CollectableEarnMessage, messages);
//   AddUniversalCollectableSender(hud);
//   BuildCollectableManager().SetRefs();

#include "engine/core/prefab.h"

namespace hex {
class RectTransform;
class Transform;
}  // namespace hex

namespace QuorvGamesSDKSlim::Collectable {

class CollectableManager;
class UniversalCollectableSender;

inline constexpr const char* k_CollectableUIPrefab = "CollectableUI";
inline constexpr const char* k_CollectableEarnMessagePrefab = "CollectableEarnMessage";
inline constexpr float k_IconSize = 90.0f;                  // canvas units
inline constexpr float k_MessageUnitsPerMetre = 200.0f;     // earn-message canvas units per world unit

hex::Prefab CollectableUIPrefab();
hex::Prefab CollectableEarnMessagePrefab();
UniversalCollectableSender& AddUniversalCollectableSender(hex::RectTransform& hudRoot);
CollectableManager& BuildCollectableManager(hex::Transform& parent);
CollectableManager& BuildCollectableManager();

}  // namespace QuorvGamesSDKSlim::Collectable

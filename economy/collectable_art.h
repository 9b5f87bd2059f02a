#pragma once
// The pictures of a collectable kind, named in the HUD group's CollectableData: its sprite
// (flying icons, earn messages) and its particle material (earn messages). The game draws its
// art in code, so names resolve to the UI kit's drawings: "" or "Coin" is the kit's coin,
// "Star" its star. A name nothing draws is reported once per runtime and shows the coin; a kind
// missing from CollectableData is a configuration error, reported, and gets no art (nullptr).
//
// The particle material is made once per runtime and kind (the kind's sprite on an unlit,
// blended particle shader) and shared by every message.

#include <memory>

#include "framework/config_types.h"

namespace hex {
class Material;
class Sprite;
}  // namespace hex

namespace QuorvGamesSDKSlim::Collectable {

std::shared_ptr<hex::Sprite> CollectableSpriteOf(eCollectableType type);
std::shared_ptr<hex::Material> ParticlesMaterialOf(eCollectableType type);

}  // namespace QuorvGamesSDKSlim::Collectable

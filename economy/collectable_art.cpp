/*
 * Turns a collectable type into a sprite or a particle material by finding its entry in GameConfig
 * and matching the name there against the two known drawings. Both public functions go through
 * DataOf first, so a type without an entry stops there with a null result. Names that get further
 * end in SpriteNamed, which picks one of the UI kit's icons. The finished materials and the
 * messages already logged live in a service of the current Runtime and are shared by the functions
 * here.
 */
#include "economy/collectable_art.h"

#include <map>
#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "framework/game_config.h"
#include "ui/ui_kit.h"

namespace QuorvGamesSDKSlim::Collectable {

namespace {

// What this runtime already made or reported.
class CollectableArtCache final : public hex::Service {
public:
    std::map<eCollectableType, std::shared_ptr<hex::Material>> materials;
    std::set<std::string> reported;

    static CollectableArtCache& Get() {
        hex::Runtime& runtime = hex::Runtime::Current();
        if (auto* cache = runtime.FindService<CollectableArtCache>()) return *cache;
        return runtime.AddService<CollectableArtCache>();
    }
    // The whole message text is the key, and insert tells whether it is new. Two types with the
    // same unknown sprite name therefore log one line between them.
    void ReportOnce(const std::string& message) {
        if (reported.insert(message).second) hex::Log::Error(message);
    }
};

const QuorvGamesSDKSlim::CollectableData* DataOf(eCollectableType type) {
    if (const auto* data = GameConfig::Instance()->HUD.CollectableData.Find(type)) return data;
    CollectableArtCache::Get().ReportOnce(std::string(GameConfig::k_FileName) +
                                          ": HUD.CollectableData: no entry for the collectable type " +
                                          ToString(type));
    return nullptr;
}

const std::shared_ptr<hex::Sprite>& SpriteNamed(const std::string& name) {
    if (name == "Star") return UIKit::IconSprite(UIKit::Icon::Star);
    if (!name.empty() && name != "Coin") {
        CollectableArtCache::Get().ReportOnce(std::string(GameConfig::k_FileName) +
                                              ": HUD.CollectableData: no sprite named \"" + name +
                                              "\" (known: Coin, Star); showing the coin");
    }
    return UIKit::IconSprite(UIKit::Icon::Coin);
}

}  // namespace

std::shared_ptr<hex::Sprite> CollectableSpriteOf(eCollectableType type) {
    const auto* data = DataOf(type);
    return data ? SpriteNamed(data->CollectableSprite) : nullptr;
}

std::shared_ptr<hex::Material> ParticlesMaterialOf(eCollectableType type) {
    const auto* data = DataOf(type);
    if (!data) return nullptr;
    CollectableArtCache& cache = CollectableArtCache::Get();
    // Indexing adds an empty slot for a type seen for the first time, and the reference lets the
    // block below fill that slot in place. Later calls find it filled and skip the block.
    auto& material = cache.materials[type];
    if (!material) {
        if (!data->ParticlesMaterial.empty() && data->ParticlesMaterial != "Coin" && data->ParticlesMaterial != "Star") {
            cache.ReportOnce(std::string(GameConfig::k_FileName) + ": HUD.CollectableData: no particle material named \"" +
                             data->ParticlesMaterial + "\" (known: Coin, Star); using the kind's sprite");
        }
        // An empty ParticlesMaterial borrows the sprite's name: with "" here and "Star" as
        // CollectableSprite, the particles use the star texture.
        const std::string& picture = data->ParticlesMaterial.empty() ? data->CollectableSprite : data->ParticlesMaterial;
        material = hex::Material::Create(std::string(ToString(type)) + " Particles", "Particles/Unlit");
        material->SetRenderMode(hex::RenderMode::Transparent);
        material->SetMainTexture(SpriteNamed(picture == "Star" ? "Star" : "Coin")->texture());
    }
    return material;
}

}  // namespace QuorvGamesSDKSlim::Collectable

#pragma once
// The demo scene (`hexdrop --demo`): a board of 61 hexagon tiles over gently moving water,
// a few characters walking on it, tiles sinking and rising in turn. It shows off the
// renderer without the game's rules, and the render tests and benchmarks draw it.

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hex {
class AudioClip;
class AudioSource;
class GameObject;
class Image;
class Text;
class Material;
class MeshRenderer;
class NavMeshAgent;
class NavMeshSurface;
class ParticleSystem;
class Scene;
}  // namespace hex

namespace hexdrop {

inline constexpr const char* kDemoSceneName = "Demo";

struct DemoOptions {
    int characters = 6;
    bool autoSink = true;  // sink and raise random free tiles every few seconds
    bool hud = true;       // the title, the sunk-tile count and the ring timing the next sink
};

// Lives on the scene's "Demo" root: keeps the board and the walkers going.
class DemoBoard final : public hex::Behaviour {
public:
    static constexpr int k_boardRadius = 4;     // rings of tiles around the centre one
    static constexpr float k_tileSpacing = 1.0f;  // centre to corner of the tiling [m]
    static constexpr float k_sunkY = -3.0f;

    struct Tile {
        hex::GameObject* object = nullptr;
        hex::MeshRenderer* renderer = nullptr;
        hex::NavMeshSurface* surface = nullptr;
        glm::vec3 home{0.0f};
        bool sunk = false;      // sinking, under water or rising
        float raiseAt = -1.0f;  // board clock when it comes back up (autoSink)
    };

    explicit DemoBoard(DemoOptions options) : m_options(options) {}

    // Tile 0 is the centre; the others follow ring by ring.
    const std::vector<Tile>& tiles() const { return m_tiles; }
    int tileCount() const { return static_cast<int>(m_tiles.size()); }
    // Sinks a standing tile (transparent from the start, off the walkable surface), or raises
    // a sunk one (opaque again, walkable once it is back up). False when already so.
    bool Sink(int tile);
    bool Raise(int tile);

    // Scene building. The tile materials, standing and sunk, shared by every tile.
    void AddTile(const Tile& tile) { m_tiles.push_back(tile); }
    void AddWalker(hex::NavMeshAgent& agent) { m_walkers.push_back(&agent); }
    void SetMaterials(std::shared_ptr<hex::Material> opaque, std::shared_ptr<hex::Material> transparent);
    void SetSplash(hex::ParticleSystem& splash) { m_splash = &splash; }
    // Sound: a one-shot splash on `source` for every tile that goes under.
    void SetSplashSound(hex::AudioSource& source, std::shared_ptr<const hex::AudioClip> clip) {
        m_sound = &source;
        m_splashClip = std::move(clip);
    }
    void SetHud(hex::Image& timer, hex::Text& sunkCount) {
        m_timer = &timer;
        m_sunkCount = &sunkCount;
    }

protected:
    void Update() override;

private:
    int RandomFreeTile(bool forDestination) const;

    DemoOptions m_options;
    std::vector<Tile> m_tiles;
    std::vector<hex::NavMeshAgent*> m_walkers;
    std::vector<glm::vec3> m_destinations;
    std::shared_ptr<hex::Material> m_opaque, m_transparent;
    void ShowHud();

    hex::ParticleSystem* m_splash = nullptr;
    hex::AudioSource* m_sound = nullptr;
    std::shared_ptr<const hex::AudioClip> m_splashClip;
    hex::Image* m_timer = nullptr;
    hex::Text* m_sunkCount = nullptr;
    int m_shownSunk = -1;
    std::vector<float> m_waits;  // per walker: seconds to stand before walking on
    float m_clock = 0.0f;
    float m_nextSink = 1.5f;
    float m_sinkInterval = 1.5f;  // the wait m_nextSink counts down from
};

// Fills a scene with the demo.
void BuildDemoScene(hex::Scene& scene, const DemoOptions& options = {});
// Registers the demo (default options) under kDemoSceneName.
void RegisterDemoScene();

}  // namespace hexdrop

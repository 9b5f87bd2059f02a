/*
 * Builds an animated board of hexagon tiles in code and keeps it moving. BuildDemoScene creates
 * the tiles, splash, sounds, walkers and HUD and hands pointers to them to one DemoBoard. From
 * then on Update drives everything: it raises tiles that are due, counts down to the next sink,
 * refreshes the HUD and sends idle walkers to new tiles. A tile's sunk flag links these steps; it
 * is set when the tile starts to go down and cleared when the rise has finished. Materials must be
 * set before the first Sink, and tiles added before walkers are placed.
 */
#include "app/demo_scene.h"

#include <cmath>
#include <string>

#include "app/environment.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/synth.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/render/color.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/particle_system_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/outline.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/board_look.h"

namespace hexdrop {
namespace {

using hex::Colors::FromBytes;

// An automatically sunk tile goes down for 0.9 s, stays under for 2.6 s and rises for 0.7 s, so it
// counts as sunk for about 4.2 s.
constexpr float k_sinkSeconds = 0.9f;
constexpr float k_riseSeconds = 0.7f;
constexpr float k_underwaterSeconds = 2.6f;
// Limits the automatic sinking in Update; a direct call to Sink ignores it.
constexpr int k_maxSunk = 4;
constexpr float k_keepClear = 1.5f;  // no tile sinks with a walker or destination this close

// A flat disc facing up, dark under the character and fading out towards the rim: a soft
// contact shadow. An inner ring keeps it dark out to where the body ends.
std::shared_ptr<hex::Mesh> ShadowDisc(float radius, int segments) {
    constexpr float k_inner = 0.62f;  // of the radius
    // Alpha runs from 0.5 at the centre to 0.4 at the inner ring and 0 at the rim. For the
    // walkers' radius of 0.55 the inner ring lies at 0.341, just outside their agent radius of
    // 0.3.
    const hex::DiscRing rings[] = {{radius * k_inner, {0, 0, 0, 0.4f}}, {radius, {0, 0, 0, 0}}};
    return hex::MeshBuilders::RadialDisc("ShadowDisc", segments, {0, 0, 0, 0.5f}, rings);
}

// A soft round dot for the splash droplets.
std::shared_ptr<hex::Texture2D> DropletTexture() {
    constexpr int n = 32;
    auto texture = std::make_shared<hex::Texture2D>(n, n, "Droplet");
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Samples at texel centres, mapped to -1..1: x = 0 gives -0.96875 and x = 31 gives
            // +0.96875, so the dot is symmetric.
            const float dx = (static_cast<float>(x) + 0.5f) / n * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / n * 2.0f - 1.0f;
            // Falls in a straight line from 1 at the centre to 0 at the rim. The corners lie
            // farther out than 1 and are clamped to 0.
            const float a = hex::Mathf::Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
            // The smoothstep curve flattens both ends of the ramp: 0.5 stays 0.5, while 0.25 drops
            // to about 0.16. The colour is white even where alpha is 0, so filtering brings no
            // dark fringe into the edge.
            texture->SetPixel(x, y, {1, 1, 1, a * a * (3.0f - 2.0f * a)});
        }
    }
    texture->SetWrapMode(hex::TextureWrapMode::Clamp);
    texture->Apply();
    return texture;
}

// A white ring with soft edges for the HUD's sink timer.
std::shared_ptr<hex::Texture2D> RingTexture() {
    constexpr int n = 96;
    auto texture = std::make_shared<hex::Texture2D>(n, n, "Ring");
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / n * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / n * 2.0f - 1.0f;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Band from 0.72 to 0.96 of the radius, 1.5 texels of edge each side.
            const float edge = 3.0f / n;
            // One ramp for each rim, multiplied. With edge = 0.03125 the inner ramp is 0 at 0.704,
            // one half at 0.72 and 1 at 0.736. The outer one reaches 0 at about 0.976, which
            // leaves the ring clear of the texture's border.
            const float a = hex::Mathf::Clamp01((d - 0.72f) / edge + 0.5f) * hex::Mathf::Clamp01((0.96f - d) / edge + 0.5f);
            texture->SetPixel(x, y, {1, 1, 1, a});
        }
    }
    texture->SetWrapMode(hex::TextureWrapMode::Clamp);
    texture->Apply();
    return texture;
}

// Both anchors sit on one point, so the rect doesn't stretch with its parent and size is its real
// size in canvas units. The static_cast holds because CreateWith gave the object a RectTransform.
hex::RectTransform& AddRect(const char* name, hex::Transform& parent, const glm::vec2& anchor,
                            const glm::vec2& position, const glm::vec2& size) {
    hex::GameObject& go = hex::GameObject::CreateWith<hex::RectTransform>(name, &parent);
    auto& rect = static_cast<hex::RectTransform&>(go.transform());
    rect.SetAnchorMin(anchor);
    rect.SetAnchorMax(anchor);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

hex::Text& AddLabel(const char* name, hex::Transform& parent, const glm::vec2& anchor, const glm::vec2& position,
                    const glm::vec2& size, std::string text, int fontSize) {
    hex::GameObject& go = AddRect(name, parent, anchor, position, size).gameObject();
    auto& label = go.AddComponent<hex::Text>();
    label.SetText(std::move(text));
    label.SetFontSize(fontSize);
    label.SetFontStyle(hex::FontStyle::Bold);
    label.SetAlignment(hex::TextAnchor::MiddleCenter);
    label.SetColor(hex::Colors::white);
    auto& outline = go.AddComponent<hex::Outline>();
    outline.SetEffectColor(glm::vec4(0.12f, 0.28f, 0.45f, 0.55f));
    outline.SetEffectDistance({3.0f, -3.0f});
    return label;
}

// The position is local to the parent, so parts travel with their walker. The layer is set on each
// part itself, and mesh and material are shared between walkers.
void AddPart(hex::Transform& parent, const char* name, const std::shared_ptr<hex::Mesh>& mesh,
             const std::shared_ptr<hex::Material>& material, const glm::vec3& position, int layer) {
    hex::GameObject& go = hex::GameObject::Create(name, &parent);
    go.SetLayer(layer);
    go.transform().SetLocalPosition(position);
    go.AddComponent<hex::MeshFilter>(mesh);
    go.AddComponent<hex::MeshRenderer>(material);
}

}  // namespace

void DemoBoard::SetMaterials(std::shared_ptr<hex::Material> opaque, std::shared_ptr<hex::Material> transparent) {
    m_opaque = std::move(opaque);
    m_transparent = std::move(transparent);
}

// Index -1, which RandomFreeTile returns when it finds nothing, is refused here, so Update can
// pass the result on unchecked.
bool DemoBoard::Sink(int index) {
    if (index < 0 || index >= tileCount() || m_tiles[static_cast<std::size_t>(index)].sunk) return false;
    Tile& tile = m_tiles[static_cast<std::size_t>(index)];
    tile.sunk = true;
    tile.renderer->SetSharedMaterial(m_transparent);
    // The tile stops being walkable as soon as it starts to move. The surface and the Ground layer
    // go together: both are taken away here and given back at the end of the rise.
    tile.surface->SetEnabled(false);
    tile.object->SetLayer(hex::Layers::Default);
    hex::Transform& t = tile.object->transform();
    hex::Tweens::KillTarget(t);
    hex::Tweens::MoveY(t, k_sunkY, k_sinkSeconds).SetEase(hex::Ease::InQuad);
    // Due 3.5 s after this call. Update reads it only with autoSink on; otherwise the tile stays
    // down until someone calls Raise.
    tile.raiseAt = m_clock + k_sinkSeconds + k_underwaterSeconds;
    // The splash, the sound and its clip are each optional. The position comes from home, at the
    // height of the water, as the tile itself is moving.
    if (m_splash) {
        m_splash->transform().SetPosition({tile.home.x, k_waterLevel + 0.05f, tile.home.z});
        m_splash->Emit(28);
    }
    if (m_sound && m_splashClip) m_sound->PlayOneShot(m_splashClip, 0.6f);
    return true;
}

// The tile stays marked as sunk during the rise, so Sink refuses it and RandomFreeTile skips it
// until it is back up. A second call in that time starts the rise again from the current height.
bool DemoBoard::Raise(int index) {
    if (index < 0 || index >= tileCount() || !m_tiles[static_cast<std::size_t>(index)].sunk) return false;
    Tile& tile = m_tiles[static_cast<std::size_t>(index)];
    tile.renderer->SetSharedMaterial(m_opaque);
    // Clears the due time. The tile stays sunk for the whole rise, so without this Update would
    // call Raise again each frame and restart the tween.
    tile.raiseAt = -1.0f;
    hex::Transform& t = tile.object->transform();
    // A call within 0.9 s of Sink finds the downward tween still running; both would otherwise
    // write the same height.
    hex::Tweens::KillTarget(t);
    // The callback finds the tile by index, as a reference could dangle if AddTile made the vector
    // grow. OutBack overshoots home.y before settling, and the tile becomes walkable only after
    // that.
    hex::Tweens::MoveY(t, tile.home.y, k_riseSeconds)
        .SetEase(hex::Ease::OutBack)
        .OnComplete([this, index] {
            Tile& back = m_tiles[static_cast<std::size_t>(index)];
            back.sunk = false;
            back.surface->SetEnabled(true);
            back.object->SetLayer(hex::Layers::Ground);
        });
    return true;
}

// Draws up to 24 random tiles instead of listing the free ones, so -1 can come back even though a
// suitable tile exists. Both uses in Update cope by trying again later.
int DemoBoard::RandomFreeTile(bool forDestination) const {
    for (int attempt = 0; attempt < 24; ++attempt) {
        const int i = hex::Random::Range(0, tileCount());
        const Tile& tile = m_tiles[static_cast<std::size_t>(i)];
        if (tile.sunk) continue;
        // A destination just has to be standing; other walkers may be on it or heading for it.
        if (forDestination) return i;
        bool clear = true;
        // Squared distance on the ground plane, against 1.5 * 1.5 = 2.25. A tile reaches 1.0 from
        // centre to corner, so a walker standing on it blocks it, while one at the centre of a
        // neighbour, about 1.73 away, does not.
        const auto near = [&](const glm::vec3& p) {
            const glm::vec2 d(p.x - tile.home.x, p.z - tile.home.z);
            return glm::dot(d, d) < k_keepClear * k_keepClear;
        };
        for (const hex::NavMeshAgent* walker : m_walkers) clear = clear && !near(walker->transform().position());
        for (const glm::vec3& d : m_destinations) clear = clear && !near(d);
        if (clear) return i;
    }
    return -1;
}

void DemoBoard::Update() {
    const float dt = hex::Time::deltaTime();
    m_clock += dt;
    // Follows the number of walkers, which may grow after the board is created. A new walker's
    // destination is put far away so that it keeps no tile from sinking, and its wait of 0 lets it
    // set off at once.
    m_destinations.resize(m_walkers.size(), glm::vec3(1e6f));
    m_waits.resize(m_walkers.size(), 0.0f);

    if (m_options.autoSink) {
        for (int i = 0; i < tileCount(); ++i) {
            const Tile& tile = m_tiles[static_cast<std::size_t>(i)];
            if (tile.sunk && tile.raiseAt >= 0.0f && m_clock >= tile.raiseAt) Raise(i);
        }
        m_nextSink -= dt;
        if (m_nextSink <= 0.0f) {
            // The interval is kept so that ShowHud can turn the time left into a fraction. The
            // countdown restarts even if no tile sinks this time, because four are down or no free
            // one was drawn.
            m_nextSink = m_sinkInterval = hex::Random::Range(0.6f, 1.4f);
            int sunk = 0;
            for (const Tile& tile : m_tiles) sunk += tile.sunk ? 1 : 0;
            if (sunk < k_maxSunk) Sink(RandomFreeTile(false));
        }
    }
    ShowHud();

    for (std::size_t w = 0; w < m_walkers.size(); ++w) {
        hex::NavMeshAgent& agent = *m_walkers[w];
        if (!agent.isOnNavMesh() || agent.pathPending()) continue;
        // Having no path counts as arrived. The limit of 0.15 must stay above the stopping
        // distance of 0.05 set in BuildDemoScene, or a walker could halt without being seen as
        // arrived.
        const bool arrived = !agent.hasPath() || agent.remainingDistance() < 0.15f;
        if (!arrived) continue;
        // The wait was drawn together with the last destination but runs down only after arrival.
        // Once it is used up it stays at or below 0, so a failed attempt below is repeated in the
        // next frame.
        if ((m_waits[w] -= dt) > 0.0f) continue;
        const int target = RandomFreeTile(true);
        if (target < 0) continue;
        const glm::vec3 home = m_tiles[static_cast<std::size_t>(target)].home;
        // The offset is at most about 0.57 along the diagonal, less than the 0.87 from a tile's
        // centre to its edge, so the point lies on the chosen tile.
        const glm::vec3 destination = home + glm::vec3(hex::Random::Range(-0.4f, 0.4f), 0.0f,
                                                        hex::Random::Range(-0.4f, 0.4f));
        // Stored only when the agent accepts it. From then on RandomFreeTile keeps tiles near this
        // point from sinking.
        if (agent.SetDestination(destination)) {
            m_destinations[w] = destination;
            m_waits[w] = hex::Random::Range(0.3f, 1.5f);
        }
    }
}

void DemoBoard::ShowHud() {
    // Both stay null when the scene is built without a HUD.
    if (!m_timer || !m_sunkCount) return;
    // The ring fills as the sink comes closer: with an interval of 1.0 s and 0.25 s left it shows
    // 0.75. The interval starts at 1.5 and is later at least 0.6, so the division is sound.
    m_timer->SetFillAmount(m_options.autoSink ? 1.0f - m_nextSink / m_sinkInterval : 0.0f);
    int sunk = 0;
    for (const Tile& tile : m_tiles) sunk += tile.sunk ? 1 : 0;
    // m_shownSunk starts at -1, so the first call writes the text even for a count of 0.
    if (sunk != m_shownSunk) {  // a new string only when the count changes
        m_shownSunk = sunk;
        m_sunkCount->SetText(std::to_string(sunk));
    }
}

void BuildDemoScene(hex::Scene&, const DemoOptions& options) {
    BuildSeaAndSky();

    // The board: 61 bevelled prisms, tops in two warm tones ring by ring, sides darker.
    hex::GameObject& root = hex::GameObject::Create("Demo");
    auto& board = root.AddComponent<DemoBoard>(options);
    const TileLook look = MakeTileLook(DemoBoard::k_tileSpacing);
    board.SetMaterials(look.Opaque, look.Transparent);

    hex::Transform& tilesParent = hex::GameObject::Create("Tiles", &root.transform()).transform();
    // Radius 4 gives 1 + 6 * (1 + 2 + 3 + 4) = 61 cells.
    for (const HexCoord& cell : HexBoardCoords(DemoBoard::k_boardRadius)) {
        const glm::vec3 centre = HexCellCentre(cell, DemoBoard::k_tileSpacing);
        hex::GameObject& go = hex::GameObject::Create("Tile", &tilesParent);
        go.SetLayer(hex::Layers::Ground);
        go.transform().SetPosition(centre);
        go.AddComponent<hex::MeshFilter>(look.MeshForRing(cell.ring));
        DemoBoard::Tile tile;
        tile.renderer = &go.AddComponent<hex::MeshRenderer>(look.Opaque);
        // Every tile has a surface of its own, so Sink can switch off one without touching its
        // neighbours.
        tile.surface = &go.AddComponent<hex::NavMeshSurface>();
        // The walkable top spans the whole cell, so neighbouring tops share edges.
        const auto corners = HexCellCorners(centre, DemoBoard::k_tileSpacing);
        tile.surface->AddPolygon(corners);
        tile.object = &go;
        // The resting place is stored apart from the transform, whose height the tweens change;
        // Raise returns to it.
        tile.home = centre;
        board.AddTile(tile);
    }

    // Splash droplets thrown up where a tile goes under.
    hex::GameObject& splashObject = hex::GameObject::Create("Splash", &root.transform());
    hex::ParticleMainModule splashMain;
    splashMain.loop = false;
    splashMain.playOnAwake = false;
    splashMain.startLifetime = {0.55f, 0.9f};
    splashMain.startSpeed = {2.2f, 3.6f};
    splashMain.startSize = {0.12f, 0.24f};
    splashMain.startColor = glm::vec4(1.0f, 1.0f, 1.0f, 0.9f);
    splashMain.gravityModifier = 0.9f;
    // One particle system is moved from tile to tile. In world space, droplets already in the air
    // stay where they were thrown instead of jumping along with it.
    splashMain.simulationSpace = hex::ParticleSystemSimulationSpace::World;
    // Room for nine full bursts of 28 droplets at once.
    splashMain.maxParticles = 256;
    auto& splash = splashObject.AddComponent<hex::ParticleSystem>(splashMain);
    // With emission off, droplets come only from the Emit call in Sink.
    splash.emission().enabled = false;
    splash.shape().shapeType = hex::ParticleSystemShapeType::Cone;
    splash.shape().angle = 35.0f;
    splash.shape().radius = 0.7f;
    splash.shape().rotation = {-90.0f, 0.0f, 0.0f};
    auto& splashRenderer = splashObject.AddComponent<hex::ParticleSystemRenderer>();
    auto droplet = hex::Material::Create("Droplet", "Particles/Unlit");
    droplet->SetRenderMode(hex::RenderMode::Transparent);
    droplet->SetMainTexture(DropletTexture());
    splashRenderer.SetSharedMaterial(droplet);
    board.SetSplash(splash);

    // Sound, made in code: a quiet music loop and a splash for every tile that goes under.
    const int rate = hex::AudioMixer::ClipRate();
    auto& music = root.AddComponent<hex::AudioSource>();
    music.SetClip(hex::synth::MusicLoop(rate));
    music.SetLoop(true);
    music.SetVolume(0.35f);
    music.SetPlayOnAwake(true);
    // A second source on the splash object, which Sink moves to the tile, keeps the splash apart
    // from the looping music.
    board.SetSplashSound(splashObject.AddComponent<hex::AudioSource>(), hex::synth::Splash(rate));

    // Walkers: bright capsules with eyes and a soft shadow, on navigation agents.
    const glm::vec4 palette[] = {FromBytes(240, 70, 80),  FromBytes(60, 130, 245), FromBytes(70, 200, 110),
                                 FromBytes(250, 200, 40), FromBytes(170, 90, 230), FromBytes(255, 130, 40),
                                 FromBytes(40, 200, 210), FromBytes(255, 110, 180)};
    std::vector<std::shared_ptr<hex::Material>> bodies;
    for (const glm::vec4& c : palette) bodies.push_back(LitMaterial("Body", c, 0.6f, 0.35f));
    auto bodyMesh = hex::MeshBuilders::Capsule(0.3f, 1.1f, 16, 5);
    auto eyeMesh = hex::MeshBuilders::Sphere(0.085f, 10, 6);
    auto pupilMesh = hex::MeshBuilders::Sphere(0.045f, 8, 4);
    auto eyeMaterial = LitMaterial("Eye", hex::Colors::white, 0.8f, 0.4f);
    auto pupilMaterial = LitMaterial("Pupil", FromBytes(30, 30, 40), 0.8f, 0.5f);
    auto shadowMaterial = hex::Material::Create("BlobShadow", "Unlit/Color");
    shadowMaterial->SetRenderMode(hex::RenderMode::Transparent);
    auto shadowMesh = ShadowDisc(0.55f, 20);

    hex::Transform& walkers = hex::GameObject::Create("Walkers", &root.transform()).transform();
    const int tiles = board.tileCount();
    for (int i = 0; i < options.characters; ++i) {
        hex::GameObject& go = hex::GameObject::Create("Walker", &walkers);
        go.SetLayer(hex::Layers::Character);
        // Spreads the walkers over the board: the first six start on tiles 3, 10, 17, 24, 31 and
        // 38. As 7 and 61 share no factor, no tile repeats before the 62nd walker.
        const glm::vec3 start = board.tiles()[static_cast<std::size_t>((i * 7 + 3) % tiles)].home;
        go.transform().SetPosition(start + glm::vec3(0.25f * static_cast<float>(i % 3) - 0.25f, 0.0f, 0.0f));
        go.transform().SetRotation(hex::Quat::Euler(0.0f, static_cast<float>((i * 83) % 360), 0.0f));
        hex::Transform& t = go.transform();
        const int layer = hex::Layers::Character;
        // Colours repeat after eight walkers, which then share a material.
        AddPart(t, "Body", bodyMesh, bodies[static_cast<std::size_t>(i) % bodies.size()], {0.0f, 0.58f, 0.0f}, layer);
        for (const float x : {-0.11f, 0.11f}) {
            AddPart(t, "Eye", eyeMesh, eyeMaterial, {x, 0.9f, 0.235f}, layer);
            // The pupil's centre lies 0.065 in front of the eye's, so the smaller sphere pokes out
            // instead of being hidden inside.
            AddPart(t, "Pupil", pupilMesh, pupilMaterial, {x, 0.905f, 0.3f}, layer);
        }
        // Lifted slightly off the tile's top, as two surfaces at the same height would flicker.
        AddPart(t, "Shadow", shadowMesh, shadowMaterial, {0.0f, 0.012f, 0.0f}, layer);
        auto& agent = go.AddComponent<hex::NavMeshAgent>();
        agent.SetRadius(0.3f);
        agent.SetHeight(1.1f);
        agent.SetSpeed(1.6f);
        agent.SetAcceleration(6.0f);
        agent.SetAngularSpeed(360.0f);
        agent.SetStoppingDistance(0.05f);
        board.AddWalker(agent);
    }

    if (options.hud) {
        // Overlay on a 1080 x 1920 reference, matched on width like a portrait phone game.
        hex::GameObject& canvasObject = hex::GameObject::CreateWith<hex::RectTransform>("HUD");
        canvasObject.AddComponent<hex::Canvas>();
        auto& scaler = canvasObject.AddComponent<hex::CanvasScaler>();
        scaler.SetUiScaleMode(hex::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler.SetReferenceResolution({1080.0f, 1920.0f});
        // Matching on width alone, a window 540 wide gives a scale of 0.5, whatever its height,
        // and the 900-wide title takes 450 pixels.
        scaler.SetMatchWidthOrHeight(0.0f);
        hex::Transform& hud = canvasObject.transform();
        AddLabel("Title", hud, {0.5f, 1.0f}, {0.0f, -170.0f}, {900.0f, 160.0f}, "hexdrop", 120);
        AddLabel("Caption", hud, {0.5f, 1.0f}, {0.0f, -285.0f}, {900.0f, 80.0f}, "tiles sink and rise in turn", 46);

        auto ring = hex::Sprite::Create(RingTexture(), 100.0f, "Ring");
        // The faint full ring is the track for the timer. The bright one is its child with the
        // same sprite and size, so the filled part covers it exactly.
        hex::RectTransform& back = AddRect("TimerBack", hud, {0.5f, 0.0f}, {0.0f, 230.0f}, {190.0f, 190.0f});
        back.gameObject().AddComponent<hex::Image>().SetSprite(ring);
        back.gameObject().GetComponent<hex::Image>()->SetColor(glm::vec4(1.0f, 1.0f, 1.0f, 0.35f));
        hex::RectTransform& fill = AddRect("Timer", back, {0.5f, 0.5f}, {0.0f, 0.0f}, {190.0f, 190.0f});
        auto& timer = fill.gameObject().AddComponent<hex::Image>();
        timer.SetSprite(ring);
        timer.SetType(hex::Image::Type::Filled);
        timer.SetFillMethod(hex::Image::FillMethod::Radial360);
        timer.SetFillOrigin(hex::Image::Radial360Top);
        timer.SetColor(FromBytes(255, 214, 120));
        hex::Text& count = AddLabel("SunkCount", back, {0.5f, 0.5f}, {0.0f, 0.0f}, {190.0f, 190.0f}, "0", 72);
        board.SetHud(timer, count);
    }
}

// Scenes built through this name get the default options: six walkers, automatic sinking and the
// HUD. For others, call BuildDemoScene directly.
void RegisterDemoScene() {
    hex::SceneManager::RegisterScene(kDemoSceneName, [](hex::Scene& scene) { BuildDemoScene(scene); });
}

}  // namespace hexdrop

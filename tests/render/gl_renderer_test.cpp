// The GL renderer on small hand-made scenes, 64 x 64 pixels, camera at z = -5 looking along
// +z at the origin: faces, visibility, uploads by version, lighting and colour, fog, blending
// order, CPU-made geometry and the UI lists.

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/particle_system_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_draw_list.h"
#include "render/gl_test_support.h"

namespace hex {
namespace {

using testing::Image;

::testing::AssertionResult Near(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 8.0f) {
    // Channels are on the 0..255 scale and each is compared on its own with an inclusive limit, so
    // by default 247 passes for 255 and 246 does not.
    const glm::vec3 d = glm::abs(actual - expected);
    if (d.r <= tolerance && d.g <= tolerance && d.b <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << actual.r << ", " << actual.g << ", " << actual.b
                                         << "), expected (" << expected.r << ", " << expected.g << ", "
                                         << expected.b << ")";
}

// Starts each test from a black background and no ambient light, so any colour in the image comes
// from what the test itself adds.
class GLRendererTest : public testing::GLEngineTest {
protected:
    void SetUp() override {
        GLEngineTest::SetUp();
        // A skip or a failed ASSERT in the base SetUp returns only from that function, so it has
        // to be checked again here before anything is built on an engine that has no window or
        // renderer.
        if (IsSkipped() || HasFatalFailure()) return;
        GameObject& go = GameObject::Create("Main Camera");
        go.SetTag(std::string(Tags::MainCamera));
        camera = &go.AddComponent<Camera>();
        camera->SetBackgroundColor(Colors::black);
        go.transform().SetPosition({0, 0, -5});
        RenderSettings::Get().SetAmbientMode(AmbientMode::Flat);
        RenderSettings::Get().SetAmbientLight(Colors::black);
    }

    // Gives each quad a material of its own, so a test can recolour one without touching another.
    // An alpha below 1 also switches the material to transparent rendering; a colour given later
    // through SetColor does not.
    MeshRenderer& Quad(const glm::vec4& color, const glm::vec3& position = {0, 0, 0}, const char* shader = "Unlit/Color",
                       float size = 2.0f) {
        GameObject& go = GameObject::Create("Quad");
        go.transform().SetPosition(position);
        go.AddComponent<MeshFilter>(MeshBuilders::Quad(size, size));
        auto material = Material::Create("Quad", shader);
        material->SetColor(color);
        if (color.a < 1.0f) material->SetRenderMode(RenderMode::Transparent);
        return go.AddComponent<MeshRenderer>(material);
    }

    // The camera looks straight at the origin, which lands in the middle of the 64 x 64 image.
    // This averages the 3 x 3 pixels there from the last frame drawn, so call Frames after a
    // change and before this.
    glm::vec3 Centre() { return Grab().Mean(32, 32, 1); }

    Camera* camera = nullptr;
};

TEST_F(GLRendererTest, FacesAreSeenFromTheSideTheirWindingPointsTo) {
    MeshRenderer& quad = Quad(Colors::red);  // faces -z, towards the camera
    Frames(1);
    EXPECT_TRUE(Near(Centre(), {255, 0, 0}));
    quad.transform().SetRotation(Quat::Euler(0, 180, 0));
    Frames(1);
    EXPECT_TRUE(Near(Centre(), {0, 0, 0}));

    // A closed solid shows its outside: the near face of a box, not the far one.
    quad.gameObject().SetActive(false);
    GameObject& box = GameObject::Create("Box");
    box.AddComponent<MeshFilter>(MeshBuilders::Box());
    auto material = Material::Create("Box", "Standard");
    box.AddComponent<MeshRenderer>(material);
    GameObject& sun = GameObject::Create("Sun");
    sun.AddComponent<Light>(LightType::Directional);
    // The light travels along +z and meets the near face head on. The far face points away from it
    // and ambient is black, so drawing that one instead would give black, not white.
    sun.transform().SetRotation(Quat::LookRotation({0, 0, 1}));  // shines on the camera-facing side
    Frames(1);
    EXPECT_TRUE(Near(Centre(), {255, 255, 255}));
}

TEST_F(GLRendererTest, VisibilityIsWhatTheCameraDrew) {
    MeshRenderer& inFront = Quad(Colors::red);
    // The camera stands at z = -5, so z = -10 is five units behind it.
    MeshRenderer& behind = Quad(Colors::green, {0, 0, -10});
    MeshRenderer& masked = Quad(Colors::blue, {0, 0, -1}, "Unlit/Color", 0.5f);
    masked.gameObject().SetLayer(Layers::Water);
    // Clears the single Water bit and leaves every other layer visible, including the one the red
    // quad is on.
    camera->SetCullingMask(~(1u << Layers::Water));
    // The flag is a result of drawing, so it is still false before the first frame, even for a
    // quad in full view.
    EXPECT_FALSE(inFront.isVisible());
    Frames(1);
    EXPECT_TRUE(inFront.isVisible());
    EXPECT_FALSE(behind.isVisible());
    EXPECT_FALSE(masked.isVisible());
    EXPECT_TRUE(Near(Centre(), {255, 0, 0}));  // the masked quad in front is not drawn

    inFront.gameObject().SetActive(false);
    Frames(1);
    EXPECT_FALSE(inFront.isVisible());
}

TEST_F(GLRendererTest, ChangedAssetsReachTheScreenWhenTheirVersionChanges) {
    // The material's red multiplies the white texture, so the first frame is red although no texel
    // is.
    MeshRenderer& quad = Quad(Colors::red, {0, 0, 0}, "Unlit/Texture");
    auto texture = std::make_shared<Texture2D>(2, 2);
    texture->Fill(Colors::white);
    texture->Apply();
    quad.sharedMaterial()->SetMainTexture(texture);
    Frames(1);
    EXPECT_TRUE(Near(Centre(), {255, 0, 0}));

    // Only the material changes here. A white tint lets the texture's own colour through, which
    // the next steps rely on.
    quad.sharedMaterial()->SetColor(Colors::white);
    Frames(1);
    EXPECT_TRUE(Near(Centre(), {255, 255, 255}));

    // Pixels reach the GPU with Apply, not before.
    texture->Fill(Colors::green);
    // This frame between Fill and Apply is the point of the step: the old white must still be on
    // screen.
    Frames(1);
    EXPECT_TRUE(Near(Centre(), {255, 255, 255}));
    texture->Apply();
    Frames(1);
    EXPECT_TRUE(Near(Centre(), {0, 255, 0}));

    // Moving the mesh's vertices away from the middle empties it.
    const std::shared_ptr<Mesh>& mesh = quad.GetComponent<MeshFilter>()->sharedMesh();
    // The quad spans x from -1 to 1, so adding 3 puts it at 2 to 4, clear of the middle. The edit
    // is made on a copy and handed back through SetVertices.
    std::vector<glm::vec3> moved(mesh->vertices().begin(), mesh->vertices().end());
    for (glm::vec3& v : moved) v.x += 3.0f;
    mesh->SetVertices(moved);
    Frames(1);
    EXPECT_TRUE(Near(Centre(), {0, 0, 0}));
}

TEST_F(GLRendererTest, LitColoursComeOutAsAuthoredUnderFullLight) {
    // Half the sun is 0.5 in linear light; 0.5 to the power 1/2.2 is about 0.73, which is 186 of
    // 255. Output without that encoding would be 128 and fail.
    struct Case {
        const char* what;
        glm::vec4 ambient;
        float sun;
        glm::vec4 color;
        glm::vec3 expected;
    } cases[] = {
        {"no light", Colors::black, 0.0f, Colors::white, {0, 0, 0}},
        {"flat ambient only", Colors::FromBytes(128, 64, 32), 0.0f, Colors::white, {128, 64, 32}},
        {"sun on a coloured face", Colors::black, 1.0f, Colors::FromBytes(200, 100, 50), {200, 100, 50}},
        {"half the sun", Colors::black, 0.5f, Colors::white, {186, 186, 186}},  // 0.5 linear, encoded
    };
    MeshRenderer& quad = Quad(Colors::white, {0, 0, 0}, "Standard");
    GameObject& sunObject = GameObject::Create("Sun");
    Light& sun = sunObject.AddComponent<Light>(LightType::Directional);
    sunObject.transform().SetRotation(Quat::LookRotation({0, 0, 1}));
    for (const Case& c : cases) {
        // Every row sets ambient, sun and colour, so nothing carries over from the row before and
        // rows can be added or reordered.
        RenderSettings::Get().SetAmbientLight(c.ambient);
        sun.SetIntensity(c.sun);
        quad.sharedMaterial()->SetColor(c.color);
        Frames(1);
        EXPECT_TRUE(Near(Centre(), c.expected)) << c.what;
    }
}

TEST_F(GLRendererTest, FogTurnsDistantSurfacesIntoTheFogColour) {
    // The quad is 45 units from the camera, beyond the first fog end of 30, and 40 units wide so
    // that it still covers the middle.
    Quad(Colors::red, {0, 0, 40}, "Unlit/Color", 40.0f);
    RenderSettings& settings = RenderSettings::Get();
    settings.SetFog(true);
    settings.SetFogColor(Colors::FromBytes(0, 0, 255));
    settings.SetFogStartDistance(5.0f);
    settings.SetFogEndDistance(30.0f);
    Frames(1);
    EXPECT_TRUE(Near(Centre(), {0, 0, 255}));
    // Now 45 lies (45 - 5) / (1000 - 5), about 4%, of the way from start to end. Mixed in linear
    // light that much blue encodes to about 59; mixed after encoding it would be about 10, below
    // the limit of 20.
    settings.SetFogEndDistance(1000.0f);
    Frames(1);
    const glm::vec3 thin = Centre();
    EXPECT_GT(thin.r, 200.0f);
    EXPECT_GT(thin.b, 20.0f);  // some fog, not none
}

TEST_F(GLRendererTest, TransparentSurfacesBlendFarthestFirst) {
    // The near one is made first, so list order would draw it first.
    Quad({1, 0, 0, 0.5f}, {0, 0, 0});
    // Blue first and red over it leaves red a weight of 0.5 and blue 0.5 x 0.5 = 0.25. The other
    // order swaps the weights and fails the first check.
    Quad({0, 0, 1, 0.5f}, {0, 0, 2});
    Frames(1);
    const glm::vec3 c = Centre();
    EXPECT_GT(c.r, c.b + 40.0f) << c.r << " " << c.b;
    EXPECT_GT(c.b, 20.0f);
    // Blending keeps the image opaque (screenshots have no holes).
    EXPECT_EQ(Grab().At(32, 32).a, 255);
}

TEST_F(GLRendererTest, SpritesLinesAndParticlesAreDrawnFacingTheCamera) {
    auto texture = std::make_shared<Texture2D>(4, 4);
    texture->Fill(Colors::red);
    texture->Apply();
    GameObject& spriteObject = GameObject::Create("Sprite");
    spriteObject.transform().SetPosition({-1.5f, 0, 0});
    spriteObject.transform().SetRotation(Quat::Euler(0, 180, 0));  // seen from behind: still drawn
    spriteObject.AddComponent<SpriteRenderer>(Sprite::Create(texture, 4.0f));

    GameObject& lineObject = GameObject::Create("Line");
    LineRenderer& line = lineObject.AddComponent<LineRenderer>();
    const glm::vec3 points[] = {{0, -1, 0}, {0, 1, 0}};
    line.SetPositions(points);
    line.SetStartWidth(0.5f);
    line.SetEndWidth(0.5f);
    line.SetStartColor(Colors::green);
    line.SetEndColor(Colors::green);

    GameObject& particleObject = GameObject::Create("Particles");
    particleObject.transform().SetPosition({1.5f, 0, 0});
    // Speed, emission and shape are all switched off so that the one particle from Emit stays at
    // its object's position, where the test looks for it.
    ParticleMainModule main;
    main.startSpeed = 0.0f;
    main.startSize = 0.8f;
    main.startColor = glm::vec4(Colors::blue);
    main.playOnAwake = false;
    ParticleSystem& particles = particleObject.AddComponent<ParticleSystem>(main);
    particles.emission().enabled = false;
    particles.shape().enabled = false;
    particleObject.AddComponent<ParticleSystemRenderer>();
    particles.Emit(1);

    Frames(1);
    const Image image = Grab();
    // Projects a world x to its pixel with the camera itself, so the checks do not depend on the
    // field of view. Screen points and Image both count from the bottom left, so y needs no flip.
    const auto pixel = [&](float x) {
        const glm::vec3 p = camera->WorldToScreenPoint({x, 0, 0});
        return image.Mean(static_cast<int>(p.x), static_cast<int>(p.y), 1);
    };
    EXPECT_TRUE(Near(pixel(-1.5f), {255, 0, 0}));
    EXPECT_TRUE(Near(pixel(0.0f), {0, 255, 0}));
    EXPECT_TRUE(Near(pixel(1.5f), {0, 0, 255}));
    // Near the top edge, past the line's upper end, the background must still be black.
    EXPECT_TRUE(Near(image.Mean(32, 60, 1), {0, 0, 0}));
}

TEST_F(GLRendererTest, AGradientSkyFillsTheBackground) {
    auto sky = Material::Create("Sky", "Skybox/Gradient");
    sky->SetColor("_SkyColor", Colors::FromBytes(0, 0, 255));
    sky->SetColor("_HorizonColor", Colors::FromBytes(255, 255, 255));
    sky->SetColor("_GroundColor", Colors::FromBytes(0, 255, 0));
    RenderSettings::Get().SetSkybox(sky);
    // A wide view makes the top and bottom rows look almost 50 degrees above and below the
    // horizon, far enough for the end colours to show.
    camera->SetFieldOfView(100.0f);
    Frames(1);
    const Image image = Grab();
    const glm::vec3 top = image.Mean(32, 63, 0), middle = image.Mean(32, 32, 0), bottom = image.Mean(32, 0, 0);
    // Going from white to blue lowers red and keeps blue, so the gap between them tells how far
    // the gradient has moved from the horizon colour. Green does the same for the ground.
    EXPECT_GT(top.b, top.r + 80.0f);
    EXPECT_TRUE(Near(middle, {255, 255, 255}, 20.0f));
    EXPECT_GT(bottom.g, bottom.r + 80.0f);

    // Looking down with ground and horizon alike, the sky is that one colour everywhere
    // (the renderer clears to it instead of shading it); a tilt that shows the horizon
    // brings the gradient back.
    sky->SetColor("_GroundColor", Colors::FromBytes(255, 255, 255));
    sky->SetColor("_HorizonColor", Colors::FromBytes(255, 255, 255));
    camera->SetFieldOfView(60.0f);
    // Pitched down 80 degrees with a 60 degree view, even the top edge looks 50 degrees below the
    // horizon, so none of the blue sky is in view.
    camera->transform().SetRotation(Quat::Euler(80.0f, 0.0f, 0.0f));
    Frames(1);
    const Image down = Grab();
    for (const glm::ivec2 p : {glm::ivec2{0, 0}, glm::ivec2{32, 32}, glm::ivec2{63, 63}}) {
        EXPECT_TRUE(Near(down.Mean(p.x, p.y, 0), {255, 255, 255}, 1.0f)) << p.x << " " << p.y;
    }
    // At 10 degrees down the top edge looks about 20 degrees above the horizon, so the sky colour
    // shows there again.
    camera->transform().SetRotation(Quat::Euler(10.0f, 0.0f, 0.0f));
    Frames(1);
    const glm::vec3 tiltedTop = Grab().Mean(32, 63, 0);
    EXPECT_GT(tiltedTop.b, tiltedTop.r + 30.0f);
}

// Builds a one-command list for a rectangle in window pixels, origin at the bottom left. The
// default clip has negative ends and leaves the rectangle unclipped.
UIDrawList Rect(int sortingOrder, glm::vec2 lo, glm::vec2 hi, const glm::vec4& color, glm::vec4 clip = {0, 0, -1, -1}) {
    UIDrawList list;
    list.sortingOrder = sortingOrder;
    list.vertices = {{{lo.x, lo.y}, {0, 0}, color},
                     {{lo.x, hi.y}, {0, 1}, color},
                     {{hi.x, hi.y}, {1, 1}, color},
                     {{hi.x, lo.y}, {1, 0}, color}};
    // Two triangles that share the diagonal from corner 0 to corner 2; the command below draws all
    // six indices.
    list.indices = {0, 1, 2, 0, 2, 3};
    list.commands.push_back(UIDrawCommand{nullptr, 0, 6, clip});
    list.version = 1;
    return list;
}

TEST_F(GLRendererTest, UIListsDrawOverTheWorldByOrderClippedAndForOneFrame) {
    Quad(Colors::red);
    const UIDrawList top = Rect(5, {0, 0}, {64, 64}, Colors::green);
    const UIDrawList below = Rect(1, {0, 0}, {64, 64}, Colors::blue);
    const UIDrawList clipped = Rect(9, {0, 0}, {64, 64}, Colors::white, {0, 0, 16, 64});
    const UIDrawList faint = Rect(10, {0, 48}, {64, 64}, {1, 1, 1, 0.5f});
    // Submitted as 5, 1, 9, 10 on purpose: drawn in this order, the blue list would cover the
    // green one.
    renderer->SubmitUI(top);
    renderer->SubmitUI(below);
    renderer->SubmitUI(clipped);
    renderer->SubmitUI(faint);
    Frames(1);
    Image image = Grab();
    EXPECT_TRUE(Near(image.Mean(40, 20, 1), {0, 255, 0}));     // order 5 over order 1 over the world
    EXPECT_TRUE(Near(image.Mean(8, 20, 1), {255, 255, 255}));  // inside the clip
    // Half white over green gives 0.5 x 255 = 128 in red and blue and keeps green at 255, so the
    // UI blends the encoded values; blending in linear light would give about 188.
    EXPECT_TRUE(Near(image.Mean(40, 56, 1), {128, 255, 128}, 10.0f));  // straight alpha over green
    EXPECT_EQ(renderer->stats().uiLists, 4);

    std::vector<const UIDrawList*> fromSource{&below};
    // The lambda holds fromSource by reference, and that holds a pointer to below, so both must
    // outlive every frame drawn while this source is set.
    renderer->SetUISource([&](std::vector<const UIDrawList*>& out) { out.insert(out.end(), fromSource.begin(), fromSource.end()); });
    Frames(1);
    image = Grab();
    EXPECT_TRUE(Near(image.Mean(40, 20, 1), {0, 0, 255}));  // submitted lists are gone, the source's stays
    // Taking the source away before the locals end leaves no UI at all, and the red quad of the
    // world shows again.
    renderer->SetUISource(nullptr);
    Frames(1);
    EXPECT_TRUE(Near(Centre(), {255, 0, 0}));
}

}  // namespace
}  // namespace hex

// Render data: materials and their per-renderer copies, meshes and the procedural builders,
// textures, sprites, lines, gradients and the render settings.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include <glm/geometric.hpp>

#include "engine/core/math.h"
#include "engine/render/gradient.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/material_tweens.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"
#include "support/engine_fixture.h"

namespace hex::testing {
namespace {

// Checks the data that rendering reads, without drawing anything: each test builds a material,
// mesh, texture, sprite, line, gradient or settings object, changes it and reads it back. Two
// rules recur. Version counters rise when a value really changes and stay put when a write is
// refused or alters nothing, and asking a renderer or filter for its own material or mesh replaces
// the shared one with a private copy. Float results are compared within a small distance where
// they are computed, and exactly where they are merely stored.
bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) { return glm::length(a - b) <= eps; }
bool Near(const glm::vec4& a, const glm::vec4& b, float eps = 1e-4f) { return glm::length(a - b) <= eps; }

// Materials -------------------------------------------------------------------------------------

class MaterialTest : public EngineTest {
protected:
    // The mesh filter is added first so that the renderer has a shape. The caller's pointer is
    // moved in, so the renderer shares the very object that was passed.
    MeshRenderer& MakeRenderer(const char* name, std::shared_ptr<Material> material) {
        auto& go = GameObject::Create(name);
        go.AddComponent<MeshFilter>(MeshBuilders::Box());
        return go.AddComponent<MeshRenderer>(std::move(material));
    }
};

TEST_F(MaterialTest, InstanceBelongsToItsRendererAlone) {
    auto shared = Material::Create("Tile");
    MeshRenderer& a = MakeRenderer("A", shared);
    MeshRenderer& b = MakeRenderer("B", shared);

    // This first call to material() makes the copy and puts it in the renderer's slot, which is
    // why sharedMaterial() returns the copy from then on.
    const std::shared_ptr<Material> instance = a.material();
    ASSERT_NE(instance, nullptr);
    EXPECT_NE(instance, shared);
    EXPECT_EQ(instance->name(), "Tile (Instance)");
    EXPECT_EQ(a.material(), instance) << "the copy is made once and kept";
    EXPECT_EQ(a.sharedMaterial(), instance) << "the renderer now uses its copy";

    instance->SetColor(Colors::red);
    EXPECT_EQ(shared->color(), Colors::white);
    EXPECT_EQ(b.sharedMaterial(), shared);
    EXPECT_EQ(b.sharedMaterial()->color(), Colors::white);

    // Changing the shared material reaches every renderer still using it, not the copy.
    shared->SetColor(Colors::blue);
    EXPECT_EQ(b.sharedMaterial()->color(), Colors::blue);
    EXPECT_EQ(a.sharedMaterial()->color(), Colors::red);

    // Assigning a shared material again drops the copy.
    a.SetSharedMaterial(shared);
    EXPECT_EQ(a.sharedMaterial(), shared);
    // The old copy is still held by the test, so the new one cannot reuse its address and the
    // comparison is reliable.
    EXPECT_NE(a.material(), instance) << "a fresh copy of the new shared material";
    EXPECT_EQ(a.material()->color(), Colors::blue);
}

TEST_F(MaterialTest, RendererWithoutMaterialGetsADefaultCopy) {
    auto& go = GameObject::Create("Bare");
    MeshRenderer& r = go.AddComponent<MeshRenderer>();
    EXPECT_EQ(r.sharedMaterial(), nullptr);
    // With nothing to copy, material() falls back to a white default instead of returning null.
    ASSERT_NE(r.material(), nullptr);
    EXPECT_EQ(r.material()->color(), Colors::white);
}

TEST_F(MaterialTest, EveryMaterialOfARendererCanBeCopied) {
    auto top = Material::Create("Top"), side = Material::Create("Side");
    MeshRenderer& r = MakeRenderer("Two", top);
    // The whole list is replaced, so the renderer goes from one slot to two.
    r.SetSharedMaterials({top, side});
    // Like material(), this copies, but for each slot at once and in the same order.
    const auto copies = r.materials();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_NE(copies[0], top);
    EXPECT_NE(copies[1], side);
    EXPECT_EQ(copies[1]->name(), "Side (Instance)");
}

TEST(MaterialProperties, ExistOnceSetAndKeepTheirIndex) {
    Material m("M");
    EXPECT_TRUE(m.HasProperty("_Color"));
    EXPECT_TRUE(m.HasProperty("_MainTex"));
    EXPECT_TRUE(m.HasProperty("_MainTex_ST"));
    EXPECT_FALSE(m.HasProperty("_Glossiness"));
    // Reading a property that was never set yields zero or null rather than an error.
    EXPECT_EQ(m.GetFloat("_Glossiness"), 0.0f);
    EXPECT_EQ(m.GetTexture("_Glossiness"), nullptr);

    m.SetFloat("_Glossiness", 0.25f);
    EXPECT_TRUE(m.HasProperty("_Glossiness"));
    EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0.25f);
    // Code may look up an index once and keep it, so later additions must go behind the existing
    // properties.
    const int index = m.FindProperty("_Glossiness");
    m.SetVector("_Wind", {1, 2, 3, 4});
    EXPECT_EQ(m.FindProperty("_Glossiness"), index) << "adding properties does not move older ones";
    EXPECT_EQ(m.GetVector("_Wind"), glm::vec4(1, 2, 3, 4));
    m.SetInt("_Mode", 3);
    EXPECT_EQ(m.GetInt("_Mode"), 3);

    // A texture property brings its tiling and offset vector along.
    auto tex = std::make_shared<Texture2D>(4, 4, "Detail");
    m.SetTexture("_Detail", tex);
    EXPECT_EQ(m.GetTexture("_Detail"), tex);
    // Tiling 1, 1 and offset 0, 0 show the texture unchanged.
    EXPECT_EQ(m.GetVector("_Detail_ST"), glm::vec4(1, 1, 0, 0));
}

TEST(MaterialProperties, TilingAndOffsetShareTheSTVector) {
    Material m("M");
    m.SetTextureScale("_MainTex", {2, 3});
    m.SetTextureOffset("_MainTex", {0.25f, 0.5f});
    // Tiling sits in x and y, offset in z and w. Each setter must leave the other half alone, or
    // the second call would wipe out the first.
    EXPECT_EQ(m.GetVector("_MainTex_ST"), glm::vec4(2, 3, 0.25f, 0.5f));
    EXPECT_EQ(m.mainTextureScale(), glm::vec2(2, 3));
    EXPECT_EQ(m.mainTextureOffset(), glm::vec2(0.25f, 0.5f));
    // Writing the vector directly is read back as tiling and offset.
    m.SetVector("_BumpMap_ST", {4, 5, 6, 7});
    EXPECT_EQ(m.GetTextureScale("_BumpMap"), glm::vec2(4, 5));
    EXPECT_EQ(m.GetTextureOffset("_BumpMap"), glm::vec2(6, 7));
    // A missing property reads as the neutral tiling and offset, not as zeros, which would shrink
    // the texture to one point.
    EXPECT_EQ(m.GetTextureScale("_Missing"), glm::vec2(1, 1));
    EXPECT_EQ(m.GetTextureOffset("_Missing"), glm::vec2(0, 0));
}

TEST(MaterialProperties, VersionMovesOnlyOnChange) {
    Material m("M");
    // Comparing versions tells a reader whether its data is stale, so a write of the same value
    // must not raise it.
    const auto v0 = m.version();
    m.SetColor(Colors::white);  // already white
    EXPECT_EQ(m.version(), v0);
    m.SetColor(Colors::red);
    EXPECT_GT(m.version(), v0);
    const auto v1 = m.version();
    m.SetRenderMode(RenderMode::Transparent);
    EXPECT_GT(m.version(), v1);
    // Unless a queue is set explicitly, it follows from the render mode.
    EXPECT_EQ(m.renderQueue(), RenderQueue::Transparent);
    EXPECT_TRUE(m.isTransparent());
    m.SetRenderQueue(2500);
    EXPECT_EQ(m.renderQueue(), 2500);
    // A queue of -1 removes the explicit 2500 and lets the render mode decide again.
    m.SetRenderQueue(-1);
    EXPECT_EQ(m.renderQueue(), RenderQueue::Transparent);
}

TEST(MaterialProperties, CopyPropertiesTakesValuesButNotIdentity) {
    Material a("A", "Standard"), b("B", "Unlit/Color");
    a.SetColor(Colors::green);
    a.SetFloat("_Cutoff", 0.3f);
    // The target has no _Cutoff yet, so copying must also add properties, while name and shader
    // stay.
    b.CopyPropertiesFromMaterial(a);
    EXPECT_EQ(b.color(), Colors::green);
    EXPECT_FLOAT_EQ(b.GetFloat("_Cutoff"), 0.3f);
    EXPECT_EQ(b.name(), "B");
    EXPECT_EQ(b.shader(), "Unlit/Color");
}

class MaterialTweenTest : public EngineTest {
protected:
    // The tweens need their manager in the runtime. The base fixture is built first, so runtime
    // already exists here.
    MaterialTweenTest() { runtime.AddService<TweenManager>(runtime); }
};

TEST_F(MaterialTweenTest, ColourTweenReachesItsEndAndDiesWithItsOwner) {
    auto& go = GameObject::Create("Tile");
    MeshRenderer& r = go.AddComponent<MeshRenderer>(Material::Create("Tile"));
    // The reference points at the renderer's own copy, which lives as long as the renderer holds
    // it.
    Material& m = *r.material();
    // Linear easing makes the halfway value easy to work out: from white to red, green and blue
    // have dropped from 1 to 0.5 after 0.25 s of 0.5 s.
    Tweens::Color(m, Colors::red, 0.5f, &r).SetEase(Ease::Linear);
    Tweens::Fade(m, "_Tint", 0.0f, 0.5f, &r);
    EXPECT_TRUE(m.HasProperty("_Tint")) << "a tweened property is made on demand";
    Seconds(0.25);
    EXPECT_TRUE(Near(m.color(), glm::vec4(1, 0.5f, 0.5f, 1), 0.05f));
    Seconds(0.3);
    // By now 0.55 s have passed, so the tween is over. It must have written its end value exactly,
    // not the last step before it.
    EXPECT_EQ(m.color(), Colors::red);

    Tweens::Float(m, "_Glow", 1.0f, 1.0f, &r);
    Seconds(0.2);
    // The tween runs for 1 s and is cut off after about 0.2 s, so this value lies well short of
    // its end.
    const float glow = m.GetFloat("_Glow");
    EXPECT_GT(glow, 0.0f);
    std::shared_ptr<Material> keep = r.material();  // the material outlives the renderer here
    Destroy(go);
    Frames(2);
    // A tween still alive would move the value on during this time. Equality also shows that it
    // did not advance in the frames that removed the object.
    Seconds(0.5);
    EXPECT_FLOAT_EQ(keep->GetFloat("_Glow"), glow) << "destroying the owner killed the tween";
}

TEST_F(MaterialTweenTest, SpriteTintFollowsTheGradient) {
    auto& go = GameObject::Create("Icon");
    auto& sr = go.AddComponent<SpriteRenderer>();
    Tweens::GradientColor(sr, Gradient::TwoColor(Colors::black, Colors::white), 1.0f).SetEase(Ease::Linear);
    // Halfway from black to white is 0.5 in each channel. The tolerance covers the fact that
    // frames need not land exactly on the half.
    Seconds(0.5);
    EXPECT_NEAR(sr.color().r, 0.5f, 0.05f);
    Seconds(0.6);
    EXPECT_EQ(sr.color(), Colors::white);
}

// Meshes ----------------------------------------------------------------------------------------

// Checks a solid: welded by position, every edge is used once in each direction (closed and
// consistently wound); each triangle faces away from the centre (all our solids are convex)
// and agrees with its vertex normals, which are unit length.
void ExpectClosedOutwardSolid(const Mesh& mesh, const char* what) {
    // Names the shape in every failure below, since all cases share these checks.
    SCOPED_TRACE(what);
    // Rounds positions to steps of 0.0001, so 0.50001 and 0.5 both become 5000. Corners are stored
    // several times, with a normal for each face, and only this welding lets neighbouring faces
    // share an edge.
    auto key = [](const glm::vec3& p) {
        return std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f));
    };
    using Key = decltype(key(glm::vec3()));
    // Counts directed edges: from p to q and from q to p are separate entries.
    std::map<std::pair<Key, Key>, int> edges;
    const auto v = mesh.vertices();
    const auto n = mesh.normals();
    const auto t = mesh.triangles();
    // The sizes must agree before the loop indexes the normals with vertex indices. A failed
    // assertion leaves only this function, so the remaining shapes are still checked.
    ASSERT_EQ(n.size(), v.size());
    ASSERT_EQ(mesh.uv().size(), v.size());
    ASSERT_EQ(mesh.colors().size(), v.size());
    // In a convex solid the middle of the bounds lies inside, so outwards means away from this
    // point.
    const glm::vec3 centre = mesh.bounds().center;
    for (std::size_t i = 0; i < t.size(); i += 3) {
        const glm::vec3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
        // The cross product points to the side given by the winding, and its length is twice the
        // triangle's area.
        const glm::vec3 face = glm::cross(b - a, c - a);
        // A triangle without area has no direction, so the sign tests below would mean nothing for
        // it.
        ASSERT_GT(glm::length(face), 1e-8f) << "degenerate triangle " << i / 3;
        EXPECT_GT(glm::dot(face, (a + b + c) / 3.0f - centre), 0.0f) << "triangle " << i / 3 << " faces inwards";
        for (int k = 0; k < 3; ++k) {
            // A positive product allows smooth normals to lean away from the face, as on a sphere,
            // but by less than a right angle.
            EXPECT_GT(glm::dot(face, n[t[i + static_cast<std::size_t>(k)]]), 0.0f) << "normal against triangle " << i / 3;
            // The remainder closes the loop, giving the edges 0 to 1, 1 to 2 and 2 to 0.
            ++edges[{key(v[t[i + static_cast<std::size_t>(k)]]), key(v[t[i + static_cast<std::size_t>((k + 1) % 3)]])}];
        }
    }
    for (const glm::vec3& normal : n) EXPECT_NEAR(glm::length(normal), 1.0f, 1e-4f);
    for (const auto& [edge, count] : edges) {
        EXPECT_EQ(count, 1) << "edge used twice in one direction";
        // Two neighbours with the same winding run along their common edge in opposite directions.
        // A missing reverse edge is therefore a hole or a flipped triangle.
        const auto back = edges.find({edge.second, edge.first});
        EXPECT_TRUE(back != edges.end() && back->second == 1) << "open or inconsistently wound edge";
    }
}

TEST(MeshBuilders, SolidsAreClosedAndWoundOutwards) {
    // The last capsule is as high as it is wide, 1.0 for a radius of 0.5, so its two halves meet.
    // A side wall of height zero would fail as degenerate triangles.
    const struct {
        const char* name;
        std::shared_ptr<Mesh> mesh;
    } cases[] = {
        {"hex pointy", MeshBuilders::HexagonalPrism({})},
        {"hex flat bevelled",
         MeshBuilders::HexagonalPrism({.radius = 1, .height = 0.5f, .orientation = HexOrientation::FlatTop, .bevel = 0.1f})},
        {"box", MeshBuilders::Box({1, 2, 3})},
        {"sphere", MeshBuilders::Sphere(0.5f, 12, 8)},
        {"capsule", MeshBuilders::Capsule(0.5f, 2.0f, 12, 4)},
        {"capsule without a cylinder", MeshBuilders::Capsule(0.5f, 1.0f, 8, 3)},
    };
    for (const auto& c : cases) ExpectClosedOutwardSolid(*c.mesh, c.name);
}

TEST(MeshBuilders, SolidBoundsMatchTheirSizes) {
    // The distance from the centre to a flat side is 0.433 for a radius of 0.5. A pointy hexagon
    // has it along x and the full radius along z, a flat one the other way round. Prisms hang down
    // from their top, so height 1 with top 2 spans y from 1 to 2, and a capsule's height includes
    // its round ends.
    const float r = 0.5f, apothem = r * std::sqrt(3.0f) / 2;
    const struct {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        glm::vec3 min, max;
    } cases[] = {
        {"hex pointy", MeshBuilders::HexagonalPrism({.radius = r, .height = 0.25f}), {-apothem, -0.25f, -r}, {apothem, 0, r}},
        {"hex flat, raised",
         MeshBuilders::HexagonalPrism({.radius = r, .height = 1, .top = 2, .orientation = HexOrientation::FlatTop}),
         {-r, 1, -apothem},
         {r, 2, apothem}},
        {"box", MeshBuilders::Box({1, 2, 3}), {-0.5f, -1, -1.5f}, {0.5f, 1, 1.5f}},
        {"sphere", MeshBuilders::Sphere(2, 16, 8), {-2, -2, -2}, {2, 2, 2}},
        {"capsule", MeshBuilders::Capsule(0.5f, 3, 16, 4), {-0.5f, -1.5f, -0.5f}, {0.5f, 1.5f, 0.5f}},
        {"plane", MeshBuilders::Plane(4, 6, 2, 3), {-2, 0, -3}, {2, 0, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Near(c.mesh->bounds().min(), c.min)) << c.mesh->bounds().min().x;
        EXPECT_TRUE(Near(c.mesh->bounds().max(), c.max));
    }
}

TEST(MeshBuilders, HexagonalPrismCountsAndTop) {
    // The default counts add up as 7 vertices for the top, 7 for the bottom and 4 for each of six
    // sides, 38 in all, with 6 + 6 + 12 triangles. A bevel adds six more quads, 24 vertices and 12
    // triangles, and leaving out the bottom saves 7 and 6.
    const struct {
        HexPrismOptions options;
        int vertices, triangles, topTriangles;
    } cases[] = {
        {{}, 38, 24, 6},
        {{.bevel = 0.05f}, 62, 36, 18},
        {{.bottom = false}, 31, 18, 6},
    };
    for (const auto& c : cases) {
        const auto mesh = MeshBuilders::HexagonalPrism(c.options);
        EXPECT_EQ(mesh->vertexCount(), c.vertices);
        EXPECT_EQ(mesh->triangleCount(), c.triangles);
        ASSERT_EQ(mesh->subMeshCount(), 2);
        // The bevel counts as part of the top, hence 6 + 12 triangles there. The sides and the
        // bottom share the other submesh.
        EXPECT_EQ(static_cast<int>(mesh->GetTriangles(0).size()) / 3, c.topTriangles);
    }

    const auto mesh = MeshBuilders::HexagonalPrism(
        {.radius = 1, .height = 0.3f, .top = 0.5f, .bevel = 0.1f, .topColor = Colors::green, .sideColor = Colors::gray});
    const auto v = mesh->vertices(), n = mesh->normals();
    const auto top = mesh->GetTriangles(0), sides = mesh->GetTriangles(1);
    for (std::uint32_t i : top) {
        EXPECT_GT(n[i].y, 0.5f) << "the top submesh faces up";
        EXPECT_EQ(mesh->colors()[i], Colors::green);
        EXPECT_GE(mesh->uv()[i].x, 0.0f);
        EXPECT_LE(mesh->uv()[i].x, 1.0f);
    }
    for (std::uint32_t i : sides) {
        // Sides have a y of zero and the bottom a negative one. The small allowance is for
        // rounding.
        EXPECT_LE(n[i].y, 0.0f + 1e-6f) << "sides face out or down";
        EXPECT_EQ(mesh->colors()[i], Colors::gray);
    }
    // The flat cap lies in the top plane, its centre vertex maps to the middle of the texture.
    int capVertices = 0;
    for (std::uint32_t i : top) {
        // Comparing exactly picks out the flat cap, as the normals of the bevel lean outwards.
        if (n[i] == glm::vec3(0, 1, 0)) {
            EXPECT_FLOAT_EQ(v[i].y, 0.5f);
            ++capVertices;
            if (v[i].x == 0 && v[i].z == 0) {
                EXPECT_EQ(mesh->uv()[i], glm::vec2(0.5f, 0.5f));
            }
        }
    }
    // The loop visits indices, not distinct vertices: six triangles of three indices make 18, with
    // the centre counted six times.
    EXPECT_EQ(capVertices, 18) << "six cap triangles";
}

TEST(MeshBuilders, HexCornersFollowTheOrientation) {
    EXPECT_TRUE(Near(MeshBuilders::HexCorner(0, 1, HexOrientation::FlatTop), {1, 0, 0}));
    EXPECT_TRUE(Near(MeshBuilders::HexCorner(1, 1, HexOrientation::PointyTop), {0, 0, 1}));
    // Corner numbers wrap after six, so a loop may ask for the corner after the last one.
    EXPECT_TRUE(Near(MeshBuilders::HexCorner(7, 1, HexOrientation::PointyTop), MeshBuilders::HexCorner(1, 1, HexOrientation::PointyTop)));
}

TEST(MeshBuilders, FlatShapesFaceTheirSide) {
    // A plane of 4 by 3 cells has 5 * 4 = 20 vertices and 4 * 3 * 2 = 24 triangles.
    const struct {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        glm::vec3 facing;
        int vertices, triangles;
    } cases[] = {
        {"quad", MeshBuilders::Quad(2, 1), {0, 0, -1}, 4, 2},
        {"plane", MeshBuilders::Plane(10, 10, 4, 3), {0, 1, 0}, 20, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.mesh->vertexCount(), c.vertices);
        EXPECT_EQ(c.mesh->triangleCount(), c.triangles);
        const auto v = c.mesh->vertices();
        const auto t = c.mesh->triangles();
        for (std::size_t i = 0; i < t.size(); i += 3) {
            // The direction comes from the winding alone, so a correct normal array cannot hide a
            // flipped triangle.
            const glm::vec3 face = glm::normalize(glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]));
            EXPECT_TRUE(Near(face, c.facing));
        }
        for (const glm::vec3& n : c.mesh->normals()) EXPECT_EQ(n, c.facing);
    }
}

TEST(MeshData, TrianglesAreValidatedAndSubmeshesStayContiguous) {
    Mesh mesh("M");
    const glm::vec3 verts[] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}};
    mesh.SetVertices(verts);
    mesh.SetSubMeshCount(2);
    const std::uint32_t first[] = {0, 1, 2};
    const std::uint32_t second[] = {0, 2, 3};
    // The second submesh is filled while the first is still empty. Filling the first afterwards
    // has to push it back by three indices, and its contents must move along unchanged.
    mesh.SetTriangles(second, 1);
    mesh.SetTriangles(first, 0);
    EXPECT_EQ(mesh.GetSubMesh(1).indexStart, 3u);
    ASSERT_EQ(mesh.triangles().size(), 6u);
    EXPECT_EQ(mesh.GetTriangles(1)[2], 3u);

    // Three writes follow that must be refused: index 4 with only four vertices, two indices that
    // make no triangle, and submesh 5 of 2.
    const auto version = mesh.version();
    const std::uint32_t outOfRange[] = {0, 1, 4};
    const std::uint32_t notTriangles[] = {0, 1};
    mesh.SetTriangles(outOfRange, 0);
    mesh.SetTriangles(notTriangles, 0);
    mesh.SetTriangles(first, 5);
    EXPECT_EQ(mesh.version(), version) << "refused writes change nothing";
    EXPECT_EQ(mesh.triangleCount(), 2);

    const glm::vec2 tooFewUVs[] = {{0, 0}};
    // One coordinate for four vertices is refused as a whole, so the mesh still has none.
    mesh.SetUVs(tooFewUVs);
    EXPECT_TRUE(mesh.uv().empty());

    // Both triangles face up and share vertices 0 and 2: smooth normals point up.
    mesh.RecalculateNormals();
    for (const glm::vec3& n : mesh.normals()) EXPECT_TRUE(Near(n, {0, 1, 0}));
    // No test code asked for the bounds to be recalculated; they follow the vertices by
    // themselves.
    EXPECT_TRUE(Near(mesh.bounds().max(), {1, 0, 1}));

    // A new vertex count drops what no longer fits; the same count keeps it.
    const glm::vec3 moved[] = {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}};
    // Still four vertices, so the indices remain valid and triangles and normals are kept, while
    // the bounds move up to y = 1.
    mesh.SetVertices(moved);
    EXPECT_EQ(mesh.triangleCount(), 2);
    EXPECT_EQ(mesh.normals().size(), 4u);
    EXPECT_TRUE(Near(mesh.bounds().min(), {0, 1, 0}));
    const glm::vec3 three[] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // With three vertices the old index 3 would point past the end, so the triangles go, but the
    // two submeshes stay as empty slots.
    mesh.SetVertices(three);
    EXPECT_EQ(mesh.triangleCount(), 0);
    EXPECT_TRUE(mesh.normals().empty());
    EXPECT_EQ(mesh.subMeshCount(), 2);
}

class MeshFilterTest : public EngineTest {};

TEST_F(MeshFilterTest, MeshInstanceIsACopyAndBoundsFollowTheTransform) {
    auto shared = MeshBuilders::Box({2, 2, 2});
    auto& go = GameObject::Create("Box");
    auto& filter = go.AddComponent<MeshFilter>(shared);
    auto& renderer = go.AddComponent<MeshRenderer>();
    go.transform().SetPosition({10, 0, 0});
    go.transform().SetRotation(Quat::Euler(0, 45, 0));
    // Half the diagonal of the square, about 1.41, is now the reach along x and z. The turn is
    // about y, so the height stays at 1.
    const float half = std::sqrt(2.0f);  // a 2 x 2 square turned 45 degrees
    EXPECT_TRUE(Near(renderer.bounds().center, {10, 0, 0}));
    EXPECT_TRUE(Near(renderer.bounds().extents, {half, 1, half}));

    // The first call to mesh() copies and makes the filter use the copy, just as material() does
    // on a renderer.
    const auto copy = filter.mesh();
    EXPECT_NE(copy, shared);
    EXPECT_EQ(filter.mesh(), copy);
    EXPECT_EQ(filter.sharedMesh(), copy);
    // A box has 24 vertices, four for each of its six faces, and the array must match that count
    // to be accepted.
    const glm::vec2 uv[24] = {};
    copy->SetUVs(uv);
    EXPECT_NE(shared->uv()[2], glm::vec2(0, 0)) << "the shared mesh is untouched";
}

// Textures and sprites ---------------------------------------------------------------------------

TEST(Texture, PixelsPublishOnApply) {
    Texture2D tex(4, 2, "T");
    const auto v0 = tex.version();
    tex.SetPixel(1, 1, Colors::red);
    tex.SetPixel(9, 9, Colors::red);  // outside: ignored
    EXPECT_EQ(tex.GetPixel(1, 1), Colors::red);
    EXPECT_EQ(tex.GetPixel(-3, 7), tex.GetPixel(0, 1)) << "reads clamp";
    EXPECT_TRUE(tex.hasPendingChanges());
    // A pixel write is readable at once through GetPixel, but the version moves only with Apply,
    // so many writes can be published together.
    EXPECT_EQ(tex.version(), v0) << "not published before Apply";
    tex.Apply();
    EXPECT_FALSE(tex.hasPendingChanges());
    EXPECT_GT(tex.version(), v0);

    const std::vector<glm::vec4> wrongCount(3, Colors::white);
    tex.SetPixels(wrongCount);
    // Three colours do not fill 4 * 2 = 8 pixels, so the call changes nothing and the pixel keeps
    // its initial clear colour.
    EXPECT_EQ(tex.GetPixel(0, 0), Colors::clear);
    std::vector<glm::vec4> all(8, Colors::blue);
    tex.SetPixels(all);
    EXPECT_EQ(tex.GetPixel(3, 1), Colors::blue);

    // Wrapping has a version apart from that of the pixels, so a change of mode can be noticed
    // without taking the image for new.
    const auto sampler = tex.samplerVersion();
    tex.SetWrapMode(TextureWrapMode::Clamp);
    EXPECT_GT(tex.samplerVersion(), sampler);
}

TEST(Texture, BilinearSamplingHonoursTheWrapMode) {
    // With two texels the centres lie at u = 0.25 and 0.75, so u = 0.5 is an even mix of black and
    // white. At u = 0 the wrapped white texel is as near as the black one, which gives 0.5 again.
    Texture2D tex(2, 1);
    tex.SetPixel(0, 0, Colors::black);
    tex.SetPixel(1, 0, Colors::white);
    EXPECT_NEAR(tex.GetPixelBilinear(0.5f, 0.5f).r, 0.5f, 1e-3f);
    // Left of the first texel centre: repeat blends with the last texel, clamp does not.
    EXPECT_NEAR(tex.GetPixelBilinear(0.0f, 0.5f).r, 0.5f, 1e-3f);
    tex.SetWrapMode(TextureWrapMode::Clamp);
    EXPECT_NEAR(tex.GetPixelBilinear(0.0f, 0.5f).r, 0.0f, 1e-3f);
}

class SpriteTest : public EngineTest {};

TEST_F(SpriteTest, SizePivotAndFlipShapeTheBounds) {
    auto tex = std::make_shared<Texture2D>(200, 100);
    // At 100 pixels per unit the image measures 2 by 1 units. The pivot at 0, 0 puts its lower
    // left corner on the object's position.
    auto sprite = std::make_shared<Sprite>(tex, Rect{0, 0, 200, 100}, glm::vec2(0, 0), 100.0f);
    EXPECT_EQ(sprite->size(), glm::vec2(2, 1));
    EXPECT_EQ(sprite->uvRect(), glm::vec4(0, 0, 1, 1));
    auto& go = GameObject::Create("Hand");
    auto& sr = go.AddComponent<SpriteRenderer>(sprite);
    EXPECT_TRUE(Near(sr.bounds().min(), {0, 0, 0}));
    EXPECT_TRUE(Near(sr.bounds().max(), {2, 1, 0}));
    // The flip mirrors about the pivot, not the middle, so x from 0 to 2 becomes -2 to 0.
    sr.SetFlipX(true);
    EXPECT_TRUE(Near(sr.bounds().min(), {-2, 0, 0}));
    const auto v = sr.version();
    sr.SetColor(Colors::red);
    EXPECT_GT(sr.version(), v);

    // From 150 a width of 100 would end at 250, so it is cut at 200, leaving 50. The height is cut
    // from 100 to 50 in the same way.
    const auto clipped = std::make_shared<Sprite>(tex, Rect{150, 50, 100, 100});
    EXPECT_EQ(clipped->rect(), (Rect{150, 50, 50, 50})) << "the rect stays inside the texture";
    sr.SetSprite(nullptr);
    EXPECT_FALSE(sr.hasBounds());
}

// Lines -----------------------------------------------------------------------------------------

class LineTest : public EngineTest {};

TEST_F(LineTest, PositionsAreReplacedAndChecked) {
    auto& line = GameObject::Create("Line").AddComponent<LineRenderer>();
    EXPECT_EQ(line.positionCount(), 0);
    // Without points there is nothing to enclose, so the line reports no bounds rather than a box
    // at the origin.
    EXPECT_FALSE(line.hasBounds());
    const glm::vec3 points[] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 2}};
    line.SetPositions(points);
    EXPECT_EQ(line.positionCount(), 3);
    EXPECT_EQ(line.GetPosition(2), glm::vec3(1, 0, 2));

    // Index 5 lies beyond the three points, so writing it must neither extend the line nor raise
    // the version, and reading it gives zero.
    const auto v = line.version();
    line.SetPosition(5, {9, 9, 9});  // refused
    EXPECT_EQ(line.version(), v);
    EXPECT_EQ(line.GetPosition(5), glm::vec3(0));
    line.SetPosition(1, {2, 0, 0});
    EXPECT_GT(line.version(), v);

    // Growing from three points to five adds two at the end.
    line.SetPositionCount(5);
    EXPECT_EQ(line.GetPosition(4), glm::vec3(0)) << "new points start at the origin";
    line.SetPositionCount(0);
    EXPECT_EQ(line.positionCount(), 0);
    EXPECT_FALSE(line.hasBounds());
}

TEST_F(LineTest, WidthAndColourRunFromStartToEnd) {
    auto& line = GameObject::Create("Line").AddComponent<LineRenderer>();
    line.SetStartWidth(0.2f);
    line.SetEndWidth(0.6f);
    EXPECT_FLOAT_EQ(line.startWidth(), 0.2f);
    EXPECT_FLOAT_EQ(line.endWidth(), 0.6f);
    // Halfway between 0.2 and 0.6. The multiplier set next scales the result, so the end becomes
    // 0.6 * 2 = 1.2.
    EXPECT_NEAR(line.WidthAt(0.5f), 0.4f, 1e-5f);
    line.SetWidthMultiplier(2);
    EXPECT_NEAR(line.WidthAt(1.0f), 1.2f, 1e-5f);

    line.SetStartColor(Colors::red);
    line.SetEndColor(Colors::blue);
    EXPECT_EQ(line.startColor(), Colors::red);
    EXPECT_TRUE(Near(line.ColorAt(0.5f), {0.5f, 0, 0.5f, 1}));
}

TEST_F(LineTest, BoundsCoverTheWidthInWorldOrLocalSpace) {
    auto& go = GameObject::Create("Line");
    auto& line = go.AddComponent<LineRenderer>();
    const glm::vec3 points[] = {{0, 0, 0}, {4, 0, 0}};
    // A width of 0.5 reaches 0.25 to either side of the line, and the bounds grow by that much
    // along all three axes, past the ends too.
    line.SetPositions(points);
    line.SetStartWidth(0.5f);
    line.SetEndWidth(0.5f);
    go.transform().SetPosition({0, 10, 0});
    EXPECT_TRUE(Near(line.bounds().min(), {-0.25f, -0.25f, -0.25f})) << "world points ignore the transform";
    // Now the points are relative to the object at y = 10, so the lower edge is 10 - 0.25 = 9.75.
    line.SetUseWorldSpace(false);
    EXPECT_TRUE(Near(line.bounds().min(), {-0.25f, 9.75f, -0.25f}));
    EXPECT_TRUE(Near(line.bounds().max(), {4.25f, 10.25f, 0.25f}));
}

// Gradients, bounds and settings -----------------------------------------------------------------

TEST(GradientTest, BlendsOrHoldsBetweenKeys) {
    Gradient g;
    // A gradient without keys is plain white.
    EXPECT_EQ(g.Evaluate(0.3f), Colors::white);
    const GradientColorKey colors[] = {{{1, 0, 0}, 1.0f}, {{0, 0, 1}, 0.0f}};  // unsorted on purpose
    const GradientAlphaKey alphas[] = {{1, 0}, {0, 1}};
    g.SetKeys(colors, alphas);
    // Sorted by time, the colour runs from blue at 0 to red at 1, so a quarter of the way holds
    // 0.25 red and 0.75 blue. Alpha has its own keys and falls from 1 to 0.75.
    EXPECT_TRUE(Near(g.Evaluate(0.25f), {0.25f, 0, 0.75f, 0.75f}));
    // Before the first key and after the last one the nearest key's value is held.
    EXPECT_TRUE(Near(g.Evaluate(-1.0f), {0, 0, 1, 1}));
    EXPECT_TRUE(Near(g.Evaluate(2.0f), {1, 0, 0, 0}));
    g.SetMode(GradientMode::Fixed);
    EXPECT_TRUE(Near(g.Evaluate(0.25f), {1, 0, 0, 0})) << "fixed takes the next key's value";
}

TEST(BoundsTest, TransformedBoxEnclosesTheTurnedBox) {
    // The second argument is the full size, so the extents are half of it, 1 on each axis.
    const Bounds b({1, 0, 0}, {2, 2, 2});
    const glm::mat4 m = glm::mat4_cast(Quat::Euler(0, 0, 90));
    const Bounds t = b.Transformed(m);
    // A quarter turn about z takes the centre from the x axis to the y axis.
    EXPECT_TRUE(Near(t.center, {0, 1, 0}));
    EXPECT_TRUE(Near(t.extents, {1, 1, 1}));
    // Starts as a single point at the origin, which stays inside: taking in 1, -2, 3 stretches the
    // box to x 0..1, y -2..0 and z 0..3.
    Bounds grow({0, 0, 0}, {0, 0, 0});
    grow.Encapsulate(glm::vec3(1, -2, 3));
    EXPECT_TRUE(Near(grow.min(), {0, -2, 0}));
    // The point lies on the face z = 3, so the border counts as inside.
    EXPECT_TRUE(grow.Contains({0.5f, -1, 3}));
    // This box spans x from 1 to 2 and only touches the other at x = 1, which counts as an
    // overlap. The next one starts at 2.1 and misses.
    EXPECT_TRUE(grow.Intersects(Bounds({1.5f, 0, 0}, {1, 1, 1})));
    EXPECT_FALSE(grow.Intersects(Bounds({2.6f, 0, 0}, {1, 1, 1})));
}

class RenderSettingsTest : public EngineTest {};

TEST_F(RenderSettingsTest, DefaultsAndOneSharedInstance) {
    RenderSettings& s = RenderSettings::Get();
    EXPECT_EQ(&RenderSettings::Get(), &s);
    // Get() and the runtime's service lookup must lead to the same object, or settings written
    // through one would be lost to the other.
    EXPECT_EQ(runtime.FindService<RenderSettings>(), &s);
    EXPECT_EQ(s.ambientMode(), AmbientMode::Skybox);
    EXPECT_FLOAT_EQ(s.ambientIntensity(), 1.0f);
    EXPECT_FALSE(s.fog());
    EXPECT_EQ(s.fogMode(), FogMode::Linear);
    EXPECT_FLOAT_EQ(s.fogStartDistance(), 0.0f);
    EXPECT_FLOAT_EQ(s.fogEndDistance(), 300.0f);
    EXPECT_EQ(s.skybox(), nullptr);
    // A factor of 1 leaves the colour untouched and 0 is full fog. Here 1000 lies far beyond the
    // end distance, yet the switch decides first.
    EXPECT_FLOAT_EQ(s.FogFactor(1000.0f), 1.0f) << "no fog while it is off";
    // The numbering designer data uses.
    EXPECT_EQ(static_cast<int>(AmbientMode::Trilight), 1);
    // The values are not consecutive, since 2 is left out, so they must stay written out rather
    // than follow from the order.
    EXPECT_EQ(static_cast<int>(AmbientMode::Flat), 3);
    EXPECT_EQ(static_cast<int>(AmbientMode::Custom), 4);
}

TEST_F(RenderSettingsTest, AmbientAndFogFollowTheirModes) {
    RenderSettings& s = RenderSettings::Get();
    const auto v0 = s.version();
    s.SetAmbientMode(AmbientMode::Trilight);
    s.SetAmbientSkyColor({1, 0, 0, 1});
    s.SetAmbientEquatorColor({0, 1, 0, 1});
    s.SetAmbientGroundColor({0, 0, 1, 1});
    EXPECT_GT(s.version(), v0);
    // The argument is a surface direction: up gets the sky colour, sideways the equator's and down
    // the ground's.
    EXPECT_TRUE(Near(s.AmbientAt({0, 1, 0}), {1, 0, 0}));
    EXPECT_TRUE(Near(s.AmbientAt({1, 0, 0}), {0, 1, 0}));
    EXPECT_TRUE(Near(s.AmbientAt({0, -1, 0}), {0, 0, 1}));
    s.SetAmbientMode(AmbientMode::Flat);
    s.SetAmbientLight({0.2f, 0.3f, 0.4f, 1});
    // Flat light ignores the direction, so even a surface facing down gets it.
    EXPECT_TRUE(Near(s.AmbientAt({0, -1, 0}), {0.2f, 0.3f, 0.4f}));
    s.SetAmbientMode(AmbientMode::Skybox);
    s.SetAmbientIntensity(0.5f);
    // With no skybox set the sky colour stands in, scaled by the intensity: red 1 * 0.5. The flat
    // light set before is stored apart and has not overwritten it.
    EXPECT_TRUE(Near(s.AmbientAt({0, 1, 0}), {0.5f, 0, 0}));

    s.SetFog(true);
    s.SetFogStartDistance(50);
    s.SetFogEndDistance(200);
    EXPECT_FLOAT_EQ(s.FogFactor(10), 1.0f);
    // Linear fog falls from 1 at the start to 0 at the end: (200 - 125) / (200 - 50) = 0.5.
    // Outside that range it is held at 1 or 0.
    EXPECT_FLOAT_EQ(s.FogFactor(125), 0.5f);
    EXPECT_FLOAT_EQ(s.FogFactor(500), 0.0f);
    s.SetFogMode(FogMode::Exponential);
    s.SetFogDensity(0.1f);
    // Exponential fog uses density times distance, 0.1 * 10 = 1, and ignores the start and end set
    // above.
    EXPECT_NEAR(s.FogFactor(10), std::exp(-1.0f), 1e-6f);
}

}  // namespace
}  // namespace hex::testing

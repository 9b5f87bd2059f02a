/*
 * Builds the backdrop that scenes share, in one pass that keeps nothing between calls. It writes
 * the global render settings first, then creates the camera, the sun and the water as separate
 * objects. One horizon colour feeds the sky, its ground half, the fog and the camera background,
 * so far water fades into the sky without a visible seam. A second call in the same scene would
 * add a second set of objects.
 */
#include "app/environment.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/color.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"

namespace hexdrop {
namespace {

using hex::Colors::FromBytes;

const glm::vec4 k_skyTop = FromBytes(110, 178, 240);
const glm::vec4 k_horizon = FromBytes(206, 232, 248);

}  // namespace

void BuildSeaAndSky() {
    // Look: a bright sky fading into the haze at the horizon, fog of the same colour, a warm
    // sun and a cool trilight ambient so shaded sides stay colourful.
    hex::RenderSettings& settings = hex::RenderSettings::Get();
    auto sky = hex::Material::Create("Sky", "Skybox/Gradient");
    sky->SetColor("_SkyColor", k_skyTop);
    sky->SetColor("_HorizonColor", k_horizon);
    sky->SetColor("_GroundColor", k_horizon);
    sky->SetFloat("_Exponent", 0.55f);
    sky->SetColor(k_horizon);
    settings.SetSkybox(sky);
    settings.SetAmbientMode(hex::AmbientMode::Trilight);
    settings.SetAmbientSkyColor(FromBytes(168, 196, 232));
    settings.SetAmbientEquatorColor(FromBytes(176, 184, 196));
    settings.SetAmbientGroundColor(FromBytes(110, 118, 130));
    settings.SetFog(true);
    settings.SetFogMode(hex::FogMode::Linear);
    settings.SetFogColor(k_horizon);
    // Starts beyond the 34 units between the camera and the point it looks at, so the middle of
    // the board keeps its full colours.
    settings.SetFogStartDistance(45.0f);
    settings.SetFogEndDistance(120.0f);

    hex::GameObject& cameraObject = hex::GameObject::Create("Main Camera");
    cameraObject.SetTag(std::string(hex::Tags::MainCamera));
    auto& camera = cameraObject.AddComponent<hex::Camera>();
    camera.SetFieldOfView(50.0f);
    camera.SetBackgroundColor(k_horizon);
    // Beyond the fog's end at 120, so geometry has taken on the horizon colour before it can be
    // clipped.
    camera.SetFarClipPlane(200.0f);
    const glm::vec3 target{0.0f, -0.5f, 1.2f};
    const float distance = 34.0f, pitch = 52.0f * hex::Mathf::Deg2Rad;
    // Steps back from the target along the view line: at 52 degrees, 34 units give about 26.8 up
    // and 20.9 back, so the eye is near (0, 26.3, -19.7). Changing the distance or the pitch keeps
    // the target in the middle of the picture.
    const glm::vec3 eye = target + distance * glm::vec3(0.0f, std::sin(pitch), -std::cos(pitch));
    cameraObject.transform().SetPositionAndRotation(eye, hex::Quat::LookRotation(target - eye));

    hex::GameObject& sun = hex::GameObject::Create("Directional Light");
    auto& light = sun.AddComponent<hex::Light>(hex::LightType::Directional);
    light.SetColor(FromBytes(255, 244, 226));
    light.SetIntensity(0.95f);
    sun.transform().SetRotation(hex::Quat::Euler(40.0f, 172.0f, 0.0f));

    // Water: a grid whose vertices the renderer moves in slow swells (lit per pixel), a little
    // transparent so sunk tiles show through, drawn after the sunk tiles.
    hex::GameObject& water = hex::GameObject::Create("Water");
    water.SetLayer(hex::Layers::Water);
    water.transform().SetPosition({0.0f, k_waterLevel, 6.0f});
    water.AddComponent<hex::MeshFilter>(hex::MeshBuilders::Plane(90.0f, 90.0f, 36, 36));
    // The fourth byte is the alpha, 200 of 255 or about 0.78; it needs the transparent mode set
    // below to let anything show through.
    auto waterMaterial = LitMaterial("Water", FromBytes(64, 150, 214, 200), 0.55f, 0.3f);
    waterMaterial->SetRenderMode(hex::RenderMode::Transparent);
    waterMaterial->SetRenderQueue(hex::RenderQueue::Transparent + 50);
    waterMaterial->SetFloat("_WaveAmplitude", 0.1f);
    waterMaterial->SetFloat("_WaveLength", 4.5f);
    waterMaterial->SetFloat("_WaveSpeed", 1.1f);
    water.AddComponent<hex::MeshRenderer>(waterMaterial);
}

}  // namespace hexdrop

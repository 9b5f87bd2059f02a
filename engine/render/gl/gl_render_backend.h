#pragma once
// GLRenderBackend: draws the RenderWorld with OpenGL 3.3 core into a Window's context.
//
// A frame: every enabled camera by depth (the first clears to its background colour, or to
// the gradient sky when the skybox material uses the "Skybox/Gradient" shader; later ones
// clear depth only and draw over it), each drawing the renderers on its culling mask that
// touch its view frustum; then the UI draw lists by ascending sortingOrder; then the image
// goes to the window. Renderer::isVisible() reads true for what some camera drew.
//
// Order within a camera: render queues ascending; queues below Transparent (3000) are drawn
// front to back in batches of one material and mesh (one instanced draw each, all instances
// of a batch front to back); queues from Transparent on are drawn back to front, one renderer
// after another (neighbours with the same material and mesh share a draw). sortingOrder
// orders renderers within a queue before distance does.
//
// What is drawn:
// - MeshRenderer: the mesh's submeshes, each with the material of its index (the last one
//   for extra submeshes). Faces are culled: a triangle is seen from the side its
//   cross(b - a, c - a) points to.
// - SpriteRenderer, LineRenderer (camera-facing ribbons, or lying across the transform's
//   z axis), ParticleSystemRenderer (one quad per particle): geometry made on the CPU each
//   frame in world space, seen from both sides.
// Materials by shader name: "Standard" (and any unknown name) is lit; "Unlit/Color",
// "Unlit/Texture", "Sprites/Default", "Particles/Unlit" and "Line" are not. Sprites and
// particles always blend; a sprite or particle material left Opaque on its default queue is
// drawn in the Transparent queue. Properties read:
//   _Color, _MainTex with _MainTex_ST (tiling xy, offset zw), vertex colours (multiplied);
//   _Cutoff (Cutout mode, default 0.5);
//   _SpecColor (default black: no highlight) and _Glossiness (0..1, default 0.5);
//   _WaveAmplitude (metres, 0: off), _WaveLength (metres, default 4), _WaveSpeed (radians
//     per second, default 1): the surface rises and falls in two crossing swells over world
//     x and z, and every pixel is lit with the normal of the exact swell surface, so a coarse
//     grid still shades as smooth water;
//   skybox "Skybox/Gradient": _SkyColor (up), _HorizonColor, _GroundColor (down), _Exponent.
// Lighting: up to 4 directional and 4 point lights (intensity times colour, Lambert diffuse,
// Blinn highlight); ambient by RenderSettings mode (Trilight a gradient over the normal, Flat
// and Custom one colour, Skybox the skybox's _Color times ambientIntensity); fog per
// RenderSettings. Light culling masks, shadows and spot cones are not drawn.
// Colour: colours and textures are taken as authored (display-encoded, as designers pick
// them); lighting, fog and blending of world surfaces work on linearised values, and the
// result is encoded again. UI lists are drawn with their colours as they are.
//
// Resources: meshes, textures and materials are uploaded when first drawn and again only
// when their version() changes; GPU copies of assets that no longer exist are freed every
// few seconds. Anti-aliasing: the frame is drawn into a multisampled target (4 samples, or
// what the driver allows) and resolved; that resolved image is what ReadPixels returns.
//
// The UI: lists handed to SubmitUI are drawn in the next frame only; a UI source (if set)
// is asked for its lists every frame. Both together are ordered by sortingOrder.
//
// Cost: no allocation per frame once buffers have grown to the scene's size. stats()
// reports the CPU time of the last frame (the calling thread's own, so waiting for the GPU
// does not count; a software rasteriser's work on this thread does), split into preparing
// (reading the frame's inputs, culling, sorting, batching, filling instance, vertex and
// uniform data: no GL call) and submitting (every GL call: uploads, state, draws, resolve,
// up to the final flush / swap).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/color.h"
#include "engine/render/render_world.h"

namespace hex {

class NativeWindow;
class Window;
struct UIDrawList;

struct GLRendererConfig {
    int samples = 4;          // multisampling; clamped to what the driver offers, 1 or less: off
    // Copy each frame to the window and swap. Offscreen windows never show anything, so
    // their frames stay in the renderer's target (ReadPixels) either way.
    bool presentToWindow = true;
    // Above 0: when the frames shown in a visible window come steadily slower than this (see
    // FrameRateGuard), multisampling goes off for the rest of the run, with a warning. A slow
    // software rasteriser then keeps a playable frame rate. 0: the sample count never changes.
    double minFramesPerSecond = 0;
};

struct GLRendererStats {
    int cameras = 0;
    int visibleRenderers = 0;
    int drawCalls = 0;
    int triangles = 0;
    int uiLists = 0;
    double prepareMs = 0;  // CPU, no GL: inputs, culling, sorting, batching, instance, vertex and uniform data
    double submitMs = 0;   // CPU inside GL calls, up to the flush / swap
    double cpuMs() const { return prepareMs + submitMs; }
};

class GLRenderBackend final : public RenderBackend {
public:
    // Makes the GL objects in the window's context; null with a one-line reason when the
    // context lacks something needed (programs, framebuffers).
    static std::unique_ptr<GLRenderBackend> Create(std::shared_ptr<NativeWindow> window,
                                                   const GLRendererConfig& config = {}, std::string* error = nullptr);
    ~GLRenderBackend() override;

    void RenderFrame(RenderWorld& world) override;

    // A UI list to draw over the next frame; it must stay valid until that frame is drawn.
    void SubmitUI(const UIDrawList& list);
    // Called once per frame to add lists (pointers valid for the frame); null removes it.
    using UISource = std::function<void(std::vector<const UIDrawList*>& out)>;
    void SetUISource(UISource source);

    // The last frame as RGBA8, rows bottom to top, at the drawable size. False before the
    // first frame.
    bool ReadPixels(std::vector<Color32>& out, int& width, int& height);
    // ReadPixels written as a PNG file.
    bool SaveScreenshot(const std::string& path, std::string* error = nullptr);

    // Blocks until the GPU has finished everything submitted (benchmarks, tests).
    void WaitForGpu();

    const GLRendererStats& stats() const;
    int samples() const;
    // Drawable size of the last frame.
    int width() const;
    int height() const;

private:
    struct Impl;
    explicit GLRenderBackend(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> m_impl;
};

// Makes a GL renderer for the window and sets it as the runtime's RenderWorld backend
// (installing a RenderWorld when there is none), drawing the runtime's UISystem lists over
// the world. Null, with a reason, when it cannot.
GLRenderBackend* InstallGLRenderer(Runtime& runtime, Window& window, const GLRendererConfig& config = {},
                                   std::string* error = nullptr);

}  // namespace hex

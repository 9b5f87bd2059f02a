/*
 * Draws the world with OpenGL 3.3: each camera's visible renderers are collected, batched and
 * submitted, then the UI goes on top and the image is resolved and, if wanted, shown. The CPU
 * stages fill scratch vectors in Impl that later stages of the same pass read by index, so
 * DrawCamera's order matters. GPU meshes, textures and material states are cached by object
 * address and checked by weak pointer and version. The record of bound program, material, texture
 * and blending skips redundant GL calls, and must be reset where GL state is changed around it.
 */
#include "engine/render/gl/gl_render_backend.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <cmath>
#include <cstring>
#include <span>
#include <unordered_map>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/small_sort.h"
#include "engine/core/transform.h"
#include "engine/platform/sdl_window.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/gl/frame_rate_guard.h"
#include "engine/render/gl/gl_geometry.h"
#include "engine/render/gl/gl_shaders.h"
#include "engine/render/gl/png_writer.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_system.h"

namespace hex {
namespace {

using gl::GeneratedVertex;

// CPU time of the calling thread, so time spent blocked on the GPU (or on a software
// rasteriser's worker threads) is not counted as the renderer's own.
struct CpuClock {
    // Milliseconds: 2 s and 500,000,000 ns give 2000 + 500 = 2500.
    static double Now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
    }
};

// `start` has to come from CpuClock::Now on the same thread, as each thread has its own CPU clock.
double MillisecondsSince(double start) { return CpuClock::Now() - start; }

// Per-object data of an instanced draw: model matrix and normal matrix columns.
struct Instance {
    glm::vec4 model[4];
    glm::vec3 normal[3];
};
// Four vec4 columns take 64 bytes and three vec3 columns 36, so 100 means no padding. The size is
// also the attribute stride in PointInstances.
static_assert(sizeof(Instance) == 100);

// std140 layout of the "Frame" block (see gl_shaders.cpp).
struct FrameBlock {
    // Members are limited to mat4, vec4 and ivec4, which std140 places at the same offsets as C++
    // does. A lone vec3 or a float array would shift what follows it.
    glm::mat4 viewProj;
    // w carries the game time in seconds, wrapped at one hour.
    glm::vec4 cameraPos;
    glm::vec4 ambientSky, ambientEquator, ambientGround;
    // fogColor.a is 1 with fog on and 0 with it off; fogParams holds start, end, density and mode.
    glm::vec4 fogColor, fogParams;
    glm::vec4 lightDir[gl::k_maxDirectionalLights];
    glm::vec4 lightColor[gl::k_maxDirectionalLights];
    // w is the light's range.
    glm::vec4 pointPos[gl::k_maxPointLights];
    glm::vec4 pointColor[gl::k_maxPointLights];
    // x is the number of directional lights filled in and y the number of point lights; z and w
    // stay 0.
    glm::ivec4 counts;
};

// Approximates the sRGB decoding with a power of 2.2, so 0.5 becomes about 0.22. Negative channels
// are raised to 0 first, because pow is undefined for a negative base. Alpha is dropped, and
// callers that need it add it back.
glm::vec3 Linear(const glm::vec4& c) {
    return glm::pow(glm::max(glm::vec3(c), glm::vec3(0.0f)), glm::vec3(2.2f));
}

// Mesh items are drawn instanced from their own buffers; the other kinds are rebuilt on the CPU
// for each camera into the shared generated buffers.
enum class ItemKind : std::uint8_t { Mesh, Sprite, Line, Particles };

// Cache entry keyed by the mesh's address. Draw items keep pointers to entries, which is sound
// because an unordered_map never moves its elements when it grows; only erasing an entry ends its
// address.
struct GpuMesh {
    // Expired means the mesh is gone: a new mesh at the same address is then uploaded afresh, and
    // otherwise CollectGarbage frees the buffers.
    std::weak_ptr<const Mesh> source;
    std::uint32_t version = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::vector<SubMesh> subMeshes;
    bool queued = false;  // new or changed: waits in pendingMeshes for this pass's upload
};

// Pixels and sampler settings carry separate versions, so changing a filter or wrap mode does not
// upload the image again.
struct GpuTexture {
    std::weak_ptr<const Texture> source;
    std::uint32_t version = 0;
    std::uint32_t samplerVersion = 0;
    GLuint id = 0;
};

// A material's values as the programs want them, refreshed when its version changes.
struct MaterialState {
    std::weak_ptr<const Material> source;
    std::uint32_t version = 0;
    gl::ProgramKind program = gl::ProgramKind::Lit;
    bool blend = false;
    // Lets Collect tell a material left on the default queue from one whose queue was chosen,
    // which sprites must respect.
    bool opaqueDefaultQueue = false;  // Opaque on the Geometry queue (sprites move it)
    int queue = RenderQueue::Geometry;
    glm::vec4 color{1.0f};  // rgb linear
    glm::vec4 st{1, 1, 0, 0};
    // rgb is the linear specular colour, w the glossiness in 0..1.
    glm::vec4 specular{0, 0, 0, 0.5f};
    // Amplitude, length and speed; w stays 0.
    glm::vec4 wave{0.0f};
    // The alpha threshold in Cutout mode; -1, below the range of alpha, in the other modes.
    float cutoff = -1.0f;
    // A strong reference, so the texture lives at least until this state is refreshed or erased.
    std::shared_ptr<Texture> texture;
};

// One thing to draw in one camera pass. The raw pointers lead into the caches and the scene, so
// items must not be read after the pass.
struct DrawItem {
    int queue = 0;
    int sortingOrder = 0;
    // Distance of the bounds' centre along the camera's forward axis, not the straight-line
    // distance.
    float depth = 0;
    ItemKind kind = ItemKind::Mesh;
    bool blend = false;
    MaterialState* material = nullptr;
    GpuMesh* mesh = nullptr;
    int subMesh = 0;
    const Texture* texture = nullptr;  // sprites draw their sprite's texture
    Renderer* renderer = nullptr;
    std::uint32_t instance = 0;  // mesh items: index in the frame's instance scratch
};

// A run of items drawn with one call.
struct DrawBatch {
    // Counts positions in `order`, not in `items`: the first item is items[order[first]].
    std::uint32_t first = 0;  // in the sorted item list
    std::uint32_t count = 0;
    // Depth of the run's first item, which in an opaque run is the nearest one.
    float depth = 0;
    // Filled when emitting:
    std::uint32_t instanceOffset = 0;  // mesh batches: first instance in the upload
    std::uint32_t indexStart = 0;      // generated batches: range in the generated indices
    std::uint32_t indexCount = 0;
};

// Compares what one draw call has to share. Depth, renderer and instance may differ within a
// batch. Batch tests only neighbours in sorted order, so equal transparent items with something
// else between them stay separate and keep their blending order.
bool SameBatch(const DrawItem& a, const DrawItem& b) {
    return a.kind == b.kind && a.material == b.material && a.mesh == b.mesh && a.subMesh == b.subMesh &&
           a.texture == b.texture && a.queue == b.queue && a.sortingOrder == b.sortingOrder && a.blend == b.blend;
}

GLint WrapOf(TextureWrapMode mode) {
    switch (mode) {
    case TextureWrapMode::Clamp: return GL_CLAMP_TO_EDGE;
    case TextureWrapMode::Mirror: return GL_MIRRORED_REPEAT;
    // Repeat, like a value outside the enum, leaves the switch and takes the GL_REPEAT below.
    case TextureWrapMode::Repeat: break;
    }
    return GL_REPEAT;
}

bool IsUnlitShader(const std::string& shader) {
    // rfind from position 0 is a prefix test: "Unlit/Color" matches and "My/Unlit/Color" does not.
    // The other names must match whole.
    return shader.rfind("Unlit/", 0) == 0 || shader == "Sprites/Default" || shader == "Particles/Unlit" ||
           shader == "Line";
}

// What one frame draws, read once at its start (from the RenderWorld and the running
// runtime), so the stages of the frame take their inputs instead of looking them up.
struct FrameInputs {
    int width = 0, height = 0;            // drawable pixels; nothing is drawn when either is 0
    std::span<Renderer* const> renderers;  // every enabled renderer
    std::span<Light* const> lights;
    // Views Impl::cameras, so that vector must stay unchanged until the frame ends.
    std::span<Camera* const> cameras;      // enabled cameras by depth
    const RenderSettings* settings = nullptr;  // null: grey ambient, no fog, no sky
    double time = 0;                       // game time in seconds (the water's swells)
};

// One camera as its pass reads it.
struct CameraView {
    gl::CameraBasis basis{};  // position and axes, for depth and camera-facing geometry
    std::array<Plane, 6> frustum{};
    std::uint32_t cullingMask = 0;
    glm::mat4 viewProj{1.0f};
    glm::vec4 background{0.0f};
    bool first = false;  // the first camera clears colour (and draws the sky); later ones draw over it
};

}  // namespace

struct GLRenderBackend::Impl {
    // Shared ownership keeps the GL context alive until the destructor has deleted the objects
    // made in it.
    std::shared_ptr<NativeWindow> window;
    GLRendererConfig config;
    GLRendererStats stats;
    // The count in use, which may be below config.samples: Init clamps it, and EnsureTargets and
    // WatchFrameRate can lower it to 1.
    int samples = 1;

    struct Program {
        GLuint id = 0;
        // GL ignores a uniform set at location -1, so a program that lacks one of these needs no
        // special case.
        GLint color = -1, mainTexST = -1, hasTexture = -1, cutoff = -1, specular = -1, wave = -1, mainTex = -1;
    };
    Program lit, unlit;
    GLuint skyProgram = 0, uiProgram = 0;
    GLint skyInverseViewProj = -1, skyTop = -1, skyHorizon = -1, skyBottom = -1, skyExponent = -1;
    GLint uiScreenSize = -1, uiTexture = -1;

    GLuint frameUbo = 0;
    GLuint instanceVbo = 0;
    // In bytes, like the two generated capacities below. They start at 0, so the first upload
    // allocates the storage.
    GLsizeiptr instanceCapacity = 0;
    GLuint generatedVao = 0, generatedVbo = 0, generatedIbo = 0;
    GLsizeiptr generatedVboCapacity = 0, generatedIboCapacity = 0;
    // A core profile refuses to draw without a bound vertex array; the sky triangle, which has no
    // attributes, uses this one.
    GLuint emptyVao = 0;
    GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
    // One white pixel, bound wherever a draw has no texture of its own.
    GLuint whiteTexture = 0;

    // Render targets: drawn into `drawFbo` (multisampled when samples > 1), resolved into
    // `resolveFbo`, which keeps the last frame for read-back.
    GLuint drawFbo = 0, drawColor = 0, drawDepth = 0;
    // With a single sample, drawFbo is the same object as resolveFbo, and drawColor and drawDepth
    // stay 0.
    GLuint resolveFbo = 0, resolveColor = 0, resolveDepth = 0;
    int targetWidth = 0, targetHeight = 0;
    // Cleared when the targets are remade and set at the end of RenderFrame, so ReadPixels does
    // not return undefined contents.
    bool hasFrame = false;

    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<const Texture*, GpuTexture> textures;
    std::unordered_map<const Material*, MaterialState> materials;
    std::int64_t frames = 0;
    // A limit of 0 never trips; Create puts in a guard with the configured rate.
    FrameRateGuard frameRateGuard{0};
    std::chrono::steady_clock::time_point lastShown{};

    std::shared_ptr<Material> defaultMesh, defaultSprite, defaultLine, defaultParticles;

    // Frame scratch, kept between frames so steady state does not allocate.
    std::vector<DrawItem> items;
    // Indices into `items` in draw order, so sorting moves four-byte numbers and not whole items.
    std::vector<std::uint32_t> order;
    std::vector<DrawBatch> batches;
    // In the order Collect met the renderers. `instances` is the copy in draw order, as the GPU
    // receives it.
    std::vector<Instance> instanceScratch;
    std::vector<Instance> instances;
    std::vector<GeneratedVertex> generatedVertices;
    std::vector<std::uint32_t> generatedIndices;
    // Lists handed in for the next frame only; uiLists merges them with what uiSource supplies.
    std::vector<const UIDrawList*> submittedUI;
    std::vector<const UIDrawList*> uiLists;
    UISource uiSource;
    std::vector<Camera*> cameras;  // this frame's, by depth

    // Redundant-state filter for the draw loop.
    GLuint boundProgram = 0;
    const MaterialState* boundMaterial = nullptr;
    GLuint boundTexture = 0;
    // -1 is unknown, 0 off and 1 on. Unknown forces the next SetBlend to call GL.
    int blendState = -1;

    ~Impl();
    bool Init(std::string* error);
    void EnsureTargets(int width, int height);
    void DeleteTargets();
    // After a shown frame: drops multisampling when frames are steadily too slow.
    void WatchFrameRate();
    GpuMesh* Upload(const std::shared_ptr<Mesh>& mesh);
    GLuint TextureId(const Texture* texture);
    GLuint TextureId(const std::shared_ptr<const Texture>& texture);
    MaterialState* StateOf(const std::shared_ptr<Material>& material);
    void CollectGarbage();
    void SetBlend(bool blend);
    void UseProgram(const Program& program);
    void ApplyMaterial(const Program& program, const MaterialState& material, const Texture* textureOverride);
    void PointInstances(std::uint32_t firstInstance);

    // A frame: GatherInputs (CPU), BeginFrame (GL: targets and state), DrawCamera for each
    // camera, DrawUI and EndFrame (GL: resolve and present). A camera pass runs the stages
    // Collect, Batch, BuildGeometry and Uniforms on the CPU (stats.prepareMs), and
    // UploadResources and Submit, the only ones that call GL (stats.submitMs).
    FrameInputs GatherInputs(RenderWorld& world);  // also gathers and orders the UI lists
    void BeginFrame(const FrameInputs& in);
    static CameraView ViewOf(const Camera& camera, bool first);
    void DrawCamera(const FrameInputs& in, const CameraView& view);
    // The visible renderers as draw items (one per mesh submesh) with their instance data;
    // marks them visible. New or changed meshes are queued for UploadResources.
    void Collect(const FrameInputs& in, const CameraView& view);
    GpuMesh* Track(const std::shared_ptr<Mesh>& mesh);
    // Queued meshes, and the textures the items draw with.
    void UploadResources();
    // Items in draw order, in runs drawn with one call.
    void Batch();
    // Instance data and world-space sprite, line and particle geometry in draw order.
    void BuildGeometry(const CameraView& view);
    // The camera's "Frame" uniform block: view, time, ambient, fog and lights.
    static FrameBlock Uniforms(const FrameInputs& in, const CameraView& view);
    // Uploads the pass's buffers, clears (and draws the sky), and draws the batches.
    void Submit(const FrameInputs& in, const CameraView& view, const FrameBlock& frame);
    void DrawUI();
    // Returns whether the frame goes to the window (then swapped, else flushed).
    bool EndFrame(const FrameInputs& in);

    std::vector<std::shared_ptr<Mesh>> pendingMeshes;  // Track's queue for this pass
};

namespace {

// Every view ray of the camera points below the horizon (y < 0). A perspective ray's
// direction is linear in the screen position, so the four corner rays decide it.
bool LooksBelowHorizonOnly(const glm::mat4& viewProj) {
    const glm::mat4 inverse = glm::inverse(viewProj);
    for (const float x : {-1.0f, 1.0f}) {
        for (const float y : {-1.0f, 1.0f}) {
            // Clip depths -1 and 1 are the near and far planes. The division by w undoes the
            // perspective, and the far point minus the near one is the ray: y falling from 10 to
            // -90 gives -100, which is below the horizon. A level ray counts as not below.
            const glm::vec4 nearPoint = inverse * glm::vec4(x, y, -1.0f, 1.0f);
            const glm::vec4 farPoint = inverse * glm::vec4(x, y, 1.0f, 1.0f);
            if (farPoint.y / farPoint.w - nearPoint.y / nearPoint.w >= 0.0f) return false;
        }
    }
    return true;
}

// Binds `vao` (left bound, with `vbo` as the array buffer) and lays out the world vertex
// attributes over `vbo` and `ibo`; the instance attributes are switched on with divisor 1 and
// pointed per draw by PointInstances.
void SetUpWorldVertexArray(GLuint vao, GLuint vbo, GLuint ibo) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    constexpr GLsizei stride = sizeof(GeneratedVertex);
    const auto attribute = [](GLuint location, GLint size, std::size_t offset) {
        // With a buffer bound, GL reads the pointer argument as a byte offset into that buffer.
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
    };
    attribute(gl::k_attrPosition, 3, offsetof(GeneratedVertex, position));
    attribute(gl::k_attrNormal, 3, offsetof(GeneratedVertex, normal));
    attribute(gl::k_attrUv, 2, offsetof(GeneratedVertex, uv));
    attribute(gl::k_attrColor, 4, offsetof(GeneratedVertex, color));
    // The index buffer binding is stored in the vertex array, so this has to come after
    // glBindVertexArray.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    // Seven columns: four of the model matrix and three of the normal matrix. k_attrNormalMat must
    // therefore lie four locations after k_attrModel.
    for (GLuint i = 0; i < 7; ++i) {
        glEnableVertexAttribArray(gl::k_attrModel + i);
        glVertexAttribDivisor(gl::k_attrModel + i, 1);
    }
}

}  // namespace

// Deleting needs the context current, and without a window there is neither a context nor anything
// to delete. This also runs after a failed Init, where names still at 0 are ignored by the
// glDelete calls.
GLRenderBackend::Impl::~Impl() {
    if (!window) return;
    window->MakeCurrent();
    for (auto& [_, m] : meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [_, t] : textures) glDeleteTextures(1, &t.id);
    DeleteTargets();
    const GLuint buffers[] = {frameUbo, instanceVbo, generatedVbo, generatedIbo, uiVbo, uiIbo};
    glDeleteBuffers(static_cast<GLsizei>(std::size(buffers)), buffers);
    const GLuint arrays[] = {generatedVao, emptyVao, uiVao};
    glDeleteVertexArrays(static_cast<GLsizei>(std::size(arrays)), arrays);
    glDeleteTextures(1, &whiteTexture);
    for (GLuint p : {lit.id, unlit.id, skyProgram, uiProgram}) {
        if (p) glDeleteProgram(p);
    }
}

// On failure it returns false, with the reason in `error` when that is given. Create then drops
// the Impl, whose destructor frees whatever had been made so far.
bool GLRenderBackend::Impl::Init(std::string* error) {
    window->MakeCurrent();
    // epoxy reports ten times the major version plus the minor, so 3.3 is 33 and the message
    // splits it with / 10 and % 10.
    if (epoxy_gl_version() < 33) {
        if (error) *error = "OpenGL 3.3 is needed, the context offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                            std::to_string(epoxy_gl_version() % 10);
        return false;
    }
    std::string message;
    // Returns 0 on failure and prefixes the program's name to the builder's message.
    const auto build = [&](gl::ProgramKind kind, const char* name) {
        const GLuint id = gl::BuildProgram(kind, &message);
        if (!id && error) *error = std::string(name) + " program: " + message;
        return id;
    };
    const auto world = [&](Program& p, gl::ProgramKind kind, const char* name) {
        p.id = build(kind, name);
        if (!p.id) return false;
        p.color = glGetUniformLocation(p.id, "uColor");
        p.mainTexST = glGetUniformLocation(p.id, "uMainTexST");
        p.hasTexture = glGetUniformLocation(p.id, "uHasTexture");
        p.cutoff = glGetUniformLocation(p.id, "uCutoff");
        p.specular = glGetUniformLocation(p.id, "uSpecular");
        p.wave = glGetUniformLocation(p.id, "uWave");
        p.mainTex = glGetUniformLocation(p.id, "uMainTex");
        glUseProgram(p.id);
        // Sets a uniform of the program in use, hence the glUseProgram before it. The sampler
        // keeps reading unit 0, so drawing only has to bind a texture there.
        glUniform1i(p.mainTex, 0);
        return true;
    };
    if (!world(lit, gl::ProgramKind::Lit, "lit") || !world(unlit, gl::ProgramKind::Unlit, "unlit")) return false;
    skyProgram = build(gl::ProgramKind::Sky, "sky");
    uiProgram = build(gl::ProgramKind::UI, "ui");
    if (!skyProgram || !uiProgram) return false;
    skyInverseViewProj = glGetUniformLocation(skyProgram, "uInverseViewProj");
    skyTop = glGetUniformLocation(skyProgram, "uSkyTop");
    skyHorizon = glGetUniformLocation(skyProgram, "uSkyHorizon");
    skyBottom = glGetUniformLocation(skyProgram, "uSkyBottom");
    skyExponent = glGetUniformLocation(skyProgram, "uExponent");
    uiScreenSize = glGetUniformLocation(uiProgram, "uScreenSize");
    uiTexture = glGetUniformLocation(uiProgram, "uTexture");
    glUseProgram(uiProgram);
    glUniform1i(uiTexture, 0);
    glUseProgram(0);

    glGenBuffers(1, &frameUbo);
    glBindBuffer(GL_UNIFORM_BUFFER, frameUbo);
    // Reserves the block's full size once; Submit overwrites the contents for each camera.
    glBufferData(GL_UNIFORM_BUFFER, sizeof(FrameBlock), nullptr, GL_DYNAMIC_DRAW);
    // This indexed binding is context state, so it holds for later draws without being repeated.
    glBindBufferBase(GL_UNIFORM_BUFFER, gl::k_frameBlockBinding, frameUbo);

    glGenBuffers(1, &instanceVbo);
    glGenVertexArrays(1, &emptyVao);

    // Generated geometry: world-space vertices drawn with the identity instance (index 0).
    glGenVertexArrays(1, &generatedVao);
    glGenBuffers(1, &generatedVbo);
    glGenBuffers(1, &generatedIbo);
    // Records the attribute layout although the buffers are still empty; Submit fills the same
    // buffer names, so the layout stays valid.
    SetUpWorldVertexArray(generatedVao, generatedVbo, generatedIbo);
    glBindVertexArray(0);

    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiVbo);
    glGenBuffers(1, &uiIbo);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    constexpr GLsizei uiStride = sizeof(UIVertex);
    // Locations 0, 1 and 2 are position, uv and colour, without instance attributes, so the UI
    // needs its own vertex array.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, uiStride, reinterpret_cast<void*>(offsetof(UIVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, uiStride, reinterpret_cast<void*>(offsetof(UIVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, uiStride, reinterpret_cast<void*>(offsetof(UIVertex, color)));
    // Recorded in uiVao, which lets DrawUI reach the index buffer by binding the vertex array
    // alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
    glBindVertexArray(0);

    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // GL's default minification filter expects mipmaps, and without them this one-level texture
    // would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Limited to 1 up to the driver's maximum: a request for 8 with a maximum of 4 gives 4, and 0
    // gives 1.
    samples = std::clamp(config.samples, 1, std::max(1, static_cast<int>(maxSamples)));

    // Used where a renderer has no material or an empty slot. Sprites, lines and particles get
    // blended defaults, and meshes keep the mode a new material starts with.
    defaultMesh = Material::Create("Default-Material", "Standard");
    defaultSprite = Material::Create("Sprites-Default", "Sprites/Default");
    defaultSprite->SetRenderMode(RenderMode::Transparent);
    defaultLine = Material::Create("Default-Line", "Line");
    defaultLine->SetRenderMode(RenderMode::Transparent);
    defaultParticles = Material::Create("Default-Particle", "Particles/Unlit");
    defaultParticles->SetRenderMode(RenderMode::Transparent);

    // GL holds an error until it is asked for, so this single check covers the calls above.
    if (glGetError() != GL_NO_ERROR) {
        if (error) *error = "the GL context refused the renderer's buffers";
        return false;
    }
    return true;
}

void GLRenderBackend::Impl::DeleteTargets() {
    // With one sample both entries are the same name; GL ignores the second, which no longer
    // exists.
    const GLuint fbos[] = {drawFbo, resolveFbo};
    glDeleteFramebuffers(2, fbos);
    const GLuint rbs[] = {drawColor, drawDepth, resolveDepth};
    glDeleteRenderbuffers(3, rbs);
    glDeleteTextures(1, &resolveColor);
    // The zeros matter: EnsureTargets takes resolveFbo == 0 as the sign that targets must be made.
    drawFbo = resolveFbo = drawColor = drawDepth = resolveColor = resolveDepth = 0;
    targetWidth = targetHeight = 0;
}

// Makes the targets for this size unless they already exist, and leaves drawFbo ready for
// BeginFrame to bind. The context must be current.
void GLRenderBackend::Impl::EnsureTargets(int width, int height) {
    if (width == targetWidth && height == targetHeight && resolveFbo) return;
    DeleteTargets();
    targetWidth = width;
    targetHeight = height;
    hasFrame = false;

    glGenTextures(1, &resolveColor);
    glBindTexture(GL_TEXTURE_2D, resolveColor);
    // A null pointer reserves storage without filling it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenFramebuffers(1, &resolveFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveColor, 0);
    // Here resolveFbo gets no depth buffer, because depth is tested in drawFbo and EndFrame copies
    // colour alone.
    if (samples > 1) {
        glGenRenderbuffers(1, &drawColor);
        glBindRenderbuffer(GL_RENDERBUFFER, drawColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glGenRenderbuffers(1, &drawDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, drawDepth);
        // Samples and size must match the colour buffer, or the framebuffer is incomplete.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
        glGenFramebuffers(1, &drawFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, drawFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, drawColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, drawDepth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // Some drivers refuse a sample count they advertise: draw without multisampling.
            Log::Warning("GL renderer: multisampled target incomplete, drawing without anti-aliasing");
            samples = 1;
            DeleteTargets();
            // Recurses once at most: samples is now 1, so the second call takes the other branch.
            EnsureTargets(width, height);
            return;
        }
    } else {
        glGenRenderbuffers(1, &resolveDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, resolveDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        // Attaches to resolveFbo, still bound from above. Drawing then goes straight into it and
        // EndFrame has nothing to resolve.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, resolveDepth);
        drawFbo = resolveFbo;
    }
}

// Brings a mesh's GPU copy up to date and returns it, or null for a mesh without vertices or
// triangles. It needs the context current and changes the vertex array and array buffer bindings.
GpuMesh* GLRenderBackend::Impl::Upload(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh || mesh->vertexCount() == 0 || mesh->triangles().empty()) return nullptr;
    GpuMesh& gpu = meshes[mesh.get()];
    // Cleared even when nothing needs uploading, so that Track can queue a later change.
    gpu.queued = false;
    // The same address may hold a new mesh once the old one died.
    if (gpu.version == mesh->version() && !gpu.source.expired()) return &gpu;
    gpu.source = mesh;
    gpu.version = mesh->version();
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
        SetUpWorldVertexArray(gpu.vao, gpu.vbo, gpu.ibo);
    } else {
        // The vertex array brings its index buffer back with it, but the array buffer is not part
        // of it and is bound by hand.
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    }
    // Uploads are rare (a mesh's first draw or a change), so a temporary is fine here.
    std::vector<GeneratedVertex> vertices(static_cast<std::size_t>(mesh->vertexCount()));
    const auto positions = mesh->vertices();
    const auto normals = mesh->normals();
    const auto uv = mesh->uv();
    const auto colors = mesh->colors();
    // Interleaves the mesh's separate streams. A missing one gets an upward normal, a zero uv or
    // white; one that is present is read with the position's index, so it needs an entry for each
    // vertex.
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        vertices[i].position = positions[i];
        vertices[i].normal = normals.empty() ? glm::vec3(0, 1, 0) : normals[i];
        vertices[i].uv = uv.empty() ? glm::vec2(0.0f) : uv[i];
        vertices[i].color = colors.empty() ? glm::vec4(1.0f) : colors[i];
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GeneratedVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    const auto indices = mesh->triangles();
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()), indices.data(), GL_STATIC_DRAW);
    // Unbound so that a later index buffer binding cannot be recorded in this mesh's vertex array.
    glBindVertexArray(0);
    // Index ranges are copied too, so Submit draws from the entry without going back to the mesh.
    gpu.subMeshes.resize(static_cast<std::size_t>(mesh->subMeshCount()));
    for (int i = 0; i < mesh->subMeshCount(); ++i) gpu.subMeshes[static_cast<std::size_t>(i)] = mesh->GetSubMesh(i);
    return &gpu;
}

// Pure lookup for the draw loop: it neither uploads nor binds. A texture that UploadResources has
// not put in the cache comes out white.
GLuint GLRenderBackend::Impl::TextureId(const Texture* texture) {
    if (!texture) return whiteTexture;
    const auto it = textures.find(texture);
    return it == textures.end() ? whiteTexture : it->second.id;
}

// Creates or refreshes the GPU copy and returns its name. For a Texture2D it leaves the texture
// bound and notes that in boundTexture, so callers need no bind of their own; other types give the
// white texture with the binding untouched.
GLuint GLRenderBackend::Impl::TextureId(const std::shared_ptr<const Texture>& texture) {
    const auto* texture2d = dynamic_cast<const Texture2D*>(texture.get());
    if (!texture2d) return whiteTexture;
    GpuTexture& gpu = textures[texture.get()];
    // Read before `source` is reassigned below. A new entry's weak pointer is empty and counts as
    // expired too, so a first use uploads whatever the version says.
    const bool stale = gpu.source.expired();
    if (!gpu.id) glGenTextures(1, &gpu.id);
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    boundTexture = gpu.id;
    if (stale || gpu.version != texture->version()) {
        gpu.source = texture;
        gpu.version = texture->version();
        // Texture2D rows run bottom to top, as GL expects.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture2d->pixels().data());
        if (texture->filterMode() != FilterMode::Point) glGenerateMipmap(GL_TEXTURE_2D);
        gpu.samplerVersion = 0;
    }
    if (stale || gpu.samplerVersion != texture->samplerVersion()) {
        gpu.samplerVersion = texture->samplerVersion();
        const GLint wrap = WrapOf(texture->wrapMode());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        // Minification blends two mip levels by default, Bilinear samples the nearest one, and
        // Point uses no mipmaps and blurs neither way.
        GLint minFilter = GL_LINEAR_MIPMAP_LINEAR, magFilter = GL_LINEAR;
        if (texture->filterMode() == FilterMode::Point) minFilter = magFilter = GL_NEAREST;
        if (texture->filterMode() == FilterMode::Bilinear) minFilter = GL_LINEAR_MIPMAP_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    }
    return gpu.id;
}

// Caches what the draw loop needs from a material, which must not be null. The returned pointer
// stays good for the frame, as entries are erased only by CollectGarbage, before a frame's items
// are gathered.
MaterialState* GLRenderBackend::Impl::StateOf(const std::shared_ptr<Material>& material) {
    MaterialState& s = materials[material.get()];
    if (s.version == material->version() && !s.source.expired()) return &s;
    const Material& m = *material;
    s.source = material;
    s.version = m.version();
    s.program = IsUnlitShader(m.shader()) ? gl::ProgramKind::Unlit : gl::ProgramKind::Lit;
    s.queue = m.renderQueue();
    s.blend = m.renderMode() == RenderMode::Fade || m.renderMode() == RenderMode::Transparent || m.isTransparent();
    s.opaqueDefaultQueue = m.renderMode() == RenderMode::Opaque && s.queue == RenderQueue::Geometry;
    const glm::vec4 c = m.color();
    // Alpha is coverage and not an encoded colour, so it passes through unchanged.
    s.color = glm::vec4(Linear(c), c.a);
    s.st = m.GetVector("_MainTex_ST");
    s.texture = m.mainTexture();
    // A Cutout material without _Cutoff uses 0.5.
    s.cutoff = m.renderMode() == RenderMode::Cutout ? (m.HasProperty("_Cutoff") ? m.GetFloat("_Cutoff") : 0.5f) : -1.0f;
    s.specular = glm::vec4(m.HasProperty("_SpecColor") ? Linear(m.GetColor("_SpecColor")) : glm::vec3(0.0f),
                           m.HasProperty("_Glossiness") ? std::clamp(m.GetFloat("_Glossiness"), 0.0f, 1.0f) : 0.5f);
    const float amplitude = m.HasProperty("_WaveAmplitude") ? m.GetFloat("_WaveAmplitude") : 0.0f;
    // A negative amplitude becomes 0. Without the properties, length defaults to 4 and speed to 1.
    s.wave = glm::vec4(std::max(0.0f, amplitude), m.HasProperty("_WaveLength") ? m.GetFloat("_WaveLength") : 4.0f,
                       m.HasProperty("_WaveSpeed") ? m.GetFloat("_WaveSpeed") : 1.0f, 0.0f);
    return &s;
}

// Frees the GPU copies of objects that no longer exist. It needs the context current and must not
// run while draw items point into the caches; BeginFrame calls it before any camera is collected.
void GLRenderBackend::Impl::CollectGarbage() {
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (it->second.source.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            // erase returns the next entry, so this branch must not advance the iterator as well.
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
    // Erasing a state also releases its hold on the texture. The texture loop has already run, so
    // a texture that dies here loses its GPU copy at a later sweep.
    std::erase_if(materials, [](const auto& entry) { return entry.second.source.expired(); });
}

// Blended surfaces still test depth but do not write it; otherwise a translucent surface would
// hide whatever is drawn later behind it.
void GLRenderBackend::Impl::SetBlend(bool blend) {
    const int state = blend ? 1 : 0;
    if (state == blendState) return;
    blendState = state;
    if (blend) {
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
}

void GLRenderBackend::Impl::UseProgram(const Program& program) {
    if (boundProgram == program.id) return;
    boundProgram = program.id;
    // Uniform values belong to a program, so the material has to be applied again after a switch,
    // even if it is the same one.
    boundMaterial = nullptr;
    glUseProgram(program.id);
}

// Expects `program` to be in use already. The override is the sprite's own texture, which takes
// the place of the material's.
void GLRenderBackend::Impl::ApplyMaterial(const Program& program, const MaterialState& m, const Texture* textureOverride) {
    const Texture* texture = textureOverride ? textureOverride : m.texture.get();
    const GLuint id = TextureId(texture);
    if (id != boundTexture) {
        glBindTexture(GL_TEXTURE_2D, id);
        boundTexture = id;
    }
    // Same material and same program: the other uniforms still hold, but one material can serve
    // sprites with different textures.
    if (boundMaterial == &m) {
        glUniform1i(program.hasTexture, texture ? 1 : 0);
        return;
    }
    boundMaterial = &m;
    glUniform4fv(program.color, 1, glm::value_ptr(m.color));
    glUniform4fv(program.mainTexST, 1, glm::value_ptr(m.st));
    glUniform1i(program.hasTexture, texture ? 1 : 0);
    glUniform1f(program.cutoff, m.cutoff);
    glUniform4fv(program.wave, 1, glm::value_ptr(m.wave));
    if (program.specular >= 0) glUniform4fv(program.specular, 1, glm::value_ptr(m.specular));
}

// OpenGL 3.3 has no draw call with a first instance, so the attribute pointers are moved instead:
// instance 3 starts at byte 300. This changes the bound vertex array, so the right one must be
// bound before the call, and it leaves instanceVbo as the array buffer.
void GLRenderBackend::Impl::PointInstances(std::uint32_t firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    constexpr GLsizei stride = sizeof(Instance);
    const std::size_t base = static_cast<std::size_t>(firstInstance) * sizeof(Instance);
    for (GLuint i = 0; i < 4; ++i) {
        glVertexAttribPointer(gl::k_attrModel + i, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(Instance, model) + i * sizeof(glm::vec4)));
    }
    for (GLuint i = 0; i < 3; ++i) {
        glVertexAttribPointer(gl::k_attrNormalMat + i, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(Instance, normal) + i * sizeof(glm::vec3)));
    }
}

// -------------------------------------------------------------------------------------------

std::unique_ptr<GLRenderBackend> GLRenderBackend::Create(std::shared_ptr<NativeWindow> window,
                                                         const GLRendererConfig& config, std::string* error) {
    // Returns null when there is no usable window or Init fails, with the reason in `error` if one
    // was passed.
    if (!window || !window->ok()) {
        if (error) *error = "no window with a GL context";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->window = std::move(window);
    impl->config = config;
    impl->frameRateGuard = FrameRateGuard(config.minFramesPerSecond);
    if (!impl->Init(error)) return nullptr;
    return std::unique_ptr<GLRenderBackend>(new GLRenderBackend(std::move(impl)));
}

GLRenderBackend::GLRenderBackend(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
// Defined here because destroying the unique_ptr needs the complete Impl, which exists only in
// this source file.
GLRenderBackend::~GLRenderBackend() = default;

// Keeps the address and not a copy, so the list must live until the next RenderFrame has finished.
void GLRenderBackend::SubmitUI(const UIDrawList& list) { m_impl->submittedUI.push_back(&list); }
void GLRenderBackend::SetUISource(UISource source) { m_impl->uiSource = std::move(source); }
void GLRenderBackend::WaitForGpu() {
    m_impl->window->MakeCurrent();
    glFinish();
}

const GLRendererStats& GLRenderBackend::stats() const { return m_impl->stats; }
int GLRenderBackend::samples() const { return m_impl->samples; }
// Size of the render targets, which is 0 before the first frame and after they are dropped.
int GLRenderBackend::width() const { return m_impl->targetWidth; }
int GLRenderBackend::height() const { return m_impl->targetHeight; }

// Draws one frame and shows it unless the window is offscreen or presenting is turned off. The
// statistics start from zero here and grow as the stages run, with CPU time split between
// preparing and calling GL.
void GLRenderBackend::RenderFrame(RenderWorld& world) {
    Impl& s = *m_impl;
    s.stats = {};
    // Prepare: read the frame's inputs once; the stages below take them and nothing global.
    auto mark = CpuClock::Now();
    // Cleared once before the cameras, which only ever set it, so a renderer counts as visible
    // when at least one camera sees it. It comes before the size check, so a window without area
    // leaves nothing marked visible.
    for (Renderer* r : world.renderers()) SetVisible(*r, false);
    const FrameInputs inputs = s.GatherInputs(world);
    s.stats.prepareMs += MillisecondsSince(mark);
    // Without pixels no GL call or swap is made, and the last finished frame stays readable.
    if (inputs.width <= 0 || inputs.height <= 0) return;

    mark = CpuClock::Now();
    s.BeginFrame(inputs);
    s.stats.submitMs += MillisecondsSince(mark);

    bool first = true;
    for (const Camera* camera : inputs.cameras) {
        s.DrawCamera(inputs, s.ViewOf(*camera, first));
        first = false;
    }
    s.stats.cameras = static_cast<int>(inputs.cameras.size());

    mark = CpuClock::Now();
    s.DrawUI();
    const bool present = s.EndFrame(inputs);
    s.stats.submitMs += MillisecondsSince(mark);
    // Set after the resolve, when resolveFbo holds the whole image.
    s.hasFrame = true;
    if (present) {
        s.window->Swap();
        // Only shown frames are timed, as the guard judges the rate the window gets.
        s.WatchFrameRate();
    } else {
        // There is no swap to push the commands out, so they are flushed by hand.
        glFlush();
    }
}

void GLRenderBackend::Impl::WatchFrameRate() {
    const auto now = std::chrono::steady_clock::now();
    // The first frame has no predecessor, and its interval would reach back to the clock's origin.
    // lastShown is still stored before the early return, so the next interval is real.
    const bool first = lastShown == std::chrono::steady_clock::time_point{};
    const double interval = std::chrono::duration<double>(now - lastShown).count();
    lastShown = now;
    // With one sample there is nothing left to give up, and the guard is not fed.
    if (first || samples <= 1) return;
    if (frameRateGuard.Record(interval)) {
        // Adding 0.5 rounds to the nearest whole rate: a median of 0.035 s is 28.6 and prints as
        // 29.
        Log::Warning("GL renderer: ", static_cast<int>(1.0 / frameRateGuard.medianInterval() + 0.5),
                     " frames per second with ", samples, "x anti-aliasing; turning it off");
        samples = 1;
        // Until then width() and height() give 0 and ReadPixels returns false.
        DeleteTargets();  // remade single-sampled at the next frame
    }
}

// Frame ------------------------------------------------------------------------------------

FrameInputs GLRenderBackend::Impl::GatherInputs(RenderWorld& world) {
    FrameInputs in;
    window->DrawableSize(in.width, in.height);
    if (in.width <= 0 || in.height <= 0) {
        submittedUI.clear();  // nothing is drawn; the lists were for this frame only
        return in;
    }
    in.renderers = world.renderers();
    in.lights = world.lights();
    // Refills the member vector, which in.cameras then views without a copy.
    Camera::GetAllCameras(cameras);
    in.cameras = cameras;
    // Without a current runtime, settings stay null and time stays 0, which the later stages
    // accept.
    if (const Runtime* runtime = Runtime::TryCurrent()) {
        in.settings = runtime->FindService<RenderSettings>();
        in.time = runtime->time().time;
    }
    // Submitted lists go in ahead of the source's, and the sort then orders both by sortingOrder,
    // lowest first, so higher ones are drawn on top.
    uiLists.clear();
    uiLists.insert(uiLists.end(), submittedUI.begin(), submittedUI.end());
    submittedUI.clear();
    if (uiSource) uiSource(uiLists);
    // Nulls have to go before the sort, whose comparison dereferences both sides.
    std::erase(uiLists, nullptr);
    SmallStableSort(uiLists.begin(), uiLists.end(),
                    [](const UIDrawList* a, const UIDrawList* b) { return a->sortingOrder < b->sortingOrder; });
    return in;
}

// Sets the fixed state outright and not relative to the last frame, since the UI pass, the resolve
// and code elsewhere may have changed it.
void GLRenderBackend::Impl::BeginFrame(const FrameInputs& in) {
    window->MakeCurrent();
    EnsureTargets(in.width, in.height);
    // Swept every 300 frames, at a point where no draw items of this frame exist yet.
    if (++frames % 300 == 0) CollectGarbage();

    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo);
    glViewport(0, 0, in.width, in.height);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The world is y up, +z forward; the camera's view flips z, so faces that the engine
    // winds towards the viewer appear clockwise on screen.
    glFrontFace(GL_CW);
    // Colour blends by source alpha, while alpha accumulates coverage: 0.25 over an opaque 1 gives
    // 0.25 + 0.75 = 1, so the target stays opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_TRUE);
    // The record starts as unknown, so the first draw sets its program, material, texture and
    // blending for certain.
    blendState = -1;
    boundProgram = 0;
    boundMaterial = nullptr;
    boundTexture = 0;
    // The first camera normally does the clearing. With no cameras it happens here, so that the UI
    // does not land on the previous image.
    if (in.cameras.empty()) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
}

bool GLRenderBackend::Impl::EndFrame(const FrameInputs& in) {
    // Equal names mean single-sampled drawing went straight into resolveFbo. Otherwise this copy
    // averages the samples; a multisample resolve needs source and destination rectangles of the
    // same size.
    if (drawFbo != resolveFbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo);
        glBlitFramebuffer(0, 0, in.width, in.height, 0, 0, in.width, in.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    const bool present = config.presentToWindow && !window->offscreen();
    if (present) {
        // The window gets a copy of the resolved image, so resolveFbo still holds the frame for
        // ReadPixels after the swap.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, in.width, in.height, 0, 0, in.width, in.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindVertexArray(0);
    return present;
}

// Camera pass --------------------------------------------------------------------------------

CameraView GLRenderBackend::Impl::ViewOf(const Camera& camera, bool first) {
    const Transform& t = camera.transform();
    CameraView view;
    view.basis = gl::CameraBasis{t.position(), t.right(), t.up(), t.forward()};
    view.frustum = camera.FrustumPlanes();
    view.cullingMask = camera.cullingMask();
    view.viewProj = camera.viewProjectionMatrix();
    view.background = camera.backgroundColor();
    view.first = first;
    return view;
}

// The order is fixed: Collect queues the meshes that UploadResources sends, Batch sorts the
// collected items, BuildGeometry writes buffer offsets into the batches, and Submit needs all of
// it.
void GLRenderBackend::Impl::DrawCamera(const FrameInputs& in, const CameraView& view) {
    auto mark = CpuClock::Now();
    Collect(in, view);
    stats.prepareMs += MillisecondsSince(mark);

    mark = CpuClock::Now();
    UploadResources();
    stats.submitMs += MillisecondsSince(mark);

    mark = CpuClock::Now();
    Batch();
    BuildGeometry(view);
    const FrameBlock frame = Uniforms(in, view);
    stats.prepareMs += MillisecondsSince(mark);

    mark = CpuClock::Now();
    Submit(in, view, frame);
    stats.submitMs += MillisecondsSince(mark);
}

// The CPU half of Upload: it finds or makes the cache entry and queues the mesh if it is out of
// date. The entry may have no buffers yet, so before UploadResources only its address may be used.
GpuMesh* GLRenderBackend::Impl::Track(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh || mesh->vertexCount() == 0 || mesh->triangles().empty()) return nullptr;
    GpuMesh& gpu = meshes[mesh.get()];
    // The same address may hold a new mesh once the old one died.
    const bool current = gpu.version == mesh->version() && !gpu.source.expired();
    // The flag keeps a mesh shared by many renderers from entering the queue more than once.
    if (!current && !gpu.queued) {
        gpu.queued = true;
        pendingMeshes.push_back(mesh);
    }
    return &gpu;
}

// Builds this camera's items without calling GL. Renderers outside the view or the culling mask
// are skipped, and so are those with nothing to draw, though these are already counted as visible
// by then.
void GLRenderBackend::Impl::Collect(const FrameInputs& in, const CameraView& view) {
    items.clear();
    instanceScratch.clear();
    for (Renderer* r : in.renderers) {
        if (!GLRenderBackend::IsInView(*r, view.frustum, view.cullingMask)) continue;
        GLRenderBackend::SetVisible(*r, true);
        ++stats.visibleRenderers;
        const float depth = glm::dot(r->bounds().center - view.basis.position, view.basis.forward);
        const auto materials = r->sharedMaterials();
        if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
            MeshFilter* filter = mr->meshFilter();
            if (!filter) continue;
            const std::shared_ptr<Mesh>& mesh = filter->sharedMesh();
            GpuMesh* gpu = Track(mesh);
            if (!gpu) continue;
            const glm::mat4& model = r->transform().localToWorldMatrix();
            // The inverse transpose keeps normals at right angles to their surface under uneven
            // scaling, where the model matrix itself would tilt them.
            const glm::mat3 normal = glm::inverseTranspose(glm::mat3(model));
            Instance inst;
            for (int c = 0; c < 4; ++c) inst.model[c] = model[c];
            for (int c = 0; c < 3; ++c) inst.normal[c] = normal[c];
            // One instance per renderer; the items of its submeshes all share this index.
            const auto instance = static_cast<std::uint32_t>(instanceScratch.size());
            instanceScratch.push_back(inst);
            const auto subMeshes = static_cast<std::size_t>(mesh->subMeshCount());
            for (std::size_t sub = 0; sub < subMeshes; ++sub) {
                if (mesh->GetSubMesh(static_cast<int>(sub)).indexCount == 0) continue;
                // Submeshes beyond the last material reuse it: three submeshes with two materials
                // take 0, 1 and 1.
                const std::shared_ptr<Material>* material =
                    materials.empty() ? &defaultMesh : &materials[std::min(sub, materials.size() - 1)];
                // A null slot in the list also gets the default, as StateOf dereferences the
                // material.
                if (!*material) material = &defaultMesh;
                MaterialState* state = StateOf(*material);
                DrawItem item;
                item.kind = ItemKind::Mesh;
                item.material = state;
                item.queue = state->queue;
                item.blend = state->blend;
                item.sortingOrder = r->sortingOrder();
                item.depth = depth;
                item.mesh = gpu;
                item.subMesh = static_cast<int>(sub);
                item.renderer = r;
                item.instance = instance;
                items.push_back(item);
            }
            continue;
        }
        DrawItem item;
        const std::shared_ptr<Material>* fallback = &defaultParticles;
        if (auto* sr = dynamic_cast<SpriteRenderer*>(r)) {
            if (!sr->sprite()) continue;
            item.kind = ItemKind::Sprite;
            // Part of the item so that sprites sharing a material but not a texture fall into
            // different batches.
            item.texture = sr->sprite()->texture().get();
            fallback = &defaultSprite;
        } else if (dynamic_cast<LineRenderer*>(r)) {
            item.kind = ItemKind::Line;
            fallback = &defaultLine;
        } else if (dynamic_cast<ParticleSystemRenderer*>(r)) {
            item.kind = ItemKind::Particles;
        } else {
            continue;
        }
        // Sprites, lines and particles have one part, so only the first material matters.
        const std::shared_ptr<Material>& material = materials.empty() || !materials.front() ? *fallback : materials.front();
        MaterialState* state = StateOf(material);
        item.material = state;
        item.queue = state->queue;
        item.blend = state->blend;
        if (item.kind == ItemKind::Sprite || item.kind == ItemKind::Particles) {
            // Sprites and particles blend whatever the material's mode. One still on the default
            // opaque queue moves to the transparent queue to be sorted back to front after the
            // opaque geometry, while a queue chosen on the material is kept.
            item.blend = true;
            if (state->opaqueDefaultQueue) item.queue = RenderQueue::Transparent;
        }
        item.sortingOrder = r->sortingOrder();
        item.depth = depth;
        item.renderer = r;
        items.push_back(item);
    }
}

void GLRenderBackend::Impl::UploadResources() {
    // Done before the draw loop, which reads the vertex array and submesh ranges from the entries
    // Track returned.
    for (const std::shared_ptr<Mesh>& mesh : pendingMeshes) Upload(mesh);
    pendingMeshes.clear();
    // Textures are uploaded before the draw loop looks them up by address.
    for (const DrawItem& item : items) {
        // A sprite draws with its own texture, so the material's is not uploaded on its behalf.
        if (item.kind == ItemKind::Sprite) {
            const auto& sprite = static_cast<SpriteRenderer*>(item.renderer)->sprite();
            TextureId(std::static_pointer_cast<const Texture>(sprite->texture()));
        } else if (item.material->texture) {
            TextureId(std::static_pointer_cast<const Texture>(item.material->texture));
        }
    }
}

void GLRenderBackend::Impl::Batch() {
    order.resize(items.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    // Decided by queue and not by the blend flag, so a blended item on an earlier queue is sorted
    // like opaque geometry.
    const auto transparent = [](const DrawItem& d) { return d.queue >= RenderQueue::Transparent; };
    std::sort(order.begin(), order.end(), [&](std::uint32_t ia, std::uint32_t ib) {
        const DrawItem& a = items[ia];
        const DrawItem& b = items[ib];
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        // Back to front, as blending requires. State is not compared, so transparent items share a
        // call only where they happen to be neighbours.
        if (transparent(a)) return a.depth > b.depth;
        // Opaque: group by state, front to back inside a group.
        if (a.material != b.material) return a.material < b.material;
        // Comparing addresses has no meaning beyond bringing equal state together; the order it
        // gives can change from run to run.
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.subMesh != b.subMesh) return a.subMesh < b.subMesh;
        if (a.texture != b.texture) return a.texture < b.texture;
        if (a.kind != b.kind) return a.kind < b.kind;
        return a.depth < b.depth;
    });
    batches.clear();
    for (std::uint32_t i = 0; i < order.size(); ++i) {
        const DrawItem& item = items[order[i]];
        if (!batches.empty()) {
            DrawBatch& last = batches.back();
            // Comparing with the run's first item is enough, since its members all matched that
            // one.
            if (SameBatch(items[order[last.first]], item)) {
                ++last.count;
                continue;
            }
        }
        // Inside an opaque group the items are already front to back, so the first one's depth is
        // the nearest.
        batches.push_back(DrawBatch{i, 1, item.depth});
    }
    // Opaque groups go front to back by their nearest member; within one queue and sorting
    // order the groups are independent, so this keeps the early depth rejection. Ties keep
    // the order the batches were made in (`first` is unique), without stable_sort's buffer.
    std::sort(batches.begin(), batches.end(), [&](const DrawBatch& a, const DrawBatch& b) {
        const DrawItem& x = items[order[a.first]];
        const DrawItem& y = items[order[b.first]];
        if (x.queue != y.queue) return x.queue < y.queue;
        if (x.sortingOrder != y.sortingOrder) return x.sortingOrder < y.sortingOrder;
        // Transparent batches skip this test and fall through to `first`, which keeps their
        // back-to-front order.
        if (!transparent(x) && a.depth != b.depth) return a.depth < b.depth;
        return a.first < b.first;
    });
}

void GLRenderBackend::Impl::BuildGeometry(const CameraView& view) {
    instances.clear();
    generatedVertices.clear();
    generatedIndices.clear();
    Instance identity{};
    for (int c = 0; c < 4; ++c) identity.model[c] = glm::mat4(1.0f)[c];
    for (int c = 0; c < 3; ++c) identity.normal[c] = glm::mat3(1.0f)[c];
    // Generated vertices are already in world space, so they use this identity matrix at index 0.
    // Mesh instances therefore start at 1.
    instances.push_back(identity);
    for (DrawBatch& batch : batches) {
        const DrawItem& head = items[order[batch.first]];
        if (head.kind == ItemKind::Mesh) {
            // Batches of three and two meshes get offsets 1 and 4.
            batch.instanceOffset = static_cast<std::uint32_t>(instances.size());
            for (std::uint32_t k = 0; k < batch.count; ++k) {
                // Copies the instances into draw order, because one instanced call needs its
                // instances side by side in the buffer.
                instances.push_back(instanceScratch[items[order[batch.first + k]].instance]);
            }
            continue;
        }
        batch.indexStart = static_cast<std::uint32_t>(generatedIndices.size());
        for (std::uint32_t k = 0; k < batch.count; ++k) {
            Renderer* r = items[order[batch.first + k]].renderer;
            // The static casts hold because Collect set the kind from a dynamic_cast of the same
            // renderer.
            switch (head.kind) {
            case ItemKind::Sprite:
                gl::AppendSprite(static_cast<const SpriteRenderer&>(*r), generatedVertices, generatedIndices);
                break;
            case ItemKind::Line:
                gl::AppendLine(static_cast<const LineRenderer&>(*r), view.basis, generatedVertices, generatedIndices);
                break;
            case ItemKind::Particles:
                gl::AppendParticles(static_cast<const ParticleSystemRenderer&>(*r), view.basis, generatedVertices,
                                    generatedIndices);
                break;
            case ItemKind::Mesh:
                break;
            }
        }
        // Can be 0, for example for a line with a single point; Submit then makes no draw call.
        batch.indexCount = static_cast<std::uint32_t>(generatedIndices.size()) - batch.indexStart;
    }
}

FrameBlock GLRenderBackend::Impl::Uniforms(const FrameInputs& in, const CameraView& view) {
    // Zeroed first, so unused light slots and absent fog hold defined values.
    FrameBlock frame{};
    frame.viewProj = view.viewProj;
    // A float loses fine steps as time grows, so it wraps each hour: 7325 s is sent as 125.
    frame.cameraPos = glm::vec4(view.basis.position, static_cast<float>(std::fmod(in.time, 3600.0)));
    if (const RenderSettings* settings = in.settings) {
        if (settings->ambientMode() == AmbientMode::Trilight) {
            frame.ambientSky = glm::vec4(Linear(settings->ambientSkyColor()), 1);
            frame.ambientEquator = glm::vec4(Linear(settings->ambientEquatorColor()), 1);
            frame.ambientGround = glm::vec4(Linear(settings->ambientGroundColor()), 1);
        } else {
            // One colour: encoded colour times intensity, as RenderSettings::AmbientAt gives it.
            const glm::vec3 flat = Linear(glm::vec4(settings->AmbientAt({0, 1, 0}), 1));
            frame.ambientSky = frame.ambientEquator = frame.ambientGround = glm::vec4(flat, 1);
        }
        frame.fogColor = glm::vec4(Linear(settings->fogColor()), settings->fog() ? 1.0f : 0.0f);
        frame.fogParams = glm::vec4(settings->fogStartDistance(), settings->fogEndDistance(), settings->fogDensity(),
                                    static_cast<float>(static_cast<int>(settings->fogMode())));
    } else {
        // Without settings the grey is used as a linear value directly, and the zeroed fog colour
        // leaves fog off.
        frame.ambientSky = frame.ambientEquator = frame.ambientGround = glm::vec4(0.2f, 0.2f, 0.2f, 1);
    }
    int directional = 0, point = 0;
    for (const Light* light : in.lights) {
        // Intensity scales the linear colour; applied before decoding, it would be raised to the
        // power as well.
        const glm::vec3 color = Linear(light->color()) * light->intensity();
        if (light->type() == LightType::Directional) {
            // Lights beyond the limit are ignored in the order of the list. The loop goes on, as
            // the other kind may still have room.
            if (directional == gl::k_maxDirectionalLights) continue;
            // Negated, so the stored direction points towards the light.
            frame.lightDir[directional] = glm::vec4(-light->transform().forward(), 0);
            frame.lightColor[directional++] = glm::vec4(color, 1);
        } else {
            if (point == gl::k_maxPointLights) continue;
            // Lights of a type other than Directional are all handled as point lights.
            frame.pointPos[point] = glm::vec4(light->transform().position(), light->range());
            frame.pointColor[point++] = glm::vec4(color, 1);
        }
    }
    frame.counts = glm::ivec4(directional, point, 0, 0);
    return frame;
}

void GLRenderBackend::Impl::Submit(const FrameInputs& in, const CameraView& view, const FrameBlock& frame) {
    glBindBuffer(GL_UNIFORM_BUFFER, frameUbo);
    glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof(FrameBlock), &frame);

    // Streams data into a buffer that never shrinks. When it is too small it at least doubles: a
    // capacity of 100 that needs 120 becomes 200, so a slowly growing scene seldom reallocates.
    const auto upload = [](GLenum target, GLuint buffer, GLsizeiptr& capacity, const void* data, std::size_t bytes) {
        glBindBuffer(target, buffer);
        const auto size = static_cast<GLsizeiptr>(bytes);
        if (size > capacity) {
            capacity = std::max<GLsizeiptr>(size, capacity * 2);
            glBufferData(target, capacity, nullptr, GL_STREAM_DRAW);
        } else {
            // Orphan the old storage so the driver need not wait for draws still reading it.
            glBufferData(target, capacity, nullptr, GL_STREAM_DRAW);
        }
        if (size > 0) glBufferSubData(target, 0, size, data);
    };
    // Never empty, since instance 0 is the identity.
    upload(GL_ARRAY_BUFFER, instanceVbo, instanceCapacity, instances.data(), instances.size() * sizeof(Instance));
    if (!generatedIndices.empty()) {
        // Comes before the index upload, because binding an index buffer changes whichever vertex
        // array is bound.
        glBindVertexArray(generatedVao);
        upload(GL_ARRAY_BUFFER, generatedVbo, generatedVboCapacity, generatedVertices.data(),
               generatedVertices.size() * sizeof(GeneratedVertex));
        upload(GL_ELEMENT_ARRAY_BUFFER, generatedIbo, generatedIboCapacity, generatedIndices.data(),
               generatedIndices.size() * sizeof(std::uint32_t));
        // A draw without instancing reads instance 0, so pointing at the start gives generated
        // geometry the identity matrices.
        PointInstances(0);
    }

    if (view.first) {
        // Only the gradient sky shader is drawn; with another skybox, or none, the camera's
        // background colour fills the screen.
        const Material* sky = in.settings && in.settings->skybox() ? in.settings->skybox().get() : nullptr;
        bool drawSky = sky && sky->shader() == "Skybox/Gradient";
        glm::vec4 bg = view.background;
        if (drawSky && sky->GetColor("_GroundColor") == sky->GetColor("_HorizonColor") &&
            LooksBelowHorizonOnly(frame.viewProj)) {
            // Below the horizon the gradient is one colour here: a clear gives the same pixels
            // without shading the whole screen (the usual view of a board over water).
            bg = sky->GetColor("_GroundColor");
            drawSky = false;
        }
        glClearColor(bg.r, bg.g, bg.b, 1.0f);
        // glClear obeys the depth mask, so with writes still off from a blended draw the depth
        // would not be cleared. Setting the mask directly bypasses SetBlend, hence the reset of
        // blendState.
        glDepthMask(GL_TRUE);
        blendState = -1;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (drawSky) {
            glUseProgram(skyProgram);
            // Noted because the program was bound without UseProgram; the first batch then sees a
            // different program and applies its material in full.
            boundProgram = skyProgram;
            const glm::mat4 inverse = glm::inverse(frame.viewProj);
            glUniformMatrix4fv(skyInverseViewProj, 1, GL_FALSE, glm::value_ptr(inverse));
            glUniform4fv(skyTop, 1, glm::value_ptr(glm::vec4(Linear(sky->GetColor("_SkyColor")), 1)));
            glUniform4fv(skyHorizon, 1, glm::value_ptr(glm::vec4(Linear(sky->GetColor("_HorizonColor")), 1)));
            glUniform4fv(skyBottom, 1, glm::value_ptr(glm::vec4(Linear(sky->GetColor("_GroundColor")), 1)));
            // Kept at 0.01 or more, so a zero or negative exponent never reaches the shader.
            glUniform1f(skyExponent, sky->HasProperty("_Exponent") ? std::max(0.01f, sky->GetFloat("_Exponent")) : 1.0f);
            // Turning the depth test off also stops depth writes, so the sky leaves the cleared
            // depth for the geometry that follows.
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_CULL_FACE);
            glBindVertexArray(emptyVao);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            glEnable(GL_CULL_FACE);
            glEnable(GL_DEPTH_TEST);
            ++stats.drawCalls;
        }
    } else {
        // Later cameras keep the picture and clear only depth, so their geometry covers it
        // whatever its distance.
        glDepthMask(GL_TRUE);
        blendState = -1;
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    // Starts at 0 because vertex arrays were bound above without being tracked. Culling is on here
    // thanks to BeginFrame and the restore at the end of this function.
    GLuint boundVao = 0;
    bool culling = true;
    for (const DrawBatch& batch : batches) {
        const DrawItem& head = items[order[batch.first]];
        const Program& program = head.material->program == gl::ProgramKind::Unlit ? unlit : lit;
        UseProgram(program);
        SetBlend(head.blend);
        ApplyMaterial(program, *head.material, head.kind == ItemKind::Sprite ? head.texture : nullptr);
        // Sprites, lines and particles are flat and can be seen from behind, so culling is for
        // meshes only.
        const bool wantCulling = head.kind == ItemKind::Mesh;
        if (wantCulling != culling) {
            culling = wantCulling;
            if (culling) {
                glEnable(GL_CULL_FACE);
            } else {
                glDisable(GL_CULL_FACE);
            }
        }
        if (head.kind == ItemKind::Mesh) {
            if (boundVao != head.mesh->vao) {
                glBindVertexArray(head.mesh->vao);
                boundVao = head.mesh->vao;
            }
            // Needed for every mesh batch, even when the vertex array stays the same, because each
            // batch has its own first instance.
            PointInstances(batch.instanceOffset);
            const SubMesh& sub = head.mesh->subMeshes[static_cast<std::size_t>(head.subMesh)];
            // The start is given in bytes: index 36 is offset 144.
            glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
                                    reinterpret_cast<void*>(static_cast<std::size_t>(sub.indexStart) * sizeof(std::uint32_t)),
                                    static_cast<GLsizei>(batch.count));
            // A 36-index submesh drawn 5 times counts 60 triangles.
            stats.triangles += static_cast<int>(sub.indexCount / 3 * batch.count);
        } else {
            if (batch.indexCount == 0) continue;
            if (boundVao != generatedVao) {
                glBindVertexArray(generatedVao);
                boundVao = generatedVao;
            }
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<std::size_t>(batch.indexStart) * sizeof(std::uint32_t)));
            stats.triangles += static_cast<int>(batch.indexCount / 3);
        }
        ++stats.drawCalls;
    }
    // The next camera's loop assumes that culling is on.
    if (!culling) glEnable(GL_CULL_FACE);
}

// Draws the sorted UI lists over the finished camera images, into the target that is still bound.
// Depth and culling are off, so the order of lists and commands alone decides what lies on top.
void GLRenderBackend::Impl::DrawUI() {
    if (uiLists.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    // Blending and depth writes were set directly, so the record is marked unknown again.
    blendState = -1;
    glUseProgram(uiProgram);
    boundProgram = uiProgram;
    boundMaterial = nullptr;
    glUniform2f(uiScreenSize, static_cast<float>(targetWidth), static_cast<float>(targetHeight));
    glBindVertexArray(uiVao);
    bool scissor = false;
    for (const UIDrawList* list : uiLists) {
        if (list->indices.empty() || list->commands.empty()) continue;
        ++stats.uiLists;
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        // Giving fresh storage to each list means the driver need not wait for the previous list's
        // draws, though the same two buffers are reused.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->vertices.size() * sizeof(UIVertex)),
                     list->vertices.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->indices.size() * sizeof(std::uint32_t)),
                     list->indices.data(), GL_STREAM_DRAW);
        for (const UIDrawCommand& cmd : list->commands) {
            if (cmd.indexCount == 0) continue;
            // UI textures are uploaded on first use here, as UploadResources looks only at camera
            // items. A fresh bind is already noted in boundTexture, so the check below mostly
            // matters for the white texture.
            const GLuint texture = cmd.texture ? TextureId(std::static_pointer_cast<const Texture>(cmd.texture)) : whiteTexture;
            if (texture != boundTexture) {
                glBindTexture(GL_TEXTURE_2D, texture);
                boundTexture = texture;
            }
            // A negative clip width means the command is not clipped.
            const bool clip = cmd.clip.z >= 0.0f;
            if (clip != scissor) {
                scissor = clip;
                if (clip) {
                    glEnable(GL_SCISSOR_TEST);
                } else {
                    glDisable(GL_SCISSOR_TEST);
                }
            }
            if (clip) {
                // The scissor takes whole pixels, so the origin rounds down and the size up: 10.4
                // with width 20.3 becomes 10 and 21. GL counts y from the bottom, so clip.y is the
                // lower edge.
                glScissor(static_cast<GLint>(std::floor(cmd.clip.x)), static_cast<GLint>(std::floor(cmd.clip.y)),
                          static_cast<GLsizei>(std::ceil(cmd.clip.z)), static_cast<GLsizei>(std::ceil(cmd.clip.w)));
            }
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<std::size_t>(cmd.firstIndex) * sizeof(std::uint32_t)));
            ++stats.drawCalls;
            stats.triangles += static_cast<int>(cmd.indexCount / 3);
        }
    }
    if (scissor) glDisable(GL_SCISSOR_TEST);
    // Puts back what was switched off above, so code after the UI finds the state BeginFrame set
    // up.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

// Reads the last finished frame, bottom row first as GL stores it. Width and height are set even
// when it returns false, and `out` is then left alone.
bool GLRenderBackend::ReadPixels(std::vector<Color32>& out, int& width, int& height) {
    Impl& s = *m_impl;
    width = s.targetWidth;
    height = s.targetHeight;
    if (!s.hasFrame || width <= 0 || height <= 0) return false;
    s.window->MakeCurrent();
    out.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // Reads the resolved copy, because multisampled targets cannot be read directly and a window's
    // contents are undefined after a swap.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.resolveFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Color32 holds r, g, b and a as four bytes in that order, so GL can write straight into the
    // vector.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return true;
}

bool GLRenderBackend::SaveScreenshot(const std::string& path, std::string* error) {
    std::vector<Color32> pixels;
    int width = 0, height = 0;
    if (!ReadPixels(pixels, width, height)) {
        if (error) *error = "no frame has been rendered yet";
        return false;
    }
    return WritePng(path, width, height, pixels, error);
}

// Creates the backend and hands it to the runtime's RenderWorld, adding that service if there is
// none. The returned pointer does not own the backend, and on failure null comes back with the
// runtime untouched.
GLRenderBackend* InstallGLRenderer(Runtime& runtime, Window& window, const GLRendererConfig& config,
                                   std::string* error) {
    auto backend = GLRenderBackend::Create(window.native(), config, error);
    if (!backend) return nullptr;
    // Taken before the move below, which empties the unique_ptr.
    GLRenderBackend* result = backend.get();
    // The UI system builds its lists earlier in the same render pass; read them by pointer
    // each frame, so a system installed later is picked up too.
    result->SetUISource([&runtime](std::vector<const UIDrawList*>& out) {
        // The callback holds the runtime by reference, so the runtime must outlive the backend's
        // last frame.
        if (const UISystem* ui = runtime.FindService<UISystem>())
            out.insert(out.end(), ui->drawLists().begin(), ui->drawLists().end());
    });
    RenderWorld* world = runtime.FindService<RenderWorld>();
    if (!world) world = &runtime.AddService<RenderWorld>(runtime);
    world->SetBackend(std::move(backend));
    return result;
}

}  // namespace hex

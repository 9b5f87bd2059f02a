/*
 * Fits a root canvas's rect to the screen or to a camera's view, and works out how many pixels one
 * canvas unit covers. An enabled canvas marks its RectTransform with itself, and walks up the
 * parents read those marks to tell root canvases from nested ones. The canvas setters that affect
 * the layout store their value and end in UpdateRootRect, which recomputes the whole rect from the
 * current state. A scaler on the same object links itself through m_scaler, and scaleFactor() then
 * asks it instead of using the canvas's own factor.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/runtime.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace hex {
namespace {

// The tolerance grows with the largest component of `a` and is at least 1e-6: at 2000 pixels it is
// 0.002, since float rounding there exceeds a fixed 1e-6.
bool Near(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = glm::abs(a - b);
    const float scale = std::max({1.0f, std::abs(a.x), std::abs(a.y), std::abs(a.z)});
    return d.x <= 1e-6f * scale && d.y <= 1e-6f * scale && d.z <= 1e-6f * scale;
}

}  // namespace

// Canvas ---------------------------------------------------------------------------------

glm::vec2 Canvas::ScreenSize() {
    Runtime* runtime = Runtime::TryCurrent();
    if (runtime && runtime->FindService<Screen>()) {
        return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    }
    return {static_cast<float>(Screen::kDefaultWidth), static_cast<float>(Screen::kDefaultHeight)};
}

// Does not stop at the first canvas found: each later hit is higher up and replaces the one
// before. Plain Transforms in between are stepped over, and disabled canvases do not count because
// OnDisable clears the mark.
Canvas* Canvas::RootOf(const Transform& t) {
    Canvas* root = nullptr;
    for (const Transform* node = &t; node; node = node->parent()) {
        const auto* rect = dynamic_cast<const RectTransform*>(node);
        if (rect && rect->canvas()) root = rect->canvas();
    }
    return root;
}

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

bool Canvas::isRootCanvas() const {
    for (const Transform* node = transform().parent(); node; node = node->parent()) {
        const auto* rect = dynamic_cast<const RectTransform*>(node);
        if (rect && rect->canvas()) return false;
    }
    return true;
}

Canvas& Canvas::rootCanvas() {
    Canvas* root = RootOf(transform());
    // Falls back to itself when neither this canvas nor one above it is enabled.
    return root ? *root : *this;
}

void Canvas::SetRenderMode(CanvasRenderMode mode) {
    m_renderMode = mode;
    UpdateRootRect();
}

void Canvas::SetWorldCamera(Camera* camera) {
    m_camera = camera;
    UpdateRootRect();
}

void Canvas::SetPlaneDistance(float distance) {
    m_planeDistance = distance;
    UpdateRootRect();
}

void Canvas::SetScaleFactor(float factor) {
    // Written as a negated comparison so that NaN is refused too; UpdateRootRect divides by this
    // factor.
    if (!(factor > 0.0f)) {
        Log::Error("ui: canvas '", name(), "': scale factor ", factor, " refused (must be > 0)");
        return;
    }
    m_scaleFactor = factor;
    UpdateRootRect();
}

float Canvas::scaleFactor() const {
    // The canvas's own factor is kept while a scaler is linked, and applies again once the scaler
    // is disabled.
    if (m_renderMode == CanvasRenderMode::WorldSpace || !m_scaler) return m_scaleFactor;
    return m_scaler->ComputeScaleFactor(ScreenSize());
}

Camera* Canvas::eventCamera() const {
    switch (m_renderMode) {
        case CanvasRenderMode::ScreenSpaceOverlay: return nullptr;
        case CanvasRenderMode::ScreenSpaceCamera: return m_camera.Get();
        case CanvasRenderMode::WorldSpace: return m_camera ? m_camera.Get() : Camera::main();
    }
    return nullptr;
}

void Canvas::UpdateRootRect() {
    if (m_renderMode == CanvasRenderMode::WorldSpace || !isActiveAndEnabled() || !isRootCanvas()) return;
    RectTransform* rect = rectTransform();
    if (!rect) return;
    const glm::vec2 screen = ScreenSize();
    const float s = scaleFactor();
    rect->SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
    rect->SetPivot(glm::vec2(0.5f));
    // Pixels to canvas units: a 540 x 960 screen at factor 0.5 gives a rect of 1080 x 1920 units.
    rect->SetSizeDelta(screen / s);

    glm::vec3 position{screen * 0.5f, 0.0f};
    glm::quat rotation = Quat::identity;
    float worldPerUnit = s;  // overlay: world space is screen pixels
    if (const Camera* camera = m_renderMode == CanvasRenderMode::ScreenSpaceCamera ? m_camera.Get() : nullptr) {
        const Transform& eye = camera->transform();
        // Height of the camera's view at the plane, in world units. With orthographic size 5 it is
        // 10; on a screen 1000 pixels high at factor 2, one canvas unit is 10 / 1000 * 2 = 0.02
        // world units, and the canvas's 500 units fill the 10 exactly.
        const float viewHeight = camera->orthographic()
                                     ? 2.0f * camera->orthographicSize()
                                     : 2.0f * m_planeDistance * std::tan(camera->fieldOfView() * 0.5f * Mathf::Deg2Rad);
        position = eye.position() + eye.forward() * m_planeDistance;
        rotation = eye.rotation();
        worldPerUnit = viewHeight / screen.y * s;
    }
    // Written only when they change, so a still canvas does not dirty its whole tree.
    if (!Near(rect->position(), position)) rect->SetPosition(position);
    if (!Quat::Approximately(rect->rotation(), rotation)) rect->SetRotation(rotation);
    glm::vec3 scale(worldPerUnit);
    // Divides out the parent's scale so that the canvas ends up at worldPerUnit whatever it hangs
    // under: for 1 under a parent scaled by 2, the local scale is 0.5. An axis where the parent's
    // scale is zero is left undivided.
    if (const Transform* parent = rect->parent()) {
        const glm::vec3 p = parent->lossyScale();
        for (int i = 0; i < 3; ++i) scale[i] = p[i] != 0.0f ? scale[i] / p[i] : scale[i];
    }
    if (!Near(rect->localScale(), scale)) rect->SetLocalScale(scale);
}

void Canvas::OnEnable() {
    RectTransform* rect = rectTransform();
    if (!rect) {
        Log::Error("ui: canvas on '", name(), "' needs a RectTransform (GameObject::CreateWith<RectTransform>); it draws nothing");
        return;
    }
    rect->m_canvas = this;
    // Canvas and scaler may be enabled in either order: here the canvas picks up a scaler that is
    // already active, and CanvasScaler::OnEnable covers the other case.
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->isActiveAndEnabled()) m_scaler = scaler;
    if (UISystem* ui = UISystem::Find()) ui->Add(*this);
    UpdateRootRect();
}

void Canvas::OnDisable() {
    if (UISystem* ui = UISystem::Find()) ui->Remove(*this);
    // Clears the mark only if it is still this canvas's own.
    if (RectTransform* rect = rectTransform(); rect && rect->m_canvas == this) rect->m_canvas = nullptr;
}

// CanvasScaler ---------------------------------------------------------------------------

void CanvasScaler::SetScaleFactor(float factor) {
    if (!(factor > 0.0f)) {
        Log::Error("ui: canvas scaler '", name(), "': scale factor ", factor, " refused (must be > 0)");
        return;
    }
    // Only stored: unlike the canvas's setters, the scaler's do not refresh the rect, so a change
    // shows at the next UpdateRootRect.
    m_scaleFactor = factor;
}

void CanvasScaler::SetReferenceResolution(const glm::vec2& size) {
    if (!(size.x > 0.0f && size.y > 0.0f)) {
        Log::Error("ui: canvas scaler '", name(), "': reference resolution must be positive");
        return;
    }
    m_reference = size;
}

void CanvasScaler::SetMatchWidthOrHeight(float match) { m_matchWidthOrHeight = Mathf::Clamp01(match); }

float CanvasScaler::ComputeScaleFactor(const glm::vec2& screen) const {
    if (m_mode == ScaleMode::ConstantPixelSize) return m_scaleFactor;
    // A screen with no area would give log2(0) below, so it counts as factor 1.
    if (!(screen.x > 0.0f && screen.y > 0.0f)) return 1.0f;
    const float wide = screen.x / m_reference.x;
    const float tall = screen.y / m_reference.y;
    switch (m_match) {
        case ScreenMatchMode::Expand: return std::min(wide, tall);
        case ScreenMatchMode::Shrink: return std::max(wide, tall);
        case ScreenMatchMode::MatchWidthOrHeight: break;
    }
    // Example: 1080 x 2400 against 1080 x 1920 gives wide 1 and tall 1.25, so Expand returns 1,
    // Shrink 1.25 and a match of 0.5 about 1.118. Blending logarithms lets opposite ratios cancel:
    // 2 and 0.5 meet at 1, where a plain average would give 1.25.
    const float blended = Mathf::LerpUnclamped(std::log2(wide), std::log2(tall), m_matchWidthOrHeight);
    return std::exp2(blended);
}

void CanvasScaler::OnEnable() {
    if (auto* canvas = GetComponent<Canvas>()) {
        canvas->m_scaler = this;
        canvas->UpdateRootRect();
    }
}

void CanvasScaler::OnDisable() {
    // Unlinks only itself, then refreshes the rect with the canvas's own factor.
    if (auto* canvas = GetComponent<Canvas>(); canvas && canvas->m_scaler == this) {
        canvas->m_scaler = nullptr;
        canvas->UpdateRootRect();
    }
}

}  // namespace hex

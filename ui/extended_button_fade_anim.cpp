#include "ui/extended_button_fade_anim.h"

#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"

namespace QuorvGamesSDKSlim::UI {
namespace {

// Two ids per object: 2^30 + (2 * instance + which) mod 2^30. Unique among any 2^29 objects
// made in a row, and far above the small ids game code uses.
int FadeTweenId(std::uint64_t instanceId, unsigned which) {
    constexpr std::uint64_t k_base = std::uint64_t{1} << 30;
    return static_cast<int>(k_base + ((instanceId * 2 + which) % k_base));
}

}  // namespace

std::string ExtendedButton_FadeAnim::FadeDelayID() const { return std::to_string(gameObject().GetInstanceID()); }

std::string ExtendedButton_FadeAnim::FadeAnimID() const {
    const std::string id = FadeDelayID();
    return id + id;
}

int ExtendedButton_FadeAnim::FadeDelayTweenID() const { return FadeTweenId(gameObject().GetInstanceID(), 0); }
int ExtendedButton_FadeAnim::FadeAnimTweenID() const { return FadeTweenId(gameObject().GetInstanceID(), 1); }

void ExtendedButton_FadeAnim::firstTimeSetup() {
    if (m_OneTimeSetup) return;
    if (!GetComponent<hex::CanvasGroup>() && dynamic_cast<hex::RectTransform*>(&transform())) {
        gameObject().AddComponent<hex::CanvasGroup>();
    }
    ExtendedButton::firstTimeSetup();
}

void ExtendedButton_FadeAnim::Setup(const TweenData& i_Data, std::function<void()> i_OnClick,
                                    PointerEventCallback i_OnDownEvent, PointerEventCallback i_OnUpEvent,
                                    PointerEventCallback i_OnBeginDragEvent, PointerEventCallback i_OnDragEvent,
                                    PointerEventCallback i_OnEndDragEvent,
                                    InteractivityChangedCallback i_OnInteractivityChanged) {
    if (m_isSetup) return;
    Set_IsSetup(true);
    SetEvents(std::move(i_OnClick), std::move(i_OnDownEvent), std::move(i_OnUpEvent), std::move(i_OnBeginDragEvent),
              std::move(i_OnDragEvent), std::move(i_OnEndDragEvent), std::move(i_OnInteractivityChanged));
    // Directly: no look change and no interactivity callback for this step.
    hex::Selectable::SetInteractable(false);
    if (hex::CanvasGroup* group = m_CanvasGroup.Get()) group->SetAlpha(0);

    hex::Tweens::Kill(FadeDelayTweenID());
    hex::Tweens::Kill(FadeAnimTweenID());
    hex::Ref<ExtendedButton_FadeAnim> self(this);
    hex::Tweens::DelayedCall(
        i_Data.Delay,
        [self] {
            if (ExtendedButton_FadeAnim* button = self.Get()) button->OnFadeAnimDelayCallback();
        },
        /*ignoreTimeScale=*/true)
        .SetId(FadeDelayTweenID());
    FadeButton(true, i_Data, {});
}

void ExtendedButton_FadeAnim::FadeButton(bool i_Enable, const TweenData& i_Data, std::function<void()> i_OnComplete) {
    hex::Tweens::Kill(FadeAnimTweenID());
    hex::CanvasGroup* group = m_CanvasGroup.Get();
    if (!group) {
        // Nothing to fade (a button without a rect): the completion still comes at the end.
        if (i_OnComplete) {
            hex::Tweens::DelayedCall(i_Data.Delay + i_Data.Duration, std::move(i_OnComplete), true)
                .SetId(FadeAnimTweenID());
        }
        return;
    }
    hex::Tween fade = hex::Tweens::Fade(*group, i_Enable ? 1.0f : 0.0f, i_Data.Duration)
                          .SetEase(i_Data.Ease)
                          .SetDelay(i_Data.Delay)
                          .SetUpdate(true)
                          .SetId(FadeAnimTweenID());
    if (i_OnComplete) fade.OnComplete(std::move(i_OnComplete));
}

void ExtendedButton_FadeAnim::ResetState() {
    // A pending delay still makes the button interactable, and the fade jumps to its end,
    // before the base reset makes it non-interactable.
    hex::Tweens::Complete(FadeDelayTweenID());
    hex::Tweens::Complete(FadeAnimTweenID());
    ExtendedButton::ResetState();
}

void ExtendedButton_FadeAnim::OnFadeAnimDelayCallback() { SetInteractable(true); }

}  // namespace QuorvGamesSDKSlim::UI

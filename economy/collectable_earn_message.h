#pragma once
// CollectableEarnMessage: the pooled "+amount" message that rises in the world above a point
// (pool CollectableEarnMessage; CollectableManager::ShowEarnMessage parents it under the world
// canvas and shows it). It returns itself to its pool when its sequence completes.
//
// Children found by name when it wakes (references already set are kept): the first
// CanvasGroup below it (opacity and size of the message), "Background" (Image, the optional
// panel), "Text" (Text), "Icon" (Image), "Earn Particles" (ParticleSystem and its renderer).
// A missing piece is skipped.
//
// Text: with m_IsUseTextFormat, the label's design-time text (holding "{0}", captured on
// first use) filled with the big-number form (m_IsHideBigNumbers) or the integer; without it
// "+{0}" with the integer.
//
// SimpleText animation, from AnimationData::EarnMessageAnim[type] (else Default): the canvas
// group is sized SizeMultiplier; the message starts at StartScale, StartFade and raised by
// StartOffset; then appears, moves and disappears, each phase scaling to its scale, fading
// to its fade and rising by its offset (world units, from where the phase starts) over its
// duration with its ease. With IsSpawnParticles, the particles burst SpawnDelay seconds of
// real time after the start: clamp(amount / ItemCost, 1, MaxAmount) of them, with the kind's
// particle material and size factors, aimed at world up.

#include <glm/vec3.hpp>

#include "economy/big_number.h"
#include "economy/collectable_animation_data.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "framework/config_types.h"

namespace hex {
class CanvasGroup;
class Image;
class ParticleSystem;
class ParticleSystemRenderer;
class Text;
}  // namespace hex

namespace QuorvGamesSDKSlim::Collectable {

class CollectableEarnMessage : public hex::Behaviour {
public:
    hex::Ref<hex::CanvasGroup> m_CanvasGroup;
    hex::Ref<hex::Image> m_Panel;
    hex::Ref<hex::Text> m_Text;
    hex::Ref<hex::Image> m_Icon;
    hex::Ref<hex::ParticleSystem> m_EarnParticles;
    hex::Ref<hex::ParticleSystemRenderer> m_EarnParticlesRenderer;
    bool m_IsUseTextFormat = true;
    bool m_IsHideBigNumbers = true;

    virtual eCollectableType CollectableType() const { return m_CollectableType; }
    float EarnAmount() const { return m_EarnAmount; }
    const glm::vec3& SpawnPosition() const { return m_SpawnPosition; }
    bool IsShowing() const { return m_AnimSequence.IsActive(); }

    void ShowMessage(eCollectableType i_Type, float i_Amount, eCollectableEarnMessageAnimType i_AnimType,
                     const glm::vec3& i_Position);

protected:
    void Awake() override;
    void OnDisable() override;

    virtual void onShowMessageComplete();
    void SetRefs();

private:
    void ShowText();
    void PlayTextAnimation(const AnimationData::EarnMessageAnimData& settings);
    void SpawnParticles();

    float m_EarnAmount = 0;
    glm::vec3 m_SpawnPosition{0};
    eCollectableEarnMessageAnimType m_AnimType = eCollectableEarnMessageAnimType::Default;
    eCollectableType m_CollectableType = eCollectableType::Coin;
    CapturedTextFormat m_TextFormat;
    hex::Sequence m_AnimSequence;
    hex::Tween m_ParticlesCall;
};

}  // namespace QuorvGamesSDKSlim::Collectable

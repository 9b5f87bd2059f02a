/*
 * Shows one amount at a world position, animates it through three phases and gives the object back
 * to its pool. ShowMessage stores the request and fills icon and text, then PlayTextAnimation sets
 * the start state and builds the tween sequence, plus a delayed particle call if the settings ask
 * for one. Type, amount and animation type are kept as members because SpawnParticles reads them
 * only when that delay has passed. Both tweens are killed on disable and before a new animation,
 * so an instance plays one message at a time.
 */
#include "economy/collectable_earn_message.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "economy/collectable_art.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/render/particle_system.h"
#include "engine/render/particle_system_renderer.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "framework/extension_methods.h"
#include "framework/game_config.h"
#include "framework/pool_manager.h"

namespace QuorvGamesSDKSlim::Collectable {

using EarnMessageAnimData = AnimationData::EarnMessageAnimData;

void CollectableEarnMessage::Awake() { SetRefs(); }

void CollectableEarnMessage::SetRefs() {
    hex::Transform* root = &transform();
    if (!m_CanvasGroup) m_CanvasGroup = GetComponentInChildren<hex::CanvasGroup>(true);
    if (!m_Panel) m_Panel = ExtensionMethods::FindDeepChild<hex::Image>(root, "Background");
    if (!m_Text) m_Text = ExtensionMethods::FindDeepChild<hex::Text>(root, "Text");
    if (!m_Icon) m_Icon = ExtensionMethods::FindDeepChild<hex::Image>(root, "Icon");
    if (!m_EarnParticles) m_EarnParticles = ExtensionMethods::FindDeepChild<hex::ParticleSystem>(root, "Earn Particles");
    if (!m_EarnParticlesRenderer) {
        m_EarnParticlesRenderer = ExtensionMethods::FindDeepChild<hex::ParticleSystemRenderer>(root, "Earn Particles");
    }
}

void CollectableEarnMessage::OnDisable() {
    // Taken back by the pool: whatever was still to come of this message is over.
    m_AnimSequence.Kill();
    // The particle call is not part of the sequence, so killing the sequence alone would leave it
    // pending.
    m_ParticlesCall.Kill();
}

void CollectableEarnMessage::ShowMessage(eCollectableType i_Type, float i_Amount,
                                         eCollectableEarnMessageAnimType i_AnimType, const glm::vec3& i_Position) {
    const EarnMessageAnimData* settings = AnimationData::Instance()->GetEarnMessageAnim(i_AnimType);
    // Leaving here, before anything is written, keeps the previous text, icon and position
    // untouched.
    if (!settings) return;
    // The phases animate the root's scale, not this one. With the group on a child the two
    // multiply: a SizeMultiplier of 2 under a root scale of 0.5 shows at 1.
    if (hex::CanvasGroup* group = m_CanvasGroup.Get()) group->transform().SetLocalScale(glm::vec3(settings->SizeMultiplier));
    transform().SetLocalScale(glm::vec3(0.0f));
    m_CollectableType = i_Type;
    m_EarnAmount = i_Amount;
    m_AnimType = i_AnimType;
    m_SpawnPosition = i_Position;
    // The position must be set before PlayTextAnimation, which adds StartOffset to wherever the
    // root stands.
    transform().SetPosition(i_Position);
    if (hex::Image* icon = m_Icon.Get()) {
        // A type without art gives null, and the icon then keeps the picture it had.
        if (auto sprite = CollectableSpriteOf(i_Type)) icon->SetSprite(std::move(sprite));
    }
    ShowText();
    if (settings->AnimMode == EarnMessageAnimData::eAnimMode::SimpleText) PlayTextAnimation(*settings);
}

void CollectableEarnMessage::ShowText() {
    hex::Text* text = m_Text.Get();
    if (!text) return;
    // The cast cuts the fraction off, so 12.9 is shown as 12. The particle count works from the
    // uncut amount.
    const long long amount = static_cast<long long>(m_EarnAmount);
    if (m_IsUseTextFormat) {
        m_TextFormat.Show(*text, AmountText(amount, m_IsHideBigNumbers));
    } else {
        text->SetText(FormatWithArgument("+{0}", std::to_string(amount)));
    }
}

void CollectableEarnMessage::PlayTextAnimation(const EarnMessageAnimData& settings) {
    const AnimationData::SimpleTextAnimData& t = settings.SimpleTextAnimMode;
    if (hex::Image* panel = m_Panel.Get()) {
        // Set for both values, because a pooled instance can still carry the other state from its
        // last message.
        panel->gameObject().SetActive(t.IsShowPanel);
        if (t.IsShowPanel) panel->SetColor(t.PanelColor);
    }
    // IsShowText counts only when the panel is off; with the panel on, the active state of text
    // and icon is left alone.
    if (!t.IsShowPanel) {
        if (m_Text) m_Text->gameObject().SetActive(t.IsShowText);
        if (m_Icon) m_Icon->gameObject().SetActive(t.IsShowText);
    }

    // If the message is shown again while still playing, the old tweens would go on driving the
    // same transform, and the old completion would send the object to the pool in the middle of
    // the new message.
    m_AnimSequence.Kill();
    m_ParticlesCall.Kill();
    // The start state is set now rather than by a callback at the sequence's start: the
    // sequence starts in this frame's tween update, before anything is drawn, so nothing shows
    // in between, and the first phase's tweens read these values as their start.
    hex::Transform& self = transform();
    if (hex::CanvasGroup* group = m_CanvasGroup.Get()) group->SetAlpha(t.StartFade);
    self.SetLocalScale(glm::vec3(t.StartScale));
    self.SetPosition(self.position() + glm::vec3(0.0f, t.StartOffset, 0.0f));

    if (settings.IsSpawnParticles) {
        // A Ref is captured instead of this, since the message can be destroyed before the delay
        // ends; Get then gives null and the call does nothing.
        hex::Ref<CollectableEarnMessage> ref(this);
        m_ParticlesCall = hex::Tweens::DelayedCall(
            settings.Particles.SpawnDelay,
            [ref] {
                if (CollectableEarnMessage* message = ref.Get()) message->SpawnParticles();
            },
            true);
    }

    m_AnimSequence = hex::Tweens::Sequence();
    // The table below fills these fields by position, so a change of order here has to be made in
    // all three rows as well.
    struct Phase {
        float duration, scale, fade, offset;
        hex::Ease ease;
    };
    const Phase phases[] = {{t.AppearDuration, t.AppearScale, t.AppearFade, t.AppearOffset, t.AppearEase},
                            {t.MoveDuration, t.MoveScale, t.MoveFade, t.MoveOffset, t.MoveEase},
                            {t.DisappearDuration, t.DisappearScale, t.DisappearFade, t.DisappearOffset, t.DisappearEase}};
    for (const Phase& phase : phases) {
        // Append opens the phase after the previous one, and the joined fade and move run
        // alongside it. The scale tween goes first because it needs no optional component, so each
        // phase has something to join to even without a canvas group.
        m_AnimSequence.Append(hex::Tweens::Scale(self, phase.scale, phase.duration).SetEase(phase.ease));
        if (hex::CanvasGroup* group = m_CanvasGroup.Get()) {
            m_AnimSequence.Join(hex::Tweens::Fade(*group, phase.fade, phase.duration).SetEase(phase.ease));
        }
        // Being relative, each rise starts where the last one ended, so the offsets add up: from a
        // height of 10, a StartOffset of 1 and phase offsets of 2, 3 and 1 end at 17.
        m_AnimSequence.Join(hex::Tweens::MoveY(self, phase.offset, phase.duration).SetRelative().SetEase(phase.ease));
    }
    hex::Ref<CollectableEarnMessage> ref(this);
    m_AnimSequence.OnComplete([ref] {
        if (CollectableEarnMessage* message = ref.Get()) message->onShowMessageComplete();
    });
}

// Runs from the delayed call, so settings and kind are looked up again instead of being held
// across the delay. The modules are all written before Play, so the burst starts with this
// message's values.
void CollectableEarnMessage::SpawnParticles() {
    hex::ParticleSystem* particles = m_EarnParticles.Get();
    if (!particles) return;
    const EarnMessageAnimData* settings = AnimationData::Instance()->GetEarnMessageAnim(m_AnimType);
    const QuorvGamesSDKSlim::CollectableData* kind = GameConfig::Instance()->HUD.CollectableData.Find(m_CollectableType);
    if (!settings || !kind) return;
    const AnimationData::ParticlesData& p = settings->Particles;

    if (hex::ParticleSystemRenderer* renderer = m_EarnParticlesRenderer.Get()) {
        if (auto material = ParticlesMaterialOf(m_CollectableType)) renderer->SetSharedMaterial(std::move(material));
    }
    hex::ParticleMainModule& main = particles->main();
    main.startLifetime = hex::MinMaxCurve(p.ParticlesLifetime.x, p.ParticlesLifetime.y);
    // The size is drawn once per call, so the whole burst shares it, while lifetime and speed are
    // handed over as ranges. A draw of 0.5 with kind factors 1, 2, 1 gives 0.5, 1, 0.5.
    const float size = hex::Random::Range(p.ParticlesSize.x, p.ParticlesSize.y);
    main.startSize3D = true;
    main.startSizeX = size * kind->ParticlesSize.x;
    main.startSizeY = size * kind->ParticlesSize.y;
    main.startSizeZ = size * kind->ParticlesSize.z;
    main.startSpeed = hex::MinMaxCurve(p.Speed.x, p.Speed.y);
    particles->shape().position = p.SpawnParticlesOffset;
    particles->shape().angle = p.SpawnConeAngle;
    particles->shape().radius = p.SpawnConeRadius;

    // As many particles as the amount buys, at least one, at most MaxAmount (which wins when
    // the two disagree); a cost of 0 buys the most.
    const float bought = p.ItemCost > 0 ? m_EarnAmount / p.ItemCost : p.MaxAmount;
    // With ItemCost 100 and MaxAmount 20, an amount of 30 buys 0.3 and is lifted to 1, 250 buys
    // 2.5, which is cut to 2 below, and 5000 buys 50 and is held at 20.
    const float count = bought < 1 ? 1.0f : std::min(bought, p.MaxAmount);
    // An existing first burst is copied so that its other values survive, and only its count is
    // replaced.
    hex::ParticleBurst burst = particles->emission().burstCount() > 0 ? particles->emission().bursts.front()
                                                                        : hex::ParticleBurst{};
    burst.count = static_cast<float>(static_cast<int>(count));
    particles->emission().SetBurst(0, burst);

    // The cone emits along its +z: turned so that +z is world up.
    particles->transform().SetRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
    particles->Play();
}

void CollectableEarnMessage::onShowMessageComplete() {
    // The finished sequence is let go first, so the OnDisable that deactivation brings has nothing
    // left to kill from within the sequence's own callback.
    m_AnimSequence = hex::Sequence();
    if (PoolManager::IsInstanceNull()) {
        // Deactivating still runs OnDisable, which also cancels a particle call whose delay is
        // longer than the three phases together.
        gameObject().SetActive(false);
        return;
    }
    PoolManager::Instance().Queue(ePoolType::CollectableEarnMessage, gameObject());
}

}  // namespace QuorvGamesSDKSlim::Collectable

/*
 * Connects two kinds of sender component to a SendRun, which does the launching and paying.
 * CollectableSender holds its own kind, amount and label and flies from its icon or a given
 * rectangle; UniversalCollectableSender takes all of that per call and moves its own rectangle to
 * the requested screen point. Both look up the animation settings and the counter's move target
 * first, and pay at once if either is missing. Enabling subscribes the run to resets, while
 * disabling or destroying the component settles whatever is unpaid.
 */
#include "economy/collectable_sender.h"

#include <string>
#include <utility>

#include "economy/big_number.h"
#include "economy/collectable_container.h"
#include "economy/collectable_manager.h"
#include "economy/collectable_send_run.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/extension_methods.h"

namespace QuorvGamesSDKSlim::Collectable {

namespace {

// A null transform gives null, so the result of a failed child search can be passed straight in.
hex::RectTransform* RectOf(hex::Transform* t) { return dynamic_cast<hex::RectTransform*>(t); }

// The counter's landing point for a kind, or nullptr (logged).
hex::RectTransform* MoveTargetOf(CollectableUpdater* target, eCollectableType type) {
    // A missing counter and a counter without a move target are treated alike, and the callers
    // then pay without a flight.
    hex::RectTransform* moveTarget = target ? target->MoveTarget() : nullptr;
    if (!moveTarget) {
        hex::Log::Error("CollectableSender: no counter with a move target for ", ToString(type),
                        " (CollectableManager's default targets or the sender's override)");
    }
    return moveTarget;
}

}  // namespace

// CollectableSender ------------------------------------------------------------------------

CollectableSender::CollectableSender() : m_run(std::make_unique<SendRun>(*this)) {}
// Defined here because deleting the run through its unique_ptr needs the complete SendRun type.
CollectableSender::~CollectableSender() = default;

void CollectableSender::Awake() { SetRefs(); }

// Only empty references are filled, so those already assigned are kept. The "Collectable" names
// are tried before the "Coin" names, and a sender with neither label nor icon still works.
void CollectableSender::SetRefs() {
    hex::Transform* root = &transform();
    if (!m_RectTransform) m_RectTransform = RectOf(root);
    if (!m_CollectableText) m_CollectableText = ExtensionMethods::FindDeepChild<hex::Text>(root, "Collectable Text");
    if (!m_CollectableText) m_CollectableText = ExtensionMethods::FindDeepChild<hex::Text>(root, "Coin Text");
    if (!m_CollectableIcon) m_CollectableIcon = RectOf(ExtensionMethods::FindDeepChild(root, "Collectable Icon"));
    if (!m_CollectableIcon) m_CollectableIcon = RectOf(ExtensionMethods::FindDeepChild(root, "Coin Icon"));
}

void CollectableSender::OnEnable() { m_run->Listen(); }

void CollectableSender::OnDisable() {
    m_run->StopListening();
    // Disabling pays the rest of a running send immediately and drops its completion, so a caller
    // waiting on that callback will not hear from it.
    m_run->CutShort();
}

// The run's destructor does not settle anything by itself, so the unpaid rest has to be paid here
// while the run still exists.
void CollectableSender::OnDestroy() { m_run->CutShort(); }

// Sets what the next send will carry. A send already running keeps the amount it was started with,
// though its countdown label subtracts from this field.
void CollectableSender::Set(int i_CollectableAmount) {
    m_CollectableAmount = i_CollectableAmount;
    ShowAmount(i_CollectableAmount);
}

// Changes the label only, not the stored amount, which lets a send count the label down while the
// amount stays available for the next send.
void CollectableSender::ShowAmount(int amount) {
    hex::Text* text = m_CollectableText.Get();
    if (!text) return;
    if (m_IsUseTextFormat) {
        m_TextFormat.Show(*text, AmountText(amount, m_IsHideBigNumbers));
    } else {
        text->SetText(std::to_string(amount));
    }
}

CollectableUpdater* CollectableSender::Target() const {
    // An override that is switched on but has no counter assigned falls through to the manager's
    // default for the kind.
    if (m_IsOverrideTarget && m_OverrideTarget) return m_OverrideTarget.Get();
    CollectableManager* manager = CollectableManager::Find();
    return manager ? manager->DefaultCollectableTarget(CollectableType()) : nullptr;
}

void CollectableSender::Send(std::function<void()> i_CompleteCallback) {
    hex::RectTransform* from = m_CollectableIcon ? m_CollectableIcon.Get() : m_RectTransform.Get();
    // Covers a call made before Awake has filled the rectangle reference.
    if (!from) from = RectOf(&transform());
    if (!from) {
        hex::Log::Error("CollectableSender: \"", name(), "\" has no rectangle to send from");
        m_run->PayAtOnce(CollectableType(), m_CollectableAmount, m_PayoutReason, i_CompleteCallback);
        return;
    }
    Send(*from, std::move(i_CompleteCallback));
}

void CollectableSender::Send(hex::RectTransform& i_SpawnRectTransform, std::function<void()> i_CompleteCallback) {
    // A null result from the settings lookup is handled below together with a missing target,
    // after the target lookup has had its chance to log.
    const AnimationData::SendAnimData* settings =
        m_IsOverrideAnimData ? &m_OverrideAnimData : AnimationData::Instance()->GetSendAnim(m_AnimType);
    hex::RectTransform* to = MoveTargetOf(Target(), CollectableType());
    if (!settings || !to) {
        m_run->PayAtOnce(CollectableType(), m_CollectableAmount, m_PayoutReason, i_CompleteCallback);
        return;
    }
    SendRun::Launch launch;
    launch.type = CollectableType();
    launch.amount = m_CollectableAmount;
    // Copied into the launch, so changing the override data later does not alter icons still to be
    // launched.
    launch.settings = *settings;
    launch.from = &i_SpawnRectTransform;
    launch.to = to;
    launch.reason = m_PayoutReason;
    launch.completion = std::move(i_CompleteCallback);
    if (m_IsDecreaseSendAmount) {
        // Example: 100 sent as four icons of 25 makes the label read 75, 50, 25 and 0 as they
        // leave, not as they land. Capturing `this` is sound because the run that holds the
        // callback belongs to this sender.
        launch.onLaunched = [this](int sent) { ShowAmount(m_CollectableAmount - sent); };
    }
    m_run->Start(std::move(launch));
}

// These totals stay readable after a send ends; they return to zero when the next one starts or is
// paid at once.
int CollectableSender::ReceivedCollectableAmount() const { return m_run->Received(); }
int CollectableSender::SentCollectableAmount() const { return m_run->Sent(); }
bool CollectableSender::IsSending() const { return m_run->IsSending(); }
bool CollectableSender::IsHapticsCooldown() const { return m_run->IsHapticsCooldown(); }

// UniversalCollectableSender ---------------------------------------------------------------

UniversalCollectableSender::UniversalCollectableSender() : m_run(std::make_unique<SendRun>(*this)) {}
UniversalCollectableSender::~UniversalCollectableSender() = default;

void UniversalCollectableSender::Awake() {
    // Send needs this rectangle as its launch point; on an object without one, each send is paid
    // at once.
    if (!m_RectTransform) m_RectTransform = RectOf(&transform());
}

void UniversalCollectableSender::OnEnable() { m_run->Listen(); }

void UniversalCollectableSender::OnDisable() {
    m_run->StopListening();
    m_run->CutShort();
}

void UniversalCollectableSender::OnDestroy() { m_run->CutShort(); }

void UniversalCollectableSender::Send(eCollectableType i_CollectableType, int i_CollectableAmount,
                                      eCollectableSendAnimType i_AnimType, const glm::vec2& i_ScreenPosition,
                                      std::function<void()> i_CompleteCallback) {
    // Find is used so that sending does not create a manager; without one the target is null and
    // the amount is paid directly.
    CollectableManager* manager = CollectableManager::Find();
    hex::RectTransform* rect = m_RectTransform.Get();
    const AnimationData::SendAnimData* settings = AnimationData::Instance()->GetSendAnim(i_AnimType);
    hex::RectTransform* to =
        MoveTargetOf(manager ? manager->DefaultCollectableTarget(i_CollectableType) : nullptr, i_CollectableType);
    if (!rect || !settings || !to) {
        m_run->PayAtOnce(i_CollectableType, i_CollectableAmount, m_PayoutReason, i_CompleteCallback);
        return;
    }
    // The canvas that lays the sender out: the HUD canvas, or the counter's own canvas when the
    // sender sits there.
    hex::Canvas* canvas = hex::Canvas::RootOf(*rect);
    // The manager cannot be null here: without it there would be no target, and the method would
    // have returned above.
    if (!canvas) canvas = manager->HUDCanvas();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // Screen pixels become canvas units: at a scale factor of 1.5 the point (540, 960) becomes
    // (360, 640). This matches the screen only while the rectangle is anchored at the bottom left.
    // A scale of zero or less counts as 1 to avoid dividing by it.
    rect->SetAnchoredPosition(i_ScreenPosition / (scale > 0 ? scale : 1.0f));

    SendRun::Launch launch;
    launch.type = i_CollectableType;
    launch.amount = i_CollectableAmount;
    launch.settings = *settings;
    launch.from = rect;
    launch.to = to;
    launch.reason = m_PayoutReason;
    launch.completion = std::move(i_CompleteCallback);
    // There is one run per sender, so a send still in flight is settled here before the new one
    // begins, even if it was for another kind.
    m_run->Start(std::move(launch));
}

// The amount comes from the run, as this sender keeps none of its own; it is that of the latest
// send, with a negative request counted as 0 once started.
int UniversalCollectableSender::CollectableAmount() const { return m_run->Amount(); }
int UniversalCollectableSender::ReceivedCollectableAmount() const { return m_run->Received(); }
int UniversalCollectableSender::SentCollectableAmount() const { return m_run->Sent(); }
bool UniversalCollectableSender::IsSending() const { return m_run->IsSending(); }
bool UniversalCollectableSender::IsHapticsCooldown() const { return m_run->IsHapticsCooldown(); }

}  // namespace QuorvGamesSDKSlim::Collectable

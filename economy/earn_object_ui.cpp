/*
 * Flies an image from one rectangle to another and runs a completion action when it lands. The
 * Animate forms narrow their settings down to one mode's record and meet in Fly, or go to LandNow
 * when the default settings are absent. Both paths store the action in m_MoveCompleteCallback and
 * end in the virtual OnAnimComplete, where EarnCoinUI adds the return to its pool.
 */
#include "economy/earn_object_ui.h"

#include <utility>

#include "economy/icon_flight.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "framework/game_config.h"
#include "framework/pool_manager.h"
#include "ui/ui_kit.h"

namespace QuorvGamesSDKSlim::Collectable {

namespace {

// Null is passed on to the callers, which then land the image at once so that the completion
// action still runs.
const EarnObjectUIAnimData* DefaultSettings() {
    const EarnObjectUIAnimData* data = GameConfig::Instance()->HUD.EarnObject.DefaultEarnObjectUIAnimData();
    if (!data) {
        hex::Log::Error("GameConfig.json: HUD.EarnObject.EarnObjectUIAnimData: no Default entry; the coin lands at once");
    }
    return data;
}

}  // namespace

// EarnObjectUI -----------------------------------------------------------------------------------

void EarnObjectUI::Awake() { SetRefs(); }

// If the child has no rectangle, the cast gives null and the object's own is tried. With neither,
// the reference stays empty and Fly deals with it.
void EarnObjectUI::SetRefs() {
    if (m_RectTransform) return;
    if (hex::Transform* image = transform().Find(k_ImageName)) {
        m_RectTransform = dynamic_cast<hex::RectTransform*>(image);
    }
    if (!m_RectTransform) m_RectTransform = dynamic_cast<hex::RectTransform*>(&transform());
}

// Killing the flight drops its landing, so the action does not run for a destroyed image.
void EarnObjectUI::OnDestroy() { m_AnimSequence.Kill(); }

void EarnObjectUI::Animate(const hex::RectTransform& i_Launch, const hex::RectTransform& i_Target,
                           MoveCompleteCallback i_OnComplete) {
    const EarnObjectUIAnimData* data = DefaultSettings();
    if (!data) return LandNow(std::move(i_OnComplete));
    Animate(i_Launch, i_Target, *data, std::move(i_OnComplete));
}

void EarnObjectUI::Animate(const hex::RectTransform& i_Launch, const hex::RectTransform& i_Target,
                           const EarnObjectUIAnimData& i_Data, MoveCompleteCallback i_OnComplete) {
    if (i_Data.SpawnMode == eEarnObjectSpawnMode::Burst) {
        Animate(i_Launch, i_Target, i_Data.BurstMode, std::move(i_OnComplete));
    } else {
        Animate(i_Launch, i_Target, i_Data.LinearMode, std::move(i_OnComplete));
    }
}

void EarnObjectUI::Animate(const hex::RectTransform& i_Launch, const hex::RectTransform& i_Target,
                           eEarnObjectSpawnMode i_SpawnMode, MoveCompleteCallback i_OnComplete) {
    // Only the record of the requested mode is taken from the defaults; i_SpawnMode overrides the
    // SpawnMode stored with them.
    const EarnObjectUIAnimData* data = DefaultSettings();
    if (!data) return LandNow(std::move(i_OnComplete));
    if (i_SpawnMode == eEarnObjectSpawnMode::Burst) {
        Animate(i_Launch, i_Target, data->BurstMode, std::move(i_OnComplete));
    } else {
        Animate(i_Launch, i_Target, data->LinearMode, std::move(i_OnComplete));
    }
}

void EarnObjectUI::Animate(const hex::RectTransform& i_Launch, const hex::RectTransform& i_Target,
                           const EarnObjectLinearAnimData& i_LinearData, MoveCompleteCallback i_OnComplete) {
    Fly(i_Launch, i_Target, false, i_LinearData, EarnObjectBurstAnimData{}, std::move(i_OnComplete));
}

void EarnObjectUI::Animate(const hex::RectTransform& i_Launch, const hex::RectTransform& i_Target,
                           const EarnObjectBurstAnimData& i_BurstData, MoveCompleteCallback i_OnComplete) {
    Fly(i_Launch, i_Target, true, EarnObjectLinearAnimData{}, i_BurstData, std::move(i_OnComplete));
}

template <class LinearData, class BurstData>
void EarnObjectUI::Fly(const hex::RectTransform& launch, const hex::RectTransform& target, bool burst,
                       const LinearData& linear, const BurstData& burstData, MoveCompleteCallback onComplete) {
    // The old flight is killed before its action is overwritten, so a superseded flight neither
    // lands nor runs the new action.
    m_AnimSequence.Kill();
    m_MoveCompleteCallback = std::move(onComplete);
    hex::RectTransform* image = m_RectTransform.Get();
    if (!image) {
        hex::Log::Error("EarnObjectUI '", name(), "': no rectangle to fly; it lands at once");
        OnAnimComplete();
        return;
    }
    // The position is copied in world space, but size and scale are copied as local values, so the
    // image matches the launch rectangle on screen only under parents of equal scale. This comes
    // before the flight is built, so that it starts from there.
    image->SetPosition(launch.position());
    image->SetSizeDelta(launch.sizeDelta());
    image->SetLocalScale(launch.localScale());
    m_AnimSequence = BuildSendFlight(*image, target, burst, linear, burstData);
    // The image may be destroyed with its flight still queued (a scene unload): the handle
    // then reads empty and the landing is dropped.
    m_AnimSequence.OnComplete([self = hex::Ref<EarnObjectUI>(this)] {
        if (self) self->OnAnimComplete();
    });
}

// Unlike a real flight, the action runs before Animate returns, so callers need their own state
// ready before they call it.
void EarnObjectUI::LandNow(MoveCompleteCallback onComplete) {
    m_AnimSequence.Kill();
    m_MoveCompleteCallback = std::move(onComplete);
    OnAnimComplete();
}

void EarnObjectUI::OnAnimComplete() {
    // Taken out first: the action may start this image's next flight.
    MoveCompleteCallback complete = std::exchange(m_MoveCompleteCallback, nullptr);
    if (complete) complete(*this);
}

// EarnCoinUI -------------------------------------------------------------------------------------

void EarnCoinUI::OnAnimComplete() {
    // The coin is queued before its action runs, so an action that takes a coin from the pool may
    // get this same one. Queueing does not lose the action, because OnDisable is empty in this
    // class, and CoinCost keeps its value for the action to read. Without a pool manager the
    // action still runs.
    if (!PoolManager::IsInstanceNull()) PoolManager::Instance().Queue(ePoolType::CoinUI, gameObject());
    EarnObjectUI::OnAnimComplete();
}

// Pool template -----------------------------------------------------------------------------------

hex::Prefab CoinUIPrefab() {
    return hex::Prefab("CoinUI", [](hex::GameObject& root) {
        const UIKit::Place place = UIKit::Place::Centre({96, 96});
        hex::Image& image = UIKit::AddImage(EarnObjectUI::k_ImageName, root.transform(), place,
                                            UIKit::IconSprite(UIKit::Icon::Coin), glm::vec4(1));
        // A coin in flight must not take the presses meant for the buttons under it.
        image.SetRaycastTarget(false);
        // Added after the image, so that the child exists when SetRefs looks for it.
        root.AddComponent<EarnCoinUI>();
    });
}

}  // namespace QuorvGamesSDKSlim::Collectable

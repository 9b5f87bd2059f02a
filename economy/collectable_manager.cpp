/*
 * Keeps a lookup from each collectable kind to its counter and turns earn requests into icon
 * flights or floating messages. SetRefs fills the lookup and the canvas and sender references; the
 * calls that use them run it first if it has not run yet. A flight goes from SendCollectables to
 * the sender, which comes back to DefaultCollectableTarget for the counter to fly to. Messages
 * bypass the sender: a pooled object is moved to the world canvas and shown there.
 */
#include "economy/collectable_manager.h"

#include <glm/vec2.hpp>

#include "economy/coin_promise.h"
#include "economy/collectable_container.h"
#include "economy/collectable_earn_message.h"
#include "economy/collectable_sender.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "framework/extension_methods.h"
#include "framework/pool_manager.h"
#include "game/camera_manager.h"
#include "ui/hud_manager.h"

namespace QuorvGamesSDKSlim::Collectable {

// Searches the scene only when the singleton has no instance registered, so callers such as the
// senders can handle a null result instead of creating a manager by accident.
CollectableManager* CollectableManager::Find() {
    if (!IsInstanceNull()) return &Instance();
    return hex::FindObjectOfType<CollectableManager>(true);
}

void CollectableManager::OnAwakeEvent() {
    Singleton::OnAwakeEvent();
    if (!m_WorldCanvas) m_WorldCanvas = GetComponent<hex::Canvas>();
}

void CollectableManager::SetRefs() {
    // Set before the lookups and whatever they find, so on-demand callers do not search again. If
    // this runs before the HUD exists, the references stay empty until SetRefs is called again
    // explicitly.
    m_refsSet = true;
    m_WorldCanvas = GetComponent<hex::Canvas>();
    // The HUD: among the parent's descendants; a manager at the scene's root (the HUD is a
    // root canvas of its own, which this world canvas cannot sit under) takes the scene's.
    hex::Transform* parent = transform().parent();
    HUDManager* hud = nullptr;
    if (parent) {
        const auto huds = parent->GetComponentsInChildren<HUDManager>(true);
        if (!huds.empty()) hud = huds.front();
    } else {
        hud = hex::FindObjectOfType<HUDManager>();
    }
    // The counters' canvas: the coin counter's (drawn above the screens so that flights from
    // a result screen land in sight), else the HUD's own.
    hex::Canvas* hudCanvas = nullptr;
    if (hud) {
        if (hex::RectTransform* coins = hud->DefaultCoinsTarget()) hudCanvas = coins->GetComponentInParent<hex::Canvas>(true);
        if (!hudCanvas) hudCanvas = hud->GetComponent<hex::Canvas>();
        if (!hudCanvas) hudCanvas = hud->GetComponentInParent<hex::Canvas>(true);
    }
    m_HUDCanvas = hudCanvas;
    // The sender and the map are emptied first because the steps below only fill gaps: a repeated
    // set-up would otherwise keep counters of an earlier hierarchy.
    m_CollectableSender = nullptr;
    m_DefaultCollectableTargetDictionary.Clear();

    const auto addCounters = [this](hex::Transform& under) {
        for (CollectableUpdater* updater : under.GetComponentsInChildren<CollectableUpdater>(true)) {
            // This check also makes overlapping searches harmless: when the HUD canvas lies under
            // the parent, its counters are met twice and the second meeting changes nothing.
            if (!m_DefaultCollectableTargetDictionary.ContainsKey(updater->CollectableType())) {
                m_DefaultCollectableTargetDictionary.Set(updater->CollectableType(), updater);
            }
        }
    };
    if (hudCanvas) {
        m_CollectableSender =
            ExtensionMethods::FindDeepChild<UniversalCollectableSender>(&hudCanvas->transform(), "Collectable Sender");
        addCounters(hudCanvas->transform());
    }
    // A counter may also sit on a canvas of its own beside the HUD's: what the counters'
    // canvas lacks is looked for under the parent, in hierarchy order.
    if (!parent) return;
    if (!m_CollectableSender) {
        m_CollectableSender = ExtensionMethods::FindDeepChild<UniversalCollectableSender>(parent, "Collectable Sender");
    }
    addCounters(*parent);
}

CollectableUpdater* CollectableManager::DefaultCollectableTarget(eCollectableType i_CollectableType) {
    if (!m_refsSet) SetRefs();
    const hex::Ref<CollectableUpdater>* entry = m_DefaultCollectableTargetDictionary.Find(i_CollectableType);
    // The kind may be absent from the map, or its entry may hold an empty reference; both end in
    // the same error and a null result, which the senders answer by paying at once.
    if (!entry || !*entry) {
        hex::Log::Error("CollectableManager: no default counter for the collectable type ", ToString(i_CollectableType));
        return nullptr;
    }
    return entry->Get();
}

void CollectableManager::SendCollectables(eCollectableType i_CollectableType, int i_SendAmount,
                                          eCollectableSendAnimType i_AnimType, const glm::vec3& i_Position,
                                          bool i_IsScreenSpace) {
    if (!m_refsSet) SetRefs();
    glm::vec3 screenPoint = i_Position;
    if (!i_IsScreenSpace) {
        hex::Camera* camera = CameraManager::Instance().MainCamera();
        if (!camera) camera = hex::Camera::main();
        if (!camera) {
            hex::Log::Error("CollectableManager: no main camera to project the send's world position");
        } else {
            screenPoint = camera->WorldToScreenPoint(i_Position);
        }
    }
    UniversalCollectableSender* sender = m_CollectableSender.Get();
    if (!sender) {
        hex::Log::Error("CollectableManager: no \"Collectable Sender\" under the HUD canvas; ", i_SendAmount, " ",
                        ToString(i_CollectableType), " paid at once");
        // With no sender there is no icon whose landing could pay, so the promise is made and
        // settled in one step.
        CoinPromise::ToCollectable(i_CollectableType, i_SendAmount, "collect").Settle();
        return;
    }
    // The depth that the projection leaves in z is dropped, as the sender works in screen x and y.
    // The empty callback means that nothing reports the end of this send to the caller.
    sender->Send(i_CollectableType, i_SendAmount, i_AnimType, glm::vec2(screenPoint), {});
}

void CollectableManager::ShowEarnMessage(eCollectableType i_CollectableType, float i_EarnAmount,
                                         eCollectableEarnMessageAnimType i_AnimType, const glm::vec3& i_Position) {
    if (!m_refsSet) SetRefs();
    hex::GameObject* object = PoolManager::Instance().Dequeue(ePoolType::CollectableEarnMessage);
    CollectableEarnMessage* message = object ? object->GetComponent<CollectableEarnMessage>() : nullptr;
    if (!message) {
        hex::Log::Error("CollectableManager: the CollectableEarnMessage pool gave no message");
        return;
    }
    // The message is put under the world canvas before it starts; without a canvas it still shows,
    // under the parent it already has.
    if (hex::Canvas* canvas = m_WorldCanvas.Get()) object->transform().SetParent(&canvas->transform(), true);
    message->ShowMessage(i_CollectableType, i_EarnAmount, i_AnimType, i_Position);
}

}  // namespace QuorvGamesSDKSlim::Collectable

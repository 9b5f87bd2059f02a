#pragma once
// SendRun: one sender's send, shared by CollectableSender and UniversalCollectableSender (see
// collectable_sender.h for what a send does). It holds the send's promise, totals and
// generation, launches the icons from a routine of its owner, and handles their landings.
//
// Generations: every send, and every cut, starts a new generation. A landing handler carries
// the generation of its send and does nothing once the generation moved on, so an icon of a
// cut-short send can neither pay, count nor complete a later send.
//
// Owned by its sender (which must outlive it); main thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "economy/coin_promise.h"
#include "economy/collectable_animation_data.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "framework/config_types.h"

namespace hex {
class Behaviour;
class RectTransform;
}  // namespace hex

namespace QuorvGamesSDKSlim::Collectable {

class CollectableUI;

class SendRun {
public:
    struct Launch {
        eCollectableType type = eCollectableType::Coin;
        int amount = 0;
        AnimationData::SendAnimData settings;
        hex::Ref<hex::RectTransform> from;  // launch rectangle
        hex::Ref<hex::RectTransform> to;    // the counter's move target
        std::string reason;
        std::function<void()> completion;
        // After each launch, with the total launched so far (the sender's label).
        std::function<void(int)> onLaunched;
    };

    explicit SendRun(hex::Behaviour& owner);
    ~SendRun();
    SendRun(const SendRun&) = delete;
    SendRun& operator=(const SendRun&) = delete;

    // Cuts a running send short, promises the new amount and starts launching.
    void Start(Launch launch);
    // Without settings or a target: promises and pays the whole amount at once, then runs the
    // completion, so a misconfigured sender loses nothing and leaves no screen waiting.
    void PayAtOnce(eCollectableType type, int amount, const std::string& reason, const std::function<void()>& completion);
    // Pays the rest of a running send at once; its icons in the air pay nothing and its
    // completion does not run.
    void CutShort();

    // The owner's enable and disable: listen to game and level resets while enabled.
    void Listen();
    void StopListening();

    int Amount() const { return m_amount; }
    int Received() const { return m_received; }
    int Sent() const { return m_sent; }
    bool IsSending() const { return m_promise.IsActive(); }
    bool IsHapticsCooldown() const { return m_hapticsCooldown; }

private:
    hex::Routine LaunchIcons(std::uint32_t generation);
    void OnArrived(std::uint32_t generation, int value);
    // Ends the send as complete: pays what is left, runs the completion.
    void Complete();
    void PlayHaptic(hex::HapticTypes type);

    hex::Behaviour* m_owner;
    hex::Ref<hex::Behaviour> m_ownerRef;
    Launch m_launch;
    CoinPromise m_promise;
    std::uint32_t m_generation = 0;
    int m_amount = 0;
    int m_received = 0;
    int m_sent = 0;
    bool m_hapticsCooldown = false;
    hex::RoutineHandle m_routine;
    hex::ScopedSubscription m_gameReset;
    hex::ScopedSubscription m_levelReset;
};

// The icon count and shares of a send (see collectable_sender.h). count 0 means nothing is
// launched.
struct SendSplit {
    int count = 0;
    int share = 0;
    int rest = 0;
};
SendSplit SplitSend(int amount, const AnimationData::SendAnimData::BaseAnimData& mode);

}  // namespace QuorvGamesSDKSlim::Collectable

#include "economy/collectable_sender.h"

namespace QuorvGamesSDKSlim::Collectable {

class SendRun {};

CollectableSender::CollectableSender() = default;
CollectableSender::~CollectableSender() = default;
void CollectableSender::Set(int i_CollectableAmount) { m_CollectableAmount = i_CollectableAmount; }
void CollectableSender::Send(std::function<void()>) {}
void CollectableSender::Send(hex::RectTransform&, std::function<void()>) {}
int CollectableSender::ReceivedCollectableAmount() const { return 0; }
int CollectableSender::SentCollectableAmount() const { return 0; }
bool CollectableSender::IsSending() const { return false; }
bool CollectableSender::IsHapticsCooldown() const { return false; }
void CollectableSender::Awake() {}
void CollectableSender::OnEnable() {}
void CollectableSender::OnDisable() {}
void CollectableSender::OnDestroy() {}
void CollectableSender::SetRefs() {}
void CollectableSender::ShowAmount(int) {}
CollectableUpdater* CollectableSender::Target() const { return nullptr; }

UniversalCollectableSender::UniversalCollectableSender() = default;
UniversalCollectableSender::~UniversalCollectableSender() = default;
void UniversalCollectableSender::Send(eCollectableType, int, eCollectableSendAnimType, const glm::vec2&,
                                      std::function<void()>) {}
int UniversalCollectableSender::CollectableAmount() const { return 0; }
int UniversalCollectableSender::ReceivedCollectableAmount() const { return 0; }
int UniversalCollectableSender::SentCollectableAmount() const { return 0; }
bool UniversalCollectableSender::IsSending() const { return false; }
bool UniversalCollectableSender::IsHapticsCooldown() const { return false; }
void UniversalCollectableSender::Awake() {}
void UniversalCollectableSender::OnEnable() {}
void UniversalCollectableSender::OnDisable() {}
void UniversalCollectableSender::OnDestroy() {}

}  // namespace QuorvGamesSDKSlim::Collectable

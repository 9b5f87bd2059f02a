/*
 * Tracks coins that are owed to the player while they are being paid out in shares. A factory
 * records the full amount as owed in the store, Pay moves parts of it to the player, and Settle,
 * also run on destruction, pays what is left. Only one object holds a given debt, because moving
 * hands it over.
 */
#include "economy/coin_promise.h"

#include <algorithm>
#include <utility>

#include "engine/core/trace.h"
#include "framework/storage_manager.h"

namespace QuorvGamesSDKSlim::Collectable {

CoinPromise CoinPromise::ToCollectable(eCollectableType type, int amount, std::string_view reason) {
    CoinPromise promise;
    promise.m_destination = eDestination::Collectable;
    promise.m_type = type;
    promise.m_remaining = amount;
    promise.m_active = true;
    StorageManager::Instance().PromiseCollectable(type, amount, reason);
    return promise;
}

CoinPromise CoinPromise::ToCoinsAmount(int amount, std::string_view reason) {
    CoinPromise promise;
    promise.m_destination = eDestination::CoinsAmount;
    promise.m_remaining = amount;
    promise.m_active = true;
    StorageManager::Instance().PromiseCoins(amount, reason);
    return promise;
}

// The source is left inactive with nothing remaining, so its destructor can't pay the same coins a
// second time.
CoinPromise::CoinPromise(CoinPromise&& other) noexcept
    : m_destination(other.m_destination),
      m_type(other.m_type),
      m_remaining(std::exchange(other.m_remaining, 0)),
      m_active(std::exchange(other.m_active, false)) {}

CoinPromise& CoinPromise::operator=(CoinPromise&& other) noexcept {
    if (this != &other) {
        // The promise held so far is paid out first; overwriting it would lose track of its unpaid
        // rest.
        Settle();
        m_destination = other.m_destination;
        m_type = other.m_type;
        m_remaining = std::exchange(other.m_remaining, 0);
        m_active = std::exchange(other.m_active, false);
    }
    return *this;
}

CoinPromise::~CoinPromise() { Settle(); }

int CoinPromise::Pay(int share) {
    if (!m_active) return 0;
    // Shares are never negative in a send; a negative one pays nothing rather than taking
    // coins back from the player.
    const int paid = std::clamp(share, 0, std::max(m_remaining, 0));
    m_remaining -= paid;
    PayToStore(paid);
    return paid;
}

void CoinPromise::Settle() {
    if (!m_active) return;
    // Cleared before paying, so a repeated call, such as the destructor's after an explicit
    // Settle, does nothing.
    m_active = false;
    const int rest = std::exchange(m_remaining, 0);
    // Without a storage manager (the runtime is ending) the coins stay owed in the store and
    // the next start pays them.
    if (rest == 0 || StorageManager::IsInstanceNull()) return;
    if (hex::Trace::IsOn()) hex::Trace::Line("coins.settled").Field("amount", rest);
    PayToStore(rest);
}

void CoinPromise::PayToStore(int amount) const {
    if (StorageManager::IsInstanceNull()) return;
    StorageManager& storage = StorageManager::Instance();
    if (m_destination == eDestination::Collectable) {
        storage.PayOwedCollectable(m_type, amount);
    } else {
        storage.PayOwedCoins(amount);
    }
}

}  // namespace QuorvGamesSDKSlim::Collectable

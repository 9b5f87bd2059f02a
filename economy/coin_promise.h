#pragma once
// CoinPromise: the coins one send has promised and not yet paid. A send makes one before its
// first icon leaves (the whole amount becomes owed in the store, see StorageManagerBase's
// "coins in the air"), pays each icon's share as the icon lands, and settles the rest at once
// when the flight is cut short: its sender disabled or destroyed (the screen closed, a game
// reset, the application quitting). A promise that is destroyed settles too. What a killed
// process never settled stays owed and is paid at the next start.
//
// Destinations: a collectable kind (the collectable senders) or the coin amount of the coin
// mode (CoinSender, through StorageManagerBase::PromiseCoins). Main thread only. Move-only;
// an empty promise (default-constructed, moved from or settled) pays nothing.

#include <string_view>

#include "framework/config_types.h"

namespace QuorvGamesSDKSlim::Collectable {

class CoinPromise {
public:
    enum class eDestination { Collectable, CoinsAmount };

    CoinPromise() = default;
    // Promises `amount` (owed += amount in the store; traced as "coins.earned" with `reason`).
    static CoinPromise ToCollectable(eCollectableType type, int amount, std::string_view reason);
    static CoinPromise ToCoinsAmount(int amount, std::string_view reason);

    CoinPromise(CoinPromise&& other) noexcept;
    CoinPromise& operator=(CoinPromise&& other) noexcept;
    CoinPromise(const CoinPromise&) = delete;
    CoinPromise& operator=(const CoinPromise&) = delete;
    ~CoinPromise();

    // Pays `share` of what is still owed (never more than that; a share of 0 still writes the
    // amount, so its counter hears of the arrival) and returns what it paid. An empty promise
    // pays nothing and returns 0.
    int Pay(int share);
    // Pays everything still owed at once and empties the promise.
    void Settle();

    int Remaining() const { return m_remaining; }
    bool IsActive() const { return m_active; }

private:
    void PayToStore(int amount) const;

    eDestination m_destination = eDestination::Collectable;
    eCollectableType m_type = eCollectableType::Coin;
    int m_remaining = 0;
    bool m_active = false;
};

}  // namespace QuorvGamesSDKSlim::Collectable

#include "engine/core/static_state.h"

#include <mutex>
#include <utility>
#include <vector>

namespace hex {
namespace {

struct Registry {
    std::mutex mutex;
    std::vector<std::function<void()>> resets;
};

// Built on first use, so static objects of any translation unit may register.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

void RuntimeBoundary::OnReset(std::function<void()> reset) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.resets.push_back(std::move(reset));
}

void RuntimeBoundary::ResetAll() {
    Registry& r = TheRegistry();
    std::vector<std::function<void()>> resets;
    {
        std::lock_guard lock(r.mutex);
        resets = r.resets;
    }
    for (const auto& reset : resets) reset();
}

}  // namespace hex

#include "engine/core/static_state.h"

#include <mutex>
#include <utility>
#include <vector>

namespace hex {
namespace {

struct Registry {
    std::mutex mutex;
    std::vector<std::pair<RuntimeBoundary::ResetId, std::function<void()>>> resets;
    RuntimeBoundary::ResetId next = 1;
};

// Built on first use, so static objects of any translation unit may register.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

RuntimeBoundary::ResetId RuntimeBoundary::OnReset(std::function<void()> reset) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    const ResetId id = r.next++;
    r.resets.emplace_back(id, std::move(reset));
    return id;
}

void RuntimeBoundary::Forget(ResetId id) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    std::erase_if(r.resets, [id](const auto& entry) { return entry.first == id; });
}

void RuntimeBoundary::ResetAll() {
    Registry& r = TheRegistry();
    std::vector<std::function<void()>> resets;
    {
        // Run outside the lock: a reset may register or forget others.
        std::lock_guard lock(r.mutex);
        resets.reserve(r.resets.size());
        for (const auto& entry : r.resets) resets.push_back(entry.second);
    }
    for (const auto& reset : resets) reset();
}

}  // namespace hex

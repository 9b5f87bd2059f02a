/*
 * Gives each object a process-wide instance id and an anchor whose pointer is cleared on
 * destruction, so anchor holders can tell the object is gone.
 */
#include "engine/core/object.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace hex {
namespace {
std::atomic<std::uint64_t> g_nextInstanceId{1};
}

namespace detail {
void NullRefFailure(const char* type) {
    std::fprintf(stderr, "hexdrop: fatal: dereferenced an empty or destroyed Ref<%s>\n", type);
    std::abort();
}
}  // namespace detail

Object::Object(std::string name)
    : m_name(std::move(name)), m_instanceId(g_nextInstanceId.fetch_add(1, std::memory_order_relaxed)) {}

Object::~Object() {
    if (m_anchor) m_anchor->object = nullptr;
}

const std::shared_ptr<detail::Anchor>& Object::GetAnchor() const {
    // Created on first request; one made after MarkDestroyed starts out null.
    if (!m_anchor) m_anchor = std::make_shared<detail::Anchor>(detail::Anchor{m_destroyed ? nullptr : const_cast<Object*>(this)});
    return m_anchor;
}

void Object::MarkDestroyed() {
    m_destroyed = true;
    // Clears the pointer while the object's memory still exists; the destructor covers objects
    // never marked.
    if (m_anchor) m_anchor->object = nullptr;
}

}  // namespace hex

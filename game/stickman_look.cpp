/*
 * Dresses the parent rig and shows the skin's extra objects on enable, then hides those objects on
 * disable.
 */
#include "game/stickman_look.h"

#include "engine/core/game_object.h"
#include "game/stickman_rig.h"

StickmanLook::StickmanLook(std::shared_ptr<hex::Material> body, std::shared_ptr<hex::Material> head, glm::vec3 headScale,
                           std::vector<hex::Ref<hex::GameObject>> extras)
    : m_body(std::move(body)), m_head(std::move(head)), m_headScale(headScale), m_extras(std::move(extras)) {}

void StickmanLook::OnEnable() {
    if (StickmanRig* rig = GetComponentInParent<StickmanRig>()) rig->Dress(m_body, m_head, m_headScale);
    for (const auto& extra : m_extras) {
        if (extra) extra->SetActive(true);
    }
}

// Only the extras are undone here. The rig is not told, so its materials and head scale are left
// for the next enabled look to replace.
void StickmanLook::OnDisable() {
    for (const auto& extra : m_extras) {
        if (extra) extra->SetActive(false);
    }
}

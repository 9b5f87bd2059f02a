#pragma once
// StickmanLook: one skin's look, on the skin's object. While it is enabled (its skin shown)
// the stickman's rig wears it: body and head materials, the head's shape, and the skin's
// accessory and pattern objects, which it shows and hides with itself.

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/material.h"

class StickmanRig;

class StickmanLook final : public hex::Behaviour {
public:
    StickmanLook(std::shared_ptr<hex::Material> body, std::shared_ptr<hex::Material> head, glm::vec3 headScale,
                 std::vector<hex::Ref<hex::GameObject>> extras);

    const std::shared_ptr<hex::Material>& bodyMaterial() const { return m_body; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<hex::Material> m_body;
    std::shared_ptr<hex::Material> m_head;
    glm::vec3 m_headScale;
    std::vector<hex::Ref<hex::GameObject>> m_extras;
};

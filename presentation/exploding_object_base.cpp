/*
 * SetRefs builds two parallel lists, bodies and assembled positions, and Explode walks them by
 * index to put each piece back before throwing it. ResetObject only swaps which model is active,
 * so moved pieces stay where they fell, hidden, until the next Explode. Disabling the component
 * and the core loop reset both go through ResetObject.
 */
#include "presentation/exploding_object_base.h"

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/physics/rigidbody.h"
#include "framework/extension_methods.h"

namespace QuorvGamesSDKSlim::Animation {

void ExplodingObjectBase::SetRefs() {
    Model = QuorvGamesSDKSlim::ExtensionMethods::FindDeepChild<hex::GameObject>(&transform(), k_ModelName);
    ExplodedModel = QuorvGamesSDKSlim::ExtensionMethods::FindDeepChild<hex::GameObject>(&transform(), k_ExplodedModelName);
    // Both lists are cleared together, so gathering again leaves no duplicates, and index i means
    // the same piece in each.
    ExplodedModelPieces.clear();
    ExplodedModelPiecesPos.clear();
    hex::GameObject* exploded = ExplodedModel.Get();
    if (!exploded) return;
    // Only direct children become pieces; anything deeper moves along with its parent.
    for (hex::Transform* piece : exploded->transform().children()) {
        hex::Rigidbody* body = piece->gameObject().GetComponent<hex::Rigidbody>();
        if (!body) body = &piece->gameObject().AddComponent<hex::Rigidbody>();
        m_DummyPiece = body;
        ExplodedModelPieces.emplace_back(body);
        body->SetIsKinematic(true);
        ExplodedModelPiecesPos.push_back(piece->localPosition());
    }
    m_DummyPiece = nullptr;
}

void ExplodingObjectBase::Awake() {
    if (!Model || !ExplodedModel) SetRefs();
    if (!Model || !ExplodedModel) return;
    Model->SetActive(true);
    ExplodedModel->SetActive(false);
    // Covers models set by the builder without their pieces. SetRefs looks both models up by name
    // again, so they need the expected names here too.
    if (ExplodedModelPieces.empty()) SetRefs();
}

void ExplodingObjectBase::OnDisable() { ResetObject(); }

void ExplodingObjectBase::Explode(glm::vec3 ExplosionCenter) {
    hex::GameObject* exploded = ExplodedModel.Get();
    // Returning before the swap keeps the intact model visible when there is nothing to replace
    // it.
    if (!exploded) return;
    if (hex::GameObject* model = Model.Get()) model->SetActive(false);
    exploded->SetActive(true);
    for (std::size_t i = 0; i < ExplodedModelPieces.size(); ++i) {
        m_DummyPiece = ExplodedModelPieces[i];
        hex::Rigidbody* piece = m_DummyPiece.Get();
        if (!piece) continue;
        piece->transform().SetLocalPosition(ExplodedModelPiecesPos[i]);
        // The glm constructor takes w first, so this is the identity rotation.
        piece->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        piece->SetIsKinematic(false);
        // Speeds left from an earlier explosion would otherwise add to the new impulses.
        piece->SetVelocity(glm::vec3(0.0f));
        piece->SetAngularVelocity(glm::vec3(0.0f));
        const float force = hex::Random::Range(ExplosionForceRange.x, ExplosionForceRange.y);
        const float up = hex::Random::Range(ExplosionUpModifierRange.x, ExplosionUpModifierRange.y);
        piece->AddExplosionForce(force, ExplosionCenter, ExplosionRadius, up, hex::ForceMode::Impulse);
        piece->AddForce({hex::Random::Range(-HorizontalForce, HorizontalForce), 0.0f, 0.0f}, hex::ForceMode::Impulse);
        // Braced lists evaluate left to right, so x, y and z are drawn in a fixed order, which a
        // repeatable seeded run needs.
        piece->AddTorque({hex::Random::Range(-Torque, Torque), hex::Random::Range(-Torque, Torque),
                          hex::Random::Range(-Torque, Torque)},
                         hex::ForceMode::Impulse);
    }
    m_DummyPiece = nullptr;
}

void ExplodingObjectBase::ResetObject() {
    if (hex::GameObject* model = Model.Get()) model->SetActive(true);
    if (hex::GameObject* exploded = ExplodedModel.Get()) exploded->SetActive(false);
}

void ExplodingObjectBase::OnCoreLoop_Reset() { ResetObject(); }

}  // namespace QuorvGamesSDKSlim::Animation

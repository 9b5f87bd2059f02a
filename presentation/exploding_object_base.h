#pragma once
// ExplodingObjectBase: an object with an intact model and a broken one. Explode swaps the
// intact model for the broken one and throws its pieces apart with physics; ResetObject swaps
// back. The broken model's children are the pieces; each gets a rigid body (added when it has
// none), kinematic until the explosion, and its local position is recorded so every explosion
// starts from the assembled model.
//
// Object tree: any descendant named "Model" (the intact model) and any named "Exploded Model"
// (its children are the pieces). SetRefs gathers them; when the models were not set by the
// object's builder, the component gathers them itself when it wakes.
//
// Forces are impulses (N s), torques N m s, distances metres. Randomness comes from the
// runtime's generator, so a seeded run explodes the same way.

#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hex {
class AudioClip;
class GameObject;
class Rigidbody;
}  // namespace hex

namespace QuorvGamesSDKSlim::Animation {

class ExplodingObjectBase : public hex::Behaviour {
public:
    static constexpr const char* k_ModelName = "Model";
    static constexpr const char* k_ExplodedModelName = "Exploded Model";

    hex::Ref<hex::GameObject> Model;
    hex::Ref<hex::GameObject> ExplodedModel;
    std::vector<hex::Ref<hex::Rigidbody>> ExplodedModelPieces;
    // Each piece's local position when gathered.
    std::vector<glm::vec3> ExplodedModelPiecesPos;
    // (min, max) of the blast's strength, drawn per piece.
    glm::vec2 ExplosionForceRange{0.0f};
    // (min, max) metres the blast's centre is lowered by, drawn per piece (throws pieces up).
    glm::vec2 ExplosionUpModifierRange{0.0f};
    // [Limit: >= 0] bound of the sideways impulse along world x, drawn in [-bound, bound].
    float HorizontalForce = 0;
    // [Limit: >= 0] bound of each torque component, drawn in [-bound, bound].
    float Torque = 0;
    // [Limit: >= 0] metres; the blast fades to nothing there (0: no fall-off).
    float ExplosionRadius = 0;
    // For the game to play with the explosion; this component plays nothing.
    std::shared_ptr<const hex::AudioClip> ExplosionSound;

    // Finds the two models and gathers the pieces (rigid bodies made kinematic, positions).
    virtual void SetRefs();
    // Shows the broken model and throws its pieces from `ExplosionCenter` (world space).
    virtual void Explode(glm::vec3 ExplosionCenter);
    // Shows the intact model again and hides the broken one.
    virtual void ResetObject();
    virtual void OnCoreLoop_Reset();

protected:
    void Start() override {}
    void Awake() override;
    void OnEnable() override {}
    void OnDisable() override;

    hex::Ref<hex::Rigidbody> m_DummyPiece;
};

}  // namespace QuorvGamesSDKSlim::Animation

#pragma once
// The Bullet side of PhysicsWorld. Private to engine/physics: this header pulls in Bullet.
//
// Tables: colliders and bodies live in slot tables (stable indices, free lists); a Bullet
// object's user index is its collider slot, so the broadphase filter, the ray callbacks and
// the trigger collection get from a Bullet proxy to our data with one index. The world owns
// every Bullet object; components hold only their slot.

#include <array>
#include <cstdint>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_geometry.h"

namespace hex {

inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

namespace detail {

// The components' private physics fields, for the world.
struct PhysicsAccess {
    static int& Slot(Collider& c) { return c.m_slot; }
    static int Slot(const Collider& c) { return c.m_slot; }
    static PhysicsWorld*& World(Collider& c) { return c.m_world; }
    static int& Slot(Rigidbody& b) { return b.m_slot; }
    static PhysicsWorld*& World(Rigidbody& b) { return b.m_world; }

    struct ShapeParams {
        Collider::Shape shape;
        glm::vec3 center;
        glm::vec3 size;
        float radius;
        float height;
        int direction;
        const std::vector<glm::vec3>* vertices;
    };
    static ShapeParams Params(const Collider& c) {
        return {c.m_shape, c.m_center, c.m_size, c.m_radius, c.m_height, c.m_direction, c.m_vertices.get()};
    }
    static bool IsHull(const Collider& c) { return c.m_shape == Collider::Shape::ConvexHull; }
};

}  // namespace detail

// The exact shape of a collider at a scale, in its shape frame.
detail::ShapeGeometry MakeGeometry(const Collider& collider, const glm::vec3& scale);

// How a collider takes part in the world.
enum class ColliderRole : std::uint8_t {
    Static,    // no body: its own fixed collision object, moved when its transform moves
    Body,      // the shape of the enabled Rigidbody on its object
    Follower,  // on a body's object or child but not its shape: moved by its transform
};
// How its collision object moves, for pair filtering.
enum class Motion : std::uint8_t { Static, Kinematic, Dynamic };

struct ColliderRecord {
    Collider* collider = nullptr;  // nullptr: free slot
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> ownObject;  // Static and Follower roles
    btCollisionObject* object = nullptr;           // ownObject, or the body's btRigidBody
    detail::ShapeGeometry geometry;                // exact shape, for queries
    glm::vec3 scale{1.0f};                         // lossy scale the shape was built for
    glm::vec3 scaledCenter{0.0f};                  // center * scale: shape frame offset
    std::uint64_t order = 0;                       // creation order (instance id)
    int body = -1;                                 // Body / Follower: the body slot
    int sync = -1;                                 // index in Impl::sync
    int layer = 0;                                 // as last seen by the broadphase
    ColliderRole role = ColliderRole::Static;
    Motion motion = Motion::Static;
    bool trigger = false;
    bool empty = false;  // a hull of points that span nothing: meets nothing, found by nothing
};

struct BodyRecord {
    Rigidbody* rigidbody = nullptr;  // nullptr: free slot
    Transform* transform = nullptr;
    std::unique_ptr<btRigidBody> body;
    int collider = -1;  // the collider slot whose shape this body uses
    glm::vec3 pendingAngularAcceleration{0.0f};
    glm::vec3 movePosition{0.0f};
    glm::quat moveRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
};

// One collider in the transform scan: what the world last saw of its transform and layer.
struct SyncItem {
    const Transform* transform;
    const GameObject* gameObject;
    std::uint32_t version;
    int layer;
    int slot;
};

struct TriggerEvent {
    enum class Kind : std::uint8_t { Enter, Stay, Exit };
    Collider* a;
    Collider* b;
    int slotA;
    int slotB;
    Kind kind;
};

// Decides which broadphase pairs reach the narrow phase.
struct PairFilter final : btOverlapFilterCallback {
    PhysicsWorld::Impl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter;
    btSphereShape placeholderShape{0.5f};  // a body without a collider: mass props only

    std::vector<ColliderRecord> colliders;
    std::vector<int> freeColliders;
    std::vector<BodyRecord> bodies;
    std::vector<int> freeBodies;
    std::vector<int> activeBodies;  // slots in use, in no particular order
    std::vector<SyncItem> sync;
    // The runtime's change epoch when the poses were last brought up to date; queries skip the
    // walk over every collider while nothing moved. ~0: unknown (colliders came or went).
    std::uint64_t syncedEpoch = ~std::uint64_t{0};

    // Layer a collides with layer b when bit b of collides[a] is set.
    std::array<std::uint32_t, Layers::Count> collides;

    // Trigger pairs (slot pairs, low slot first) touching after the last step, sorted.
    std::vector<std::uint64_t> touching;
    std::vector<std::uint64_t> scratchPairs;
    std::vector<TriggerEvent> pendingExits;  // from colliders that left the world
    // Pairs whose Enter is being delivered but has not reached them yet: if one of their
    // colliders leaves meanwhile, the pair ends unannounced, without an Exit.
    std::vector<std::uint64_t> unannounced;
    std::vector<TriggerEvent> scratchEvents;
    std::vector<std::pair<const std::type_info*, bool>> behaviourTypes;

    btAlignedObjectArray<const btDbvtNode*> rayStack;  // kept, so rays do not allocate
    bool stepping = false;
    bool matrixChanged = false;  // every proxy is filtered again at the next step

    static std::uint64_t PairKey(int a, int b) {
        if (a > b) std::swap(a, b);
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) | static_cast<std::uint32_t>(b);
    }
    static int PairLow(std::uint64_t key) { return static_cast<int>(key >> 32); }
    static int PairHigh(std::uint64_t key) { return static_cast<int>(key & 0xFFFFFFFFu); }

    // Registration (physics_registry.cpp).
    int AddCollider(Collider& collider);
    void RemoveCollider(int slot);
    void RebuildCollider(int slot);
    void Attach(int slot);  // chooses the role and puts the collision object in the world
    void Detach(int slot);  // takes it out, leaving the shape
    void ReattachUnder(const Transform& root);
    int AddBody(Rigidbody& body);
    void RemoveBody(int slot);
    // Kinematic or dynamic, mass, gravity, constraints; puts the body (back) in the world.
    void ApplyBodyType(int slot, bool resetMotion);
    void BuildShape(ColliderRecord& record);
    Rigidbody* FindBodyFor(const Collider& collider) const;
    // Where the shape is: the transform's pose, moved by the scaled centre.
    btTransform ShapeFrame(const ColliderRecord& record) const;

    // Poses (physics_world.cpp).
    // `beforeStep`: the step that follows refreshes the boxes of awake objects itself.
    void PushPose(SyncItem& item, bool beforeStep);
    void SyncTransforms(bool layersToo);
    void PrepareBodies(float dt);  // moves, angular accelerations, drag
    void WriteBack();
    // Places a body so that its object's origin is at `position`; `teleport` also resets the
    // pose a kinematic body's velocity is measured from.
    void SetBodyFrameFromObject(BodyRecord& body, const glm::vec3& position, const glm::quat& rotation,
                                bool teleport);
    glm::vec3 BodyCenterOffset(const BodyRecord& body) const;

    // Triggers (physics_world.cpp).
    // The event of a pair, the older collider (by creation) first.
    TriggerEvent MakeEvent(std::uint64_t key, TriggerEvent::Kind kind) const;
    void CollectTriggers(std::vector<TriggerEvent>& events);
    void DropPairsOf(int slot);
    void Deliver(std::vector<TriggerEvent>& events);
    void Send(GameObject& go, Collider& other, TriggerEvent::Kind kind);
    // Whether a component is a Behaviour, by its dynamic type (cached: a dynamic_cast per
    // component per trigger event adds up on a crowded board).
    bool IsBehaviour(const Component& component);
    void DeliverPendingExits();
    void DeliverExitsOf(const Collider& collider);
    void ForgetExitsOf(const Collider& collider);  // a collider freed without OnDestroy

    bool Collides(int layerA, int layerB) const { return (collides[static_cast<std::size_t>(layerA)] >> layerB) & 1u; }
};

}  // namespace hex

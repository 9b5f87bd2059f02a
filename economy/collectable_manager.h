#pragma once
// CollectableManager: the scene's knowledge of where each collectable kind's counter is, and
// its two ways to show earnings from a point: a flight from any screen or world point to the
// kind's counter (SendCollectables, through the HUD's UniversalCollectableSender) and a
// floating earn message in the world (ShowEarnMessage, pool CollectableEarnMessage).
//
// It lives on the world-space canvas that earn messages are shown on. Its references are set
// once, after the scene is built (SetRefs; a manager that was never set up does it on first
// use):
// 1. m_WorldCanvas: the canvas on the manager's own object;
// 2. m_HUDCanvas, the canvas of the HUD's counters: the HUDManager found among the parent's
//    descendants (at the scene's root, the scene's HUDManager), and the root canvas of its
//    coin counter (ui/hud_layout.h: a canvas above the screens), else the HUD's own canvas;
//    m_CollectableSender, that canvas's descendant "Collectable Sender";
// 3. the default-target map: every CollectableUpdater under the HUD canvas in hierarchy
//    order, under its kind unless the kind is already there (the first counter of a kind is
//    its default target). Counters added later are not registered.
// The game's coin counter sits on a canvas of its own beside the HUD's (ui/hud_layout.h), so
// a sender or a kind the HUD canvas lacks is then looked for among the parent's descendants,
// in hierarchy order: counters under the HUD canvas still come first.
// A kind without a default counter is a configuration error: reported, and the send that
// needed it pays its amount at once instead of flying.

#include <glm/vec3.hpp>

#include "economy/collectable_animation_data.h"
#include "engine/core/object.h"
#include "framework/config_types.h"
#include "framework/serialized_dictionary.h"
#include "framework/singleton.h"

namespace hex {
class Canvas;
}

namespace QuorvGamesSDKSlim::Collectable {

class CollectableUpdater;
class UniversalCollectableSender;

using TypeCollectableUpdaterDictionary = SerializedDictionary<eCollectableType, hex::Ref<CollectableUpdater>>;

class CollectableManager final : public Singleton<CollectableManager> {
public:
    hex::Ref<hex::Canvas> m_HUDCanvas;
    hex::Ref<hex::Canvas> m_WorldCanvas;
    TypeCollectableUpdaterDictionary m_DefaultCollectableTargetDictionary;
    hex::Ref<UniversalCollectableSender> m_CollectableSender;

    // The live manager, or nullptr; unlike Instance() it never makes one.
    static CollectableManager* Find();

    // The reference set-up described above; the scene builder calls it once the HUD exists.
    void SetRefs();

    hex::Canvas* HUDCanvas() const { return m_HUDCanvas.Get(); }
    // The kind's default counter, or nullptr (reported).
    CollectableUpdater* DefaultCollectableTarget(eCollectableType i_CollectableType);

    // Flies `i_SendAmount` of the kind from `i_Position` to its default counter: a screen point
    // in pixels when `i_IsScreenSpace`, else a world position, projected with the main camera.
    void SendCollectables(eCollectableType i_CollectableType, int i_SendAmount, eCollectableSendAnimType i_AnimType,
                          const glm::vec3& i_Position, bool i_IsScreenSpace);
    // Shows a pooled earn message of the amount at the world position, on the world canvas.
    void ShowEarnMessage(eCollectableType i_CollectableType, float i_EarnAmount,
                         eCollectableEarnMessageAnimType i_AnimType, const glm::vec3& i_Position);

protected:
    void OnAwakeEvent() override;

private:
    bool m_refsSet = false;
};

}  // namespace QuorvGamesSDKSlim::Collectable

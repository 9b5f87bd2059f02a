/*
 * Ties a graphic to its object's RectTransform through the m_graphic slot: enabling claims the
 * slot, disabling gives it back.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace hex {

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

Canvas* Graphic::canvas() const { return Canvas::RootOf(transform()); }

void Graphic::OnEnable() {
    RectTransform* rect = rectTransform();
    if (!rect) {
        Log::Error("ui: graphic on '", name(), "' needs a RectTransform (GameObject::CreateWith<RectTransform>); it is not drawn");
        return;
    }
    // The graphic enabled first keeps the slot; a refused one stays unregistered until its
    // OnEnable runs again.
    if (rect->m_graphic && rect->m_graphic != this) {
        Log::Error("ui: '", name(), "' already has a drawn graphic; only one per object is drawn");
        return;
    }
    rect->m_graphic = this;
    m_registered = true;
}

void Graphic::OnDisable() {
    if (!m_registered) return;
    m_registered = false;
    // The identity check keeps this from clearing a slot held by another graphic.
    if (RectTransform* rect = rectTransform(); rect && rect->m_graphic == this) rect->m_graphic = nullptr;
}

}  // namespace hex

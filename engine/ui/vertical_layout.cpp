/*
 * Walks the children once with a running offset y measured down from the top edge, anchoring each
 * active row there, then takes the final offset as the object's own height.
 */
#include "engine/ui/vertical_layout.h"

#include "engine/scene/object.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

void VerticalLayout::apply() {
    float y = padding.w;
    bool first = true;
    for (Transform* child : transform().children()) {
        Object& row = child->object();
        if (!row.activeSelf()) continue;
        auto* place = row.getComponent<RectTransform>();
        if (!place) continue;
        if (!first) y += spacing;
        first = false;
        const float height = place->sizeDelta.y;
        if (controlChildWidth) {
            place->anchorMin = {0.0f, 1.0f};
            place->anchorMax = {1.0f, 1.0f};
            place->sizeDelta.x = -(padding.x + padding.z);
            place->anchoredPosition.x = (padding.x - padding.z) * 0.5f;
        } else {
            place->anchorMin = place->anchorMax = {0.0f, 1.0f};
            place->anchoredPosition.x = padding.x + place->sizeDelta.x * place->pivot.x;
        }
        // The anchor is the parent's top and the position is that of the pivot, so with y 10,
        // height 40 and pivot 0.5 the row gets -10 - 20 = -30.
        place->anchoredPosition.y = -y - height * (1.0f - place->pivot.y);
        y += height;
    }
    y += padding.y;
    if (fitHeight) {
        if (auto* own = getComponent<RectTransform>()) {
            own->anchorMin.y = own->anchorMax.y;
            own->sizeDelta.y = y;
        }
    }
}

}  // namespace engine::ui

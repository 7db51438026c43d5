/*
 * Builds a list from two nested objects: the viewport keeps the fixed size and carries the
 * ScrollView, while the stretched content child stacks the rows, so rows are parented to the
 * returned content.
 */
#include "game/content/scroll_list.h"

#include "engine/scene/object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/vertical_layout.h"
#include "game/content/menu_widgets.h"

namespace game::menuWidgets {

engine::Object& scrollList(engine::Object& parent, const std::string& name, engine::Vec2 position,
                           engine::Vec2 size) {
    // The viewport's faint image is what a drag on the gaps between rows lands on.
    engine::Object& viewport = panel(parent, name, position, size, {0.0f, 0.0f, 0.0f, 0.25f});
    engine::Object& content = viewport.createChild("Content");
    content.addComponent<engine::ui::RectTransform>().stretch();
    auto& stack = content.addComponent<engine::ui::VerticalLayout>();
    stack.spacing = 6.0f;
    stack.padding = {8.0f, 8.0f, 8.0f, 8.0f};
    // The scroll view refers to the content's RectTransform, so that component has to be added
    // first.
    viewport.addComponent<engine::ui::ScrollView>().content =
        *content.getComponent<engine::ui::RectTransform>();
    return content;
}

}  // namespace game::menuWidgets

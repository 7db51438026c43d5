/*
 * Builds a one-message popup and puts it on screen. The template is made once and shared, while a
 * call to showNotice instantiates it anew, fetches the popup component that buildNotice put on the
 * root and hands it the text. The label must therefore be wired to `notification` during the
 * build, before displayNotice runs.
 */
#include "game/content/notice_popup.h"

#include "engine/scene/object.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"
#include "engine/ui/text.h"
#include "game/content/menu_widgets.h"
#include "game/presentation/popup.h"

namespace game {
namespace {

namespace w = menuWidgets;

// Above every screen of the menu and the level, their loading covers included.
constexpr int noticeSortOrder = 60;
const engine::Vec2 panelSize{900.0f, 400.0f};

void buildNotice(engine::Object& root) {
    w::makeCanvas(root, noticeSortOrder);
    auto& notice = root.addComponent<popup>();
    // The handler holds a Ref and tests it, because closing destroys the popup and a plain
    // reference would dangle.
    const engine::Ref<popup> self(notice);
    engine::Object& panel = w::modal(
        root, "Panel", "", panelSize, "OK",
        [self] {
            if (self) self->close();
        },
        "OK");
    notice.notification = w::label(panel, "Text", "", {0.0f, 50.0f},
                                   {panelSize.x - 2.0f * w::look::gap, 240.0f}, w::look::bodySize);
    // A modal panel starts hidden, so without this the notice would exist unseen.
    panel.setActive(true);
}

}  // namespace

const std::shared_ptr<const engine::Template>& noticePopupTemplate() {
    static const std::shared_ptr<const engine::Template> made =
        std::make_shared<const engine::Template>("Notice", buildNotice);
    return made;
}

popup& showNotice(engine::Scene& scene, const std::string& text) {
    auto& shown = *scene.instantiate(*noticePopupTemplate()).getComponent<popup>();
    shown.displayNotice(text);
    return shown;
}

}  // namespace game

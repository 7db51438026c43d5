#pragma once

#include <memory>
#include <string>

namespace engine {
class Scene;
class Template;
}  // namespace engine

namespace game {

class popup;

// The notice popup: a canvas over every other screen of its scene ("Notice") holding a modal
// panel ("Panel") with the notice ("Text") and an "OK" button; the button and the back key
// close it, which destroys it. Made anew for each notice.
const std::shared_ptr<const engine::Template>& noticePopupTemplate();

// A new notice popup in `scene` showing `text`.
popup& showNotice(engine::Scene& scene, const std::string& text);

}  // namespace game

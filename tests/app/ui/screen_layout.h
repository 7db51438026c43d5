#pragma once
// The layout rules every screen keeps at every window size, checked on what the UI would draw:
// no two visible texts overlap, no text leaves the panel it is written on, and every button
// lies inside the window. Texts are measured as the app draws them (DejaVu Sans, the label's
// size, wrap and alignment); a text is visible unless a later, mostly opaque image covers it.

#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "app/text/font_face.h"

namespace engine {
class Runtime;
}

namespace app::testing {

class ScreenLayout {
  public:
    ScreenLayout();
    // Every broken rule at this window size, one line each naming the widgets.
    std::vector<std::string> problems(engine::Runtime& runtime, glm::vec2 window);

  private:
    FontFace regular_;
    FontFace bold_;
};

}  // namespace app::testing

/*
 * Keeps a process-wide stack of open panels, filled on enable and emptied on disable. Each panel
 * polls in update(), and only the topmost reacts to the back key, by raising onBack; closing is
 * left to the handler.
 */
#include "engine/ui/modal_panel.h"

#include <algorithm>
#include <vector>

#include "engine/scene/runtime.h"

namespace engine::ui {
namespace {

// Open panels in the order they opened; the process has one window, so one stack.
std::vector<Ref<ModalPanel>>& openPanels() {
    static std::vector<Ref<ModalPanel>> panels;
    return panels;
}

}  // namespace

ModalPanel* ModalPanel::topmost() {
    auto& panels = openPanels();
    // Prunes empty references first, so back() is a live panel.
    std::erase_if(panels, [](const Ref<ModalPanel>& panel) { return !panel; });
    return panels.empty() ? nullptr : panels.back().get();
}

bool ModalPanel::takeBackPress(Runtime& runtime) {
    return runtime.input().takeKeyUp(Key::Escape);
}

void ModalPanel::onEnable() {
    openPanels().emplace_back(*this);
    showBackdrop(true);
}

void ModalPanel::onDisable() {
    std::erase_if(openPanels(),
                  [this](const Ref<ModalPanel>& panel) { return !panel || panel.get() == this; });
    showBackdrop(false);
}

void ModalPanel::update() {
    // The topmost test must come first: a lower panel would otherwise use up the key release.
    if (topmost() != this || !takeBackPress(runtime())) return;
    onBack.raise();
}

void ModalPanel::showBackdrop(bool shown) {
    if (backdrop) backdrop->setActive(shown);
}

}  // namespace engine::ui

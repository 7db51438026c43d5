#pragma once

#include <memory>

namespace engine {
class Template;
}

namespace game {

struct lootData;

// The equipment drop that enemies leave: a small box that falls and settles (a solid box
// collider and a rigid body), the pickup sphere, one beam per rarity (hidden until the roll
// shows its own) and the lootDrop behaviour with the icons and weapon names of `data`.
std::shared_ptr<const engine::Template> equipmentDropTemplate(const lootData& data);

// The protocol drop: a glowing crate that falls and settles, with the pickup sphere and the
// protocolDrop behaviour.
std::shared_ptr<const engine::Template> protocolDropTemplate(const lootData& data);

}  // namespace game

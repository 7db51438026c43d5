#pragma once
// EmptyListNotice: shows its notice ("No entries yet") exactly while the list's content has no
// active row, so an empty list says so instead of showing nothing.

#include "engine/scene/behaviour.h"
#include "engine/scene/object.h"
#include "engine/scene/ref.h"

namespace engine::ui {

class EmptyListNotice : public Behaviour {
  public:
    Ref<Object> content;
    Ref<Object> notice;

    void onEnable() override { follow(); }
    void update() override { follow(); }

  private:
    void follow();
};

}  // namespace engine::ui

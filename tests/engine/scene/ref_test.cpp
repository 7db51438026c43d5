/*
 * Checks how Ref handles behave over the life of their target. They compare by what they point at
 * now, convert to base types, and read as empty once the target is destroyed. Moving an object to
 * the kept scene is not a destruction, so handles stay filled while the modules of both scenes are
 * notified.
 */
#include "engine/scene/runtime.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct Enemy : Behaviour {
    int hp = 10;
};

TEST(Ref, ComparesByCurrentTargetAndConvertsToBaseTypes) {
    Runtime runtime;
    Object& a = runtime.scene().createObject("a");
    Object& b = runtime.scene().createObject("b");
    Enemy& enemy = a.addComponent<Enemy>();
    Ref<Enemy> first = enemy;
    Ref<Enemy> second = &enemy;
    Ref<Component> base = first;
    Ref<Object> none;
    EXPECT_EQ(first, second);
    EXPECT_TRUE(base == static_cast<Component*>(&enemy));
    EXPECT_FALSE(none);
    EXPECT_EQ(none, nullptr);
    EXPECT_THROW((void)none->name(), std::logic_error);
    EXPECT_EQ(first->hp, 10);
    Ref<Object> objectRef = a;
    EXPECT_NE(objectRef, Ref<Object>(b));
    // Both targets gone: the handles read empty and compare equal to each other and to null.
    runtime.scene().destroy(a);
    // Destroying a took its Enemy along, so first and base are empty as well, although neither
    // refers to the object itself.
    runtime.scene().destroy(b);
    EXPECT_EQ(objectRef, Ref<Object>());
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(base.get(), nullptr);
    objectRef.reset();
    EXPECT_THROW((void)objectRef->name(), std::logic_error);
}

TEST(Ref, KeptObjectMovesBetweenScenesAndModulesAreTold) {
    struct Counter : SceneModule {
        explicit Counter(Scene& s) : SceneModule(s) {}
        int added = 0, removed = 0, enabled = 0, disabled = 0;
        void componentAdded(Component&) override { ++added; }
        void componentRemoved(Component&) override { ++removed; }
        void componentEnabled(Component&) override { ++enabled; }
        void componentDisabled(Component&) override { ++disabled; }
    };
    Runtime runtime;
    // Both modules exist before the object does, so their counts come from live notifications. The
    // old scene hears disabled and removed, the new one added and enabled, while the Enemy stays
    // the same instance.
    auto& here = runtime.scene().module<Counter>();
    auto& kept = runtime.keptScene().module<Counter>();
    Object& o = runtime.scene().createObject("o");
    Ref<Enemy> enemy = o.addComponent<Enemy>();
    runtime.keepAcrossLoads(o);
    EXPECT_EQ(here.added, 1);
    EXPECT_EQ(here.disabled, 1);
    EXPECT_EQ(here.removed, 1);
    EXPECT_EQ(kept.added, 1);
    EXPECT_EQ(kept.enabled, 1);
    EXPECT_TRUE(enemy);
    EXPECT_EQ(runtime.scene().objectCount(), 0u);
    EXPECT_EQ(runtime.keptScene().find("o"), &o);
    EXPECT_TRUE(enemy->isActiveAndEnabled());
}

}  // namespace
}  // namespace engine

/*
 * Moves components through their handlers and keeps the pass lists, the start queue and the
 * destroy queues in step with them. Creation, enabling and activation lead to awaken and goLive;
 * disabling, deactivation and destruction lead to goDead. Each step opens a PassScope, so destroys
 * requested by handlers wait in destroyQueue_ until the outermost scope ends and flushes them. The
 * flags on each component (awoken_, live_, pending_, destroying_) are set before the handlers they
 * guard, because a handler may call back into this class.
 */
#include "engine/scene/lifecycle.h"

#include "engine/platform/scope_exit.h"
#include "engine/scene/contained_call.h"
#include "engine/scene/object.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>

namespace engine {

namespace {

// Seconds of slack for rounding in summed frame times: a destroy due at 2.0 is carried out at
// 1.9999995.
constexpr double kDueTolerance = 1e-6;

// Parents come before their children; destroyNow relies on this when it frees in reverse.
void collectSubtree(Object& root, std::vector<Object*>& out) {
    out.push_back(&root);
    for (Transform* child : root.transform().children())
        collectSubtree(child->object(), out);
}

template <typename Hook>
void tellModules(Scene& scene, Hook&& hook) {
    scene.forEachModule(hook);
}

}  // namespace

bool Lifecycle::Failures::call(Component& component, void (Component::*handler)(),
                               std::string_view name) {
    try {
        (component.*handler)();
        return true;
    } catch (...) {
        reportHandlerFailure(component, name, std::current_exception());
        // Later failures are logged only, so the caller gets the one that came first.
        if (!first_) first_ = std::current_exception();
        return false;
    }
}

void Lifecycle::Failures::rethrowFirst() const {
    if (first_) std::rethrow_exception(first_);
}

// The count of exceptions in flight lets the destructor tell a normal exit from unwinding, even
// when the scope was itself opened during another unwinding.
Lifecycle::PassScope::PassScope(Lifecycle& lifecycle)
    : lifecycle_(lifecycle), uncaught_(std::uncaught_exceptions()) {
    ++lifecycle_.passDepth_;
}

Lifecycle::PassScope::~PassScope() noexcept(false) {
    // Inside a build the flush waits: finishBuild opens a pass of its own, whose end does it.
    // While unwinding, the queue is left for a later pass, since a second exception would end the
    // program.
    if (--lifecycle_.passDepth_ == 0 && lifecycle_.buildDepth_ == 0 &&
        std::uncaught_exceptions() == uncaught_) {
        lifecycle_.flush();
    }
}

Lifecycle::BuildScope::BuildScope(Lifecycle& lifecycle)
    : lifecycle_(lifecycle), uncaught_(std::uncaught_exceptions()) {
    ++lifecycle_.buildDepth_;
}

Lifecycle::BuildScope::~BuildScope() noexcept(false) {
    if (--lifecycle_.buildDepth_ == 0 && std::uncaught_exceptions() == uncaught_) {
        lifecycle_.finishBuild();
    }
}

void Lifecycle::componentCreated(Component& component) {
    Object& object = component.object();
    // A component added to an object that is on its way out goes with it, without handlers.
    if (object.destroying()) component.destroying_ = true;
    // Modules and handlers both wait for finishBuild, so neither sees a half-configured component.
    if (building()) {
        component.pending_ = true;
        built_.push_back(&component);
        return;
    }
    Failures failures;
    {
        PassScope pass(*this);
        tellModules(object.scene(), [&](SceneModule& m) { m.componentAdded(component); });
        if (object.activeInHierarchy() && !component.destroying_) {
            awaken(component, failures);
            // Checked again because awake may have disabled, deactivated or destroyed the
            // component, or switched it off and on, which has already made it live.
            if (component.enabled_ && object.activeInHierarchy() && !component.live_ &&
                !component.destroying_) {
                goLive(component, failures);
            }
        }
    }
    failures.rethrowFirst();
}

// Three sweeps over everything built: modules first, then every awake, then every onEnable, so an
// onEnable can count on the awake of its siblings in the build.
void Lifecycle::finishBuild() {
    Failures failures;
    {
        // Destroys requested by handlers are queued while this scope is open, which keeps the raw
        // pointers in `made` valid.
        PassScope pass(*this);
        std::vector<Component*> made;
        // The swap leaves built_ empty for builds that handlers start during the sweeps.
        made.swap(built_);
        // Cleared for all before the first handler, as enabledChanged and bringUp pass over
        // pending components.
        for (Component* c : made)
            c->pending_ = false;
        for (Component* c : made) {
            if (!c->destroying_) {
                tellModules(c->scene(), [&](SceneModule& m) { m.componentAdded(*c); });
            }
        }
        for (Component* c : made) {
            if (!c->awoken_ && !c->destroying_ && c->object().activeInHierarchy()) {
                awaken(*c, failures);
            }
        }
        for (Component* c : made) {
            if (c->enabled_ && c->awoken_ && !c->live_ && !c->destroying_ &&
                c->object().activeInHierarchy()) {
                goLive(*c, failures);
            }
        }
    }
    failures.rethrowFirst();
}

void Lifecycle::enabledChanged(Component& component) {
    // A pending component only keeps the new flag; finishBuild reads it later.
    if (component.pending_ || component.destroying_) return;
    Failures failures;
    {
        PassScope pass(*this);
        if (component.enabled_) {
            // One that has not awoken waits for bringUp, which runs awake first.
            if (!component.live_ && component.awoken_ && component.object().activeInHierarchy()) {
                goLive(component, failures);
            }
        } else {
            goDead(component, failures);
        }
    }
    failures.rethrowFirst();
}

void Lifecycle::hierarchyChanged(Object& root, bool wasActiveInHierarchy) {
    (void)wasActiveInHierarchy;
    const Transform* parent = root.transform().parent();
    // A root object counts as having an active parent.
    const bool parentActive = parent ? parent->object().activeInHierarchy() : true;
    std::vector<Object*> flipped;
    propagateActive(root, parentActive, flipped);
    // Switching on an object below an inactive parent flips nothing, so no handler runs.
    if (flipped.empty()) return;
    Failures failures;
    {
        PassScope pass(*this);
        // Every flipped object went the same way as the root, so one direction serves the whole
        // list.
        if (root.activeInHierarchy()) {
            bringUp(flipped, failures);
        } else {
            bringDown(flipped, failures);
        }
    }
    failures.rethrowFirst();
}

void Lifecycle::propagateActive(Object& object, bool parentActive, std::vector<Object*>& flipped) {
    const bool active = object.activeSelf_ && parentActive;
    // A child that is switched off itself stays inactive when its parent comes up, and its whole
    // branch is skipped.
    if (active == object.activeInHierarchy_) return;  // nor does anything below change
    object.activeInHierarchy_ = active;
    flipped.push_back(&object);
    for (Transform* child : object.transform_.children_) {
        propagateActive(child->object(), active, flipped);
    }
}

void Lifecycle::bringUp(const std::vector<Object*>& objects, Failures& failures) {
    // Every awake of the subtree before any onEnable, as for a new template.
    for (Object* o : objects) {
        // Indexed, with size and activity read each time: awake may add components, which can move
        // the vector, or deactivate the object.
        for (std::size_t i = 0; i < o->components_.size() && o->activeInHierarchy(); ++i) {
            Component& c = *o->components_[i];
            if (!c.awoken_ && !c.pending_ && !c.destroying_) awaken(c, failures);
        }
    }
    for (Object* o : objects) {
        for (std::size_t i = 0; i < o->components_.size() && o->activeInHierarchy(); ++i) {
            Component& c = *o->components_[i];
            if (c.enabled_ && c.awoken_ && !c.live_ && !c.pending_ && !c.destroying_) {
                goLive(c, failures);
            }
        }
    }
    for (Object* o : objects) {
        // An onEnable may have switched the object off again; modules hear only of those still
        // active.
        if (o->activeInHierarchy()) {
            tellModules(o->scene(), [o](SceneModule& m) { m.objectActivated(*o); });
        }
    }
}

void Lifecycle::bringDown(const std::vector<Object*>& objects, Failures& failures) {
    // Routines of the whole subtree end before the first onDisable, including those of disabled
    // components, which goDead would pass over.
    for (Object* o : objects) {
        for (const auto& c : o->components_) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->stopAllRoutines();
        }
    }
    for (Object* o : objects) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            // An earlier onDisable may have reactivated the object; its components then stay live.
            if (c.live_ && !o->activeInHierarchy()) goDead(c, failures);
        }
    }
    for (Object* o : objects) {
        if (!o->activeInHierarchy()) {
            tellModules(o->scene(), [o](SceneModule& m) { m.objectDeactivated(*o); });
        }
    }
}

void Lifecycle::awaken(Component& component, Failures& failures) {
    // Set before the call so that awake cannot run twice. It stays set after a failure, so
    // onDestroy still runs for that component.
    component.awoken_ = true;
    if (!failures.call(component, &Component::awake, "awake")) component.awakeFailed_ = true;
}

void Lifecycle::goLive(Component& component, Failures& failures) {
    // What a failed awake was to set up is missing: such a component never runs.
    if (component.awakeFailed_) return;
    // Set before onEnable, so a component that disables itself there is properly taken down by
    // goDead.
    component.live_ = true;
    tellModules(component.scene(), [&](SceneModule& m) { m.componentEnabled(component); });
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        if (!b->started_) {
            // Disabling and enabling again before start must not queue it twice.
            if (!b->startQueued_) {
                b->startQueued_ = true;
                startQueue_.push_back(b);
            }
        } else {
            // Only started behaviours join the passes here; for the others runStarts does it after
            // start.
            addToPasses(*b);
        }
    }
    failures.call(component, &Component::onEnable, "onEnable");
}

// Mirrors goLive: onDisable runs first and the modules hear last, so the handler still finds the
// component known to them. Does nothing for a component that is not live.
void Lifecycle::goDead(Component& component, Failures& failures) {
    if (!component.live_) return;
    component.live_ = false;
    if (auto* b = dynamic_cast<Behaviour*>(&component)) removeFromPasses(*b);
    failures.call(component, &Component::onDisable, "onDisable");
    tellModules(component.scene(), [&](SceneModule& m) { m.componentDisabled(component); });
}

void Lifecycle::addToPasses(Behaviour& b) {
    for (PassList& list : passes_) {
        // A mask of 5 (bits 0 and 2) joins the update and lateUpdate lists but not fixedUpdate.
        if (b.takesPart(list.pass())) list.add(b);
    }
}

void Lifecycle::removeFromPasses(Behaviour& b) {
    for (PassList& list : passes_)
        list.remove(b);
}

std::size_t Lifecycle::passSize(Pass pass) const {
    return passes_[static_cast<int>(pass)].size();
}

void Lifecycle::runPass(Pass pass) {
    // Keeps behaviours destroyed by a handler allocated until the walk over the list is over.
    PassScope scope(*this);
    PassList& list = passes_[static_cast<int>(pass)];
    switch (pass) {
        case Pass::Update:
            list.run([](Behaviour& b) { containedCall(b, "update", [&b] { b.update(); }); });
            break;
        case Pass::FixedUpdate:
            list.run(
                [](Behaviour& b) { containedCall(b, "fixedUpdate", [&b] { b.fixedUpdate(); }); });
            break;
        case Pass::LateUpdate:
            list.run(
                [](Behaviour& b) { containedCall(b, "lateUpdate", [&b] { b.lateUpdate(); }); });
            break;
    }
}

void Lifecycle::runStarts() {
    PassScope scope(*this);
    // Behaviours brought up by a start are queued anew and started in this same call; the swap
    // keeps that from disturbing the batch being walked.
    while (!startQueue_.empty()) {
        std::vector<Behaviour*> batch;
        batch.swap(startQueue_);
        for (Behaviour* b : batch) {
            if (!b->startQueued_) continue;
            b->startQueued_ = false;
            // One disabled while waiting is dropped; with startQueued_ cleared, goLive queues it
            // again when it is next enabled.
            if (!b->live_ || b->started_) continue;
            // Set before the call, so start runs once even if it throws or toggles the component.
            b->started_ = true;
            containedCall(*b, "start", [b] { b->start(); });
            // A start that disabled its own behaviour keeps it out of the passes.
            if (b->live_) addToPasses(*b);
        }
    }
}

void Lifecycle::requestDestroy(Object& object, double delaySeconds) {
    if (delaySeconds > 0.0) {
        // At time 12.0 a delay of 2.5 gives a dueAt of 14.5. Until then the object is not marked
        // and works as usual; a zero or negative delay falls through to the immediate path.
        delayed_.push_back({Ref<Object>(object), runtime_.time().time() + delaySeconds});
        return;
    }
    if (object.destroying_) return;
    if (inPass() || building()) {
        // The mark makes repeated requests harmless and tells componentCreated to give new
        // components no handlers.
        object.destroying_ = true;
        destroyQueue_.push_back({Ref<Object>(object), {}});
    } else {
        destroyNow(object);
    }
}

void Lifecycle::requestDestroy(Component& component) {
    if (component.destroying_) return;
    if (inPass() || building()) {
        component.destroying_ = true;
        destroyQueue_.push_back({{}, Ref<Component>(component)});
    } else {
        destroyComponentNow(component);
    }
}

void Lifecycle::flush() {
    // Each destroy below opens a pass whose end calls flush again; the outer loop picks up
    // whatever was added.
    if (flushing_) return;
    flushing_ = true;
    const ScopeExit flushed([this] { flushing_ = false; });
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
        // A copy, since handlers may append to the queue and move its storage. The refs come back
        // empty when an earlier entry already took this one along, for instance a child queued
        // after its parent.
        const Pending pending = destroyQueue_[i];
        if (Object* o = pending.object.get()) {
            destroyNow(*o);
        } else if (Component* c = pending.component.get()) {
            destroyComponentNow(*c);
        }
    }
    destroyQueue_.clear();
}

void Lifecycle::applyDueDestroys() {
    // With the scope open, requestDestroy only queues, so no handler runs while these lists are
    // walked.
    PassScope scope(*this);
    const double now = runtime_.time().time();
    std::vector<Ref<Object>> due;
    std::erase_if(delayed_, [&](const Delayed& d) {
        // Already destroyed some other way; the entry is dropped.
        if (!d.object) return true;
        if (now + kDueTolerance < d.dueAt) return false;
        due.push_back(d.object);
        return true;
    });
    for (const Ref<Object>& object : due) {
        if (object) requestDestroy(*object, 0.0);
    }
}

// Sweeps the whole list once per stage, so every onDisable comes before the first onDestroy.
// Running it again over the same objects repeats no handler, because live_ and awoken_ are cleared
// on the way.
void Lifecycle::retire(const std::vector<Object*>& objects, Failures& failures) {
    for (Object* o : objects) {
        o->destroying_ = true;
        for (const auto& c : o->components_) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->stopAllRoutines();
        }
    }
    for (Object* o : objects) {
        for (std::size_t i = 0; i < o->components_.size(); ++i)
            goDead(*o->components_[i], failures);
    }
    for (Object* o : objects) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            c.destroying_ = true;
            if (c.awoken_) {
                c.awoken_ = false;
                failures.call(c, &Component::onDestroy, "onDestroy");
            }
        }
    }
}

void Lifecycle::destroyNow(Object& root) {
    // A destroy always completes: what its handlers let out is only logged.
    Failures failures;
    PassScope scope(*this);
    std::vector<Object*> objects;
    collectSubtree(root, objects);
    retire(objects, failures);
    // The handlers may have added children or components; those go with the rest.
    objects.clear();
    collectSubtree(root, objects);
    // Only the newcomers still have handlers to run.
    retire(objects, failures);
    for (Object* o : objects) {
        tellModules(o->scene(), [o](SceneModule& m) { m.objectDestroyed(*o); });
        for (const auto& c : o->components_) {
            // A pending component was never announced as added, so its removal is not announced
            // either.
            if (!c->pending_) {
                tellModules(o->scene(), [&c](SceneModule& m) { m.componentRemoved(*c); });
            }
            forget(*c);
        }
    }
    root.transform_.detachFromParent();
    // Children are freed before their parents, and the links are cut by hand so that no transform
    // is left pointing to a freed one.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        Object* o = *it;
        o->transform_.children_.clear();
        o->transform_.parent_ = nullptr;
        // The object dies at the end of each turn of the loop.
        std::unique_ptr<Object> owned = o->scene_->release(*o);
    }
}

void Lifecycle::destroyComponentNow(Component& component) {
    Failures failures;  // only logged, as for an object
    PassScope scope(*this);
    component.destroying_ = true;
    if (auto* b = dynamic_cast<Behaviour*>(&component)) b->stopAllRoutines();
    goDead(component, failures);
    if (component.awoken_) {
        component.awoken_ = false;
        failures.call(component, &Component::onDestroy, "onDestroy");
    }
    // Fetched now, because the component is gone after the erase below.
    Object& object = component.object();
    if (!component.pending_) {
        tellModules(object.scene(), [&](SceneModule& m) { m.componentRemoved(component); });
    }
    forget(component);
    auto& owned = object.components_;
    // Searched for only after the handlers have run, as they may have changed the list.
    auto it = std::find_if(owned.begin(), owned.end(),
                           [&](const auto& c) { return c.get() == &component; });
    if (it != owned.end()) owned.erase(it);
}

// Drops the raw pointers held in the pass lists, startQueue_ and built_; it must run before the
// component is freed. The destroy queues hold refs and need no clearing.
void Lifecycle::forget(Component& component) {
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        removeFromPasses(*b);
        if (b->startQueued_) {
            std::erase(startQueue_, b);
            b->startQueued_ = false;
        }
    }
    if (component.pending_) {
        std::erase(built_, &component);
        component.pending_ = false;
    }
}

// Moves a subtree without running any handler: components stay live and keep their places in the
// pass lists. Only the modules are told, disabled then removed on the old side, added then enabled
// on the new.
void Lifecycle::moveToScene(Object& root, Scene& target) {
    Scene& source = root.scene();
    if (&source == &target) return;
    std::vector<Object*> objects;
    collectSubtree(root, objects);
    for (Object* o : objects) {
        for (const auto& c : o->components_) {
            if (c->live_) tellModules(source, [&c](SceneModule& m) { m.componentDisabled(*c); });
            if (!c->pending_) {
                tellModules(source, [&c](SceneModule& m) { m.componentRemoved(*c); });
            }
        }
    }
    root.transform_.detachFromParent();
    // All objects change hands before the target's modules hear of the first component.
    for (Object* o : objects)
        target.adopt(source.release(*o));
    // Only the root is listed; its descendants are reached through it.
    target.roots_.push_back(&root.transform_);
    for (Object* o : objects) {
        for (const auto& c : o->components_) {
            if (!c->pending_) tellModules(target, [&c](SceneModule& m) { m.componentAdded(*c); });
            if (c->live_) tellModules(target, [&c](SceneModule& m) { m.componentEnabled(*c); });
        }
    }
}

}  // namespace engine

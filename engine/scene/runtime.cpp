/*
 * Drives scenes and frames. A load asked for while handlers or builders are running is parked in
 * pendingLoad_ and carried out later by step or runAsHandler, so that the current scene is not
 * replaced under code that uses it. step sets the clock before it runs the phases, which depend on
 * it; fixedSteps changes the frame's delta for a while and puts it back.
 */
#include "engine/scene/runtime.h"

#include "engine/platform/log.h"
#include "engine/platform/prefs.h"
#include "engine/platform/random.h"
#include "engine/platform/scope_exit.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

// Physics steps are taken while this close to a whole step, so that frame times that are exact
// multiples of the step in decimal do not lose a step to rounding.
constexpr double kStepTolerance = 1e-7;

}  // namespace

Runtime::Runtime(RuntimeSettings settings)
    : settings_(std::move(settings)), current_(std::make_unique<Scene>(*this, kNoBuildIndex)) {}

Runtime::~Runtime() {
    // Handlers still run for what is left, scene first, then what was kept.
    try {
        current_->unload();
        kept_.unload();
    } catch (const std::exception& failure) {
        // An exception leaving a destructor would end the process, so this one stops here.
        log::error("a handler failed while the runtime shut down: {}", failure.what());
    }
}

void Runtime::registerScene(int buildIndex, SceneBuilder builder) {
    if (buildIndex < 0) {
        throw std::invalid_argument(fmt::format("scene build index {} is negative", buildIndex));
    }
    if (!builder) {
        throw std::invalid_argument(fmt::format("scene {} has no builder", buildIndex));
    }
    if (!builders_.emplace(buildIndex, std::move(builder)).second) {
        throw std::invalid_argument(
            fmt::format("a scene is registered at build index {} already", buildIndex));
    }
}

void Runtime::loadScene(int buildIndex) {
    // Checked before parking, so a bad index fails at the caller and pendingLoad_ holds only
    // indexes that loadNow can find.
    if (!builders_.contains(buildIndex)) {
        throw std::out_of_range(
            fmt::format("no scene is registered at build index {}", buildIndex));
    }
    if (loadsWait()) {
        pendingLoad_ = buildIndex;
    } else {
        loadNow(buildIndex);
    }
}

void Runtime::runAsHandler(const std::function<void()>& action) {
    {
        Lifecycle::PassScope pass(lifecycle_);
        action();
    }
    // The inner block has closed its pass by now; inside an outer pass or a frame the load still
    // waits. If the action throws, the request stays pending.
    if (pendingLoad_ && !loadsWait()) loadPending();
}

bool Runtime::loadsWait() const {
    return inFrame_ || loading_ || lifecycle_.inPass() || lifecycle_.building();
}

void Runtime::loadPending() {
    const int index = *pendingLoad_;
    // Cleared before the load, because a builder or handler may ask for another one meanwhile, and
    // that request must survive.
    pendingLoad_.reset();
    loadNow(index);
}

void Runtime::loadNow(int buildIndex) {
    loading_ = true;
    const ScopeExit loaded([this] { loading_ = false; });
    current_->unload();
    current_ = std::make_unique<Scene>(*this, buildIndex);
    {
        Lifecycle::BuildScope build(lifecycle_);
        builders_.at(buildIndex)(*current_);
    }
    Lifecycle::PassScope pass(lifecycle_);
    sceneLoaded_.raise(*current_);
}

void Runtime::keepAcrossLoads(Object& object) {
    if (&object.scene() == &kept_) return;
    // The subtree moves as a whole, and a parent left behind would be in another scene.
    if (object.transform().parent()) object.transform().setParent(nullptr, true);
    lifecycle_.moveToScene(object, kept_);
}

Prefs& Runtime::prefs() {
    if (!prefs_) {
        prefs_ = std::make_unique<Prefs>(settings_.prefsFile.empty() ? Prefs::defaultFile()
                                                                     : settings_.prefsFile);
    }
    return *prefs_;
}

Random& Runtime::random() {
    return Random::global();
}

void Runtime::forEachModule(const std::function<void(SceneModule&)>& hook) {
    // One scope over both scenes: a load asked for by a hook cannot replace current_ during the
    // walk.
    Lifecycle::PassScope pass(lifecycle_);
    kept_.forEachModule(hook);
    current_->forEachModule(hook);
}

void Runtime::fixedSteps() {
    const float step = time_.fixedDeltaTime_;
    fixedAccumulator_ += time_.deltaTime_;
    // Bounded catch-up: at most maximumDeltaTime of physics per frame.
    const int most =
        std::max(1, static_cast<int>(std::floor(time_.maximumDeltaTime_ / step + kStepTolerance)));
    const float frameDelta = time_.deltaTime_;
    const ScopeExit restoreDelta([this, frameDelta] { time_.deltaTime_ = frameDelta; });
    int taken = 0;
    // With a step of 0.02, an empty accumulator and frames of 0.05, the first frame takes 2 steps
    // and leaves 0.01, the second takes 3 and leaves about 0.
    while (fixedAccumulator_ + kStepTolerance >= step && taken < most) {
        time_.deltaTime_ = step;
        lifecycle_.runPass(Pass::FixedUpdate);
        forEachModule([step](SceneModule& m) { m.fixedStep(step); });
        fixedAccumulator_ -= step;
        ++taken;
    }
    // The cap was hit: whole steps still owed are dropped and the fraction is kept. At a step of
    // 0.02 and a cap of 5, a frame of 0.25 leaves 0.15, which becomes about 0.01.
    if (fixedAccumulator_ + kStepTolerance >= step) {
        fixedAccumulator_ = std::fmod(fixedAccumulator_, static_cast<double>(step));
    }
    // A step taken within the tolerance can leave a tiny negative rest.
    fixedAccumulator_ = std::max(fixedAccumulator_, 0.0);
}

void Runtime::step(double dt) {
    if (!std::isfinite(dt) || dt < 0.0) {
        throw std::invalid_argument(
            fmt::format("frame time {} is invalid: it must be a finite number >= 0", dt));
    }
    if (inFrame_) throw std::logic_error("Runtime::step was called from inside a frame");
    inFrame_ = true;
    const ScopeExit endFrame([this] { inFrame_ = false; });

    time_.unscaledDeltaTime_ = static_cast<float>(dt);
    time_.deltaTime_ = static_cast<float>(dt * time_.timeScale_);
    time_.unscaledTime_ += dt;
    time_.time_ += static_cast<double>(time_.deltaTime_);
    ++time_.frameCount_;

    input_.beginFrame();
    {
        Lifecycle::PassScope pass(lifecycle_);
        frameStarted_.raise();
    }
    lifecycle_.runStarts();
    fixedSteps();
    lifecycle_.runPass(Pass::Update);
    {
        Lifecycle::PassScope pass(lifecycle_);
        routines_.resumeDue();
    }
    const float delta = time_.deltaTime_;
    forEachModule([delta](SceneModule& m) { m.afterRoutines(delta); });
    lifecycle_.runPass(Pass::LateUpdate);
    forEachModule([delta](SceneModule& m) { m.lateUpdate(delta); });
    {
        Lifecycle::PassScope pass(lifecycle_);
        rendering_.raise();
    }
    {
        Lifecycle::PassScope pass(lifecycle_);
        routines_.resumeEndOfFrame();
    }
    lifecycle_.applyDueDestroys();
    if (pendingLoad_) {
        // Cleared early so that inFrame() is false for the load's handlers; loading_ keeps further
        // loads waiting.
        inFrame_ = false;
        loadPending();
    }
}

}  // namespace engine

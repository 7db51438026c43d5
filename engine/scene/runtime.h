#pragma once
// Runtime: the process's scene runtime. It holds the current scene (scenes are registered by
// build index as builder functions), the objects kept across scene loads, the frame clock, the
// routines and the platform services, and advances one frame per step(dt):
//
//   input -> frameStarted event -> start -> fixed steps (fixedUpdate, module fixedStep) ->
//   update -> routines -> module afterRoutines -> lateUpdate, module lateUpdate -> rendering
//   event -> end-of-frame routines -> delayed destroys -> pending scene load

#include "engine/input/input.h"
#include "engine/platform/time.h"
#include "engine/routine/routine_scheduler.h"
#include "engine/scene/component_pool.h"
#include "engine/scene/event.h"
#include "engine/scene/lifecycle.h"
#include "engine/scene/scene.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class Prefs;
class Random;

struct RuntimeSettings {
    // The stored preferences file; empty: prefs.json in the user's data folder.
    std::filesystem::path prefsFile;
    std::string applicationVersion = "0.1.0";
};

class Runtime {
  public:
    using SceneBuilder = std::function<void(Scene&)>;

    explicit Runtime(RuntimeSettings settings = {});
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    ~Runtime();

    // Throws std::invalid_argument for a negative index, a missing builder or a taken index.
    void registerScene(int buildIndex, SceneBuilder builder);
    bool hasScene(int buildIndex) const { return builders_.contains(buildIndex); }
    // Replaces the current scene by a fresh one from the builder. Requested during a frame,
    // it happens after the frame (every later step of the frame still runs; the last request
    // wins); outside a frame it happens at once. Throws std::out_of_range for an unknown index.
    void loadScene(int buildIndex);
    std::optional<int> pendingSceneLoad() const { return pendingLoad_; }
    // Runs `action` as a frame runs a handler: a scene load it asks for waits until it has
    // returned (until the frame's end inside a frame), so the objects it works on outlive it.
    void runAsHandler(const std::function<void()>& action);

    // The current scene (an empty scene with kNoBuildIndex before the first load).
    Scene& scene() { return *current_; }
    // The scene of the objects kept across loads.
    Scene& keptScene() { return kept_; }
    // Keeps the object (with its subtree) alive across scene loads. A child is first detached
    // to the root, keeping its world placement.
    void keepAcrossLoads(Object& object);
    // Raised after a scene was built (its objects' awake and onEnable have run).
    Event<Scene&>& sceneLoaded() { return sceneLoaded_; }

    // Advances exactly one frame of `dt` real seconds. Throws std::invalid_argument for a
    // negative or non-finite dt, std::logic_error when called from inside a frame.
    void step(double dt);
    bool inFrame() const { return inFrame_; }

    Time& time() { return time_; }
    const Time& time() const { return time_; }

    // Raised each frame after input was read, before start; services use it to deliver their
    // answers on the main loop.
    Event<>& frameStarted() { return frameStarted_; }
    // Raised each frame where the app renders (after lateUpdate, before end-of-frame routines).
    Event<>& rendering() { return rendering_; }

    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }
    int qualityLevel() const { return qualityLevel_; }
    void setQualityLevel(int level) { qualityLevel_ = level; }
    const std::string& applicationVersion() const { return settings_.applicationVersion; }
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    Input& input() { return input_; }
    // The stored preferences, loaded on first use.
    Prefs& prefs();
    // The process-wide random source.
    Random& random();

    RoutineScheduler& routines() { return routines_; }
    Lifecycle& lifecycle() { return lifecycle_; }

  private:
    friend class Object;

    // Whether a scene load asked for now has to wait (a frame, a build or a load is running).
    bool loadsWait() const;
    void loadPending();
    void loadNow(int buildIndex);
    void forEachModule(const std::function<void(SceneModule&)>& hook);
    void fixedSteps();

    // First, so that it outlives every component of the scenes below.
    ComponentPool componentPool_;
    RuntimeSettings settings_;
    Time time_;
    Lifecycle lifecycle_{*this};
    RoutineScheduler routines_{time_};
    Input input_;
    std::unique_ptr<Prefs> prefs_;
    Scene kept_{*this, kNoBuildIndex};
    std::unique_ptr<Scene> current_;
    std::map<int, SceneBuilder> builders_;
    std::optional<int> pendingLoad_;
    Event<> frameStarted_;
    Event<> rendering_;
    Event<Scene&> sceneLoaded_;
    double fixedAccumulator_ = 0.0;
    int targetFrameRate_ = -1;
    int qualityLevel_ = 0;
    bool quitRequested_ = false;
    bool inFrame_ = false;
    bool loading_ = false;
};

}  // namespace engine

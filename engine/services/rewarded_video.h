#pragma once
// RewardedVideo: the rewarded-video advertising service, as our own local implementation. The
// game initialises it with its game identifier, asks whether a placement is ready, shows one
// and listens for the outcome. Every notification is delivered on the main loop, in the frame
// after the event, never from inside initialize() or show().
//
// The local service: each placement becomes ready readySeconds after initialising (and again
// after each show). Showing a ready placement plays a short in-game video: a countdown of
// videoSeconds with a skip control that may be used once skippableAfterSeconds have passed.
// The app draws it from current(); headless, it runs on the runtime's frame clock (unscaled,
// so a paused game still finishes its video). The result is finished when the countdown ends,
// skipped when skip() is called. Settings make it never ready, fail every show or skip every
// show, for tests.
//
// It lives in the kept scene for the whole process: reach it with RewardedVideo::of(runtime).
// A listener added with an owner is dropped once the owner is destroyed, so a gone button
// never grants its reward again.

#include "engine/scene/event.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_module.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class Runtime;

enum class ShowResult { Failed, Skipped, Finished };

std::string_view toString(ShowResult result);

class RewardedVideoListener {
  public:
    virtual ~RewardedVideoListener() = default;
    virtual void onPlacementReady(const std::string& placementId) { (void)placementId; }
    virtual void onVideoStarted(const std::string& placementId) { (void)placementId; }
    virtual void onVideoFinished(const std::string& placementId, ShowResult result) {
        (void)placementId;
        (void)result;
    }
    virtual void onVideoError(const std::string& message) { (void)message; }
};

enum class RewardedVideoMode {
    Normal,
    // Placements never become ready; a show fails.
    NeverReady,
    // Placements become ready, but every show fails.
    FailShows,
    // Every show is skipped at once.
    SkipShows,
};

// "normal", "never-ready", "fail", "skip": the names PRISMFALL_ADS takes.
std::string_view toString(RewardedVideoMode mode);
// Throws std::invalid_argument naming an unknown name.
RewardedVideoMode rewardedVideoModeNamed(std::string_view name);

struct RewardedVideoSettings {
    // The identifier used when the game does not name one.
    std::string defaultGameId = "prismfall-local";
    std::vector<std::string> placements{"rewardedVideo"};
    RewardedVideoMode mode = RewardedVideoMode::Normal;
    float readySeconds = 1.0f;
    float videoSeconds = 5.0f;
    float skippableAfterSeconds = 2.0f;

    // The defaults, with the mode taken from PRISMFALL_ADS (normal, never-ready, fail, skip)
    // when it is set. Throws std::invalid_argument naming an unknown value.
    static RewardedVideoSettings fromEnvironment();
};

// The video on screen.
struct ShowingVideo {
    std::string placementId;
    float secondsLeft = 0.0f;
    bool skippable = false;
};

class RewardedVideo : public SceneModule {
  public:
    explicit RewardedVideo(Scene& scene);

    // The process's service (made in the kept scene on first use).
    static RewardedVideo& of(Runtime& runtime);

    // Replaces the settings; throws std::invalid_argument for negative times or no placements.
    void configure(RewardedVideoSettings settings);
    const RewardedVideoSettings& settings() const { return settings_; }

    // Starts loading the placements. An empty identifier takes the default one. Calling it
    // again changes nothing.
    void initialize(std::string_view gameId = {});
    bool isInitialized() const { return initialized_; }
    const std::string& gameId() const { return gameId_; }
    // Ready to show now (initialised, loaded and no video on screen).
    bool isReady(std::string_view placementId) const;
    // Shows the placement. When it cannot be shown (not initialised, unknown, not ready or a
    // video already on screen) the listeners hear an error and a failed result.
    void show(std::string_view placementId);
    // The skip control of the video on screen; false when there is none or it cannot be
    // skipped yet.
    bool skip();
    std::optional<ShowingVideo> current() const;

    ListenerHandle addListener(RewardedVideoListener& listener);
    // As above, dropped once `owner` is destroyed.
    ListenerHandle addListener(RewardedVideoListener& listener, Component& owner);
    bool removeListener(ListenerHandle handle);

    void afterRoutines(float dt) override;

  private:
    struct Placement {
        std::string id;
        bool ready = false;
        float loadLeft = 0.0f;
    };
    struct Entry {
        ListenerHandle handle;
        RewardedVideoListener* listener;
        bool owned;
        Ref<Component> owner;
    };

    Placement* find(std::string_view placementId);
    const Placement* find(std::string_view placementId) const;
    void fail(const std::string& placementId, const std::string& message);
    void finish(ShowResult result);
    void post(std::function<void(RewardedVideoListener&)> notification);
    void deliver();
    void startLoading(Placement& placement);

    RewardedVideoSettings settings_;
    std::string gameId_;
    bool initialized_ = false;
    std::vector<Placement> placements_;
    std::optional<ShowingVideo> showing_;
    float shownFor_ = 0.0f;
    std::vector<Entry> listeners_;
    std::uint64_t lastHandle_ = 0;
    std::vector<std::function<void(RewardedVideoListener&)>> pending_;
};

}  // namespace engine

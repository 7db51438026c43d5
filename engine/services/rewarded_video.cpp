/*
 * Simulates a rewarded-video service on the frame clock. initialize() sets up the placements and
 * starts their load countdowns; show() puts a ready placement into showing_, the single video on
 * screen; skip() or the end of the countdown closes it through finish(), which starts the load
 * again. None of these calls a listener directly: they queue notifications in pending_, and
 * afterRoutines() advances the timers and then hands the queue out through deliver().
 */
#include "engine/services/rewarded_video.h"

#include "engine/platform/log.h"
#include "engine/scene/contained_call.h"
#include "engine/scene/runtime.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace engine {

std::string_view toString(ShowResult result) {
    switch (result) {
        case ShowResult::Failed:
            return "failed";
        case ShowResult::Skipped:
            return "skipped";
        case ShowResult::Finished:
            return "finished";
    }
    return "unknown";
}

namespace {

// rewardedVideoModeNamed() searches this list, so a new mode has to be added here as well as to
// toString(), or its name is rejected.
constexpr RewardedVideoMode kModes[] = {RewardedVideoMode::Normal, RewardedVideoMode::NeverReady,
                                        RewardedVideoMode::FailShows, RewardedVideoMode::SkipShows};

}  // namespace

std::string_view toString(RewardedVideoMode mode) {
    switch (mode) {
        case RewardedVideoMode::Normal:
            return "normal";
        case RewardedVideoMode::NeverReady:
            return "never-ready";
        case RewardedVideoMode::FailShows:
            return "fail";
        case RewardedVideoMode::SkipShows:
            return "skip";
    }
    return "unknown";
}

RewardedVideoMode rewardedVideoModeNamed(std::string_view name) {
    for (RewardedVideoMode mode : kModes) {
        if (toString(mode) == name) return mode;
    }
    throw std::invalid_argument(
        fmt::format("'{}' is not one of normal, never-ready, fail, skip", name));
}

RewardedVideoSettings RewardedVideoSettings::fromEnvironment() {
    RewardedVideoSettings settings;
    const char* wanted = std::getenv("PRISMFALL_ADS");
    if (!wanted) return settings;
    try {
        settings.mode = rewardedVideoModeNamed(wanted);
    } catch (const std::invalid_argument& error) {
        throw std::invalid_argument(fmt::format("PRISMFALL_ADS: {}", error.what()));
    }
    return settings;
}

RewardedVideo::RewardedVideo(Scene& scene)
    : SceneModule(scene), settings_(RewardedVideoSettings::fromEnvironment()) {}

RewardedVideo& RewardedVideo::of(Runtime& runtime) {
    return runtime.keptScene().module<RewardedVideo>();
}

void RewardedVideo::configure(RewardedVideoSettings settings) {
    // The negated comparison also catches NaN, which compares false with everything.
    const auto bad = [](float seconds) { return !(seconds >= 0.0f) || !std::isfinite(seconds); };
    if (bad(settings.readySeconds) || bad(settings.videoSeconds) ||
        bad(settings.skippableAfterSeconds)) {
        throw std::invalid_argument(fmt::format(
            "rewarded-video times must be finite and not negative (ready {}, video {}, skippable "
            "after {})",
            settings.readySeconds, settings.videoSeconds, settings.skippableAfterSeconds));
    }
    if (settings.placements.empty())
        throw std::invalid_argument("rewarded-video settings name no placement");
    if (settings.defaultGameId.empty())
        throw std::invalid_argument("rewarded-video default game id is empty");
    settings_ = std::move(settings);
    // Before initialize() there is nothing to rebuild. Afterwards the placements are made afresh
    // and load from the start, even those that were ready; a video on screen plays on, measured
    // against the new times.
    if (!initialized_) return;
    placements_.clear();
    for (const std::string& id : settings_.placements) {
        placements_.push_back({id});
        startLoading(placements_.back());
    }
}

void RewardedVideo::initialize(std::string_view gameId) {
    if (initialized_) {
        log::debug("rewarded video: already initialised with game id \"{}\"", gameId_);
        return;
    }
    gameId_ = gameId.empty() ? settings_.defaultGameId : std::string(gameId);
    initialized_ = true;
    log::info("rewarded video: initialised with game id \"{}\"", gameId_);
    placements_.clear();
    for (const std::string& id : settings_.placements) {
        placements_.push_back({id});
        startLoading(placements_.back());
    }
}

void RewardedVideo::startLoading(Placement& placement) {
    placement.ready = false;
    // Infinity stays infinity however much frame time is taken off, so in this mode the countdown
    // never reaches zero.
    placement.loadLeft = settings_.mode == RewardedVideoMode::NeverReady
                             ? std::numeric_limits<float>::infinity()
                             : settings_.readySeconds;
}

RewardedVideo::Placement* RewardedVideo::find(std::string_view placementId) {
    for (Placement& p : placements_) {
        if (p.id == placementId) return &p;
    }
    return nullptr;
}

const RewardedVideo::Placement* RewardedVideo::find(std::string_view placementId) const {
    return const_cast<RewardedVideo*>(this)->find(placementId);
}

bool RewardedVideo::isReady(std::string_view placementId) const {
    const Placement* placement = find(placementId);
    return initialized_ && !showing_ && placement && placement->ready;
}

void RewardedVideo::show(std::string_view placementId) {
    const std::string id(placementId);
    if (!initialized_)
        return fail(id, fmt::format("cannot show \"{}\": the service is not initialised", id));
    Placement* placement = find(id);
    if (!placement) return fail(id, fmt::format("cannot show \"{}\": no such placement", id));
    if (showing_)
        return fail(id, fmt::format("cannot show \"{}\": a video is already on screen", id));
    if (!placement->ready) return fail(id, fmt::format("cannot show \"{}\": it is not ready", id));
    if (settings_.mode == RewardedVideoMode::FailShows) {
        // A failed show uses up the loaded video: the placement has to load again.
        startLoading(*placement);
        return fail(id, fmt::format("the video of \"{}\" could not be played", id));
    }
    placement->ready = false;
    showing_ = ShowingVideo{id, settings_.videoSeconds, settings_.skippableAfterSeconds <= 0.0f};
    shownFor_ = 0.0f;
    post([id](RewardedVideoListener& l) { l.onVideoStarted(id); });
    // onVideoStarted is queued already, so listeners hear the start and then the skip, although
    // showing_ is cleared before show() returns.
    if (settings_.mode == RewardedVideoMode::SkipShows) finish(ShowResult::Skipped);
}

bool RewardedVideo::skip() {
    if (!showing_ || !showing_->skippable) return false;
    finish(ShowResult::Skipped);
    return true;
}

std::optional<ShowingVideo> RewardedVideo::current() const {
    return showing_;
}

void RewardedVideo::fail(const std::string& placementId, const std::string& message) {
    log::info("rewarded video: {}", message);
    // The error goes first and a Failed result follows, so a listener waiting for onVideoFinished
    // gets an answer to a refused show too. The strings are captured by value because the queue
    // runs after this call has returned.
    post([message](RewardedVideoListener& l) { l.onVideoError(message); });
    post([placementId](RewardedVideoListener& l) {
        l.onVideoFinished(placementId, ShowResult::Failed);
    });
}

void RewardedVideo::finish(ShowResult result) {
    // Needs a video in showing_. The id is copied before reset() destroys it, and the placement
    // may be gone if configure() changed the list during the video.
    const std::string id = showing_->placementId;
    showing_.reset();
    if (Placement* placement = find(id)) startLoading(*placement);
    post([id, result](RewardedVideoListener& l) { l.onVideoFinished(id, result); });
}

ListenerHandle RewardedVideo::addListener(RewardedVideoListener& listener) {
    // Handles count up from 1 and are not reused, so an old handle cannot remove a later listener.
    const ListenerHandle handle{++lastHandle_};
    // The list keeps a bare pointer: without an owner, the listener must be removed before it is
    // destroyed. The false flag tells an entry that never had an owner from one whose owner has
    // gone.
    listeners_.push_back({handle, &listener, false, {}});
    return handle;
}

ListenerHandle RewardedVideo::addListener(RewardedVideoListener& listener, Component& owner) {
    const ListenerHandle handle{++lastHandle_};
    listeners_.push_back({handle, &listener, true, Ref<Component>(owner)});
    return handle;
}

bool RewardedVideo::removeListener(ListenerHandle handle) {
    return std::erase_if(listeners_, [handle](const Entry& e) { return e.handle == handle; }) > 0;
}

void RewardedVideo::post(std::function<void(RewardedVideoListener&)> notification) {
    pending_.push_back(std::move(notification));
}

void RewardedVideo::deliver() {
    std::erase_if(listeners_, [](const Entry& e) { return e.owned && !e.owner; });
    // The queue is taken out first, so anything a listener triggers, such as a new show(), waits
    // for the next delivery and does not change the list being walked.
    const auto notifications = std::move(pending_);
    pending_.clear();
    for (const auto& notify : notifications) {
        // Callbacks may add or remove listeners, so the loop runs over a copy and looks each
        // handle up again. A listener added during one notification misses it but hears the next
        // of the same batch.
        const std::vector<Entry> snapshot = listeners_;
        for (const Entry& entry : snapshot) {
            // A listener removed (or whose owner went) during this delivery hears nothing more.
            const auto still =
                std::find_if(listeners_.begin(), listeners_.end(),
                             [&](const Entry& e) { return e.handle == entry.handle; });
            if (still == listeners_.end() || (still->owned && !still->owner)) continue;
            RewardedVideoListener& listener = *still->listener;
            if (Component* owner = still->owner.get()) {
                containedCall(*owner, "a rewarded-video notification", [&] { notify(listener); });
            } else {
                notify(listener);
            }
        }
    }
}

void RewardedVideo::afterRoutines(float dt) {
    (void)dt;
    const float real = scene().runtime().time().unscaledDeltaTime();
    for (Placement& placement : placements_) {
        // Loading stands still while a video is on screen.
        if (placement.ready || showing_) continue;
        placement.loadLeft -= real;
        if (placement.loadLeft <= 0.0f) {
            placement.ready = true;
            post([id = placement.id](RewardedVideoListener& l) { l.onPlacementReady(id); });
        }
    }
    if (showing_) {
        shownFor_ += real;
        // With a 5 second video skippable after 2, at 1.5 seconds shown 3.5 are left and skip() is
        // refused; at 2 it is allowed; at 5 the video finishes.
        showing_->secondsLeft = std::max(0.0f, settings_.videoSeconds - shownFor_);
        showing_->skippable = shownFor_ >= settings_.skippableAfterSeconds;
        if (showing_->secondsLeft <= 0.0f) finish(ShowResult::Finished);
    }
    // Comes last so that events from this frame's timers go out together with those queued since
    // the previous delivery.
    deliver();
}

}  // namespace engine

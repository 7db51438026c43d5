/*
 * Checks which plays the recording mixer remembers, using a clock that the test moves by hand. One
 * mixer keeps only sounding plays and must stay small over a long session; the other uses the
 * default history and must count them all.
 */
#include "engine/audio/recording_mixer.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

ClipCatalog shortShot() {
    ClipInfo shot;
    shot.name = "shot";
    shot.seconds = 0.5f;
    // The test needs only some accepted kind, so it takes the first one listed.
    shot.kind = ClipCatalog::kinds().front();
    return ClipCatalog({shot});
}

SoundRequest shot(bool loop = false) {
    SoundRequest request;
    request.clip = "shot";
    request.loop = loop;
    return request;
}

TEST(RecordingMixer, ASessionThatKeepsOnlySoundingPlaysStaysSmallAndAnswersAlike) {
    double now = 0.0;
    // The clock captures the local by reference, so adding to it moves the mixer's time.
    RecordingMixer mixer(
        shortShot(), [&now] { return now; }, RecordingMixer::History::soundingOnly);
    const VoiceId music = mixer.play(shot(true));
    VoiceId last = 0;
    // The loop covers 1000 s. A 0.5 s clip started each 0.1 s leaves only about five sounding at
    // once, so the limit of 200 leaves ample room for ended plays not yet dropped.
    for (int i = 0; i < 10000; ++i) {
        now += 0.1;
        last = mixer.play(shot());
    }
    EXPECT_LT(mixer.plays().size(), 200u) << "ended plays are forgotten";
    EXPECT_TRUE(mixer.isPlaying(music)) << "a looping voice sounds until stopped";
    EXPECT_TRUE(mixer.isPlaying(last));
    // Ids are taken to rise by one per play, so ten back is 10 x 0.1 = 1 s ago, twice the clip's
    // length.
    EXPECT_FALSE(mixer.isPlaying(last - 10)) << "a second ago: over";
    mixer.stop(music);
    EXPECT_FALSE(mixer.isPlaying(music));

    RecordingMixer everything(shortShot(), [&now] { return now; });
    for (int i = 0; i < 300; ++i)
        everything.play(shot());
    EXPECT_EQ(everything.playCount("shot"), 300u) << "tests count every play";
}

}  // namespace
}  // namespace engine

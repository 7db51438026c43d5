/*
 * Checks how an audio source turns play, stop, enable and volume calls into records in the mixer.
 * The fixture installs a recording mixer as the global one, and that mixer reads its time from the
 * runtime, so sounds end only as the tests step the runtime. Tests then read the list of plays to
 * see what was started, stopped or never asked for.
 */
#include "engine/audio/audio_source.h"
#include "engine/audio/recording_mixer.h"
#include "engine/scene/runtime.h"

#include <gtest/gtest.h>

#include <memory>

namespace engine {
namespace {

class AudioSourceTest : public ::testing::Test {
  protected:
    // Declared first because the mixer's clock and the player object below both use it, and
    // members are built in this order.
    Runtime runtime;
    std::shared_ptr<RecordingMixer> mixer = std::make_shared<RecordingMixer>(
        ClipCatalog({{"powerup", 0.5f, "powerup"}, {"shot", 0.1f, "shot"}}),
        [this] { return runtime.time().time(); });
    // Keeps the mixer that was installed before, so TearDown can put it back. Otherwise the global
    // mixer would hold a clock that points into a destroyed fixture.
    std::shared_ptr<AudioMixer> previous;
    Object& player = runtime.scene().createObject("player");
    AudioSource& powerupSFX = player.addComponent<AudioSource>("powerup");

    void SetUp() override { previous = setAudioMixer(mixer); }
    void TearDown() override { setAudioMixer(previous); }
};

TEST_F(AudioSourceTest, EveryPlayIsRecordedWithItsSource) {
    Object& gun = runtime.scene().createObject("gun");
    AudioSource& shot = gun.addComponent<AudioSource>("shot");
    powerupSFX.play();
    shot.play();
    shot.play();
    EXPECT_EQ(mixer->playCount("powerup"), 1u);
    EXPECT_EQ(mixer->playCount("shot"), 2u);
    EXPECT_EQ(mixer->playCount("shot", "gun"), 2u);
    EXPECT_EQ(mixer->playCount("shot", "player"), 0u);
    // Playing again restarts: the first voice of the gun was stopped.
    ASSERT_EQ(mixer->plays().size(), 3u);
    // Plays are listed in call order: 0 is the powerup, 1 the gun's first shot, 2 its second.
    // Asserting the size first keeps this index in range.
    EXPECT_TRUE(mixer->plays()[1].stopped);
    EXPECT_TRUE(shot.playing());
}

TEST_F(AudioSourceTest, APlayLastsAsLongAsItsClip) {
    powerupSFX.play();
    for (int i = 0; i < 20; ++i)
        runtime.step(0.02);
    EXPECT_TRUE(powerupSFX.playing());  // 0.4 s of a 0.5 s clip
    // Six more steps make 26 x 0.02 = 0.52 s, just past the 0.5 s clip.
    for (int i = 0; i < 6; ++i)
        runtime.step(0.02);
    EXPECT_FALSE(powerupSFX.playing());

    powerupSFX.loop = true;
    powerupSFX.play();
    // 50 steps are 1 s, twice the clip's length, so only looping can keep it sounding.
    for (int i = 0; i < 50; ++i)
        runtime.step(0.02);
    EXPECT_TRUE(powerupSFX.playing());
    powerupSFX.stop();
    EXPECT_FALSE(powerupSFX.playing());
}

TEST_F(AudioSourceTest, DisabledOrInactiveSourcesStaySilentAndDisablingStopsTheSound) {
    powerupSFX.play();
    powerupSFX.setEnabled(false);
    EXPECT_TRUE(mixer->plays().back().stopped);
    // A play on a disabled source is dropped without an error and leaves no record, so the count
    // stays at 1.
    powerupSFX.play();
    EXPECT_EQ(mixer->playCount("powerup"), 1u);

    powerupSFX.setEnabled(true);
    player.setActive(false);
    powerupSFX.play();
    EXPECT_EQ(mixer->playCount("powerup"), 1u);
    EXPECT_FALSE(powerupSFX.playing());
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysEachTimeTheSourceGoesLive) {
    Object& button = runtime.scene().createObject("button");
    // Made inactive before the source is added, so that playOnAwake is already set when the source
    // first goes live.
    button.setActive(false);
    AudioSource& click = button.addComponent<AudioSource>("shot");
    click.playOnAwake = true;
    EXPECT_EQ(mixer->playCount("shot"), 0u);
    button.setActive(true);
    button.setActive(false);
    button.setActive(true);
    EXPECT_EQ(mixer->playCount("shot"), 2u);
}

TEST_F(AudioSourceTest, VolumeIsClampedAndFollowedByThePlayingVoice) {
    struct Case {
        float asked;
        float kept;
    };
    // Volume is kept within 0 to 1. NaN needs its own case because each ordered comparison with it
    // is false, so a plain clamp would let it through.
    for (const Case c :
         {Case{0.25f, 0.25f}, Case{1.5f, 1.0f}, Case{-2.0f, 0.0f}, Case{std::nanf(""), 0.0f}}) {
        powerupSFX.setVolume(c.asked);
        EXPECT_FLOAT_EQ(powerupSFX.volume(), c.kept) << c.asked;
    }
    powerupSFX.setVolume(0.5f);
    powerupSFX.play();
    powerupSFX.setVolume(0.75f);
    // The recorded request follows the live voice: it started at 0.5 and now reads 0.75.
    EXPECT_FLOAT_EQ(mixer->plays().back().request.volume, 0.75f);
}

TEST_F(AudioSourceTest, AClipMissingFromTheCatalogueIsAnError) {
    Object& crate = runtime.scene().createObject("crate");
    AudioSource& wrong = crate.addComponent<AudioSource>("powerupp");
    try {
        // The source accepts the misspelt clip name when it is created; the error comes at play,
        // and must quote both the clip and the object that asked for it.
        wrong.play();
        FAIL() << "an unknown clip was played";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("\"powerupp\""), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("\"crate\""), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace engine

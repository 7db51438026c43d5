/*
 * Checks the mixer by pulling blocks of samples from it and measuring their energy, then checks
 * how sound is installed with and without an audio device. Time passes for a VoiceMixer only as
 * frames are mixed, so the tests count frames instead of waiting. The installation tests change
 * SDL's driver hint and the engine's global mixer, and put both back before they end.
 */
#include "app/audio/voice_mixer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/audio/sdl_audio_output.h"
#include "engine/audio/recording_mixer.h"

namespace app {
namespace {

// At this rate the 0.1 s "shot" is 800 frames long and the 0.05 s "hum" 400, which the frame
// counts below rely on.
constexpr int kRate = 8000;

engine::ClipCatalog catalog() {
    return engine::ClipCatalog({{"shot", 0.1f, "shot"}, {"hum", 0.05f, "heal"}});
}

// Sums of squared samples, not averages: only blocks of equal length compare fairly, and half the
// amplitude gives a quarter of the value.
struct Loudness {
    float left = 0.0f;
    float right = 0.0f;
};

// Mixes `frames` and measures each channel's energy.
Loudness mixFor(VoiceMixer& mixer, int frames) {
    // Samples are interleaved, left then right, so frame i sits at 2i and 2i + 1.
    std::vector<float> out(static_cast<size_t>(frames) * 2, 0.0f);
    mixer.mix(out.data(), frames);
    Loudness loudness;
    for (int i = 0; i < frames; ++i) {
        loudness.left += out[static_cast<size_t>(i) * 2] * out[static_cast<size_t>(i) * 2];
        loudness.right += out[static_cast<size_t>(i) * 2 + 1] * out[static_cast<size_t>(i) * 2 + 1];
    }
    return loudness;
}

// The source name matters only for the error message that a refused clip produces.
engine::SoundRequest request(const char* clip) {
    engine::SoundRequest r;
    r.clip = clip;
    r.sourceName = "gun";
    return r;
}

TEST(VoiceMixer, AVoicePlaysItsClipOnceAndThenEnds) {
    VoiceMixer mixer(catalog(), kRate, 1.0f);
    engine::VoiceId voice = mixer.play(request("shot"));
    EXPECT_TRUE(mixer.isPlaying(voice));
    Loudness first = mixFor(mixer, 400);  // half of the 0.1 s clip
    EXPECT_GT(first.left, 0.0f);
    EXPECT_FLOAT_EQ(first.left, first.right) << "a plain sound is centred";
    // 400 + 400 frames use up the clip's 800 exactly, so the voice must already have ended here,
    // not one block later.
    mixFor(mixer, 400);
    EXPECT_FALSE(mixer.isPlaying(voice));
    Loudness after = mixFor(mixer, 400);
    EXPECT_EQ(after.left, 0.0f);
}

TEST(VoiceMixer, ALoopingVoicePlaysUntilStopped) {
    VoiceMixer mixer(catalog(), kRate, 1.0f);
    engine::SoundRequest r = request("hum");
    r.loop = true;
    engine::VoiceId voice = mixer.play(r);
    mixFor(mixer, 4000);  // ten times the clip
    EXPECT_TRUE(mixer.isPlaying(voice));
    EXPECT_GT(mixFor(mixer, 400).left, 0.0f);
    mixer.stop(voice);
    EXPECT_FALSE(mixer.isPlaying(voice));
    EXPECT_EQ(mixFor(mixer, 400).left, 0.0f);
}

TEST(VoiceMixer, VolumesScaleTheSignal) {
    VoiceMixer loud(catalog(), kRate, 1.0f);
    VoiceMixer quiet(catalog(), kRate, 0.5f);
    loud.play(request("shot"));
    quiet.play(request("shot"));
    Loudness a = mixFor(loud, 400);
    Loudness b = mixFor(quiet, 400);
    // The tolerance is relative to the louder signal, since the energy sum has no fixed scale.
    EXPECT_NEAR(b.left, a.left * 0.25f, a.left * 1e-4f)
        << "half the amplitude, a quarter of the energy";

    VoiceMixer muted(catalog(), kRate, 1.0f);
    engine::VoiceId voice = muted.play(request("shot"));
    // Here the voice's own volume silences it, while the mixer's overall volume stays at 1.
    muted.setVolume(voice, 0.0f);
    EXPECT_EQ(mixFor(muted, 400).left, 0.0f);
}

TEST(VoiceMixer, PlacedSoundsPanTowardsTheirSideAndFadeWithDistance) {
    VoiceMixer mixer(catalog(), kRate, 1.0f);
    // The listener sits at the origin and the second vector is its right-hand side, so a source at
    // x = 3 belongs in the right channel.
    mixer.setListener({0, 0, 0}, {1, 0, 0});
    engine::SoundRequest right = request("shot");
    right.spatialBlend = 1.0f;
    right.position = {3, 0, 0};
    mixer.play(right);
    Loudness near = mixFor(mixer, 800);
    // Four times the energy is twice the amplitude.
    EXPECT_GT(near.right, near.left * 4.0f);

    // A fresh mixer keeps the nearer shot out of the measurement. The source is now 100 times as
    // far away.
    VoiceMixer far(catalog(), kRate, 1.0f);
    far.setListener({0, 0, 0}, {1, 0, 0});
    right.position = {300, 0, 0};
    far.play(right);
    EXPECT_LT(mixFor(far, 800).right, near.right * 0.1f);
}

TEST(VoiceMixer, AnUnknownClipIsRefusedByName) {
    VoiceMixer mixer(catalog(), kRate, 1.0f);
    try {
        mixer.play(request("trumpet"));
        FAIL();
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("'trumpet'"), std::string::npos);
        EXPECT_NE(std::string(error.what()).find("'gun'"), std::string::npos);
    }
}

TEST(VoiceMixer, AHigherPitchEndsSooner) {
    VoiceMixer mixer(catalog(), kRate, 1.0f);
    engine::SoundRequest fast = request("shot");
    fast.pitch = 2.0f;
    engine::VoiceId voice = mixer.play(fast);
    // At double pitch the 800 samples last 400 frames; the 20 extra leave room for rounding at the
    // end.
    mixFor(mixer, 420);  // just over half the clip's samples
    EXPECT_FALSE(mixer.isPlaying(voice));
}

TEST(SoundOutput, TheDummyDeviceOpensAndBecomesTheMixer) {
    // SDL's dummy device plays nothing but pulls samples like a sound card.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    auto output = installSound(catalog(), 0.8f, [] { return 0.0; });
    // The hint is global to SDL, so it is cleared as soon as the device has been opened.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr);
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(&engine::audioMixer(), output->mixer().get());
    engine::VoiceId voice = engine::audioMixer().play(request("shot"));
    EXPECT_TRUE(engine::audioMixer().isPlaying(voice));
    engine::setAudioMixer(nullptr);
}

TEST(SoundOutput, WithoutADevicePlaysSilentlyAndKeepsClipLengths) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "no-such-driver");
    // Stands in for the clock: the lambda reads it by reference, so assigning to it moves time on.
    double now = 0.0;
    auto output = installSound(catalog(), 0.8f, [&now] { return now; });
    SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr);
    EXPECT_EQ(output, nullptr);
    // The cast proves which mixer took over: the one that records requests without playing them.
    auto* silent = dynamic_cast<engine::RecordingMixer*>(&engine::audioMixer());
    ASSERT_NE(silent, nullptr);
    engine::VoiceId voice = silent->play(request("shot"));
    EXPECT_TRUE(silent->isPlaying(voice));
    now = 0.2;
    EXPECT_FALSE(silent->isPlaying(voice)) << "the 0.1 s clip is over";
    // Even without sound a wrong clip name must be refused, so the mistake shows on machines that
    // have no audio device.
    EXPECT_THROW(silent->play(request("trumpet")), std::invalid_argument);
    // The clock given to installSound refers to a local of this test, so the mixer must not stay
    // installed after it.
    engine::setAudioMixer(nullptr);
}

}  // namespace
}  // namespace app

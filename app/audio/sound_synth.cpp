/*
 * Builds a sound effect by calculation, as one channel of float samples. synthesiseEffect() looks
 * the kind up in a table of maker functions, hands the maker a zeroed buffer and a Context, and
 * lets finish() fade and level the result. Oscillators, filters and the noise source carry state
 * from one sample to the next, so the number and order of calls to them are part of the sound.
 */
#include "app/audio/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <numbers>
#include <stdexcept>
#include <string>

namespace app {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// A small deterministic noise source (xorshift), so effects sound the same on every run.
class Noise {
  public:
    // Folds the seed's bytes into the state one after another, so the order of letters counts. A
    // zero state must be replaced, because the shifts and xors in next() would keep it at zero for
    // ever.
    explicit Noise(std::string_view seed) {
        for (char c : seed)
            state_ = (state_ ^ static_cast<std::uint8_t>(c)) * 0x100000001B3ull;
        if (state_ == 0) state_ = 1;
    }
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        // The top 24 bits give 0 to 16777215; divided by 8388608 and lowered by 1, that is a value
        // from -1 to just under 1.
        return static_cast<float>(state_ >> 40) / static_cast<float>(1u << 23) - 1.0f;
    }

  private:
    std::uint64_t state_ = 0xCBF29CE484222325ull;
};

// One-pole low-pass filter.
class LowPass {
  public:
    // alpha_ is the share of the gap to the input closed per sample: 3000 Hz at a rate of 48000
    // gives 1 - exp(-0.393), about 0.32. A higher cutoff follows the input faster.
    LowPass(float cutoffHz, int sampleRate)
        : alpha_(1.0f - std::exp(-kTwoPi * cutoffHz / static_cast<float>(sampleRate))) {}
    float operator()(float x) { return value_ += alpha_ * (x - value_); }

  private:
    float alpha_;
    float value_ = 0.0f;
};

struct Context {
    int rate;
    size_t count;
    float seconds;
    Noise noise;
    float t(size_t i) const { return static_cast<float>(i) / static_cast<float>(rate); }
    float progress(size_t i) const { return static_cast<float>(i) / static_cast<float>(count); }
};

float decay(float t, float timeConstant) {
    return std::exp(-t / timeConstant);
}
float square(float phase) {
    return std::fmod(phase, 1.0f) < 0.5f ? 1.0f : -1.0f;
}

// A tone whose frequency follows `frequency(t)`, integrated so sweeps stay smooth.
class Oscillator {
  public:
    float sine(float hz, int rate) { return std::sin(kTwoPi * advance(hz, rate)); }
    float pulse(float hz, int rate) { return square(advance(hz, rate)); }

  private:
    float advance(float hz, int rate) {
        // The phase counts cycles, not radians, and wraps below 1 so that it keeps its precision
        // however long the clip is. 880 Hz at a rate of 48000 adds about 0.0183 per sample.
        phase_ = std::fmod(phase_ + hz / static_cast<float>(rate), 1.0f);
        return phase_;
    }
    float phase_ = 0.0f;
};

using Maker = std::function<void(std::vector<float>&, Context&)>;

void shot(std::vector<float>& out, Context& c) {
    Oscillator tone;
    LowPass body(3000.0f, c.rate);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = c.t(i);
        // The pitch starts at 1020 Hz and sinks towards 120 Hz; after 56 ms it is near 451 Hz.
        float hz = 900.0f * std::exp(-t * 18.0f) + 120.0f;
        out[i] = (0.55f * tone.pulse(hz, c.rate) + 0.6f * body(c.noise.next())) * decay(t, 0.035f);
    }
}

void hit(std::vector<float>& out, Context& c) {
    Oscillator thump;
    LowPass soft(1800.0f, c.rate);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = c.t(i);
        out[i] = (0.8f * thump.sine(180.0f - 90.0f * c.progress(i), c.rate) +
                  0.5f * soft(c.noise.next())) *
                 decay(t, 0.04f);
    }
}

void explosion(std::vector<float>& out, Context& c) {
    LowPass rumble(400.0f, c.rate);
    LowPass crack(2500.0f, c.rate);
    Oscillator low;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = c.t(i);
        // One draw feeds both filters, so the crack and the rumble come from the same noise. The
        // crack has a fast decay of its own, while the outer one grows with the clip's length.
        float n = c.noise.next();
        out[i] = (2.2f * rumble(n) + 0.5f * crack(n) * decay(t, 0.05f) +
                  0.4f * low.sine(55.0f, c.rate)) *
                 decay(t, c.seconds * 0.3f);
    }
}

void nova(std::vector<float>& out, Context& c) {
    Oscillator a, b;
    LowPass air(5000.0f, c.rate);
    for (size_t i = 0; i < out.size(); ++i) {
        float p = c.progress(i);
        float hz = 220.0f + 660.0f * p;
        float swell = std::sin(std::numbers::pi_v<float> * p);
        out[i] = (0.45f * a.sine(hz, c.rate) + 0.3f * b.sine(hz * 1.503f, c.rate) +
                  0.25f * air(c.noise.next())) *
                 swell;
    }
}

// Steps through `notes` (in Hz) in equal parts of the clip.
void arpeggio(std::vector<float>& out, Context& c, std::initializer_list<float> notes, bool pulse) {
    Oscillator tone;
    std::vector<float> list(notes);
    // The last note takes the remainder: 10 samples and 4 notes give 2 each, and the fourth note
    // covers samples 6 to 9. The minimum of 1 prevents a division by zero when the clip has fewer
    // samples than notes.
    size_t per = std::max<size_t>(1, out.size() / list.size());
    for (size_t i = 0; i < out.size(); ++i) {
        size_t note = std::min(i / per, list.size() - 1);
        float local = static_cast<float>(i - note * per) / static_cast<float>(c.rate);
        float v = pulse ? tone.pulse(list[note], c.rate) * 0.35f : tone.sine(list[note], c.rate);
        out[i] = v * decay(local, 0.12f) * (1.0f - 0.5f * c.progress(i));
    }
}

void powerup(std::vector<float>& out, Context& c) {
    arpeggio(out, c, {523.25f, 659.25f, 783.99f, 1046.5f}, true);
}

void pickup(std::vector<float>& out, Context& c) {
    arpeggio(out, c, {880.0f, 1318.5f}, false);
}

void lightning(std::vector<float>& out, Context& c) {
    float gate = 1.0f;
    size_t nextFlip = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        if (i >= nextFlip) {
            // Draws lie between -1 and 1, so the gate is fully open about 60% of the time. Each
            // state is then held for 5 to about 18 ms: at a rate of 48000, 240 samples plus up to
            // 640.
            gate = c.noise.next() > -0.2f ? 1.0f : 0.1f;
            nextFlip =
                i + static_cast<size_t>(c.rate / 200 + (c.noise.next() + 1.0f) * c.rate / 150);
        }
        float n = c.noise.next();
        out[i] = 0.9f * n * gate * decay(c.t(i), c.seconds * 0.4f);
    }
}

void burn(std::vector<float>& out, Context& c) {
    LowPass hiss(1200.0f, c.rate);
    for (size_t i = 0; i < out.size(); ++i) {
        // About 1.5% of the samples crackle, the part of the range from -1 to 1 that lies above
        // 0.97.
        float crackle = c.noise.next() > 0.97f ? 0.8f : 0.0f;
        float swell = std::sin(std::numbers::pi_v<float> * c.progress(i));
        out[i] = (1.4f * hiss(c.noise.next()) + crackle * c.noise.next()) * swell;
    }
}

void click(std::vector<float>& out, Context& c) {
    Oscillator tone;
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = 0.7f * tone.sine(2200.0f, c.rate) * decay(c.t(i), 0.008f);
    }
}

void spin(std::vector<float>& out, Context& c) {
    // Ticks that slow down, as a wheel coming to rest.
    Oscillator tone;
    float nextTick = 0.0f;
    float gap = 0.03f;
    float since = 1.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = c.t(i);
        if (t >= nextTick) {
            since = 0.0f;
            // Each pause is 12% longer than the last, so ticks fall at about 0, 0.03, 0.064 and
            // 0.101 s. The tone itself runs on without a break; only its envelope restarts.
            nextTick = t + gap;
            gap *= 1.12f;
        }
        since += 1.0f / static_cast<float>(c.rate);
        out[i] = 0.6f * tone.sine(1600.0f, c.rate) * decay(since, 0.006f);
    }
}

void heal(std::vector<float>& out, Context& c) {
    Oscillator a, b, d;
    for (size_t i = 0; i < out.size(); ++i) {
        float p = c.progress(i);
        float lift = 1.0f + 0.25f * p;
        float swell = std::sin(std::numbers::pi_v<float> * p);
        out[i] = (0.35f * a.sine(392.0f * lift, c.rate) + 0.3f * b.sine(493.9f * lift, c.rate) +
                  0.25f * d.sine(587.3f * lift, c.rate)) *
                 swell;
    }
}

void alarm(std::vector<float>& out, Context& c) {
    Oscillator tone;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = c.t(i);
        // Changes pitch every 0.15 s. One oscillator plays both, so its phase carries over the
        // change.
        float hz = std::fmod(t, 0.3f) < 0.15f ? 880.0f : 660.0f;
        out[i] = 0.4f * tone.pulse(hz, c.rate);
    }
}

const std::map<std::string, Maker, std::less<>>& makers() {
    // std::less<> lets find() take a string_view without building a string first.
    static const std::map<std::string, Maker, std::less<>> all = {
        {"shot", shot},     {"hit", hit},         {"explosion", explosion},
        {"nova", nova},     {"powerup", powerup}, {"lightning", lightning},
        {"burn", burn},     {"click", click},     {"spin", spin},
        {"pickup", pickup}, {"heal", heal},       {"alarm", alarm}};
    return all;
}

// Short fades at both ends so no effect starts or stops with a click, then a peak of 0.9.
void finish(std::vector<float>& out, int rate) {
    // 2 ms, or 96 samples at a rate of 48000, but at most a quarter of the clip so that the two
    // fades never overlap. Levelling comes afterwards, since the fades can lower the peak.
    size_t fade = std::min(out.size() / 4, static_cast<size_t>(rate / 500));
    for (size_t i = 0; i < fade; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(fade);
        out[i] *= g;
        out[out.size() - 1 - i] *= g;
    }
    float peak = 0.0f;
    for (float v : out)
        peak = std::max(peak, std::abs(v));
    if (peak > 0.0f) {
        for (float& v : out)
            v *= 0.9f / peak;
    }
}

}  // namespace

std::vector<float> synthesiseEffect(std::string_view kind, float seconds, std::string_view name,
                                    int sampleRate) {
    auto maker = makers().find(kind);
    if (maker == makers().end()) {
        throw std::invalid_argument("sound effect '" + std::string(name) + "': unknown kind '" +
                                    std::string(kind) + "'");
    }
    // The negated comparison refuses NaN too, and isfinite() stops an infinite length before it is
    // turned into a sample count.
    if (!(seconds > 0.0f) || !std::isfinite(seconds) || sampleRate <= 0) {
        throw std::invalid_argument("sound effect '" + std::string(name) + "': length " +
                                    std::to_string(seconds) + " s is not positive");
    }
    auto count = std::max<size_t>(1, static_cast<size_t>(std::lround(seconds * sampleRate)));
    std::vector<float> samples(count, 0.0f);
    Context context{sampleRate, count, seconds, Noise(name)};
    maker->second(samples, context);
    finish(samples, sampleRate);
    return samples;
}

}  // namespace app

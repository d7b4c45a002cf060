// The default sound effects: each one synthesised from a short recipe
// (an oscillator or noise with a pitch sweep, vibrato, steps, a low-pass
// sweep and a decaying envelope) and written as 16-bit mono PCM WAV.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/inventory.h"
#include "kgen/gen.h"
#include "kgen/rng.h"

namespace {

using kgen::Rng;

// Samples per second, used both to synthesise and in the WAV header. The two must agree, or a
// player would run the sounds at the wrong pitch and length.
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// One row drives one call of Synthesise. f0 is a divisor and so must not be zero, and lp1 must be
// positive wherever lp0 is.
struct Recipe {
  int slot;
  Wave wave;
  float seconds;
  // The sweep spans the whole sound, not each step. From 3000 to 300 it passes about 949 Hz at the
  // halfway point, since equal times give equal ratios.
  float f0, f1;        // pitch sweep, Hz (exponential)
  float noise;         // white noise mixed in, 0..1
  float lp0, lp1;      // low-pass sweep, Hz (0: none)
  float attack;        // seconds
  // 1 falls in a straight line, larger values drop quickly at first, and values below 1 stay loud
  // until near the end.
  float decay;         // envelope exponent: (1 - u)^decay
  // The sine vibrato swings lfoSemis to both sides. The square one alternates between no shift and
  // lfoSemis, so -5 in slot 33 switches between 880 and about 659 Hz.
  float lfoHz, lfoSemis;
  bool lfoSquare;      // vibrato as a two-tone alternation
  int steps;           // equal notes, each one retriggered
  // Applied once more per step: slot 12 plays 400, 504, 635 and 800 Hz.
  float stepRatio;     // pitch factor from one step to the next
  float gain;
};

// Noise with the pitch as its sample-and-hold rate gives the crunch of the
// explosions; the bleeps are stepped sines and squares.
constexpr Recipe kRecipes[] = {
    // slot wave            sec   f0     f1     noise lp0    lp1   att    dec  lfo  semis sq    st ratio gain
    {1, Wave::Noise,     0.35f, 3000, 300,  1.0f, 6000, 500,  0.002f, 2.0f, 0, 0, false, 1, 1, 0.90f},
    {2, Wave::Square,    0.05f, 1400, 700,  0.0f, 0, 0,       0.001f, 1.5f, 0, 0, false, 1, 1, 0.40f},
    {3, Wave::Noise,     0.25f, 2000, 400,  1.0f, 4000, 800,  0.002f, 2.5f, 0, 0, false, 1, 1, 0.80f},
    {4, Wave::Sine,      0.25f, 880, 880,   0.0f, 0, 0,       0.004f, 1.0f, 0, 0, false, 2, 0.75f, 0.70f},
    {5, Wave::Square,    0.40f, 300, 900,   0.0f, 3000, 3000, 0.010f, 0.7f, 14, 0.5f, false, 1, 1, 0.50f},
    {6, Wave::Square,    0.05f, 1000, 500,  0.3f, 0, 0,       0.001f, 1.5f, 0, 0, false, 1, 1, 0.40f},
    {7, Wave::Saw,       0.35f, 600, 1200,  0.0f, 4000, 2000, 0.005f, 1.0f, 12, 1.0f, false, 1, 1, 0.50f},
    {8, Wave::Square,    0.45f, 2000, 1500, 0.0f, 5000, 3000, 0.003f, 0.8f, 30, 2.0f, false, 1, 1, 0.40f},
    {9, Wave::Noise,     1.40f, 1500, 80,   1.0f, 3000, 200,  0.003f, 1.6f, 0, 0, false, 1, 1, 1.00f},
    {10, Wave::Square,   0.14f, 1046, 1046, 0.0f, 5000, 5000, 0.002f, 0.8f, 0, 0, false, 2, 1.5f, 0.40f},
    {11, Wave::Saw,      1.60f, 80, 400,    0.6f, 800, 4000,  0.300f, 0.8f, 0, 0, false, 1, 1, 0.70f},
    {12, Wave::Triangle, 0.40f, 400, 400,   0.0f, 0, 0,       0.003f, 1.0f, 0, 0, false, 4, 1.26f, 0.60f},
    {13, Wave::Sine,     0.45f, 784, 784,   0.0f, 0, 0,       0.003f, 1.0f, 0, 0, false, 3, 1.26f, 0.70f},
    {14, Wave::Square,   0.07f, 2600, 2400, 0.0f, 6000, 6000, 0.001f, 3.0f, 0, 0, false, 1, 1, 0.35f},
    {15, Wave::Square,   0.025f, 1800, 1800, 0.0f, 4000, 4000, 0.001f, 1.0f, 0, 0, false, 1, 1, 0.25f},
    {16, Wave::Noise,    0.25f, 400, 100,   0.5f, 800, 200,   0.002f, 3.0f, 0, 0, false, 1, 1, 0.90f},
    {18, Wave::Square,   0.40f, 900, 300,   0.0f, 3000, 3000, 0.010f, 0.7f, 14, 0.5f, false, 1, 1, 0.50f},
    {19, Wave::Square,   0.90f, 523, 523,   0.0f, 5000, 5000, 0.002f, 0.5f, 6, 0.2f, false, 6, 1.122f, 0.40f},
    {21, Wave::Noise,    1.40f, 1000, 60,   1.0f, 2500, 150,  0.003f, 1.2f, 0, 0, false, 1, 1, 1.00f},
    {22, Wave::Square,   0.12f, 1320, 1320, 0.0f, 5000, 5000, 0.002f, 0.5f, 0, 0, false, 1, 1, 0.35f},
    {23, Wave::Noise,    0.15f, 5000, 1500, 0.7f, 8000, 2000, 0.001f, 3.0f, 0, 0, false, 1, 1, 0.70f},
    {24, Wave::Square,   0.18f, 900, 250,   0.1f, 4000, 2000, 0.001f, 2.0f, 0, 0, false, 1, 1, 0.45f},
    {25, Wave::Saw,      0.45f, 200, 1200,  0.0f, 1500, 6000, 0.300f, 0.3f, 0, 0, false, 1, 1, 0.50f},
    {26, Wave::Saw,      0.80f, 150, 600,   0.7f, 500, 5000,  0.100f, 1.0f, 0, 0, false, 1, 1, 0.70f},
    {27, Wave::Square,   0.45f, 800, 150,   0.0f, 3000, 1000, 0.003f, 1.0f, 0, 0, false, 3, 0.8f, 0.45f},
    {28, Wave::Sine,     0.25f, 1500, 1500, 0.0f, 0, 0,       0.002f, 1.0f, 0, 0, false, 3, 1, 0.55f},
    {29, Wave::Noise,    0.45f, 8000, 3000, 1.0f, 6000, 500,  0.100f, 1.5f, 0, 0, false, 1, 1, 0.70f},
    {30, Wave::Sine,     0.30f, 660, 1320,  0.0f, 0, 0,       0.002f, 2.0f, 0, 0, false, 1, 1, 0.70f},
    {31, Wave::Square,   0.25f, 2000, 2000, 0.0f, 6000, 6000, 0.002f, 1.0f, 0, 0, false, 2, 1, 0.35f},
    {32, Wave::Saw,      0.90f, 300, 200,   0.1f, 3000, 1500, 0.020f, 0.5f, 40, 3.0f, false, 1, 1, 0.50f},
    {33, Wave::Square,   0.17f, 880, 880,   0.0f, 4000, 4000, 0.003f, 0.3f, 24, -5.0f, true, 1, 1, 0.45f},
    {34, Wave::Square,   0.40f, 440, 440,   0.0f, 3000, 3000, 0.003f, 1.0f, 0, 0, false, 2, 2.0f, 0.45f},
    {35, Wave::Triangle, 0.40f, 660, 660,   0.0f, 0, 0,       0.003f, 1.0f, 10, 0.5f, false, 3, 1.5f, 0.60f},
    {36, Wave::Sine,     0.35f, 660, 660,   0.0f, 0, 0,       0.003f, 0.8f, 0, 0, false, 2, 1.5f, 0.70f},
    {37, Wave::Square,   0.15f, 500, 200,   0.4f, 3000, 1000, 0.001f, 2.0f, 0, 0, false, 1, 1, 0.50f},
    {38, Wave::Triangle, 0.40f, 400, 1200,  0.0f, 0, 0,       0.003f, 1.0f, 0, 0, false, 3, 1, 0.60f},
    {39, Wave::Sine,     0.15f, 1200, 1800, 0.0f, 0, 0,       0.002f, 1.5f, 0, 0, false, 1, 1, 0.60f},
    {40, Wave::Sine,     1.80f, 220, 220,   0.0f, 0, 0,       0.005f, 1.2f, 5, 0.15f, false, 4, 1.335f, 0.80f},
    {41, Wave::Noise,    0.15f, 3000, 1000, 0.6f, 5000, 2000, 0.001f, 3.0f, 0, 0, false, 1, 1, 0.60f},
    {42, Wave::Square,   0.45f, 200, 800,   0.0f, 2500, 2500, 0.010f, 0.7f, 10, 0.7f, false, 1, 1, 0.50f},
    {43, Wave::Sine,     0.40f, 990, 990,   0.0f, 0, 0,       0.002f, 1.0f, 0, 0, false, 4, 0.84f, 0.60f},
    {44, Wave::Noise,    0.90f, 800, 100,   0.8f, 3000, 300,  0.002f, 1.3f, 0, 0, false, 1, 1, 1.00f},
    {45, Wave::Sine,     0.45f, 1200, 2400, 0.0f, 0, 0,       0.050f, 1.0f, 16, 1.0f, false, 1, 1, 0.55f},
    {46, Wave::Saw,      1.60f, 110, 110,   0.3f, 2500, 1200, 0.100f, 0.4f, 50, 1.0f, false, 1, 1, 0.60f},
    {47, Wave::Noise,    0.80f, 300, 150,   0.6f, 1500, 800,  0.002f, 3.0f, 0, 0, false, 4, 0.9f, 0.90f},
    {48, Wave::Sine,     0.90f, 200, 2000,  0.0f, 0, 0,       0.200f, 0.6f, 8, 3.0f, false, 1, 1, 0.60f},
};
// Compares only the number of rows. A slot number that matches no recipe is reported by
// GenerateSounds at run time.
static_assert(sizeof(kRecipes) / sizeof(kRecipes[0]) == sizeof(inv::kSounds) / sizeof(inv::kSounds[0]));

// Builds the sound in one pass, each sample going through pitch, oscillator, noise mix, low-pass
// and envelope, and then scales the whole buffer. Random values are drawn in sample order, so
// adding or moving a draw changes the noise that follows it.
std::vector<float> Synthesise(const Recipe& r, Rng& rng) {
  const int n = std::max(1, static_cast<int>(r.seconds * kRate));
  // The division may leave a few samples over, which stay in the last step. Slot 13 has 9922
  // samples and three steps of 3307, so sample 9921 would be step 3 and is held at 2.
  const int stepLen = std::max(1, n / std::max(1, r.steps));
  std::vector<float> out(n);
  // These carry over from sample to sample and are not reset at a step. phase counts in cycles,
  // held is the current noise value, and lp is the filter's last output.
  double phase = 0.0, held = 0.0, lp = 0.0;
  for (int i = 0; i < n; ++i) {
    const double u = static_cast<double>(i) / n;  // 0..1 over the sound
    const int step = std::min(i / stepLen, std::max(1, r.steps) - 1);
    double freq = r.f0 * std::pow(static_cast<double>(r.f1) / r.f0, u) * std::pow(r.stepRatio, step);
    if (r.lfoHz > 0) {
      const double s = std::sin(2.0 * kPi * r.lfoHz * i / kRate);
      const double semis = r.lfoSquare ? (s >= 0 ? r.lfoSemis : 0.0) : s * r.lfoSemis;
      freq *= std::pow(2.0, semis / 12.0);
    }
    const double before = phase;
    // Adding up the phase, rather than computing it from i, keeps the wave continuous while the
    // frequency changes.
    phase += freq / kRate;
    phase -= std::floor(phase);
    double osc = 0.0;
    switch (r.wave) {
      case Wave::Sine: osc = std::sin(2.0 * kPi * phase); break;
      case Wave::Square: osc = phase < 0.5 ? 1.0 : -1.0; break;
      case Wave::Saw: osc = 2.0 * phase - 1.0; break;
      case Wave::Triangle: osc = 4.0 * std::fabs(phase - 0.5) - 1.0; break;
      case Wave::Noise:
        // A drop in phase means a period has ended. This relies on freq staying below kRate; at
        // 8000 Hz a new value comes about every 2.8 samples. Until the first wrap the noise is
        // zero.
        if (phase < before) held = rng.Signed();  // a new value each period
        osc = held;
        break;
    }
    // For Wave::Noise both terms are osc, so the held value passes through whatever r.noise is.
    double v = (1.0 - r.noise) * osc + r.noise * (r.wave == Wave::Noise ? osc : rng.Signed());
    if (r.lp0 > 0) {
      const double cutoff = r.lp0 * std::pow(static_cast<double>(r.lp1) / r.lp0, u);
      // Coefficient of a one-pole low-pass, the share of the gap to the input closed per sample:
      // about 0.82 at 6000 Hz and 0.13 at 500 Hz.
      const double a = 1.0 - std::exp(-2.0 * kPi * cutoff / kRate);
      lp += a * (v - lp);
      v = lp;
    }
    // Envelope of the current step: linear attack, then a power decay.
    const double local = static_cast<double>(i - step * stepLen) / kRate;
    const double len = static_cast<double>(r.steps > 1 ? stepLen : n) / kRate;
    double env;
    // An attack of zero never gets here, so the division needs no guard.
    if (local < r.attack) {
      env = local / r.attack;
    } else {
      // The lower bound keeps the divisor positive when the attack fills the step. The clamp
      // covers samples left over after the last step, where 1 - w would turn negative and pow with
      // a fractional exponent would give NaN.
      const double w = std::clamp((local - r.attack) / std::max(1e-6, len - r.attack), 0.0, 1.0);
      env = std::pow(1.0 - w, r.decay);
    }
    out[i] = static_cast<float>(v * env);
  }
  // Normalise to the recipe's gain and end on silence.
  float peak = 0.0f;
  for (float s : out) peak = std::max(peak, std::fabs(s));
  // The loudest sample ends at 0.9 times the gain, so 0.81 for slot 1. A buffer of zeros stays
  // zero instead of dividing by zero.
  const float scale = peak > 0 ? r.gain * 0.9f / peak : 0.0f;
  for (float& s : out) s *= scale;
  return out;
}

// Low byte first, as WAV requires: 22050 is 0x5622 and is stored as 22 56. Bits above the
// sixteenth are dropped.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
// The terminating null is not written, so a tag must bring its own padding, like the space in
// "WAVEfmt ".
void PutTag(std::vector<uint8_t>& b, const char* tag) {
  for (const char* c = tag; *c; ++c) b.push_back(static_cast<uint8_t>(*c));
}

std::vector<uint8_t> WavFile(const std::vector<float>& samples) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> b;
  b.reserve(44 + dataBytes);
  PutTag(b, "RIFF");
  // Counts everything after the first eight bytes: 4 for WAVE, 24 for the format chunk, 8 for the
  // data chunk's header, then the samples.
  Put32(b, 36 + dataBytes);
  PutTag(b, "WAVEfmt ");
  // Length of the format chunk's body, the six fields that follow.
  Put32(b, 16);
  Put16(b, 1);          // PCM
  Put16(b, 1);          // mono
  Put32(b, kRate);
  Put32(b, kRate * 2);  // bytes per second
  Put16(b, 2);          // block align
  Put16(b, 16);         // bits per sample
  PutTag(b, "data");
  Put32(b, dataBytes);
  for (float s : samples) {
    // Full scale maps to 32767 on both sides, so -32768 does not occur. The clamp keeps the value
    // within int16_t.
    const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    Put16(b, static_cast<uint16_t>(static_cast<int16_t>(v)));
  }
  return b;
}

}  // namespace

// Carries on after a missing recipe or a failed write, so one run reports every missing recipe.
// The result is true only if all sounds succeeded.
bool GenerateSounds(const std::string& dataDir) {
  bool ok = true;
  for (const inv::Sound& s : inv::kSounds) {
    const Recipe* recipe = nullptr;
    for (const Recipe& r : kRecipes)
      if (r.slot == s.slot) recipe = &r;
    if (!recipe) {
      std::fprintf(stderr, "kgen: no recipe for sound slot %d (%s)\n", s.slot, s.name);
      ok = false;
      continue;
    }
    // A fresh generator seeded from the slot makes each sound's noise independent of the others
    // and of their order, so editing one recipe leaves the rest unchanged.
    Rng rng(0x5E00 + static_cast<uint64_t>(s.slot));
    // &= does not short-circuit, so the file is still generated and written when ok is already
    // false.
    ok &= WriteDataFile(dataDir + "/wav/" + s.name, WavFile(Synthesise(*recipe, rng)), false);
  }
  return ok;
}

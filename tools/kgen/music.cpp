// The default music: one short looping tune per file, synthesised from a
// table (key, scale, tempo, chord progression, voices) and encoded as Ogg
// Vorbis. Every voice is rendered into a circular buffer, so the tails of the
// last notes ring on into the first bar and the loop has no seam.
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/data/inventory.h"
#include "kgen/gen.h"
#include "kgen/rng.h"

namespace {

using kgen::Rng;

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
// Quality for the variable-bitrate setup, on libvorbis's scale of -0.1 to 1.0.
constexpr float kQuality = 0.2f;

enum Scale { kMinor, kMajor, kDorian, kPhrygian };

// Semitones above the tonic for each scale degree. The rows are indexed by Scale, so they must
// stay in the enum's order.
constexpr int kScaleSteps[4][7] = {
    {0, 2, 3, 5, 7, 8, 10},  // natural minor
    {0, 2, 4, 5, 7, 9, 11},  // major
    {0, 2, 3, 5, 7, 9, 10},  // dorian
    {0, 1, 3, 5, 7, 8, 10},  // phrygian
};

enum Lead { kLeadSquare, kLeadSaw, kLeadTriangle };

struct Tune {
  const char* file;
  int root;          // MIDI note of the key's tonic (octave 3)
  Scale scale;
  int bpm;
  // Degrees count from 0, the tonic: {0, 5, 2, 6} puts its chords on the first, sixth, third and
  // seventh notes of the scale.
  int chords[4];     // scale degrees, one chord a bar
  Lead lead;
  int drive;         // drums: 0 soft, 1 straight, 2 busy
  int bassStyle;     // 0 roots on eighths, 1 octave jumps, 2 long notes
  // Fixes both the melody and the drum noise, so a new value gives a different tune over the same
  // chords.
  uint64_t seed;
};

constexpr Tune kTunes[] = {
    {"STAGE1-1.ogg", 57, kMinor, 150, {0, 5, 2, 6}, kLeadSquare, 1, 1, 0xA101},
    {"boss1.ogg", 52, kPhrygian, 165, {0, 0, 5, 6}, kLeadSaw, 2, 0, 0xA102},
    {"STAGE2-1.ogg", 50, kDorian, 140, {0, 3, 0, 6}, kLeadSquare, 1, 1, 0xA201},
    {"boss2.ogg", 48, kMinor, 170, {0, 5, 3, 4}, kLeadSaw, 2, 0, 0xA202},
    {"STAGE3-1.ogg", 53, kMajor, 126, {0, 4, 5, 3}, kLeadTriangle, 1, 2, 0xA301},
    {"boss3.ogg", 55, kMinor, 160, {0, 6, 5, 4}, kLeadSaw, 2, 0, 0xA302},
    {"STAGE4-1.ogg", 59, kMinor, 145, {0, 5, 6, 0}, kLeadSquare, 1, 1, 0xA401},
    {"boss4.ogg", 57, kPhrygian, 175, {0, 1, 0, 6}, kLeadSaw, 2, 0, 0xA402},
    {"bonus.ogg", 48, kMajor, 155, {0, 5, 3, 4}, kLeadSquare, 1, 1, 0xA801},
    {"STAGE5-1.ogg", 52, kDorian, 138, {0, 6, 3, 0}, kLeadTriangle, 1, 1, 0xA501},
    {"boss5-1.ogg", 54, kMinor, 168, {0, 3, 4, 4}, kLeadSaw, 2, 0, 0xA502},
    {"boss5-2.ogg", 50, kMinor, 172, {0, 5, 6, 4}, kLeadSquare, 2, 0, 0xA503},
    {"STAGE6-1.ogg", 56, kPhrygian, 132, {0, 1, 0, 6}, kLeadSquare, 1, 2, 0xA601},
    {"boss6.ogg", 49, kMinor, 170, {0, 6, 5, 6}, kLeadSaw, 2, 0, 0xA602},
    {"boss7.ogg", 57, kPhrygian, 180, {0, 1, 6, 1}, kLeadSaw, 2, 0, 0xA701},
    {"ending-1.ogg", 50, kMajor, 100, {0, 4, 5, 3}, kLeadTriangle, 0, 2, 0xA901},
};
// Only the counts are compared here; GenerateMusic matches the names at run time.
static_assert(sizeof(kTunes) / sizeof(kTunes[0]) == sizeof(inv::kMusic) / sizeof(inv::kMusic[0]));

// Equal temperament around note 69 at 440 Hz: note 57, an octave lower, gives 220 Hz.
double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// The MIDI note of scale degree d (any integer; 7 is the next octave).
int Degree(const Tune& t, int d) {
  // Rounds down for negative degrees too, which plain division would not: d = -1 gives octave -1
  // and idx 6, the scale's last step below the tonic. idx therefore stays within 0..6.
  const int octave = (d >= 0) ? d / 7 : -((6 - d) / 7);
  const int idx = d - octave * 7;
  return t.root + 12 * octave + kScaleSteps[t.scale][idx];
}

// The circular buffer all voices add into. Its size is the exact loop length, and it must not be
// zero, since Add takes the index modulo the size.
class Mix {
 public:
  explicit Mix(size_t n) : buf_(n, 0.0f) {}
  size_t size() const { return buf_.size(); }
  void Add(size_t i, float v) { buf_[i % buf_.size()] += v; }
  std::vector<float>& data() { return buf_; }

 private:
  std::vector<float> buf_;
};

// Expects phase in [0, 1). Square and saw peak at 0.6 and the triangle at 1, which evens out the
// louder sound of the bright waves.
float Osc(Lead wave, double phase) {
  switch (wave) {
    case kLeadSquare: return phase < 0.5 ? 0.6f : -0.6f;
    case kLeadSaw: return static_cast<float>(2.0 * phase - 1.0) * 0.6f;
    case kLeadTriangle: return static_cast<float>(4.0 * std::fabs(phase - 0.5) - 1.0);
  }
  return 0.0f;
}

// A pitched note with a short attack, an exponential decay and a release
// that ends it cleanly; `lowpass` 0..1 smooths bright waves.
void Note(Mix& mix, double startSec, double lenSec, double hz, Lead wave, float gain,
          double decayPerSec, double vibrato, double lowpass) {
  const size_t start = static_cast<size_t>(startSec * kRate);
  const size_t len = static_cast<size_t>(lenSec * kRate);
  // At most 551 samples (25 ms), or a quarter of a shorter note. Below 4 samples it is 0, and the
  // release branch is then never entered, so nothing divides by zero.
  const size_t release = std::min<size_t>(len / 4, kRate / 40);
  // The decay as a factor per sample, so that the loop multiplies instead of calling exp each
  // time.
  const double fall = std::exp(-decayPerSec / kRate);
  double phase = 0.0, lp = 0.0, decay = 1.0;
  for (size_t i = 0; i < len; ++i) {
    const double t = static_cast<double>(i) / kRate;
    double step = hz / kRate;
    // Vibrato waits 0.12 s, so short notes stay steady. It swings 5.5 times a second, and its
    // depth is in semitones: 0.25 bends a quarter of a semitone each way.
    if (vibrato > 0 && t > 0.12) step *= std::pow(2.0, std::sin(2.0 * kPi * 5.5 * t) * vibrato / 12.0);
    phase += step;
    phase -= std::floor(phase);
    double env = std::min(1.0, t / 0.005) * decay;
    decay *= fall;
    // Falls from 1 at the first release sample to 1/release at the last, so the note stops without
    // a click.
    if (i + release >= len) env *= static_cast<double>(len - i) / release;
    double v = Osc(wave, phase);
    if (lowpass > 0) {
      // One-pole filter: each sample moves lp by this fraction towards the wave, so smaller values
      // sound duller; 0 turns the filter off.
      lp += lowpass * (v - lp);
      v = lp;
    }
    mix.Add(start + i, static_cast<float>(v * env * gain));
  }
}

void Kick(Mix& mix, double at, float gain) {
  const size_t start = static_cast<size_t>(at * kRate);
  const size_t len = kRate / 6;
  double phase = 0.0;
  for (size_t i = 0; i < len; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The pitch drops from 135 Hz towards 45 Hz. Summing the steps, rather than computing phase
    // from t, keeps the sweep continuous.
    phase += (45.0 + 90.0 * std::exp(-t * 30.0)) / kRate;
    mix.Add(start + i, static_cast<float>(std::sin(2.0 * kPi * phase) * std::exp(-t * 18.0) * gain));
  }
}

void Snare(Mix& mix, double at, float gain, Rng& rng) {
  const size_t start = static_cast<size_t>(at * kRate);
  const size_t len = kRate / 6;
  double phase = 0.0;
  for (size_t i = 0; i < len; ++i) {
    const double t = static_cast<double>(i) / kRate;
    phase += 190.0 / kRate;
    // Noise for the rattle and a 190 Hz tone for the body; the tone dies away faster. Every sample
    // draws from rng, so a changed length shifts all later draws.
    const double v = rng.Signed() * 0.7 * std::exp(-t * 22.0) +
                     std::sin(2.0 * kPi * phase) * 0.4 * std::exp(-t * 35.0);
    mix.Add(start + i, static_cast<float>(v * gain));
  }
}

void Hat(Mix& mix, double at, float gain, Rng& rng) {
  const size_t start = static_cast<size_t>(at * kRate);
  const size_t len = kRate / 25;
  double prev = 0.0;
  for (size_t i = 0; i < len; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double n = rng.Signed();
    const double high = n - prev;  // a first difference: only the hiss
    prev = n;
    mix.Add(start + i, static_cast<float>(high * 0.5 * std::exp(-t * 90.0) * gain));
  }
}

// A one-bar melody figure: eighth-note slots, chord tones on the beats,
// scale steps between, some slots held or rests.
struct MelodyNote {
  int slot, length, degree;
};

// Builds one bar by walking its eight slots, choosing each next degree from the current one. With
// `cadence` the bar closes on the chord's root, an octave up.
std::vector<MelodyNote> Figure(Rng& rng, int chord, bool cadence) {
  std::vector<MelodyNote> notes;
  int slot = 0;
  int degree = chord + 7 + (rng.Below(3) * 2);
  while (slot < 8) {
    int length = rng.Chance(35) ? 2 : 1;
    if (slot + length > 8) length = 8 - slot;
    // A held note may jump from slot 5 to 7, hence the >= and the length taken from what remains
    // of the bar.
    if (cadence && slot >= 6) {
      notes.push_back({slot, 8 - slot, chord + 7});
      break;
    }
    // The draw comes before the slot test, so slot 0 uses one up as well, though it always sounds.
    if (!rng.Chance(15) || slot == 0) notes.push_back({slot, length, degree});
    slot += length;
    // slot has already advanced, so this asks about the next note: even slots fall on a beat.
    const bool onBeat = slot % 2 == 0;
    if (onBeat) {
      const int tones[3] = {chord, chord + 2, chord + 4};
      // Finds the chord tone nearest the current degree within two octaves; a tie keeps the one
      // found first. With chord 0 and degree 10, both 9 and 11 are one away, and 9 wins.
      int best = tones[0] + 7;
      for (int tone : tones)
        for (int oct = 7; oct <= 14; oct += 7)
          if (std::abs(tone + oct - degree) < std::abs(best - degree)) best = tone + oct;
      degree = best + (rng.Chance(30) ? (rng.Chance(50) ? 2 : -2) : 0);
    } else {
      degree += rng.Chance(50) ? 1 : -1;
    }
    degree = std::clamp(degree, 5, 16);
  }
  return notes;
}

std::vector<float> Render(const Tune& t) {
  // One generator serves the figures first and the drums afterwards, so reordering or adding draws
  // changes everything that follows.
  Rng rng(t.seed);
  const double beat = 60.0 / t.bpm;
  const double bar = beat * 4;
  // Whole four-bar phrases, enough for at least 20 seconds. At 150 bpm a phrase lasts 6.4 s, so 4
  // phrases make 25.6 s, or 564480 samples.
  const int phrases = static_cast<int>(std::ceil(20.0 / (bar * 4)));
  const int bars = phrases * 4;
  Mix mix(static_cast<size_t>(std::llround(bars * bar * kRate)));

  // Two melodies, A and B, each a phrase of four figures; played A B A B'.
  std::vector<MelodyNote> melody[2][4];
  // Only B's fourth bar gets the cadence. A tune of three phrases, as at 126 bpm, plays A B A and
  // loops back into A.
  for (int m = 0; m < 2; ++m)
    for (int b = 0; b < 4; ++b) melody[m][b] = Figure(rng, t.chords[b], m == 1 && b == 3);

  const Lead leadWave = t.lead;
  const double leadLp = leadWave == kLeadTriangle ? 0.0 : 0.35;
  for (int b = 0; b < bars; ++b) {
    const double t0 = b * bar;
    const int chord = t.chords[b % 4];
    const int phrase = b / 4;
    // Bass.
    for (int e = 0; e < 8; ++e) {
      if (t.bassStyle == 2 && e % 4 != 0) continue;
      const int deg = chord + ((t.bassStyle == 1 && e % 2 == 1) ? 7 : 0);
      const double len = t.bassStyle == 2 ? beat * 2 : beat * 0.5;
      // An octave below the chord, with a strong low-pass to take the edge off the saw. The long
      // notes decay more slowly so that they last their half bar.
      Note(mix, t0 + e * beat * 0.5, len * 0.95, MidiHz(Degree(t, deg) - 12), kLeadSaw, 0.45f,
           t.bassStyle == 2 ? 1.0 : 4.0, 0.0, 0.12);
    }
    // Arpeggio on sixteenths over the chord.
    const int arp[4] = {0, 2, 4, 7};
    for (int s = 0; s < 16; ++s) {
      // Runs up the four chord notes on one beat and down on the next: 0 1 2 3, then 3 2 1 0.
      const int up = (s / 4) % 2 == 0 ? s % 4 : 3 - s % 4;
      Note(mix, t0 + s * beat * 0.25, beat * 0.24, MidiHz(Degree(t, chord + arp[up])),
           kLeadTriangle, t.drive == 0 ? 0.10f : 0.13f, 10.0, 0.0, 0.0);
    }
    // Lead: A in even phrases, B in odd ones; the first phrase and the last
    // rest half the time so the loop breathes.
    const int which = phrase % 2;
    // Drops the lead from the second and fourth bars of the first phrase, except in the soft
    // tunes, whose few drums would leave those bars bare.
    const bool thin = phrase == 0 && b % 2 == 1 && t.drive != 0;
    if (!thin) {
      for (const MelodyNote& n : melody[which][b % 4]) {
        Note(mix, t0 + n.slot * beat * 0.5, n.length * beat * 0.5 * 0.92,
             MidiHz(Degree(t, n.degree)), leadWave, 0.30f, 1.5, 0.25, leadLp);
      }
    }
    // Drums.
    for (int q = 0; q < 4; ++q) {
      const double at = t0 + q * beat;
      if (t.drive == 0) {
        if (q == 0) Kick(mix, at, 0.5f);
        if (q == 2) Hat(mix, at, 0.6f, rng);
        continue;
      }
      // Straight drums kick on beats 1 and 3, busy ones on all four; the snare takes 2 and 4 in
      // both. Busy drums also add hats on the sixteenths around the offbeat one.
      if (q % 2 == 0 || t.drive == 2) Kick(mix, at, 0.65f);
      if (q % 2 == 1) Snare(mix, at, 0.35f, rng);
      Hat(mix, at + beat * 0.5, 0.5f, rng);
      if (t.drive == 2) Hat(mix, at + beat * 0.25, 0.35f, rng);
      if (t.drive == 2) Hat(mix, at + beat * 0.75, 0.35f, rng);
    }
  }
  // A reference into mix, so the return below copies the samples before mix is destroyed.
  std::vector<float>& out = mix.data();
  float peak = 0.0f;
  for (float s : out) peak = std::max(peak, std::fabs(s));
  // Scales the loudest sample to 0.8, leaving headroom for overshoot in the lossy encoding. A
  // silent buffer is left alone to avoid dividing by zero.
  if (peak > 0)
    for (float& s : out) s *= 0.8f / peak;
  return out;
}

// Copies at once, because the page points into the stream's own buffers, which later calls reuse.
void AppendPage(std::vector<uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

// Encodes mono samples as one complete Ogg stream appended to `out`. It returns false only when
// the encoder refuses the settings, at which point only vi needs clearing.
bool Encode(const std::vector<float>& pcm, int serial, const char* title, std::vector<uint8_t>& out) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 1, kRate, kQuality) != 0) {
    vorbis_info_clear(&vi);
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "TITLE", title);
  vorbis_comment_add_tag(&vc, "ARTIST", "KelvasH");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, serial);

  ogg_packet header, comments, codebooks;
  // A decoder needs these three packets first and in this order. The flush below ends their last
  // page, so the audio starts on a fresh one, as the format requires.
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  ogg_page page;
  while (ogg_stream_flush(&os, &page) != 0) AppendPage(out, page);

  constexpr size_t kChunk = 4096;
  size_t pos = 0;
  bool done = false;
  while (!done) {
    const size_t n = std::min(kChunk, pcm.size() - pos);
    if (n == 0) {
      // Writing zero samples marks the end of input; the encoder then releases its last blocks and
      // flags the final packet.
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      std::memcpy(buffer[0], pcm.data() + pos, n * sizeof(float));
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      pos += n;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      // No packet is passed because the bitrate manager takes the block and hands out the finished
      // packets below.
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page) != 0) {
          AppendPage(out, page);
          if (ogg_page_eos(&page)) done = true;
        }
      }
    }
    // Ends the loop even if no end-of-stream page appeared, after writing out whatever the stream
    // still holds.
    if (n == 0 && !done) {
      while (ogg_stream_flush(&os, &page) != 0) AppendPage(out, page);
      done = true;
    }
  }
  // The block and the encoder state go before vi, which the state still refers to.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return true;
}

}  // namespace

// Carries on after a failed tune, so one run reports every problem, and returns false if any
// failed.
bool GenerateMusic(const std::string& dataDir) {
  bool ok = true;
  int serial = 1;
  for (const Tune& t : kTunes) {
    bool listed = false;
    for (const char* name : inv::kMusic) listed |= std::strcmp(name, t.file) == 0;
    if (!listed) {
      std::fprintf(stderr, "kgen: tune %s is not in the inventory\n", t.file);
      ok = false;
      continue;
    }
    std::vector<uint8_t> bytes;
    if (!Encode(Render(t), serial++, t.file, bytes)) {
      std::fprintf(stderr, "kgen: encoding %s failed\n", t.file);
      ok = false;
      continue;
    }
    // &= does not short-circuit, so the file is written even when an earlier tune has failed.
    ok &= WriteDataFile(dataDir + "/music/" + t.file, bytes, false);
  }
  return ok;
}

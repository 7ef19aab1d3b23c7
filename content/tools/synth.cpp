/*
 * Turns a text recipe into 16-bit mono samples. loadEffects reads it line by line; each layer line
 * is checked and rendered at once, added into one floating-point buffer shared by the layers of
 * the open effect. The end line passes that buffer to finish, which removes DC, fades, normalises
 * and converts it. Range checks sit in the parser, and render relies on them for its divisions and
 * vowel lookups. measure works separately, on finished samples.
 */
#include "synth.h"

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <map>
#include <sstream>

#include "files.h"

namespace {

constexpr double kPi = 3.14159265358979;

// One voice, with the defaults for settings a recipe leaves out. A negative f1 or index1 means no
// glide: render then holds f0 or index.
struct Layer {
  std::string wave = "sine";
  double f0 = 440, f1 = -1, at = 0, dur = 0.1, amp = 0.5, attack = 0.003, curve = 2, lp = 0, vib = 0,
         depth = 0, duty = 0.5;
  // Phase modulation by a sine at ratio x the pitch; the index glides from
  // index to index1 (bells: bright at the strike, mellow as they ring).
  double ratio = 0, index = 0, index1 = -1;
  // Vowel formants: the wave is passed through three resonances that glide
  // from vowel to vowel1; fscale raises them all (a small creature's voice).
  std::string vowel, vowel1;
  double fscale = 1;
};

struct Formants {
  double f[3], gain[3];
};

// Centre frequencies (Hz) and relative levels of the first three formants.
const std::map<std::string, Formants> kVowels = {
    {"a", {{730, 1090, 2440}, {1.0, 0.50, 0.25}}}, {"e", {{530, 1840, 2480}, {1.0, 0.45, 0.30}}},
    {"i", {{270, 2290, 3010}, {1.0, 0.35, 0.30}}}, {"o", {{570, 840, 2410}, {1.0, 0.60, 0.15}}},
    {"u", {{300, 870, 2240}, {1.0, 0.30, 0.10}}},  {"n", {{250, 1200, 2400}, {0.6, 0.08, 0.05}}}};

// A two-pole band-pass with unit gain at its centre (RBJ constant peak).
struct Resonator {
  double b0 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  // Sets only the coefficients and keeps the sample history, so a gliding formant can be retuned
  // in mid-sound. The cap, 9922.5 Hz, holds the centre below half the sample rate.
  void tune(double f, double bandwidth) {
    f = std::min(f, 0.45 * kSampleRate);
    const double w = 2 * kPi * f / kSampleRate, q = f / bandwidth;
    const double alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
    b0 = alpha / a0;
    a1 = -2 * std::cos(w) / a0;
    a2 = (1 - alpha) / a0;
  }
  double step(double x) {
    double y = b0 * x - b0 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// Correction that rounds off a unit step at phase 0 over one sample either
// side, so that saw and square carry no aliased harmonics worth hearing.
double blep(double p, double dt) {
  // Just after the step the correction climbs from -1 to 0. At 441 Hz dt is 0.02, so p = 0.01
  // gives 0.5 + 0.5 - 0.25 - 1 = -0.25. Callers cap dt at 0.5 so that the two zones cannot
  // overlap.
  if (p < dt) {
    p /= dt;
    return p + p - p * p - 1;
  }
  if (p > 1 - dt) {
    p = (p - 1) / dt;
    return p * p + p + p + 1;
  }
  return 0;
}

void render(const Layer& L, std::vector<double>& mix, uint32_t seed) {
  const int start = static_cast<int>(L.at * kSampleRate);
  const int n = static_cast<int>(L.dur * kSampleRate);
  // The buffer only grows, so a short layer never cuts off a longer one mixed before it.
  if (mix.size() < static_cast<size_t>(start + n)) mix.resize(static_cast<size_t>(start + n), 0.0);
  double phase = 0, lpState = 0;
  // Scrambles the seed so that layers with neighbouring seeds start their noise far apart;
  // unsigned overflow wraps by design of the language.
  uint32_t rng = seed * 747796405u + 2891336453u;
  const double f1 = L.f1 > 0 ? L.f1 : L.f0;
  const double index1 = L.index1 >= 0 ? L.index1 : L.index;
  double modPhase = 0;
  const Formants* va = L.vowel.empty() ? nullptr : &kVowels.at(L.vowel);
  const Formants* vb = L.vowel1.empty() ? va : &kVowels.at(L.vowel1);
  Resonator res[3];
  for (int i = 0; i < n; ++i) {
    double t = double(i) / n;
    // Equal times give equal pitch ratios: from 440 to 880 Hz the midpoint is about 622 Hz, not
    // 660.
    double f = L.f0 * std::pow(f1 / L.f0, t);
    if (L.vib > 0) f *= std::pow(2.0, L.depth * std::sin(2 * kPi * L.vib * i / kSampleRate) / 12.0);
    // Phase is accumulated in cycles and wrapped to [0, 1), so a changing pitch bends the wave
    // without a jump.
    phase += f / kSampleRate;
    phase -= std::floor(phase);
    double p = phase;
    if (L.ratio > 0) {
      modPhase += f * L.ratio / kSampleRate;
      modPhase -= std::floor(modPhase);
      // The index is in radians, hence the division by 2 pi to get cycles. Modulation shifts p
      // alone and leaves the running phase untouched.
      p += (L.index + (index1 - L.index) * t) * std::sin(2 * kPi * modPhase) / (2 * kPi);
      p -= std::floor(p);
    }
    double v;
    if (L.wave == "sine") v = std::sin(2 * kPi * p);
    else if (L.wave == "tri") v = 4 * std::fabs(p - 0.5) - 1;
    else if (L.wave == "square") {
      // q moves the falling edge to phase 0, where blep expects its step: with duty 0.25, p = 0.25
      // gives q = 1, which wraps to 0. That edge goes down, so its correction is subtracted.
      const double dt = std::min(0.5, f / kSampleRate), q = p + 1 - L.duty;
      v = 0.8 * ((p < L.duty ? 1 : -1) + blep(p, dt) - blep(q - std::floor(q), dt));
    } else if (L.wave == "saw")
      v = 2 * p - 1 - blep(p, std::min(0.5, f / kSampleRate));
    else {
      // The parser admits no other wave name, so this branch is noise. Sixteen middle bits of the
      // generator map to -1 up to just below 1.
      rng = rng * 1664525u + 1013904223u;
      v = ((rng >> 8) & 0xFFFF) / 32768.0 - 1.0;
      if (L.lp > 0) {
        double a = 1 - std::exp(-2 * kPi * L.lp / kSampleRate);
        lpState += a * (v - lpState);
        // Make-up gain for the power the low-pass removes: a cut-off of 2756.25 Hz gives 2, and
        // below about 689 Hz the cap of 4 applies.
        v = lpState * std::min(4.0, std::sqrt(kSampleRate / (2 * L.lp)));
      }
    }
    if (va) {
      // The formants move every 32 samples: smooth enough, and cheap.
      if (i % 32 == 0)
        for (int k = 0; k < 3; ++k) {
          double fk = (va->f[k] + (vb->f[k] - va->f[k]) * t) * L.fscale;
          // Bandwidth widens with frequency: a 730 Hz formant gets 60 + 43.8 = 103.8 Hz. The first
          // pass, at i = 0, tunes the filters before they are stepped.
          res[k].tune(fk, 60 + 0.06 * fk);
        }
      double out = 0;
      for (int k = 0; k < 3; ++k) out += res[k].step(v) * (va->gain[k] + (vb->gain[k] - va->gain[k]) * t);
      v = out * 2;
    }
    double env = L.attack > 0 ? std::min(1.0, (double(i) / kSampleRate) / L.attack) : 1.0;
    // The decay spans the whole layer: with curve 2 the level is a quarter at half time.
    env *= L.curve > 0 ? std::pow(1 - t, L.curve) : 1.0;
    mix[static_cast<size_t>(start + i)] += v * env * L.amp;
  }
}

// Takes the mix by value and filters that copy in place, leaving the caller's buffer alone.
std::vector<int16_t> finish(std::vector<double> m, double peak) {
  // Remove DC with a gentle high-pass, then fade the ends.
  double prevIn = 0, prevOut = 0;
  const double r = 1 - 2 * kPi * 25.0 / kSampleRate;
  for (double& x : m) {
    double y = x - prevIn + r * prevOut;
    prevIn = x;
    prevOut = y;
    x = y;
  }
  // Fade the ends in and out, then take out what is left of the mean in the
  // shape of the same window, so that the ends stay silent.
  const size_t fade = std::min<size_t>(m.size() / 4, kSampleRate / 200);
  std::vector<double> window(m.size(), 1.0);
  for (size_t i = 0; i < fade; ++i) window[i] = window[m.size() - 1 - i] = double(i) / fade;
  double mean = 0, windowMean = 0;
  for (size_t i = 0; i < m.size(); ++i) {
    m[i] *= window[i];
    mean += m[i];
    windowMean += window[i];
  }
  if (windowMean > 0)
    for (size_t i = 0; i < m.size(); ++i) m[i] -= mean / windowMean * window[i];
  // The tiny floor keeps a silent mix from dividing by zero below.
  double top = 1e-9;
  for (double x : m) top = std::max(top, std::fabs(x));
  std::vector<int16_t> out(m.size());
  for (size_t i = 0; i < m.size(); ++i) out[i] = static_cast<int16_t>(std::lround(m[i] / top * peak * 32767));
  return out;
}

}  // namespace

// Appends to out as each effect ends, so after a failure the effects completed earlier are still
// there and error tells where parsing stopped.
bool loadEffects(const std::string& path, std::vector<Effect>& out, std::string& error) {
  std::string text;
  if (!readText(path, text)) {
    error = "cannot read " + path;
    return false;
  }
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  Effect cur;
  std::vector<double> mix;
  double peak = 0.7;
  bool open = false;
  // Counts layers across the whole file, so results repeat from run to run, but inserting a layer
  // changes the noise of those after it.
  uint32_t seed = 1;
  while (std::getline(in, line)) {
    ++lineNo;
    std::istringstream ls(line);
    std::string word;
    if (!(ls >> word) || word[0] == '#') continue;
    auto fail = [&](const std::string& what) {
      error = path + ":" + std::to_string(lineNo) + ": " + what;
      return false;
    };
    if (word == "effect") {
      if (open) return fail("effect inside effect");
      cur = Effect{};
      if (!(ls >> cur.number >> cur.name) || cur.number < 0 || cur.number > 40) return fail("expected effect N NAME");
      // Mix and peak start afresh here, so a peak line counts only after its effect line. It
      // applies to the whole effect, before or after the layers.
      mix.clear();
      peak = 0.7;
      open = true;
    } else if (word == "peak") {
      if (!(ls >> peak) || peak <= 0 || peak > 0.95) return fail("peak must be in (0, 0.95]");
    } else if (word == "layer") {
      if (!open) return fail("layer outside effect");
      Layer L;
      ls >> L.wave;
      if (L.wave != "sine" && L.wave != "tri" && L.wave != "square" && L.wave != "saw" && L.wave != "noise")
        return fail("unknown wave " + L.wave);
      std::string kv;
      // Maps setting names to the fields of this L, so a new numeric setting needs an entry here
      // to be accepted.
      std::map<std::string, double*> keys = {
          {"f0", &L.f0},       {"f1", &L.f1},       {"at", &L.at},         {"dur", &L.dur},
          {"amp", &L.amp},     {"attack", &L.attack}, {"curve", &L.curve},  {"lp", &L.lp},
          {"vib", &L.vib},     {"depth", &L.depth}, {"duty", &L.duty},     {"ratio", &L.ratio},
          {"index", &L.index}, {"index1", &L.index1}, {"fscale", &L.fscale}};
      std::map<std::string, std::string*> vowels = {{"vowel", &L.vowel}, {"vowel1", &L.vowel1}};
      while (ls >> kv) {
        auto eq = kv.find('=');
        std::string key = kv.substr(0, eq);
        if (eq != std::string::npos && vowels.count(key)) {
          std::string v = kv.substr(eq + 1);
          if (!kVowels.count(v)) return fail("unknown vowel " + v + " (a e i o u n)");
          *vowels[key] = v;
          continue;
        }
        if (eq == std::string::npos || !keys.count(key)) return fail("bad setting " + kv);
        std::string num = kv.substr(eq + 1);
        char* endp = nullptr;
        double v = std::strtod(num.c_str(), &endp);
        // The whole text must be a number: 0.5 passes, 0.5s does not.
        if (num.empty() || *endp != '\0') return fail("bad number in " + kv);
        *keys[kv.substr(0, eq)] = v;
      }
      // render divides by f0 and raises the ratio f1 / f0 to a power, so f0 must be above zero.
      if (L.dur <= 0 || L.dur > 3 || L.f0 <= 0) return fail("dur must be in (0, 3] and f0 positive");
      if (L.ratio < 0 || L.ratio > 16 || L.index < 0 || L.index > 20 || L.index1 > 20)
        return fail("ratio must be in [0, 16] and index in [0, 20]");
      if (L.fscale < 0.5 || L.fscale > 2.5) return fail("fscale must be in [0.5, 2.5]");
      if (!L.vowel1.empty() && L.vowel.empty()) return fail("vowel1 needs a vowel to glide from");
      render(L, mix, seed++);
    } else if (word == "end") {
      if (!open || mix.empty()) return fail("end without layers");
      cur.samples = finish(mix, peak);
      out.push_back(cur);
      open = false;
    } else {
      return fail("unknown word " + word);
    }
  }
  if (open) {
    error = path + ": effect " + cur.name + " has no end";
    return false;
  }
  return true;
}

Levels measure(const std::vector<int16_t>& s) {
  double peak = 0, sum = 0, sq = 0;
  for (int16_t x : s) {
    double v = x / 32768.0;
    peak = std::max(peak, std::fabs(v));
    sum += v;
    sq += v * v;
  }
  // An empty sound divides by 1 instead of 0 and reports zero for all levels.
  double n = std::max<size_t>(1, s.size());
  return {peak, std::sqrt(sq / n), sum / n, s.size() / double(kSampleRate)};
}

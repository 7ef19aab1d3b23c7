#include "synth.h"

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <map>
#include <sstream>

#include "files.h"

namespace {

constexpr double kPi = 3.14159265358979;

struct Layer {
  std::string wave = "sine";
  double f0 = 440, f1 = -1, at = 0, dur = 0.1, amp = 0.5, attack = 0.003, curve = 2, lp = 0, vib = 0,
         depth = 0, duty = 0.5;
};

void render(const Layer& L, std::vector<double>& mix, uint32_t seed) {
  const int start = static_cast<int>(L.at * kSampleRate);
  const int n = static_cast<int>(L.dur * kSampleRate);
  if (mix.size() < static_cast<size_t>(start + n)) mix.resize(static_cast<size_t>(start + n), 0.0);
  double phase = 0, lpState = 0;
  uint32_t rng = seed * 747796405u + 2891336453u;
  const double f1 = L.f1 > 0 ? L.f1 : L.f0;
  for (int i = 0; i < n; ++i) {
    double t = double(i) / n;
    double f = L.f0 * std::pow(f1 / L.f0, t);
    if (L.vib > 0) f *= std::pow(2.0, L.depth * std::sin(2 * kPi * L.vib * i / kSampleRate) / 12.0);
    phase += f / kSampleRate;
    phase -= std::floor(phase);
    double v;
    if (L.wave == "sine") v = std::sin(2 * kPi * phase);
    else if (L.wave == "tri") v = 4 * std::fabs(phase - 0.5) - 1;
    else if (L.wave == "square") v = phase < L.duty ? 0.8 : -0.8;
    else if (L.wave == "saw") v = 2 * phase - 1;
    else {
      rng = rng * 1664525u + 1013904223u;
      v = ((rng >> 8) & 0xFFFF) / 32768.0 - 1.0;
      if (L.lp > 0) {
        double a = 1 - std::exp(-2 * kPi * L.lp / kSampleRate);
        lpState += a * (v - lpState);
        v = lpState * std::min(4.0, std::sqrt(kSampleRate / (2 * L.lp)));
      }
    }
    double env = L.attack > 0 ? std::min(1.0, (double(i) / kSampleRate) / L.attack) : 1.0;
    env *= L.curve > 0 ? std::pow(1 - t, L.curve) : 1.0;
    mix[static_cast<size_t>(start + i)] += v * env * L.amp;
  }
}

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
  double mean = 0;
  for (double x : m) mean += x;
  if (!m.empty()) mean /= static_cast<double>(m.size());
  for (double& x : m) x -= mean;
  const size_t fade = std::min<size_t>(m.size() / 4, kSampleRate / 200);
  for (size_t i = 0; i < fade; ++i) {
    double g = double(i) / fade;
    m[i] *= g;
    m[m.size() - 1 - i] *= g;
  }
  double top = 1e-9;
  for (double x : m) top = std::max(top, std::fabs(x));
  std::vector<int16_t> out(m.size());
  for (size_t i = 0; i < m.size(); ++i) out[i] = static_cast<int16_t>(std::lround(m[i] / top * peak * 32767));
  return out;
}

}  // namespace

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
      std::map<std::string, double*> keys = {{"f0", &L.f0},     {"f1", &L.f1},   {"at", &L.at},     {"dur", &L.dur},
                                             {"amp", &L.amp},   {"attack", &L.attack}, {"curve", &L.curve},
                                             {"lp", &L.lp},     {"vib", &L.vib}, {"depth", &L.depth}, {"duty", &L.duty}};
      while (ls >> kv) {
        auto eq = kv.find('=');
        if (eq == std::string::npos || !keys.count(kv.substr(0, eq))) return fail("bad setting " + kv);
        std::string num = kv.substr(eq + 1);
        char* endp = nullptr;
        double v = std::strtod(num.c_str(), &endp);
        if (num.empty() || *endp != '\0') return fail("bad number in " + kv);
        *keys[kv.substr(0, eq)] = v;
      }
      if (L.dur <= 0 || L.dur > 3 || L.f0 <= 0) return fail("dur must be in (0, 3] and f0 positive");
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
  double n = std::max<size_t>(1, s.size());
  return {peak, std::sqrt(sq / n), sum / n, s.size() / double(kSampleRate)};
}

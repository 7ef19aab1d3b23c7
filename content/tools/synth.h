// Sound effects synthesised from text recipes.
//
//   effect N NAME            starts effect number N
//   layer WAVE key=value...  one voice: WAVE is sine, tri, square, saw or noise;
//                            f0, f1 start and end frequency (Hz, exponential
//                            glide), at (start, s), dur (s), amp (0..1),
//                            attack (s), curve (decay exponent, 0 = flat),
//                            lp (low-pass cut-off for noise, Hz), vib (rate Hz),
//                            depth (vibrato in semitones), duty (square),
//                            ratio and index (phase modulation by a sine at
//                            ratio x the pitch; index glides to index1),
//                            vowel and vowel1 (formants a e i o u, or n for a
//                            nasal hum, gliding from one to the other) with
//                            fscale scaling the formant frequencies
//   end
// Each effect is mixed, freed of DC, faded at both ends and normalised to
// the peak given by "peak P" (default 0.7).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Effect {
  int number = 0;
  std::string name;
  std::vector<int16_t> samples;
};

constexpr int kSampleRate = 22050;

bool loadEffects(const std::string& path, std::vector<Effect>& out, std::string& error);

struct Levels {
  double peak, rms, dc, seconds;
};
Levels measure(const std::vector<int16_t>& s);

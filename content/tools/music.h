// Tunes written as note text, turned into type-1 standard MIDI files.
//
//   title TEXT              name stored in the first track
//   tempo BPM               quarter notes per minute
//   meter N                 quarter notes per bar (bar lines are checked)
//   def NAME ... end        a named pattern of note tokens
//   track NAME channel=C program=P volume=V pan=P reverb=R chorus=C
//                           starts a part; its note tokens follow
// Note tokens: C4/q  F#5/e.  Bb3/h  C4+E4+G4/w (chord)  r/q (rest)
//   durations w h q e s (whole .. sixteenth), '.' adds half, or /N sixteenths;
//   a token without /DUR keeps the previous duration.
//   v=N velocity, | bar line, @NAME pattern, @NAME^T transposed T semitones,
//   @NAME*N repeated. On channel 9 drum names stand for GM percussion:
//   kick snare rim clap hat ohat crash splash china ride bell tom1 tom2 tom3
//   ltom ftom shaker cabasa tamb cowbell agogo lagogo block lblock claves
//   bongo lbongo conga lconga timbale guiro triangle mtriangle.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Tune {
  std::string title;
  std::vector<uint8_t> midi;
  double seconds = 0;
  int bars = 0;
};

bool compileTune(const std::string& path, Tune& out, std::string& error);

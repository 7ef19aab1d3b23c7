/*
 * Turns note text into the bytes of a MIDI file in two passes. The first pass reads every line and
 * collects the tempo, meter, patterns and the tokens of each track, so a pattern may be used above
 * the place where it is defined. The second plays each track on a clock of sixteenths, checks bars
 * and equal lengths, and makes timed events. trackBytes sorts these and writes them with delta
 * times, and chunk wraps each track. The first error ends the work with a message and leaves
 * out.midi untouched.
 */
#include "music.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>

#include "files.h"

namespace {

// Ticks per quarter note; a sixteenth is then 120 ticks.
constexpr int kPpq = 480;
constexpr int kTick16 = kPpq / 4;

// Start and length count sixteenths, not ticks; key and velocity are MIDI values.
struct NoteEv {
  int start, len, key, vel;
};

// tokens and lines run in parallel: lines[i] is the source line of tokens[i], kept because notes
// are checked long after reading. Channels count from 0, so 9 is the percussion channel.
struct Part {
  std::string name;
  int channel = 0, program = 0, volume = 100, pan = 64, reverb = 40, chorus = 0;
  std::vector<std::string> tokens;
  std::vector<int> lines;
};

const std::map<std::string, int> kDrums = {
    {"kick", 36},    {"snare", 38},   {"hat", 42},      {"ohat", 46},  {"crash", 49},  {"ride", 51},
    {"tom1", 50},    {"tom2", 47},    {"tom3", 43},     {"ltom", 45},  {"ftom", 41},   {"clap", 39},
    {"shaker", 70},  {"cowbell", 56}, {"rim", 37},      {"tamb", 54},  {"bell", 53},   {"splash", 55},
    {"china", 52},   {"triangle", 81}, {"mtriangle", 80}, {"block", 76}, {"lblock", 77}, {"claves", 75},
    {"bongo", 60},   {"lbongo", 61},  {"conga", 63},    {"lconga", 64}, {"timbale", 65}, {"agogo", 67},
    {"lagogo", 68},  {"cabasa", 69},  {"guiro", 74}};

// Turns a name into a MIDI key, with C4 = 0 + 12 * (4 + 1) = 60. On a drum track the drum names
// are tried first, and other text falls through to the note syntax.
bool parsePitch(const std::string& s, bool drums, int& key) {
  if (drums) {
    auto it = kDrums.find(s);
    if (it != kDrums.end()) {
      key = it->second;
      return true;
    }
  }
  if (s.size() < 2) return false;
  static const int base[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  char l = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  if (l < 'A' || l > 'G') return false;
  int k = base[l - 'A'];
  // Accidentals add up, so C##4 is 62. The first letter is already taken, so bb3 reads as B flat.
  size_t i = 1;
  while (i < s.size() && (s[i] == '#' || s[i] == 'b')) k += s[i++] == '#' ? 1 : -1;
  if (i >= s.size()) return false;
  char* end = nullptr;
  // If no digit follows, end stays at the odd character, so the one test of *end refuses both Cx
  // and C4x.
  long oct = std::strtol(s.c_str() + i, &end, 10);
  if (*end != '\0' || oct < 0 || oct > 8) return false;
  key = k + 12 * (static_cast<int>(oct) + 1);
  return key >= 0 && key <= 127;
}

bool parseDur(const std::string& s, int& sixteenths) {
  if (s.empty()) return false;
  if (std::isdigit(static_cast<unsigned char>(s[0]))) {
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (*end != '\0' || v <= 0 || v > 64) return false;
    sixteenths = static_cast<int>(v);
    return true;
  }
  static const std::map<char, int> d = {{'w', 16}, {'h', 8}, {'q', 4}, {'e', 2}, {'s', 1}};
  auto it = d.find(s[0]);
  if (it == d.end()) return false;
  // A dotted eighth is 4 + 2 = 6 thirty-seconds, or 3 sixteenths. A dotted sixteenth comes to 3,
  // which is odd and refused below because positions are whole sixteenths.
  int v = it->second * 2;  // in 32nds to allow a dotted sixteenth
  if (s.size() == 2 && s[1] == '.') v += v / 2;
  else if (s.size() != 1) return false;
  if (v % 2) return false;
  sixteenths = v / 2;
  return true;
}

// Writes a MIDI variable-length number: seven bits per byte, highest group first, bit 7 set on all
// but the last. Groups are gathered lowest first and pushed in reverse, so 480 = 3 * 128 + 96
// becomes 83 60 in hex.
void varLen(std::vector<uint8_t>& v, uint32_t x) {
  uint8_t buf[5];
  int n = 0;
  buf[n++] = x & 0x7F;
  while (x >>= 7) buf[n++] = static_cast<uint8_t>((x & 0x7F) | 0x80);
  while (n) v.push_back(buf[--n]);
}

// Copies exactly four characters of id, then the body's length with the high byte first, as MIDI
// requires.
void chunk(std::vector<uint8_t>& out, const char* id, const std::vector<uint8_t>& body) {
  out.insert(out.end(), id, id + 4);
  uint32_t n = static_cast<uint32_t>(body.size());
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(n >> s));
  out.insert(out.end(), body.begin(), body.end());
}

// order settles events on the same tick: 0 names, 1 set-up, 2 note-off, 3 note-on. bytes is the
// whole message without its delta time.
struct Ev {
  int tick, order;
  std::vector<uint8_t> bytes;
};

std::vector<uint8_t> trackBytes(std::vector<Ev> evs, int endTick) {
  // Offs must precede ons on one tick. Two drum hits a sixteenth apart put the first one's off and
  // the second one's on both at tick 120; the other way round the new hit would be cut at once.
  std::stable_sort(evs.begin(), evs.end(), [](const Ev& a, const Ev& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
  });
  std::vector<uint8_t> v;
  int now = 0;
  for (const auto& e : evs) {
    varLen(v, static_cast<uint32_t>(e.tick - now));
    now = e.tick;
    v.insert(v.end(), e.bytes.begin(), e.bytes.end());
  }
  // The last delta pads the track to the common end, so trailing rests are kept.
  varLen(v, static_cast<uint32_t>(std::max(0, endTick - now)));
  v.insert(v.end(), {0xFF, 0x2F, 0x00});
  return v;
}

Ev meta(int tick, uint8_t type, const std::string& text) {
  Ev e{tick, 0, {0xFF, type}};
  varLen(e.bytes, static_cast<uint32_t>(text.size()));
  e.bytes.insert(e.bytes.end(), text.begin(), text.end());
  return e;
}

}  // namespace

// On success fills midi, bars and seconds. A text without a title line leaves out.title as the
// caller had it.
bool compileTune(const std::string& path, Tune& out, std::string& error) {
  std::string text;
  if (!readText(path, text)) {
    error = "cannot read " + path;
    return false;
  }
  int tempo = 120, meter = 4;
  std::map<std::string, std::vector<std::string>> defs;
  std::vector<Part> parts;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  std::string inDef;
  auto where = [&](int n) { return path + ":" + std::to_string(n) + ": "; };
  while (std::getline(in, line)) {
    ++lineNo;
    // '#' starts a comment at the line start or after white space; inside a
    // word it is a sharp.
    for (size_t h = line.find('#'); h != std::string::npos; h = line.find('#', h + 1))
      if (h == 0 || line[h - 1] == ' ' || line[h - 1] == '\t') {
        line.erase(h);
        break;
      }
    std::istringstream ls(line);
    std::string w;
    if (!(ls >> w)) continue;
    // Inside a def every word is a note token, even one such as tempo. Only `end` as the first
    // word of a line closes it.
    if (!inDef.empty()) {
      if (w == "end") {
        inDef.clear();
        continue;
      }
      do defs[inDef].push_back(w);
      while (ls >> w);
      continue;
    }
    if (w == "title") {
      std::getline(ls, out.title);
      // A blank title finds npos here, and erasing that many characters leaves it empty.
      out.title.erase(0, out.title.find_first_not_of(' '));
    } else if (w == "tempo") {
      if (!(ls >> tempo) || tempo < 30 || tempo > 300) {
        error = where(lineNo) + "tempo must be 30..300";
        return false;
      }
    } else if (w == "meter") {
      if (!(ls >> meter) || meter < 1 || meter > 12) {
        error = where(lineNo) + "meter must be 1..12";
        return false;
      }
    } else if (w == "def") {
      if (!(ls >> inDef)) {
        error = where(lineNo) + "def needs a name";
        return false;
      }
      // Registers the name even if no tokens follow. A second def of the same name adds to the
      // first.
      defs[inDef];
    } else if (w == "track") {
      Part p;
      ls >> p.name;
      std::string kv;
      while (ls >> kv) {
        auto eq = kv.find('=');
        std::string k = kv.substr(0, eq);
        // A word without '=' gets -1, which fails each range test and ends in the error branch.
        int v = eq == std::string::npos ? -1 : std::atoi(kv.c_str() + eq + 1);
        if (k == "channel" && v >= 0 && v < 16) p.channel = v;
        else if (k == "program" && v >= 0 && v < 128) p.program = v;
        else if (k == "volume" && v >= 0 && v < 128) p.volume = v;
        else if (k == "pan" && v >= 0 && v < 128) p.pan = v;
        else if (k == "reverb" && v >= 0 && v < 128) p.reverb = v;
        else if (k == "chorus" && v >= 0 && v < 128) p.chorus = v;
        else {
          error = where(lineNo) + "bad track setting " + kv;
          return false;
        }
      }
      parts.push_back(p);
    } else {
      if (parts.empty()) {
        error = where(lineNo) + "notes before the first track";
        return false;
      }
      do {
        parts.back().tokens.push_back(w);
        parts.back().lines.push_back(lineNo);
      } while (ls >> w);
    }
  }
  if (!inDef.empty()) {
    error = path + ": def " + inDef + " has no end";
    return false;
  }
  if (parts.empty()) {
    error = path + ": no tracks";
    return false;
  }

  const int bar16 = meter * 4;
  // -1 means no track has been measured; the first one then sets the length for the others.
  int total16 = -1;
  std::vector<std::vector<Ev>> tracks;
  for (const auto& p : parts) {
    const bool drums = p.channel == 9;
    std::vector<NoteEv> notes;
    // The running state of one track. Patterns share it by reference, so a duration or velocity
    // set inside a pattern still holds after it.
    int pos = 0, dur = 4, vel = 96;
    std::string err;
    // Expands patterns recursively (depth-limited) and plays the tokens.
    auto play = [&](auto& self, const std::vector<std::string>& toks, int transpose, int depth, int lineNo) -> bool {
      // Stops a pattern that calls itself. The track is depth 0, so patterns may nest eight deep.
      if (depth > 8) {
        err = where(lineNo) + "patterns nest too deep";
        return false;
      }
      for (const auto& t : toks) {
        if (t == "|") {
          if (pos % bar16) {
            err = where(lineNo) + "bar line at " + std::to_string(pos % bar16) + " sixteenths into a bar (track " + p.name + ")";
            return false;
          }
          continue;
        }
        if (t.rfind("v=", 0) == 0) {
          // The floor is 1 because a MIDI note-on with velocity 0 means note-off.
          vel = std::clamp(std::atoi(t.c_str() + 2), 1, 127);
          continue;
        }
        if (t[0] == '@') {
          // The repeat is cut off first, so the transposition has to stand before it: @riff^-5*2
          // gives tr = -5 and reps = 2.
          std::string name = t.substr(1);
          int reps = 1, tr = 0;
          auto star = name.find('*');
          if (star != std::string::npos) {
            reps = std::atoi(name.c_str() + star + 1);
            name.erase(star);
          }
          auto caret = name.find('^');
          if (caret != std::string::npos) {
            tr = std::atoi(name.c_str() + caret + 1);
            name.erase(caret);
          }
          auto it = defs.find(name);
          if (it == defs.end() || reps < 1 || reps > 64) {
            err = where(lineNo) + "unknown pattern or bad repeat " + t;
            return false;
          }
          // Nested transpositions add up: ^12 around ^-5 plays 7 semitones higher. The line number
          // stays that of the track's token, so errors point to the call, not into the pattern.
          for (int r = 0; r < reps; ++r)
            if (!self(self, it->second, transpose + tr, depth + 1, lineNo)) return false;
          continue;
        }
        std::string pitch = t, d;
        auto slash = t.find('/');
        if (slash != std::string::npos) {
          pitch = t.substr(0, slash);
          d = t.substr(slash + 1);
          // Writes straight into the running duration, for rests too, which is how later tokens
          // without a slash inherit it.
          if (!parseDur(d, dur)) {
            err = where(lineNo) + "bad duration in " + t;
            return false;
          }
        }
        if (pitch != "r") {
          std::stringstream ps(pitch);
          std::string one;
          // All notes of a chord start at the same pos, which moves on only after this loop.
          while (std::getline(ps, one, '+')) {
            int key;
            if (!parsePitch(one, drums, key)) {
              err = where(lineNo) + "bad note " + one + " in " + t;
              return false;
            }
            // A drum key picks an instrument, so transposing it would change the sound rather than
            // the pitch.
            int k = drums ? key : key + transpose;
            if (k < 0 || k > 127) {
              err = where(lineNo) + "note out of range " + t;
              return false;
            }
            notes.push_back({pos, dur, k, vel});
          }
        }
        pos += dur;
      }
      return true;
    };
    for (size_t i = 0; i < p.tokens.size(); ++i)
      if (!play(play, {p.tokens[i]}, 0, 0, p.lines[i])) {
        error = err;
        return false;
      }
    if (pos % bar16) {
      error = path + ": track " + p.name + " does not end on a bar line";
      return false;
    }
    if (total16 >= 0 && pos != total16) {
      error = path + ": track " + p.name + " lasts " + std::to_string(pos / bar16) + " bars, others " +
              std::to_string(total16 / bar16);
      return false;
    }
    total16 = pos;
    std::vector<Ev> evs;
    const uint8_t ch = static_cast<uint8_t>(p.channel);
    evs.push_back(meta(0, 0x03, p.name));
    if (!drums) evs.push_back({0, 1, {static_cast<uint8_t>(0xC0 | ch), static_cast<uint8_t>(p.program)}});
    evs.push_back({0, 1, {static_cast<uint8_t>(0xB0 | ch), 7, static_cast<uint8_t>(p.volume)}});
    evs.push_back({0, 1, {static_cast<uint8_t>(0xB0 | ch), 10, static_cast<uint8_t>(p.pan)}});
    evs.push_back({0, 1, {static_cast<uint8_t>(0xB0 | ch), 91, static_cast<uint8_t>(p.reverb)}});
    evs.push_back({0, 1, {static_cast<uint8_t>(0xB0 | ch), 93, static_cast<uint8_t>(p.chorus)}});
    for (const auto& n : notes) {
      int on = n.start * kTick16;
      // Pitched notes stop a little early so that repeated keys separate: a quarter sounds 4 * 120
      // * 15 / 16 = 450 of 480 ticks. Drums always get one sixteenth; their written duration only
      // moves pos.
      int len = drums ? kTick16 : n.len * kTick16 * 15 / 16;
      evs.push_back({on + len, 2, {static_cast<uint8_t>(0x80 | ch), static_cast<uint8_t>(n.key), 0}});
      evs.push_back({on, 3, {static_cast<uint8_t>(0x90 | ch), static_cast<uint8_t>(n.key), static_cast<uint8_t>(n.vel)}});
    }
    tracks.push_back(std::move(evs));
  }
  const int endTick = total16 * kTick16;
  std::vector<Ev> conductor;
  conductor.push_back(meta(0, 0x03, out.title));
  // Microseconds per quarter note: 500000 at tempo 120. The slowest allowed tempo, 30, gives
  // 2000000, which still fits the three bytes written below.
  uint32_t usPerQ = static_cast<uint32_t>(60000000 / tempo);
  conductor.push_back({0, 1, {0xFF, 0x51, 0x03, static_cast<uint8_t>(usPerQ >> 16), static_cast<uint8_t>(usPerQ >> 8),
                              static_cast<uint8_t>(usPerQ)}});
  // The denominator is stored as a power of two, so 2 means quarter notes.
  conductor.push_back({0, 1, {0xFF, 0x58, 0x04, static_cast<uint8_t>(meter), 2, 24, 8}});

  std::vector<uint8_t> file;
  // Format 1, with the conductor track counted in. Only the low byte of the count is written, so
  // it must stay below 256.
  std::vector<uint8_t> hdr = {0, 1, 0, static_cast<uint8_t>(tracks.size() + 1), static_cast<uint8_t>(kPpq >> 8),
                              static_cast<uint8_t>(kPpq & 0xFF)};
  chunk(file, "MThd", hdr);
  chunk(file, "MTrk", trackBytes(conductor, endTick));
  for (auto& t : tracks) chunk(file, "MTrk", trackBytes(t, endTick));
  out.midi = std::move(file);
  out.bars = total16 / bar16;
  out.seconds = total16 / 4.0 * 60.0 / tempo;
  return true;
}

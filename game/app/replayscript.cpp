/*
 * Turns a recorded replay into a text script of actions, and a list of actions into a replay by
 * playing it. Scripts have no release lines, so replayToActions works out from the gaps between
 * releases when the rate must change. actionsToReplay goes the other way through a headless run of
 * the game, and firstDifference can then compare the events of two replays.
 */
#include "game/app/replayscript.h"

#include <algorithm>
#include <vector>

#include "format/names.h"
#include "game/app/replayfiles.h"

namespace {

// Ticks from one release to the next at a rate.
int interval(int rate) { return 214 - 2 * rate; }

struct Line {
  int tick;
  std::string text;
};

}  // namespace

std::string replayToActions(const ReplayFile& replay, int levelRate) {
  std::vector<Line> lines;
  auto add = [&lines](int tick, const std::string& what) { lines.push_back({tick, std::to_string(tick) + " " + what}); };
  int rate = levelRate;
  // Writes a line only when the rate differs from the one in force, which it tracks in rate; each
  // change must go through here to keep that true.
  auto setRate = [&](int tick, int r) {
    if (r == rate) return;
    add(tick, "rate " + std::to_string(r));
    rate = r;
  };
  int previous = -1;  // tick of the last release
  for (const ReplayEvent& e : replay.events) {
    switch (e.kind) {
      case ReplayEvent::Skill:
        add(e.tick, "assign " + std::to_string(e.pibbet) + " " + kSkillWords[static_cast<size_t>(e.skill)]);
        break;
      case ReplayEvent::Nuke:
        add(e.tick, "nuke");
        break;
      case ReplayEvent::Release: {
        if (e.rate < 1) break;
        // The first release comes at once whatever the rate.
        if (previous < 0 || e.tick <= previous) {
          setRate(e.tick, e.rate);
        } else {
          const int gap = e.tick - previous;
          // With the last release at 100 and this one at 154 with rate 80, the interval 214 - 160
          // = 54 equals the gap, so the line is "101 rate 80".
          if (interval(e.rate) == gap) {
            // From the tick after the last release, the timer reaches it here.
            setRate(previous + 1, e.rate);
          } else if (interval(e.rate) < gap) {
            // Held back until here: a rate slow enough to wait (the level's
            // own is the slowest there is), then this one.
            const int hold = levelRate >= 1 ? levelRate : std::clamp((214 - gap) / 2, 1, 99);
            // At level rate 50, with rate 80 in force and releases at 100 and 200, the script says
            // "101 rate 50" and then "200 rate 80". If the rate in force already waits for the gap
            // or longer, the first line is left out.
            if (rate < 1 || interval(rate) < gap) setRate(previous + 1, hold);
            setRate(e.tick, e.rate);
          } else {
            setRate(e.tick, e.rate);
          }
        }
        previous = e.tick;
        break;
      }
    }
  }
  // Rate lines are dated back to just after the previous release, so they can be added behind
  // skill lines of later ticks. The stable sort puts them in place and keeps the order of lines
  // that share a tick.
  std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.tick < b.tick; });
  std::string out = "# Replay of " + (replay.level.name.empty() ? std::string("a level") : "\"" + replay.level.name + "\"") +
                    " (" + replay.level.fileName + ", level " + std::to_string(replay.level.number) + ")";
  if (!replay.player.empty()) out += ", recorded by " + replay.player;
  out += "\n# seed " + std::to_string(replay.seed) + "\n";
  for (const Line& l : lines) out += l.text + "\n";
  return out;
}

bool actionsToReplay(const std::string& path, int number, const std::vector<PlayAction>& actions, uint32_t seed,
                     const std::string& player, ReplayFile& out, PlayReport& report, std::string& error) {
  HeadlessPlay play;
  // The level must be loaded before the seed and actions are set, and out and report are written
  // only after the run.
  if (!play.load(path, number, error)) return false;
  play.seed(seed);
  play.setActions(actions);
  play.run(std::nullopt);
  report = play.report();
  out = replayOfRecorder(play.replay(), player);
  return true;
}

// Compares events only, not seed, player or level. When one list is the start of the other, the
// first extra event counts as the difference: 3 events against 5 gives 4.
int firstDifference(const ReplayFile& a, const ReplayFile& b) {
  const size_t n = std::max(a.events.size(), b.events.size());
  for (size_t i = 0; i < n; ++i)
    if (i >= a.events.size() || i >= b.events.size() || !(a.events[i] == b.events[i])) return static_cast<int>(i) + 1;
  return 0;
}

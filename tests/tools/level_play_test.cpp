// The bundled levels played in this process by the headless runner: every
// solution wins and needs each of its lines, no level is won without actions,
// and past the first rank no level is won by a single skill given once.
#include <gtest/gtest.h>

#include <array>
#include <bitset>
#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "game/app/headless_play.h"
#include "game/creatures/pibbet.h"
#include "game/data/level.h"
#include "game/creatures/playing.h"
#include "tools/bundled_sets.h"

namespace bundled {
// Failures name a level by its source.
void PrintTo(const LevelRef& l, std::ostream* os) { *os << l.name; }
}  // namespace bundled

namespace {

using bundled::LevelRef;

// What a play came to. A play stops as soon as its outcome is certain: when
// enough are saved, or when too few are left in play or to come to save enough.
struct Outcome {
  bool loaded = false, won = false;
  int saved = 0, toSave = 0, tick = 0;
  std::vector<RefusedAction> refused;
  std::string error;
};

Outcome playOut(const LevelRef& l, const std::vector<PlayAction>& actions) {
  Outcome o;
  HeadlessPlay play;
  if (!play.load(l.set->path(), l.number, o.error)) return o;
  o.loaded = true;
  play.seed(1);
  play.setActions(actions);
  const PlayingCl& state = play.playing();
  const int total = play.level().stats.pibbetCount;
  o.toSave = play.level().stats.toSave;
  while (play.step()) {
    if (state.saved >= o.toSave || state.saved + state.out + (total - state.released) < o.toSave) break;
  }
  o.saved = state.saved;
  o.won = o.saved >= o.toSave;
  o.tick = play.ticks();
  o.refused = play.report().refused;
  return o;
}

std::string outcomeText(const Outcome& o) {
  return "saved " + std::to_string(o.saved) + " of " + std::to_string(o.toSave) + " needed, tick " +
         std::to_string(o.tick);
}

std::vector<PlayAction> solutionOf(const LevelRef& l, std::string& error) {
  std::vector<PlayAction> actions;
  if (!readActionsFile(bundled::kLevelsSource + l.name + ".solution", actions, error)) actions.clear();
  return actions;
}

PlayAction assignment(int tick, int id, int skill) {
  PlayAction a;
  a.kind = PlayAction::Assign;
  a.tick = tick;
  a.id = id;
  a.skill = skill;
  a.text = std::to_string(tick) + " assign " + std::to_string(id) + " " + skillName(skill);
  return a;
}

// The single-skill sweep: each skill the level offers, given to each of the
// first pibbets (one from each hatch in levels of three) at every step of
// ticks from the first tick it can take the skill, for as long as it lives in
// a play without actions, up to a span after its release. Debug and sanitizer builds, many times slower, take
// a token sweep: what it checks is the content, which the optimised build
// sweeps in full.
#ifdef NDEBUG
constexpr int kSweepPibbets = 3, kSweepStep = 120;
#else
constexpr int kSweepPibbets = 1, kSweepStep = 800;
#endif
constexpr int kSweepSpan = 2400;

// When each of the first pibbets was released in a play without actions, and
// which skills it could take at each tick from then on while it lived.
struct Chances {
  std::vector<int> released;
  std::vector<std::vector<uint8_t>> skills;  // [pibbet][tick - release]
};

Chances chancesWithoutActions(const LevelRef& l, int pibbets, std::string& error) {
  Chances c;
  HeadlessPlay play;
  if (!play.load(l.set->path(), l.number, error)) return c;
  play.seed(1);
  c.released.assign(static_cast<size_t>(pibbets), -1);
  c.skills.resize(static_cast<size_t>(pibbets));
  const std::array<int, 8> counts = play.level().skillCounts;
  bool anyLeft = true;
  while (anyLeft && !play.ended()) {
    anyLeft = false;
    for (int i = 0; i < pibbets; ++i) {
      const size_t k = static_cast<size_t>(i);
      PibbetProcCl* p = play.playing().findPibbet(i);
      if (!p) {
        anyLeft = anyLeft || c.released[k] < 0;
        continue;
      }
      if (c.released[k] < 0) c.released[k] = play.ticks();
      if (play.ticks() - c.released[k] >= kSweepSpan) continue;
      anyLeft = true;
      uint8_t mask = 0;
      for (int s = 0; s < 8; ++s)
        if (counts[static_cast<size_t>(s)] > 0 && p->canAssign(s)) mask |= static_cast<uint8_t>(1 << s);
      c.skills[k].push_back(mask);
    }
    play.step();
  }
  return c;
}

class LevelPlay : public testing::TestWithParam<LevelRef> {};

TEST_P(LevelPlay, SolutionWinsAndNeedsEveryLine) {
  const LevelRef& l = GetParam();
  std::string error;
  const std::vector<PlayAction> solution = solutionOf(l, error);
  ASSERT_FALSE(solution.empty()) << l.name << ": " << error;
  const Outcome won = playOut(l, solution);
  ASSERT_TRUE(won.loaded) << l.name << ": " << won.error;
  EXPECT_TRUE(won.won) << l.name << ": the solution " << outcomeText(won);
  for (const RefusedAction& r : won.refused)
    ADD_FAILURE() << l.name << ": the solution's line " << r.action.line << " (" << r.action.text
                  << ") is refused: " << r.reason;
  std::bitset<8> skills;
  for (size_t i = 0; i < solution.size(); ++i) {
    if (solution[i].kind == PlayAction::Assign) skills.set(static_cast<size_t>(solution[i].skill));
    std::vector<PlayAction> without = solution;
    without.erase(without.begin() + static_cast<std::ptrdiff_t>(i));
    const Outcome o = playOut(l, without);
    EXPECT_FALSE(o.won) << l.name << ": the solution without line " << solution[i].line << " ("
                        << solution[i].text << ") wins too, " << outcomeText(o);
  }
  // Past the first rank a level asks for at least three different skills.
  if (l.rank > 1) {
    EXPECT_GE(skills.count(), 3u) << l.name << ": the solution uses " << skills.count() << " skills";
  }
}

TEST_P(LevelPlay, LostWithoutActions) {
  const LevelRef& l = GetParam();
  const Outcome o = playOut(l, {});
  ASSERT_TRUE(o.loaded) << l.name << ": " << o.error;
  EXPECT_FALSE(o.won) << l.name << ": a play without actions " << outcomeText(o);
}

// Past the first rank, which teaches one skill at a time.
class SweptLevel : public testing::TestWithParam<LevelRef> {};

std::vector<LevelRef> levelsPastTheFirstRank() {
  std::vector<LevelRef> out;
  for (const LevelRef& l : bundled::allLevels())
    if (l.rank > 1) out.push_back(l);
  return out;
}

TEST_P(SweptLevel, NoSingleSkillWins) {
  const LevelRef& l = GetParam();
  std::string error;
  const Chances c = chancesWithoutActions(l, kSweepPibbets, error);
  ASSERT_TRUE(error.empty()) << l.name << ": " << error;
  int plays = 0;
  for (int skill = 0; skill < 8; ++skill) {
    for (size_t i = 0; i < c.released.size(); ++i) {
      const std::vector<uint8_t>& can = c.skills[i];
      // From the first tick the pibbet can take the skill, every step.
      size_t first = 0;
      while (first < can.size() && !(can[first] & (1 << skill))) ++first;
      for (size_t t = first; t < can.size(); t += kSweepStep) {
        // A refused skill leaves the play without actions, which loses.
        if (!(can[t] & (1 << skill))) continue;
        const PlayAction a = assignment(c.released[i] + static_cast<int>(t), static_cast<int>(i), skill);
        const Outcome o = playOut(l, {a});
        ++plays;
        EXPECT_FALSE(o.won) << l.name << ": the single action '" << a.text << "' wins, " << outcomeText(o);
      }
    }
  }
  EXPECT_GT(plays, 0) << l.name << ": none of the first pibbets could take a skill";
}

std::string testName(const testing::TestParamInfo<LevelRef>& info) {
  std::string n = "rank" + std::to_string(info.param.rank) + "_";
  for (char c : info.param.name) n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return n;
}

INSTANTIATE_TEST_SUITE_P(Bundled, LevelPlay, testing::ValuesIn(bundled::allLevels()), testName);
INSTANTIATE_TEST_SUITE_P(Bundled, SweptLevel, testing::ValuesIn(levelsPastTheFirstRank()), testName);

}  // namespace

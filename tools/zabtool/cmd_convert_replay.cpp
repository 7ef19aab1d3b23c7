// zabtool convert-replay IN OUT: a replay (.zrp) into an action script, or an
// action script into a replay. Which way is told by IN: a replay file is
// recognised by its contents; anything else is read as an action script and
// played headlessly on --level-file (level --level, random numbers from
// --seed) to record the replay. A replay turned into a script is played again
// when its level is found (--level-file, or as `play --replay` looks for
// it), and the tool tells whether the script repeats the replay exactly.
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "common/atomicfile.h"
#include "common/bytes.h"
#include "common/paths.h"
#include "game/app/headless_play.h"
#include "game/app/replayfiles.h"
#include "game/app/replayscript.h"
#include "game/data/level.h"
#include "tools/zabtool/command.h"
#include "tools/zabtool/headless.h"
#include "tools/zabtool/options.h"

namespace {

// Converts between recorded replays and action scripts, choosing the direction from the input's
// first bytes. A script is played on a given level to produce the replay. A replay is written out
// as a script and, if its level is at hand, that script is played again and compared with the
// original. Both directions share the same playing step, which is what makes the comparison
// meaningful.
constexpr const char* kName = "convert-replay";
constexpr const char* kUsage =
    "IN.zrp OUT.txt [--level-file FILE]\n"
    "      zabtool convert-replay IN.txt OUT.zrp --level-file FILE.lev|FILE.set [--level N] [--seed S] "
    "[--player NAME]";

// Accepts a string only if all of it is one decimal number within low..high, both included: "12x",
// " 12" and the empty string fail. A number out of range is still stored in out, so callers must
// use out only after a true result.
bool parseNumber(const std::string& s, long long low, long long high, long long& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return !s.empty() && ec == std::errc() && p == end && out >= low && out <= high;
}

bool looksLikeReplay(const std::string& path) {
  std::vector<uint8_t> head;
  // The size test has to come before the first four bytes are taken, since a shorter file has no
  // such range. A file that cannot be read here counts as a script.
  return readWholeFile(path, head, 1u << 20) && head.size() >= 4 &&
         std::string(head.begin(), head.begin() + 4) == kReplayMagic;
}

// Writes the script first and checks it afterwards, so when the check fails the script file is
// already in place.
int toActions(const std::string& in, const std::string& out, const zabtool::Options& opt) {
  ReplayFile replay;
  std::string error;
  if (!readReplayFile(in, replay, error)) {
    std::fprintf(stderr, "zabtool: %s: %s\n", in.c_str(), error.c_str());
    return 1;
  }
  // A level named on the command line wins over the search. An empty path after this means that no
  // level was found.
  const std::string levelPath = opt.values.count("--level-file") ? opt.value("--level-file") : zabtool::findReplayLevel(replay, in);
  // The level's own rate tells which releases need a rate line.
  int levelRate = -1;
  // Stays 0 unless the level loads, and so also serves below as the sign that the script cannot be
  // checked.
  int number = 0;
  {
    // The probe lives only in this block, so it is gone before the script is played again.
    HeadlessPlay probe;
    // A missing level is allowed, but a level that is there and does not load for this replay ends
    // the command before any script is written.
    if (!levelPath.empty() && probe.loadReplay(replay, levelPath, error)) {
      levelRate = probe.level().stats.releaseRate;
      number = probe.level().levelNumber;
    } else if (!levelPath.empty()) {
      std::fprintf(stderr, "zabtool: %s: %s\n", levelPath.c_str(), error.c_str());
      return 1;
    }
  }
  const std::string script = replayToActions(replay, levelRate);
  if (!writeFileAtomic(out, script.data(), script.size())) {
    std::fprintf(stderr, "zabtool: %s: cannot write the file\n", out.c_str());
    return 1;
  }
  std::printf("%s: %zu events into %s\n", in.c_str(), replay.events.size(), out.c_str());
  if (number == 0) {
    std::printf("the level %s was not found: the script is not checked\n", replay.level.fileName.c_str());
    return 0;
  }
  std::vector<PlayAction> actions;
  ReplayFile again;
  PlayReport report;
  // The check parses the script text itself rather than reusing the replay's events, so it covers
  // the writing and the parsing too. Seed and player come from the replay, because other random
  // numbers could change the play.
  if (!parseActions(script, actions, error) ||
      !actionsToReplay(levelPath, number, actions, replay.seed, replay.player, again, report, error)) {
    std::fprintf(stderr, "zabtool: %s: %s\n", levelPath.c_str(), error.c_str());
    return 1;
  }
  // Zero means no difference, anything else is the event where the two part. A difference is only
  // a note, and the exit code stays 0.
  if (const int at = firstDifference(replay, again))
    std::printf("note: the script plays differently from event %d on\n", at);
  else
    std::printf("the script repeats the replay exactly\n");
  return 0;
}

int toReplay(const std::string& in, const std::string& out, const zabtool::Options& opt) {
  if (!opt.values.count("--level-file")) return zabtool::usageError("an action script needs --level-file");
  // Without options, the first level is played with seed 0. The limits keep both numbers within
  // the types they are cast to below: 4294967295 is the largest 32-bit seed.
  long long number = 1, seed = 0;
  if (!parseNumber(opt.value("--level", "1"), 1, 65535, number)) return zabtool::usageError("--level takes a number from 1");
  if (!parseNumber(opt.value("--seed", "0"), 0, 0xFFFFFFFFll, seed))
    return zabtool::usageError("--seed takes a number 0..4294967295");
  std::vector<PlayAction> actions;
  std::string error;
  if (!readActionsFile(in, actions, error)) {
    std::fprintf(stderr, "zabtool: %s\n", error.c_str());
    return 1;
  }
  const std::string levelPath = opt.value("--level-file");
  ReplayFile replay;
  PlayReport report;
  if (!actionsToReplay(levelPath, static_cast<int>(number), actions, static_cast<uint32_t>(seed),
                       opt.value("--player"), replay, report, error)) {
    std::fprintf(stderr, "zabtool: %s: %s\n", levelPath.c_str(), error.c_str());
    return 1;
  }
  // Refused actions are listed with their script line but do not fail the command; the replay is
  // still written.
  for (const RefusedAction& a : report.refused)
    std::printf("refused (line %d): %s: %s\n", a.action.line, a.action.text.c_str(), a.reason.c_str());
  if (!writeReplayFile(out, replay, error)) {
    std::fprintf(stderr, "zabtool: %s: %s\n", out.c_str(), error.c_str());
    return 1;
  }
  // The winner's flag is looked at only once the play has ended; until then the result reads
  // "still playing".
  std::printf("%s: %zu events, %s with %d of %d saved, into %s\n", in.c_str(), replay.events.size(),
              !report.ended ? "still playing" : report.won ? "won" : "lost", report.saved, report.total, out.c_str());
  return 0;
}

int run(const std::vector<std::string>& args) {
  zabtool::Options opt;
  std::string error;
  if (!zabtool::parseOptions(args, {}, {"--level-file", "--level", "--seed", "--player"}, opt, error))
    return zabtool::usageError(error);
  if (opt.positional.size() != 2) return zabtool::usage(kName, kUsage);
  const std::string& in = opt.positional[0];
  const std::string& out = opt.positional[1];
  // This must come before the look at the contents, where an unreadable file would pass for an
  // action script.
  if (!isRegularFile(in)) {
    std::fprintf(stderr, "zabtool: %s: cannot read the file\n", in.c_str());
    return 1;
  }
  return looksLikeReplay(in) ? toActions(in, out, opt) : toReplay(in, out, opt);
}

}  // namespace

ZABTOOL_COMMAND({kName, kUsage, "turns a replay into an action script or an action script into a replay", &run});

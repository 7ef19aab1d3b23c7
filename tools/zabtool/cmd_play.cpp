// zabtool play FILE.lev|FILE.set: plays a level headlessly with the game's own
// driver at normal speed, from its start until the closing transition would
// start or --ticks ticks have run, applying the actions of --actions between
// frames. Prints a summary (--json: one object); --trace writes one line per
// pibbet in play after every tick: TICK ID X Y BEHAVIOUR DIR GRAV, where TICK
// is the number of ticks run.
//
// With --replay FILE the replay is played instead of actions, on its level
// (the file given, or the one it names, looked for beside the replay, in the
// Sets or Levels folder above it and in those of the current folder), and
// the outcome is checked against the one recorded: exit code 1 when it
// differs or the level has changed since.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "common/bytes.h"
#include "common/paths.h"
#include "game/app/headless_play.h"
#include "game/app/replayfiles.h"
#include "tools/zabtool/command.h"
#include "tools/zabtool/headless.h"
#include "tools/zabtool/json.h"
#include "tools/zabtool/options.h"

namespace {

// Runs one level from the command line without a display and reports how it went. run checks the
// options, settles the level path, reads any actions, opens the trace, then loads, plays and takes
// a PlayReport from HeadlessPlay. The report goes to the JSON or the text printers, and in replay
// mode it is also compared with the recorded ending. The exit code tells whether the run could be
// done and, for a replay, whether the outcome matched; a lost level still gives 0.
constexpr const char* kName = "play";
constexpr const char* kUsage =
    "FILE.lev|FILE.set [--level N] [--actions FILE] [--ticks N] [--seed S] [--trace FILE] [--json]\n"
    "      zabtool play --replay FILE.zrp [FILE.lev|FILE.set] [--ticks N] [--trace FILE] [--json]";

// Adds one member to an object the caller has already opened, so it must be called between
// beginObject and endObject. The recorded and the new ending are written raw, including a negative
// recordedEnd for a recording that stops early.
void printReplayJson(zabtool::JsonWriter& j, const ReplayFile& r, const PlayReport& run, bool same) {
  j.key("replay").beginObject();
  j.key("file").value(r.level.fileName).key("level").value(r.level.number).key("name").value(r.level.name);
  j.key("player").value(r.player).key("events").value(static_cast<int>(r.events.size()));
  j.key("recordedEnd").value(r.endTick).key("recordedSaved").value(r.endSaved);
  j.key("end").value(run.closingTick).key("endSaved").value(run.closingSaved);
  j.key("same").value(same);
  j.endObject();
}

// Accepts only a whole decimal number: "12x" fails because parsing stops before the end, and " 5"
// or "+5" because from_chars takes neither. Out may be changed even when the result is false:
// "70000" with a limit of 65535 stores 70000 and then fails, so callers must test the result
// first.
bool parseNumber(const std::string& s, long long low, long long high, long long& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return !s.empty() && ec == std::errc() && p == end && out >= low && out <= high;
}

// A null replay leaves out the "replay" member, and same is then not used.
void printJson(const PlayReport& r, const ReplayFile* replay, bool same) {
  zabtool::JsonWriter j;
  j.beginObject();
  if (replay) printReplayJson(j, *replay, r, same);
  j.key("ticks").value(r.ticks);
  j.key("released").value(r.released);
  j.key("saved").value(r.saved);
  j.key("out").value(r.out);
  j.key("total").value(r.total);
  j.key("toSave").value(r.toSave);
  j.key("timeLeft").value(r.timeLeft);
  j.key("ended").value(r.ended);
  j.key("won").value(r.won);
  j.key("refused").beginArray();
  for (const RefusedAction& a : r.refused) {
    j.beginObject();
    j.key("line").value(a.action.line);
    j.key("tick").value(a.action.tick);
    j.key("action").value(a.action.text);
    j.key("reason").value(a.reason);
    j.endObject();
  }
  j.endArray();
  j.key("pibbets").beginArray();
  for (const PibbetState& p : r.pibbets) {
    j.beginObject();
    j.key("id").value(p.id).key("x").value(p.x).key("y").value(p.y);
    j.key("behaviour").value(p.behaviour);
    j.key("facingRight").value(p.facingRight).key("gravityDown").value(p.gravityDown);
    j.endObject();
  }
  j.endArray();
  j.endObject();
  std::fputs(j.str().c_str(), stdout);
}

void printText(const PlayReport& r) {
  std::printf("ticks: %d\n", r.ticks);
  std::printf("released %d of %d, saved %d (to save %d), out %d\n", r.released, r.total, r.saved, r.toSave, r.out);
  // Treats timeLeft as seconds: 125 prints as 2:05.
  std::printf("time left: %d:%02d\n", r.timeLeft / 60, r.timeLeft % 60);
  // The won flag counts only once the level has ended.
  std::printf("%s\n", !r.ended ? "still playing" : r.won ? "ended: won" : "ended: lost");
  for (const RefusedAction& a : r.refused)
    std::printf("refused (line %d): %s: %s\n", a.action.line, a.action.text.c_str(), a.reason.c_str());
  for (const PibbetState& p : r.pibbets)
    std::printf("pibbet %d at %d,%d: %s, %s, %s\n", p.id, p.x, p.y, p.behaviour.c_str(),
                p.facingRight ? "right" : "left", p.gravityDown ? "down" : "up");
}

void printReplayText(const ReplayFile& r, const PlayReport& run, bool same) {
  std::printf("replay of \"%s\" (%s, level %d)%s%s: %zu events\n", r.level.name.c_str(), r.level.fileName.c_str(),
              r.level.number, r.player.empty() ? "" : ", recorded by ", r.player.c_str(), r.events.size());
  // A negative endTick marks a recording without an ending; run then has nothing to compare and
  // passes same as true.
  if (r.endTick < 0)
    std::printf("recorded: the recording stops before the level's end\n");
  else
    std::printf("recorded: closing began at tick %d with %d saved\n", r.endTick, r.endSaved);
  if (run.closingTick >= 0)
    std::printf("this run: closing began at tick %d with %d saved\n", run.closingTick, run.closingSaved);
  std::printf("%s\n", same ? "replay check: the same outcome" : "replay check: a different outcome");
}

int run(const std::vector<std::string>& args) {
  zabtool::Options opt;
  std::string error;
  if (!zabtool::parseOptions(args, {"--json"}, {"--level", "--actions", "--ticks", "--seed", "--trace", "--replay"},
                             opt, error))
    return zabtool::usageError(error);
  const bool replaying = opt.values.count("--replay") != 0;
  ReplayFile replay;
  std::string path = opt.positional.empty() ? std::string() : opt.positional[0];
  if (replaying) {
    if (opt.positional.size() > 1) return zabtool::usage(kName, kUsage);
    // These would compete with what the replay supplies. A --ticks limit, --trace and --json
    // remain allowed.
    if (opt.values.count("--actions") || opt.values.count("--seed") || opt.values.count("--level"))
      return zabtool::usageError("--replay gives the actions, the seed and the level itself");
    const std::string file = opt.value("--replay");
    if (!readReplayFile(file, replay, error)) {
      std::fprintf(stderr, "zabtool: %s: %s\n", file.c_str(), error.c_str());
      return 1;
    }
    // A level named on the command line takes precedence; the search runs only without one, and an
    // empty result means not found.
    if (path.empty()) path = zabtool::findReplayLevel(replay, file);
    if (path.empty()) {
      std::fprintf(stderr, "zabtool: %s: cannot find %s, the level file of the replay\n", file.c_str(),
                   replay.level.fileName.c_str());
      return 1;
    }
  } else if (opt.positional.size() != 1) {
    return zabtool::usage(kName, kUsage);
  }

  long long level = 1, seed = 0, ticks = 0;
  if (!parseNumber(opt.value("--level", "1"), 1, 65535, level)) return zabtool::usageError("--level takes a number from 1");
  // Left empty without --ticks, so "no limit" stays distinct from --ticks 0. The upper bound of
  // 100000000 keeps the cast to int in range.
  std::optional<int> maxTicks;
  if (opt.values.count("--ticks")) {
    if (!parseNumber(opt.value("--ticks"), 0, 100000000, ticks)) return zabtool::usageError("--ticks takes a number from 0");
    maxTicks = static_cast<int>(ticks);
  }
  if (opt.values.count("--seed")) {
    if (!parseNumber(opt.value("--seed"), 0, 0xFFFFFFFFll, seed)) return zabtool::usageError("--seed takes a number 0..4294967295");
  } else {
    using namespace std::chrono;
    // Without --seed the clock's milliseconds are cut to 32 bits, so runs can differ. The seed is
    // not printed; a run that has to be repeated needs an explicit --seed.
    seed = static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
  }

  std::vector<PlayAction> actions;
  if (opt.values.count("--actions") && !readActionsFile(opt.value("--actions"), actions, error)) {
    std::fprintf(stderr, "zabtool: %s\n", error.c_str());
    return 1;
  }

  // Opened after the options and actions have been checked, so a mistake there leaves an existing
  // trace untouched. Opening empties the file, so a level that then fails to load leaves an empty
  // trace.
  std::FILE* trace = nullptr;
  if (opt.values.count("--trace")) {
    trace = std::fopen(opt.value("--trace").c_str(), "w");
    if (!trace) {
      std::fprintf(stderr, "zabtool: %s: cannot write the file\n", opt.value("--trace").c_str());
      return 1;
    }
  }

  int code = 0;
  {
    // This inner block destroys play, and with it the callback that holds the trace pointer,
    // before the file is closed below.
    HeadlessPlay play;
    const bool loaded = replaying ? play.loadReplay(replay, path, error) : play.load(path, static_cast<int>(level), error);
    if (!loaded) {
      std::fprintf(stderr, "zabtool: %s: %s\n", path.c_str(), error.c_str());
      code = 1;
    } else {
      // Comes after loading and before the run. A replay is not seeded here, as it brings its own
      // seed.
      if (!replaying) play.seed(static_cast<uint32_t>(seed));
      play.setActions(std::move(actions));
      // Must be set before play.run, or the ticks would go unrecorded. The callback is stored in
      // play and refers back to it, which holds because both end together.
      if (trace)
        play.afterTick = [&play, trace](int) {
          const std::string lines = play.traceLines();
          std::fwrite(lines.data(), 1, lines.size(), trace);
        };
      play.run(maxTicks);
      // Both numbers must match for a replay: recorded closing at tick 1200 with 30 saved against
      // 1200 with 29 is a different outcome. Without a replay, same is simply true.
      const PlayReport report = play.report();
      // A recording that stops before the end promises no outcome.
      const bool same = !replaying || replay.endTick < 0 ||
                        (report.closingTick == replay.endTick && report.closingSaved == replay.endSaved);
      if (opt.has("--json"))
        printJson(report, replaying ? &replay : nullptr, same);
      else
        printText(report);
      // In JSON the replay is already part of the single object, so only the text form prints it
      // separately.
      if (replaying && !opt.has("--json")) printReplayText(replay, report, same);
      // Can only happen in replay mode. Refused actions are reported but leave the exit code
      // alone.
      if (!same) code = 1;
    }
  }
  // Buffered lines may reach the disk only at this point, so a full disk can first show up as a
  // failed close. It then turns even a good run into exit code 1.
  if (trace && std::fclose(trace) != 0) {
    std::fprintf(stderr, "zabtool: %s: cannot write the file\n", opt.value("--trace").c_str());
    code = 1;
  }
  return code;
}

}  // namespace

ZABTOOL_COMMAND({kName, kUsage, "plays a level headlessly and reports the outcome", &run});

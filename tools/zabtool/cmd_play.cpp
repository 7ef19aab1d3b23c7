// zabtool play FILE.lev|FILE.set: plays a level headlessly with the game's own
// driver at normal speed, from its start until the closing transition would
// start or --ticks ticks have run, applying the actions of --actions between
// frames. Prints a summary (--json: one object); --trace writes one line per
// pibbet in play after every tick: TICK ID X Y BEHAVIOUR DIR GRAV, where TICK
// is the number of ticks run.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "common/bytes.h"
#include "common/paths.h"
#include "game/app/headless_play.h"
#include "tools/zabtool/command.h"
#include "tools/zabtool/json.h"
#include "tools/zabtool/options.h"

namespace {

constexpr const char* kName = "play";
constexpr const char* kUsage =
    "FILE.lev|FILE.set [--level N] [--actions FILE] [--ticks N] [--seed S] [--trace FILE] [--json]";

bool parseNumber(const std::string& s, long long low, long long high, long long& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return !s.empty() && ec == std::errc() && p == end && out >= low && out <= high;
}

void printJson(const PlayReport& r) {
  zabtool::JsonWriter j;
  j.beginObject();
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
  std::printf("time left: %d:%02d\n", r.timeLeft / 60, r.timeLeft % 60);
  std::printf("%s\n", !r.ended ? "still playing" : r.won ? "ended: won" : "ended: lost");
  for (const RefusedAction& a : r.refused)
    std::printf("refused (line %d): %s: %s\n", a.action.line, a.action.text.c_str(), a.reason.c_str());
  for (const PibbetState& p : r.pibbets)
    std::printf("pibbet %d at %d,%d: %s, %s, %s\n", p.id, p.x, p.y, p.behaviour.c_str(),
                p.facingRight ? "right" : "left", p.gravityDown ? "down" : "up");
}

int run(const std::vector<std::string>& args) {
  zabtool::Options opt;
  std::string error;
  if (!zabtool::parseOptions(args, {"--json"}, {"--level", "--actions", "--ticks", "--seed", "--trace"}, opt, error))
    return zabtool::usageError(error);
  if (opt.positional.size() != 1) return zabtool::usage(kName, kUsage);
  const std::string& path = opt.positional[0];

  long long level = 1, seed = 0, ticks = 0;
  if (!parseNumber(opt.value("--level", "1"), 1, 65535, level)) return zabtool::usageError("--level takes a number from 1");
  std::optional<int> maxTicks;
  if (opt.values.count("--ticks")) {
    if (!parseNumber(opt.value("--ticks"), 0, 100000000, ticks)) return zabtool::usageError("--ticks takes a number from 0");
    maxTicks = static_cast<int>(ticks);
  }
  if (opt.values.count("--seed")) {
    if (!parseNumber(opt.value("--seed"), 0, 0xFFFFFFFFll, seed)) return zabtool::usageError("--seed takes a number 0..4294967295");
  } else {
    using namespace std::chrono;
    seed = static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
  }

  std::vector<PlayAction> actions;
  if (opt.values.count("--actions") && !readActionsFile(opt.value("--actions"), actions, error)) {
    std::fprintf(stderr, "zabtool: %s\n", error.c_str());
    return 1;
  }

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
    HeadlessPlay play;
    if (!play.load(path, static_cast<int>(level), error)) {
      std::fprintf(stderr, "zabtool: %s: %s\n", path.c_str(), error.c_str());
      code = 1;
    } else {
      play.seed(static_cast<uint32_t>(seed));
      play.setActions(std::move(actions));
      if (trace)
        play.afterTick = [&play, trace](int) {
          const std::string lines = play.traceLines();
          std::fwrite(lines.data(), 1, lines.size(), trace);
        };
      play.run(maxTicks);
      if (opt.has("--json"))
        printJson(play.report());
      else
        printText(play.report());
    }
  }
  if (trace && std::fclose(trace) != 0) {
    std::fprintf(stderr, "zabtool: %s: cannot write the file\n", opt.value("--trace").c_str());
    code = 1;
  }
  return code;
}

}  // namespace

ZABTOOL_COMMAND({kName, kUsage, "plays a level headlessly and reports the outcome", &run});

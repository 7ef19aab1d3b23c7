// zabtool render FILE.lev|FILE.set: plays a level headlessly with the game's
// own driver and drawing processes up to tick T (--tick, default 0), with the
// mouse at --mouse X,Y and the actions of --actions applied between frames,
// and writes the 640 x 480 frame the player sees then as a PNG (--png).
// Stops early, and draws that frame, when the level ends before tick T.
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "common/bytes.h"
#include "common/png.h"
#include "game/app/gameapp.h"
#include "game/app/headless_play.h"
#include "game/app/systemvars.h"
#include "game/data/spritetext.h"
#include "game/media/graphics.h"
#include "game/process/advall.h"
#include "game/process/drawprocs.h"
#include "tools/zabtool/command.h"
#include "tools/zabtool/options.h"

namespace {

constexpr const char* kName = "render";
constexpr const char* kUsage =
    "FILE.lev|FILE.set --png OUT.png [--level N] [--actions FILE] [--tick T] [--mouse X,Y] [--seed S]";
constexpr int kBackPage = 2;

bool parseNumber(std::string_view s, long long low, long long high, long long& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return !s.empty() && ec == std::errc() && p == end && out >= low && out <= high;
}

bool parseMouse(const std::string& s, int& x, int& y) {
  const size_t comma = s.find(',');
  long long a = 0, b = 0;
  if (comma == std::string::npos || !parseNumber(std::string_view(s).substr(0, comma), 0, 639, a) ||
      !parseNumber(std::string_view(s).substr(comma + 1), 0, 479, b))
    return false;
  x = static_cast<int>(a);
  y = static_cast<int>(b);
  return true;
}

// The drawing children of the driver, run once more: the frame of the state
// the last tick left.
void drawFrame(AdvAllProcCl& driver) {
  for (ProcNode* n = driver.firstChild(); n; n = driver.nextChild(n)) {
    const int t = n->proc->type();
    if (t == PROC_DRAWLEV || t == PROC_DRAWBAR || t == PROC_DRAWCURSOR) n->proc->run(&driver);
  }
}

int run(const std::vector<std::string>& args) {
  zabtool::Options opt;
  std::string error;
  if (!zabtool::parseOptions(args, {}, {"--level", "--actions", "--tick", "--mouse", "--seed", "--png"}, opt, error))
    return zabtool::usageError(error);
  if (opt.positional.size() != 1 || !opt.values.count("--png")) return zabtool::usage(kName, kUsage);
  const std::string& path = opt.positional[0];
  const std::string png = opt.value("--png");

  long long level = 1, tick = 0, seed = 0;
  if (!parseNumber(opt.value("--level", "1"), 1, 65535, level)) return zabtool::usageError("--level takes a number from 1");
  if (!parseNumber(opt.value("--tick", "0"), 0, 100000000, tick)) return zabtool::usageError("--tick takes a number from 0");
  if (!parseNumber(opt.value("--seed", "0"), 0, 0xFFFFFFFFll, seed))
    return zabtool::usageError("--seed takes a number 0..4294967295");
  std::optional<std::pair<int, int>> mouse;
  if (opt.values.count("--mouse")) {
    int x = 0, y = 0;
    if (!parseMouse(opt.value("--mouse"), x, y)) return zabtool::usageError("--mouse takes X,Y inside 640 x 480");
    mouse = {x, y};
  }

  std::vector<PlayAction> actions;
  if (opt.values.count("--actions") && !readActionsFile(opt.value("--actions"), actions, error)) {
    std::fprintf(stderr, "zabtool: %s\n", error.c_str());
    return 1;
  }

  HeadlessPlay play;
  // The runner draws nothing by itself; the driver made by load gets the
  // game's drawing children.
  const DriverHooks game = gameDriverHooks();
  DriverHooks& hooks = driverHooks();
  hooks.levelView = game.levelView;
  hooks.skillPanel = game.skillPanel;
  hooks.cursor = game.cursor;
  fillGlyphMap();
  if (!play.load(path, static_cast<int>(level), error)) {
    std::fprintf(stderr, "zabtool: %s: %s\n", path.c_str(), error.c_str());
    return 1;
  }
  play.seed(static_cast<uint32_t>(seed));
  play.setActions(std::move(actions));
  if (mouse) {
    play.sys().mouseX = mouse->first;
    play.sys().mouseY = mouse->second;
    play.driver()->mouse(MOUSE_MOVE);
  }
  play.run(static_cast<int>(tick));
  if (play.ticks() < tick)
    std::fprintf(stderr, "zabtool: the level ended at tick %d; that frame is drawn\n", play.ticks());
  for (const RefusedAction& a : play.report().refused)
    std::fprintf(stderr, "zabtool: refused (line %d): %s: %s\n", a.action.line, a.action.text.c_str(), a.reason.c_str());
  if (!play.driver()) {
    std::fprintf(stderr, "zabtool: %s: no game driver\n", path.c_str());
    return 1;
  }
  drawFrame(*play.driver());
  const Page* frame = play.gfx().page(kBackPage);
  if (!frame || !writePng(png, *frame, play.gfx().is555())) {
    std::fprintf(stderr, "zabtool: %s: cannot write the file\n", png.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

ZABTOOL_COMMAND({kName, kUsage, "draws the play frame of a level at a tick as a PNG picture", &run});

// The action scripts of `zabtool play` and `render` on arbitrary bytes. A
// refused script names a line of it; an accepted one comes back in tick
// order, reads the same from the actions' own texts, and is played on a
// small level of walkers, where every action is applied or refused.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "game/app/headless_play.h"
#include "tests/creatures/play_levels.h"

namespace {

constexpr int kTicks = 300;

struct Files {
  Files() { path = play::writeLevel(box, play::walkersLevel(8, 4)); }
  lb::Sandbox box;
  std::string path;
};

bool sameAction(const PlayAction& a, const PlayAction& b) {
  return a.kind == b.kind && a.tick == b.tick && a.id == b.id && a.skill == b.skill && a.rate == b.rate &&
         a.text == b.text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 16384) return 0;
  static Files files;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<PlayAction> actions;
  std::string error;
  if (!parseActions(text, actions, error)) {
    CHECK(error.rfind("line ", 0) == 0);
    const long line = std::strtol(error.c_str() + 5, nullptr, 10);
    long lines = 1;
    for (char c : text) lines += c == '\n';
    CHECK(line >= 1 && line <= lines);
    return 0;
  }
  std::string again;
  for (size_t i = 0; i < actions.size(); ++i) {
    const PlayAction& a = actions[i];
    CHECK(a.tick >= 0 && a.line >= 1);
    CHECK(i == 0 || actions[i - 1].tick <= a.tick);
    if (a.kind == PlayAction::Assign) CHECK(a.id >= 0 && a.skill >= 0 && a.skill <= 7);
    again += a.text + "\n";
  }
  std::vector<PlayAction> reread;
  CHECK(parseActions(again, reread, error));
  CHECK(reread.size() == actions.size());
  for (size_t i = 0; i < actions.size(); ++i) CHECK(sameAction(actions[i], reread[i]));

  HeadlessPlay play;
  CHECK(play.load(files.path, 1, error));
  play.seed(1);
  play.setActions(actions);
  play.run(kTicks);
  size_t late = 0;
  for (const PlayAction& a : actions) late += a.tick >= kTicks;
  const PlayReport report = play.report();
  CHECK(report.refused.size() >= late && report.refused.size() <= actions.size());
  CHECK(report.saved <= report.released && report.released <= report.total);
  return 0;
}

// Loads the input as a level file with a fixed valid style and plays 2000
// ticks with the game's own driver, giving every skill to the first pibbets
// and firing the nuke. Nothing may read or write outside the terrain, crash
// or hang.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/app/headless_play.h"
#include "game/creatures/playing.h"
#include "tests/creatures/play_levels.h"

namespace {

struct Files {
  Files() { box.write("Styles", "Test.sty", lb::buildStyle(play::runnerStyle())); }
  lb::Sandbox box;
};

std::vector<PlayAction> script() {
  std::vector<PlayAction> actions;
  for (int i = 0; i < 24; ++i) {
    PlayAction a;
    a.kind = PlayAction::Assign;
    a.tick = 250 + 40 * i;
    a.id = i % 6;
    a.skill = (i * 3) % 8;
    actions.push_back(a);
  }
  PlayAction rate;
  rate.kind = PlayAction::Rate;
  rate.tick = 260;
  rate.rate = 99;
  actions.push_back(rate);
  PlayAction nuke;
  nuke.kind = PlayAction::Nuke;
  nuke.tick = 1500;
  actions.push_back(nuke);
  return actions;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Files files;
  if (!files.box.write("Levels", "fuzz.lev", std::vector<uint8_t>(data, data + size))) return 0;
  HeadlessPlay play;
  std::string error;
  if (!play.load(files.box.root + "/Levels/fuzz.lev", 1, error)) return 0;
  play.seed(1);
  play.setActions(script());
  play.run(2000);
  // Every pibbet left in play stands inside the level's reach.
  volatile int sum = 0;
  for (const PibbetState& p : play.report().pibbets) sum = sum + play.level().terrainAt(p.x, p.y);
  return 0;
}

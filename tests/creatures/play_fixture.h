// Level objects, the game tick and the driver on a small level built in
// memory: objects made from definitions given here, ticks run as the driver
// runs them, and a root process holding the driver.
#pragma once

#include <memory>
#include <vector>

#include "game/app/headless_play.h"
#include "game/creatures/objects.h"
#include "game/process/advall.h"
#include "play_levels.h"
#include "sim_fixture.h"

namespace play {

using sim::SimFixture;

// A definition: kind 2, 3 or 4 with its subtype, frames, area (rectangle, or
// circle with bottom -9999), hot spot and sound.
inline StyObjCl definition(int kind, int subtype, std::array<int, 4> area = {0, 0, 7, 7}, int hotX = 0,
                           int hotY = 0, int first = 0, int last = 3, int sound = 30) {
  StyObjCl d;
  d.kind = kind;
  d.subtype = subtype;
  d.firstFrame = first;
  d.lastFrame = last;
  for (int i = 0; i < 4; ++i) d.area[i] = area[static_cast<size_t>(i)];
  d.point[0] = hotX;
  d.point[1] = hotY;
  d.sound = sound;
  return d;
}

// Where and how an object is placed.
struct Placement {
  int x = 0, y = 0;
  int flipLR = 0, flipUD = 0, fake = 0, back = 0;
  int data = 0;
};

// Stands in for the closing transition of the fixture's driver.
class ClosedFadeProcCl : public BaseProcCl {
 public:
  int type() const override { return 36; }
};

class PlayFixture : public SimFixture {
 protected:
  PlayFixture() : savedHooks_(driverHooks()) {
    driverHooks() = DriverHooks{};
    // A closing transition that is over at once.
    driverHooks().closingFade = [this](int* phase) {
      closingTicks.push_back(counter.tick);
      *phase = PHASE_CLOSED;
      return static_cast<BaseProcCl*>(new ClosedFadeProcCl);
    };
    G.root = &root;
  }
  ~PlayFixture() override {
    // The driver first, then the pibbets: both still use the play state.
    root.killRange(1, 1);
    playing->pibbets.killRange(1, 1);
    level.removeAllObjects();
    driverHooks() = savedHooks_;
  }

  // Places an object of class T (sized width x height) without attaching it.
  template <typename T>
  T* make(const StyObjCl& def, Placement at, int w = 8, int h = 8) {
    auto* o = new T(def);
    o->width = w;
    o->height = h;
    o->x = o->drawX = at.x;
    o->y = o->drawY = at.y;
    o->flipLR = at.flipLR;
    o->flipUD = at.flipUD;
    o->fake = at.fake;
    o->drawInBack = at.back;
    o->data = at.data;
    EXPECT_TRUE(level.addObject(o));
    return o;
  }
  // Places and attaches.
  template <typename T>
  T* place(const StyObjCl& def, Placement at, int w = 8, int h = 8) {
    T* o = make<T>(def, at, w, h);
    o->attach(level, *playing);
    return o;
  }
  void attachAll() { level.attachObjects(*playing); }

  // Ticks as the driver runs them: play state, objects, counter, replay.
  void tick(int n = 1) { AdvAllProcCl::simulate(n); }
  template <typename F>
  int tickUntil(F done, int limit) {
    int n = 0;
    while (!done() && n < limit) {
      tick();
      ++n;
    }
    return n;
  }

  // The driver as a child of the root (the intro screen adds it in the game).
  AdvAllProcCl* startDriver() {
    driver = new AdvAllProcCl;
    root.addChild(driver);
    return driver;
  }
  // One frame of the root.
  void frame(int n = 1) {
    for (int i = 0; i < n; ++i) root.run(nullptr);
  }
  void mouseAt(int x, int y) {
    sys->mouseX = x;
    sys->mouseY = y;
    root.mouse(MOUSE_MOVE);
  }
  int click(int event, int x, int y) {
    sys->mouseX = x;
    sys->mouseY = y;
    return root.mouse(event);
  }

  int pibbetCount() { return playing->pibbets.childCount(); }

  BaseProcCl root;
  AdvAllProcCl* driver = nullptr;
  // Counter ticks at which the closing transition was started.
  std::vector<int> closingTicks;

 private:
  DriverHooks savedHooks_;
};

}  // namespace play


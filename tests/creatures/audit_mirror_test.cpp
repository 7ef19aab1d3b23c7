// Every behaviour run in a level and in its mirror images: turned upside down
// with the pibbets' gravity up, and mirrored left to right with the pibbets
// facing the other way (one-way and turn bits exchanged). Tick for tick the
// pibbets must do the same in mirrored positions, and the terrain must end up
// mirrored. A test or a move that forgets the gravity step or the facing
// somewhere shows up as the first tick where the runs part.
#include <cstdio>
#include <functional>
#include <string>

#include "sim_fixture.h"

namespace sim {
namespace {

enum class Mirror { None, UpDown, LeftRight };

const char* mirrorName(Mirror m) { return m == Mirror::None ? "upright" : m == Mirror::UpDown ? "upside down" : "left-right"; }

// One-way and turn bits mean the opposite direction in a left-right mirror.
uint8_t swapSides(uint8_t b) {
  const uint8_t keep = b & ~(TERRAIN_ONEWAY_LEFT | TERRAIN_ONEWAY_RIGHT | TERRAIN_TURN_LEFT | TERRAIN_TURN_RIGHT);
  return keep | ((b & TERRAIN_ONEWAY_LEFT) ? TERRAIN_ONEWAY_RIGHT : 0) |
         ((b & TERRAIN_ONEWAY_RIGHT) ? TERRAIN_ONEWAY_LEFT : 0) | ((b & TERRAIN_TURN_LEFT) ? TERRAIN_TURN_RIGHT : 0) |
         ((b & TERRAIN_TURN_RIGHT) ? TERRAIN_TURN_LEFT : 0);
}

struct Start {
  int x, y, facingRight;
};
// A skill offered at a tick, or from that tick on once the pibbet stands at
// column atX (upright coordinates).
struct Action {
  int tick, pibbet, skill, atX = -1;
};
class Painter;
struct Scenario {
  const char* name;
  int w, h;
  std::function<void(Painter&)> paint;
  std::vector<Start> pibbets;
  std::vector<Action> actions;
  int ticks;
};

// Draws a scenario's terrain in the chosen mirror image.
class Painter {
 public:
  Painter(SimFixture& f, Mirror m, int w, int h) : f_(f), m_(m), w_(w), h_(h) {}
  int mx(int x) const { return m_ == Mirror::LeftRight ? w_ - 1 - x : x; }
  int my(int y) const { return m_ == Mirror::UpDown ? h_ - 1 - y : y; }
  uint8_t bits(uint8_t b) const { return m_ == Mirror::LeftRight ? swapSides(b) : b; }
  void fill(int x0, int y0, int x1, int y1) {
    f_.fill(std::min(mx(x0), mx(x1)), std::min(my(y0), my(y1)), std::max(mx(x0), mx(x1)),
            std::max(my(y0), my(y1)));
  }
  // Empties the rectangle (page pixels and map bytes).
  void erase(int x0, int y0, int x1, int y1) {
    for (int y = std::min(my(y0), my(y1)); y <= std::max(my(y0), my(y1)); ++y)
      for (int x = std::min(mx(x0), mx(x1)); x <= std::max(mx(x0), mx(x1)); ++x) {
        f_.gfx.page(f_.level.terrainPage)->set(x, y, 0);
        f_.level.clearTerrainBits(x, y, 0xFF);
      }
  }
  void mark(int x0, int y0, int x1, int y1, uint8_t b) {
    f_.markSolid(std::min(mx(x0), mx(x1)), std::min(my(y0), my(y1)), std::max(mx(x0), mx(x1)),
                 std::max(my(y0), my(y1)), bits(b));
  }

 private:
  SimFixture& f_;
  Mirror m_;
  int w_, h_;
};

// What a run leaves behind, in upright coordinates.
struct Trace {
  std::vector<std::string> ticks;
  std::vector<uint8_t> terrain;
  std::vector<uint16_t> pixels;
  std::vector<uint16_t> map;
  std::vector<int> sounds;
  std::vector<int> typesSeen;
};

int particleCount(PibbetProcCl* p) {
  BaseProcCl* b = p->behaviour();
  if (auto* o = dynamic_cast<ParticleOwnerProcCl<50>*>(b)) return o->particles.count;
  if (auto* o = dynamic_cast<ParticleOwnerProcCl<200>*>(b)) return o->particles.count;
  return 0;
}

class AuditMirror : public SimFixture {
 protected:
  Trace run(const Scenario& s, Mirror m) {
    playing->pibbets.killRange(1, 1);
    playing->released = playing->saved = playing->out = 0;
    playing->nextId = 0;
    playing->explosions = 0;
    counter.reset();
    gameRng().seed(777);
    sounds.clear();
    level.removeAllObjects();
    build(s.w, s.h);
    Painter paint(*this, m, s.w, s.h);
    s.paint(paint);
    for (const Start& st : s.pibbets)
      add(paint.mx(st.x), paint.my(st.y), m == Mirror::LeftRight ? !st.facingRight : st.facingRight,
          m == Mirror::UpDown ? 0 : 1);

    Trace t;
    std::vector<bool> done(s.actions.size(), false);
    for (int tick = 0; tick < s.ticks; ++tick) {
      std::string line = "t";
      line += std::to_string(tick);
      for (size_t i = 0; i < s.actions.size(); ++i) {
        const Action& a = s.actions[i];
        PibbetProcCl* p = playing->findPibbet(a.pibbet);
        if (done[i] || tick < a.tick || (a.atX < 0 && tick != a.tick) || (a.atX >= 0 && (!p || paint.mx(p->x) != a.atX)))
          continue;
        done[i] = true;
        const bool can = p && p->canAssign(a.skill);
        if (can) p->assignSkill(a.skill);
        line += " give" + std::to_string(a.skill) + (can ? "+" : "-");
      }
      step();
      for (int id = 0; id < static_cast<int>(s.pibbets.size()); ++id) {
        PibbetProcCl* p = playing->findPibbet(id);
        if (!p) {
          line += " | gone";
          continue;
        }
        const int facing = m == Mirror::LeftRight ? !p->facingRight : p->facingRight;
        const int gravity = m == Mirror::UpDown ? !p->gravityDown : p->gravityDown;
        char buf[160];
        std::snprintf(buf, sizeof buf, " | (%d,%d) f%d g%d s%d b%d m%d fl%d pr%d bt%d pa%d", paint.mx(p->x),
                      paint.my(p->y), facing, gravity, p->sprite, type(p), p->skillMask, p->skillFlags,
                      p->selectPriority, p->bombTimer, particleCount(p));
        line += buf;
        const int bt = type(p);
        if (std::find(t.typesSeen.begin(), t.typesSeen.end(), bt) == t.typesSeen.end()) t.typesSeen.push_back(bt);
      }
      line += " out" + std::to_string(playing->out) + " ex" + std::to_string(playing->explosions);
      t.ticks.push_back(line);
    }
    for (int y = 0; y < s.h; ++y)
      for (int x = 0; x < s.w; ++x) {
        t.terrain.push_back(paint.bits(level.terrainAt(paint.mx(x), paint.my(y))));
        t.pixels.push_back(terrainPixel(paint.mx(x), paint.my(y)));
      }
    for (int y = 0; y < s.h / 5; ++y)
      for (int x = 0; x < s.w / 5; ++x)
        t.map.push_back(mapPixel(m == Mirror::LeftRight ? s.w / 5 - 1 - x : x, m == Mirror::UpDown ? s.h / 5 - 1 - y : y));
    t.sounds = sounds;
    return t;
  }

  // Reports the first tick and the first pixel where the runs differ.
  void compare(const Scenario& s, const Trace& up, const Trace& other, Mirror m) {
    SCOPED_TRACE(std::string(s.name) + ", " + mirrorName(m));
    ASSERT_EQ(up.ticks.size(), other.ticks.size());
    for (size_t i = 0; i < up.ticks.size(); ++i)
      if (up.ticks[i] != other.ticks[i]) {
        ADD_FAILURE() << "runs part at tick " << i << "\n upright: " << up.ticks[i] << "\n mirrored: " << other.ticks[i];
        break;
      }
    auto firstDiff = [&](const auto& a, const auto& b) {
      for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return static_cast<int>(i);
      return -1;
    };
    const int td = firstDiff(up.terrain, other.terrain);
    EXPECT_EQ(td, -1) << "terrain map differs at (" << td % s.w << "," << td / s.w << ")";
    const int pd = firstDiff(up.pixels, other.pixels);
    EXPECT_EQ(pd, -1) << "terrain page differs at (" << pd % s.w << "," << pd / s.w << ")";
    // The digger marks the map at x - 5 whichever way it faces, so only the
    // upside-down image mirrors the map.
    if (m == Mirror::UpDown) {
      const int md = firstDiff(up.map, other.map);
      EXPECT_EQ(md, -1) << "map differs at (" << md % (s.w / 5) << "," << md / (s.w / 5) << ")";
    }
    EXPECT_EQ(up.sounds, other.sounds);
  }

  void check(const Scenario& s, std::initializer_list<int> mustSee) {
    const Trace up = run(s, Mirror::None);
    for (int t : mustSee)
      EXPECT_NE(std::find(up.typesSeen.begin(), up.typesSeen.end(), t), up.typesSeen.end())
          << s.name << " never shows behaviour " << t;
    compare(s, up, run(s, Mirror::UpDown), Mirror::UpDown);
    compare(s, up, run(s, Mirror::LeftRight), Mirror::LeftRight);
  }
};

// Flat ground from row 150 in a 320 x 200 level.
void ground(Painter& p) { p.fill(0, 150, 319, 199); }

TEST_F(AuditMirror, WalkingStepsWallsEdgesFallsAndTheSides) {
  check({"walk",
         320,
         200,
         [](Painter& p) {
           ground(p);
           p.fill(40, 149, 319, 149);   // a step up of one
           p.fill(70, 146, 89, 148);    // a steep step of three, then a drop of three
           p.fill(120, 125, 125, 148);  // a wall
           p.fill(150, 149, 155, 149);  // beyond the wall
         },
         {{20, 140, 1}, {200, 10, 1}, {4, 140, 0}},
         {},
         700},
        {PROC_FALLER, PROC_WALKER, PROC_SPLATTER});
}

TEST_F(AuditMirror, WalkerRisingIntoTheEdgeRowTurns) {
  check({"edge row",
         320,
         200,
         [](Painter& p) {
           p.fill(0, 5, 319, 199);
           p.fill(60, 0, 100, 4);  // a steep rise into the level's first row
         },
         {{58, 4, 1}},
         {},
         200},
        {PROC_WALKER});
}

TEST_F(AuditMirror, ClimbingHoppingAndFloating) {
  check({"climb and float",
         320,
         200,
         [](Painter& p) {
           ground(p);
           p.fill(0, 61, 40, 70);      // a high ledge
           p.fill(100, 139, 102, 149);  // a wall of ten
           p.fill(160, 120, 170, 149);  // a wall with an overhang at its foot
           p.fill(150, 138, 159, 138);
         },
         {{20, 60, 1}},
         {{2, 0, SKILL_CLIMBER}, {2, 0, SKILL_FLOATER}},
         900},
        {PROC_WHIPPER, PROC_FLOATER, PROC_CLIMBER, PROC_HOPPER, PROC_WALKER});
}

TEST_F(AuditMirror, BlockerTurnsAWalkerThenExplodes) {
  check({"blocker",
         320,
         200,
         [](Painter& p) {
           ground(p);
           p.fill(10, 100, 19, 149);  // a wall on the left
         },
         {{100, 140, 1}, {60, 140, 1}},
         {{20, 0, SKILL_BLOCKER}, {200, 0, SKILL_BOMBER}},
         900},
        {PROC_BLOCKER, PROC_SCREAMER, PROC_BOMBER});
}

TEST_F(AuditMirror, BuilderLaysItsStairAndShrugs) {
  check({"builder",
         320,
         200,
         ground,
         {{40, 140, 1}},
         {{20, 0, SKILL_BUILDER}},
         1000},
        {PROC_BUILDER, PROC_SHRUGGER, PROC_WALKER});
}

TEST_F(AuditMirror, BuilderMeetsAWallAndACeiling) {
  check({"builder blocked",
         320,
         200,
         [](Painter& p) {
           ground(p);
           p.fill(70, 100, 75, 149);   // a wall ahead
           p.fill(150, 135, 200, 135);  // a low ceiling
         },
         {{40, 140, 1}, {140, 140, 1}},
         {{20, 0, SKILL_BUILDER}, {20, 1, SKILL_BUILDER}},
         1100},
        {PROC_BUILDER, PROC_WALKER});
}

TEST_F(AuditMirror, BuilderUnderTheEdgeOfTheLevel) {
  check({"builder at the edge",
         320,
         200,
         [](Painter& p) {
           p.fill(0, 8, 100, 199);  // head room 0 after the first step: blocked
           p.fill(101, 9, 319, 199);  // head room reaching row 0: builds on
         },
         {{40, 7, 1}, {150, 8, 1}},
         {{20, 0, SKILL_BUILDER}, {20, 1, SKILL_BUILDER}},
         300},
        {PROC_BUILDER, PROC_WALKER});
}

TEST_F(AuditMirror, BomberInTheAirUnderItsUmbrella) {
  check({"bomber in the air",
         320,
         400,
         [](Painter& p) { p.fill(0, 390, 319, 399); },
         {{100, 5, 1}},
         {{0, 0, SKILL_FLOATER}, {0, 0, SKILL_BOMBER}},
         600},
        {PROC_WHIPPER, PROC_FLOATER, PROC_BOMBER});
}

TEST_F(AuditMirror, DiggerThroughAFloorAndOntoMetal) {
  check({"digger",
         320,
         200,
         [](Painter& p) {
           p.fill(0, 150, 319, 155);  // a thin floor
           p.fill(0, 180, 319, 199);
           p.mark(0, 190, 319, 199, TERRAIN_METAL);
           p.mark(100, 150, 120, 155, TERRAIN_ONEWAY_RIGHT);
         },
         {{100, 140, 1}},
         {{20, 0, SKILL_DIGGER}, {500, 0, SKILL_DIGGER}},
         1400},
        {PROC_DIGGER, PROC_FALLER, PROC_WALKER});
}

TEST_F(AuditMirror, BasherThroughAWallAndStoppedByOneWayTerrain) {
  check({"basher",
         320,
         200,
         [](Painter& p) {
           ground(p);
           p.fill(80, 100, 110, 149);
           p.fill(95, 149, 200, 149);  // its floor rises by one inside the wall
           p.fill(150, 100, 170, 149);
           p.mark(160, 100, 170, 149, TERRAIN_ONEWAY_RIGHT);
           p.fill(15, 100, 30, 149);
           p.mark(15, 100, 24, 149, TERRAIN_METAL);
         },
         {{60, 140, 1}},
         {{0, 0, SKILL_BASHER, 78}, {0, 0, SKILL_BASHER, 148}, {0, 0, SKILL_BASHER, 33}},
         2500},
        {PROC_BASHER, PROC_WALKER});
}

TEST_F(AuditMirror, MinerDownToMetalAndOutOfItsTunnel) {
  check({"miner",
         320,
         200,
         [](Painter& p) {
           ground(p);
           p.mark(0, 175, 319, 199, TERRAIN_METAL);
           p.erase(200, 158, 260, 170);  // a cave under a floor of eight rows
         },
         {{60, 140, 1}, {190, 140, 1}},
         {{20, 0, SKILL_MINER}, {20, 1, SKILL_MINER}},
         1400},
        {PROC_MINER, PROC_WALKER});
}

TEST_F(AuditMirror, MinerMeetsMetalAndOneWayTerrainAhead) {
  check({"miner at walls",
         320,
         200,
         [](Painter& p) {
           ground(p);
           p.fill(120, 100, 125, 149);
           p.mark(120, 100, 125, 149, TERRAIN_METAL);
           p.fill(200, 100, 205, 149);
           p.mark(200, 100, 205, 149, TERRAIN_ONEWAY_RIGHT);
         },
         {{60, 140, 1}, {150, 140, 1}},
         {{0, 0, SKILL_MINER, 111}, {0, 1, SKILL_MINER, 191}},
         700},
        {PROC_MINER, PROC_WALKER});
}

}  // namespace
}  // namespace sim

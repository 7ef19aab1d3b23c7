// The launch rules of the four particle owners for every facing and gravity,
// drawn by hand from the same seeded generator, and the bomber's sparks
// upside down.
#include "sim_fixture.h"

namespace sim {
namespace {

// The owner picks both the expected formula and the class to build; the two flags become the signs
// dir and g, so 0 mirrors and 1 does not.
struct LaunchCase {
  int owner;  // process type
  int facingRight, gravityDown;
};

class AuditLaunch : public SimFixture, public ::testing::WithParamInterface<LaunchCase> {};

// Pibbet at (100, 150), the removed pixel at (97, 140).
TEST_P(AuditLaunch, FollowsItsOwnersRule) {
  const LaunchCase c = GetParam();
  build(320, 200);  // no terrain: the bomber's crater removes nothing
  PibbetProcCl* p = add(100, 150, c.facingRight, c.gravityDown);
  const int dir = c.facingRight ? 1 : -1, g = c.gravityDown ? 1 : -1;
  // Both generators get the same seed, so the expected values match only if the code under test
  // draws the same numbers in the same order. One extra or missing draw shifts everything after
  // it.
  Rng15 r;
  r.seed(4242);
  gameRng().seed(4242);
  auto n = [&](int m) { return r.next() % m; };

  std::vector<PixelAnimSt> want;
  // Positions are kept in 32nds of a pixel, so px 97 becomes 3104. Each draw has its own
  // statement, which fixes the order: life, then dx, then dy.
  auto expectParticle = [&](int px, int py, uint16_t colour) {
    PixelAnimSt q;
    q.x = px * 32;
    q.y = py * 32;
    q.colour = colour;
    switch (c.owner) {
      case PROC_BOMBER:
        q.life = 150 + n(32);
        // Sparks fly away from the removed pixel, across the pibbet: at px 97 this gives 9 plus
        // -14 to 14, so -5 to 23.
        q.dx = 3 * (100 - px) + n(29) - 14;
        q.dy = g * -(20 + n(41));
        break;
      case PROC_DIGGER:
        q.life = 56 + n(24);
        q.dx = 2 * (100 - px) + n(11) - 5;
        q.dy = g * -(23 + n(10));
        break;
      case PROC_BASHER:
        q.life = 40 + n(24);
        q.dx = 2 * (100 - px) + dir * (n(5) - 2);
        q.dy = g * -(10 + n(5));
        break;
      case PROC_MINER:
        q.life = 40 + n(24);
        // The removed pixel does not matter here: a miner facing right throws everything left, at
        // -24 to -39.
        q.dx = -dir * (24 + n(16));
        q.dy = g * -(20 + n(10));
        break;
    }
    want.push_back(q);
  };

  PixelAnimSt* items = nullptr;
  int* count = nullptr;
  std::function<void(int, int, uint16_t)> add;
  BaseProcCl* owner = nullptr;
  if (c.owner == PROC_BOMBER) {
    // Thirty sparks: offsets and red first, then the particle's own draws.
    for (int i = 0; i < 30; ++i) {
      // These draws sit in named variables because C++ leaves the evaluation order of function
      // arguments open.
      const int r5 = n(5), r8 = n(8), r200 = n(200);
      expectParticle(100 + r5 - 2, 150 - r8 * g, rgb565(50 + r200, 0, 0));
    }
    // The constructor has to make the thirty sparks itself, since they are already in the expected
    // list.
    auto* b = new BomberProcCl(p);
    owner = b;
    items = b->particles.items.data();
    count = &b->particles.count;
    add = [b](int x, int y, uint16_t col) { b->addParticle(x, y, col); };
  } else {
    ParticleOwnerProcCl<50>* o = nullptr;
    if (c.owner == PROC_DIGGER) o = new DiggerProcCl(p);
    if (c.owner == PROC_BASHER) o = new BasherProcCl(p);
    if (c.owner == PROC_MINER) o = new MinerProcCl(p);
    owner = o;
    items = o->particles.items.data();
    count = &o->particles.count;
    add = [o](int x, int y, uint16_t col) { o->addParticle(x, y, col); };
  }
  expectParticle(97, 140, 0x1234);
  add(97, 140, 0x1234);
  // If this call did draw, the particle after it would come out different.
  add(98, 140, 0);  // colour 0 makes nothing and draws nothing
  expectParticle(99, 141, 0x4321);
  add(99, 141, 0x4321);

  // A wrong count stops here, before the loop could index past the expected list. A bomber has 32
  // entries, the others 2.
  ASSERT_EQ(*count, static_cast<int>(want.size()));
  for (int i = 0; i < *count; ++i) {
    const PixelAnimSt& got = items[i];
    const PixelAnimSt& w = want[static_cast<size_t>(i)];
    EXPECT_EQ(got.x, w.x) << i;
    EXPECT_EQ(got.y, w.y) << i;
    EXPECT_EQ(got.dx, w.dx) << i;
    EXPECT_EQ(got.dy, w.dy) << i;
    EXPECT_EQ(got.life, w.life) << i;
    EXPECT_EQ(got.colour, w.colour) << i;
  }
  // items and count point into the owner, so it must outlive the comparisons.
  delete owner;
}

// Facing and gravity vary separately only for basher and miner, whose dx depends on the facing.
INSTANTIATE_TEST_SUITE_P(
    Owners, AuditLaunch,
    ::testing::Values(LaunchCase{PROC_BOMBER, 1, 1}, LaunchCase{PROC_BOMBER, 0, 0}, LaunchCase{PROC_DIGGER, 1, 1},
                      LaunchCase{PROC_DIGGER, 0, 0}, LaunchCase{PROC_BASHER, 1, 1}, LaunchCase{PROC_BASHER, 0, 1},
                      LaunchCase{PROC_BASHER, 1, 0}, LaunchCase{PROC_MINER, 1, 1}, LaunchCase{PROC_MINER, 0, 1},
                      LaunchCase{PROC_MINER, 0, 0}),
    [](const auto& info) {
      const LaunchCase& c = info.param;
      return std::to_string(c.owner) + (c.facingRight ? "Right" : "Left") + (c.gravityDown ? "Down" : "Up");
    });

}  // namespace
}  // namespace sim

// Culling of a pibbet at the four edges of the view, with a body sprite large
// enough to reach into the view from just outside it.
#include "sim_fixture.h"

namespace sim {
namespace {

constexpr uint16_t kBig = 0x5555;

class AuditDraw : public SimFixture {
 protected:
  void SetUp() override {
    build(640, 400);
    // Sprite 5: 33 x 33 around its hot spot, on a sheet of its own.
    const int sheet = gfx.createPage(33, 33, -2);
    fillPage(*gfx.page(sheet), nullptr, kBig);
    SpriteCl& s = level.pibbetSprites.sprites[5];
    s.setPage(sheet);
    s.setRect(0, 0, 33, 33);
    s.setHotspot(16, 16);
    playing->view = {100, 100, 420, 300};
  }
  int paintedCount() {
    int n = 0;
    for (uint16_t px : gfx.page(playing->viewPage)->pixels) n += px == kBig;
    return n;
  }
};

TEST_F(AuditDraw, CullsOnlyWhenTheBodyCannotReachTheView) {
  struct Case {
    int x, y;
    bool drawn;
  };
  const Case cases[] = {
      {420 + 15, 200, true},  {420 + 16, 200, false},  // right: x - 16 >= right
      {100 - 15, 200, true},  {100 - 16, 200, false},  // left: x + 16 <= left
      {250, 300 + 15, true},  {250, 300 + 16, false},  // bottom: y - 16 >= bottom
      {250, 100 - 15, true},  {250, 100 - 16, false},  // top: y + 16 <= top
  };
  for (const Case& c : cases) {
    PibbetProcCl* p = add(c.x, c.y);
    p->sprite = 5;
    fillPage(*gfx.page(playing->viewPage), nullptr, 0);
    sys->scratchPoint1 = {-999, -999};
    p->draw(0, &playing->pibbets);
    EXPECT_EQ(paintedCount() > 0, c.drawn) << c.x << "," << c.y;
    // The screen position is stored before the pibbet is culled.
    EXPECT_EQ(sys->scratchPoint1.x, c.x - 100) << c.x << "," << c.y;
    EXPECT_EQ(sys->scratchPoint1.y, c.y - 100) << c.x << "," << c.y;
    playing->pibbets.removeProcess(p);
  }
}

}  // namespace
}  // namespace sim

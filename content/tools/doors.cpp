// Entrances and exits, one design per style.
#include <algorithm>

#include "objparts.h"

using namespace obj;

namespace {

// Two doors hinged at the outer edges of an opening from x0 to x1 at row y,
// swinging down as `open` goes from 0 to 1. Each door is painted by paint(i,
// th) with i along the door and th across it.
template <class F>
void swingDoors(Image& img, int x0, int x1, int y, double open, int thick, F paint) {
  // Each door takes half the opening: from 3 to 28 that is 13 pixels, so the shut doors meet
  // between columns 15 and 16.
  int len = (x1 - x0 + 1) / 2;
  double ang = open * kPi * 0.5;
  for (int side = 0; side < 2; ++side) {
    int hx = side ? x1 : x0;
    for (int i = 0; i < len; ++i)
      for (int th = 0; th < thick; ++th) {
        // At open 0 a door lies flat along row y with its thickness downward. At open 1 it hangs
        // straight down from its hinge and the thickness points outward, so the opening keeps its
        // full width.
        double x = hx + (side ? -1 : 1) * (i * std::cos(ang)) + (side ? 1 : -1) * th * std::sin(ang);
        double yy = y + i * std::sin(ang) + th * std::cos(ang);
        // paint also gets the door's length, so that a pattern can mark the free end at len - 1.
        img.set(ri(x), ri(yy), paint(i, th, len));
      }
  }
}

// Like the other hatch painters, returns one 32 by 20 frame for the opening open, from 0 to 1, and
// the frame number k. Later drawing covers earlier drawing, so the doors come last, over the dark
// strip they hide when shut.
Image meadowHatch(double open, int k) {
  Image img(32, 20);
  // A plank box under a thatched roof with moss on top.
  for (int y = 4; y < 10; ++y)
    for (int x = 1; x < 31; ++x) img.set(x, y, (y == 6 || y == 8) ? kWood[1] : ((x * 7 + y) % 11 == 0 ? kWood[1] : kWood[2]));
  img.fill(1, 4, 1, 6, kWood[3]);
  img.fill(30, 4, 1, 6, kWood[0]);
  for (int x = 0; x < 32; ++x) {
    // Every fifth column of straw hangs one row lower, which breaks up the straight edge of the
    // roof.
    int droop = (x % 5 == 2) ? 1 : 0;
    for (int y = 0; y < 4 + droop; ++y) {
      Rgb straw = (x + y * 3) % 4 == 0 ? c(176, 136, 56) : (y == 0 ? c(240, 208, 112) : c(214, 178, 84));
      img.set(x, y, straw);
    }
    if (x % 3 != 1) img.set(x, 0, x % 7 < 3 ? c(92, 168, 64) : c(64, 140, 52));
  }
  img.fill(2, 10, 28, 2, c(40, 30, 26));  // the dark inside
  img.fill(1, 10, 2, 5, kWood[1]);
  img.fill(29, 10, 2, 5, kWood[1]);
  // The lower row and the free end are dark, so the two doors stay distinct where they meet.
  swingDoors(img, 3, 28, 10, open, 2, [](int i, int th, int len) {
    if (th == 1 || i == len - 1) return kWood[0];
    return i % 4 == 3 ? kWood[1] : kWood[3];
  });
  (void)k;
  return img;
}

Image dirtHatch(double open, int k) {
  Image img(32, 20);
  // A timber hopper with iron bands; two iron plates slide apart below it.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 32; ++x) img.set(x, y, y == 0 ? kWood[3] : (y == 3 ? kWood[0] : kWood[2]));
  for (int x : {4, 27}) img.fill(x, 0, 2, 4, kIron[1]);
  for (int y = 4; y < 11; ++y) {
    // The hopper narrows by one pixel a side per row, from columns 2 to 29 at row 4 down to 8 to
    // 23 at row 10.
    int inset = (y - 4);
    for (int x = 2 + inset; x < 30 - inset; ++x) img.set(x, y, (x + y) % 6 == 0 ? kWood[1] : kWood[2]);
    img.set(2 + inset, y, kWood[3]);
    img.set(29 - inset, y, kWood[0]);
  }
  img.fill(9, 6, 14, 1, kIron[2]);  // an iron band with rivets
  for (int x = 10; x < 22; x += 4) img.set(x, 6, kIron[3]);
  img.fill(9, 10, 14, 2, c(36, 28, 24));
  // Shut, the plates fill columns 8 to 15 and 16 to 23. Fully open they have moved 8 columns
  // apart, to 0 to 7 and 24 to 31, clear of the mouth above.
  int shift = ri(open * 8);
  for (int side = 0; side < 2; ++side) {
    int x0 = side ? 16 + shift : 8 - shift;
    for (int x = x0; x < x0 + 8; ++x)
      for (int y = 11; y < 13; ++y) img.set(x, y, y == 11 ? kIron[3] : kIron[1]);
  }
  // The rope of the winch shivers while it works.
  if (open > 0 && open < 1) img.set(15 + (k % 2), 12 + k % 3, kWood[3]);
  return img;
}

Image columnsHatch(double open, int k) {
  Image img(32, 20);
  // Indexed by row, so it needs an entry for each of the rows 0 to 5. The pillars below borrow
  // their shades from it.
  static const Rgb lintel[] = {c(255, 252, 246), c(236, 230, 216), c(214, 206, 190), c(150, 142, 132), c(222, 214, 200),
                               c(196, 188, 176)};
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 32; ++x) img.set(x, y, (y == 3 && x % 4 == 1) ? c(176, 168, 154) : lintel[y]);
  for (int y = 6; y < 20; ++y) {
    for (int x = 0; x < 4; ++x) img.set(x, y, x == 0 ? lintel[0] : (x == 3 ? lintel[3] : lintel[1]));
    for (int x = 28; x < 32; ++x) img.set(x, y, x == 28 ? lintel[1] : (x == 31 ? lintel[3] : lintel[5]));
  }
  img.fill(4, 6, 24, 7, c(44, 38, 48));
  // A bronze portcullis rising into the lintel.
  int bottom = 18 - ri(12 * open);
  for (int y = 6; y <= bottom; ++y)
    for (int x = 5; x < 28; x += 3) {
      img.set(x, y, kBronze[2]);
      img.set(x + 1, y, kBronze[1]);
    }
  // The crossbars are counted up from the foot, so they travel with the gate: rows 18, 13 and 8
  // when shut.
  for (int y = bottom; y >= 6; y -= 5) img.fill(4, y, 24, 1, kBronze[3]);
  for (int x = 5; x < 28; x += 3)
    if (bottom >= 6) img.set(x, bottom + 1, kBronze[0]);  // spikes at the foot
  (void)k;
  return img;
}

Image pinkHatch(double open, int k) {
  Image img(32, 20);
  // A wrapped present with a bow; its bottom flaps fall open.
  for (int y = 3; y < 12; ++y)
    for (int x = 2; x < 30; ++x) {
      Rgb col = ((x + y) % 6 < 3) ? c(255, 176, 208) : c(255, 214, 230);
      // The dots replace the stripes first; the edge tints then work on whichever colour is there.
      if ((x % 6 == 1) && (y % 4 == 1)) col = kWhite;
      if (x == 2 || y == 3) col = mix(col, kWhite, 0.4);
      if (x == 29 || y == 11) col = shade(col, 0.75);
      img.set(x, y, col);
    }
  img.fill(14, 3, 4, 9, c(120, 200, 232));
  img.fill(15, 3, 1, 9, c(176, 232, 248));
  img.ellipse(11.5, 2, 4, 2, c(96, 184, 224));
  img.ellipse(20.5, 2, 4, 2, c(96, 184, 224));
  img.ellipse(11, 1.6, 2, 1, c(176, 232, 248));
  img.fill(15, 0, 2, 3, c(64, 152, 208));
  // This dark strip must precede the flaps, which cover it while shut.
  img.fill(3, 12, 26, 1, c(56, 24, 48));
  swingDoors(img, 3, 28, 12, open, 2, [](int i, int th, int) {
    if (th == 1) return c(200, 96, 152);
    return (i / 2) % 2 ? c(255, 176, 208) : c(255, 240, 246);
  });
  (void)k;
  return img;
}

Image fireHatch(double open, int k) {
  Image img(32, 20);
  // A basalt furnace mouth shut by iron slats that turn edge-on to open.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 32; ++x) {
      Rgb col = (x + y * 3) % 9 == 0 ? c(40, 34, 44) : (y < 2 ? c(96, 86, 96) : c(62, 54, 66));
      if (y == 9) col = c(32, 28, 36);
      img.set(x, y, col);
    }
  // Adding k moves the bright spots one column to the left per frame, so the crack seems to flow.
  for (int x = 3; x < 29; ++x) img.set(x, 4 + (x % 7 == 0 ? 1 : 0), (x + k) % 5 == 0 ? c(255, 200, 72) : c(200, 72, 24));
  img.fill(2, 10, 28, 3, c(150, 40, 20));
  img.fill(4, 10, 24, 1, c(230, 110, 36));
  for (int s = 0; s < 8; ++s) {
    int cx = 5 + s * 3;
    // The slats stand three columns apart, so a half of 1 already closes the gaps and covers
    // columns 4 to 27. At 0 a slat is one column wide, seen edge-on.
    int half = std::max(0, ri((1 - open) * 1.5));
    for (int x = cx - half; x <= cx + half; ++x)
      for (int y = 10; y < 13; ++y) img.set(x, y, y == 10 ? kIron[3] : kIron[1]);
    if (half == 0)
      for (int y = 10; y < 13; ++y) img.set(cx, y, kIron[2]);
  }
  img.fill(0, 10, 2, 6, c(62, 54, 66));
  img.fill(30, 10, 2, 6, c(62, 54, 66));
  return img;
}

// Unlike the other hatches this one is driven by the frame number and ignores open: frames 0 to 2
// show the pane cracking, later ones show it falling.
Image iceHatch(double open, int k) {
  Image img(32, 20);
  // An ice-brick box under snow; its ice pane cracks and falls away.
  for (int y = 2; y < 11; ++y)
    for (int x = 1; x < 31; ++x) {
      // Bricks are three rows high and eight columns wide. Odd rows shift by four so that the
      // joints do not line up.
      int row = (y - 2) / 3, bx = (x + (row % 2) * 4) % 8;
      Rgb col = (bx == 0 || (y - 2) % 3 == 2) ? c(232, 244, 255) : (row % 2 ? c(128, 184, 240) : c(152, 204, 248));
      img.set(x, y, col);
    }
  for (int x = 0; x < 32; ++x) {
    // A sine wave varies the depth of the snow, and the lowest row of each column is shaded as its
    // underside.
    int lump = 2 + ri(std::sin(x * 0.7) * 1.2);
    for (int y = 0; y < lump + 1; ++y) img.set(x, y, y == lump ? c(200, 224, 250) : kWhite);
  }
  img.fill(3, 11, 26, 2, c(24, 40, 80));
  if (k < 3) {
    img.fill(3, 11, 26, 3, c(176, 216, 250));
    img.fill(3, 11, 26, 1, c(232, 248, 255));
    // The cracks grow from 0 to 3 to 6 pixels over the first three frames.
    for (int i = 0; i < k * 3; ++i) img.set(8 + i * 2, 12 + (i % 2), c(96, 144, 208));  // cracks spread
  } else {
    // Shards falling away.
    double t = (k - 3) / 6.0;
    for (int sh = 0; sh < 6; ++sh) {
      // Shards left of the middle drift left and the others right, further the longer they fall.
      int x = 4 + sh * 4 + ri((sh - 2.5) * t * 3);
      // The square of t makes the fall speed up: halfway through, a shard has covered a quarter of
      // its 10 rows.
      int y = 12 + ri(t * t * 10 + sh % 2);
      // Shards below the picture are skipped, and the last frame, with t at 1, draws none, so the
      // hatch ends clear.
      if (y < 20 && t < 0.95) {
        img.set(x, y, c(200, 232, 255));
        img.set(x + 1, y, c(152, 200, 244));
        img.set(x, y - 1, c(232, 248, 255));
      }
    }
  }
  (void)open;
  return img;
}

}  // namespace

// Ten frames lead from shut at k = 0 to open at k = 9. The switch has no default, so a new
// material needs its own case or it adds no frames.
ObjectDef hatch(const Theme& t) {
  std::vector<Image> f;
  for (int k = 0; k < 10; ++k) {
    double open = k / 9.0;
    switch (t.material) {
      case Material::Meadow: f.push_back(meadowHatch(open, k)); break;
      case Material::Dirt: f.push_back(dirtHatch(open, k)); break;
      case Material::Marble: f.push_back(columnsHatch(open, k)); break;
      case Material::Candy: f.push_back(pinkHatch(open, k)); break;
      case Material::Basalt: f.push_back(fireHatch(open, k)); break;
      case Material::Ice: f.push_back(iceHatch(open, k)); break;
    }
  }
  return make("entrance", ObjKind::Window, "", f, {}, 16, 12);
}

namespace {

// The door opening in frame k of an exit: 0 shut, 1 open. Constant exits
// stand open; activated ones open and close again for each pibbet.
double doorOpen(bool activated, int k) {
  if (!activated) return 1;
  // One entry for each of the eight frames of exitDoor; k must stay below 8. The last entry is
  // nearly shut, so the step back to frame 0 is small.
  static const double o[] = {0, 0.4, 0.8, 1, 1, 0.8, 0.4, 0.1};
  return o[k];
}

// Warm light of a doorway, pulsing with k.
Rgb warm(double y, int k, double strength) {
  // The sine repeats after eight frames, which lets the animation loop without a jump. The row
  // shifts its phase, so the light climbs as k grows. For strengths from 0 to 1, g stays within
  // 0.3 to 1.
  double g = 0.55 + 0.25 * std::sin(k * kPi / 4 + y * 0.35) + 0.2 * strength;
  return mix(c(200, 120, 40), c(255, 240, 170), std::clamp(g, 0.0, 1.0));
}

// Like the other exit painters, returns one 24 by 28 frame. act selects the opening and closing
// door; otherwise the door stands open and just the light and the ornaments move.
Image meadowExit(bool act, int k) {
  Image img(24, 28);
  double open = doorOpen(act, k);
  // A round door in a mossy stone arch.
  for (int y = 0; y < 28; ++y)
    for (int x = 0; x < 24; ++x) {
      // Adding 0.5 measures from pixel centres, which keeps the arch symmetric. The outer circle
      // has radius 12 and the inner one 8, both around (12, 12).
      double dx = (x + 0.5 - 12) / 12, dy = (y + 0.5 - 12) / 12;
      double ix = (x + 0.5 - 12) / 8, iy = (y + 0.5 - 12) / 8;
      // Above row 12 the circle bounds the arch; from there down the sides run straight.
      bool outer = y >= 12 || dx * dx + dy * dy <= 1.0;
      bool inner = (y >= 12 && x >= 4 && x < 20) || ix * ix + iy * iy <= 1.0;
      if (!outer) continue;
      if (inner && y < 27) {
        img.set(x, y, warm(y, k, open));
        continue;
      }
      // Stones of the arch, moss on the top.
      double a = std::atan2(y + 0.5 - 12, x + 0.5 - 12);
      // Cuts the arch into wedges of about a third of a radian. Angles are negative above the
      // centre, so the remainder can be -1, which still counts as odd in the test below.
      int stone = ri(a * 3);
      Rgb col = (stone % 2) ? kStone[2] : kStone[3];
      if (y >= 12) col = ((y / 4) % 2 == (x < 12 ? 0 : 1)) ? kStone[2] : kStone[3];
      // Moss is limited to rows 0 to 4, with every fourth pixel left as bare stone.
      if (dy < -0.6 && ((x * 3 + y) % 4 != 0)) col = (x % 3) ? c(72, 150, 56) : c(104, 184, 72);
      img.set(x, y, col);
    }
  // The door swings inward: its visible width shrinks.
  int dw = ri(16 * (1 - open));
  for (int y = 4; y < 27; ++y)
    for (int x = 4; x < 4 + dw; ++x) {
      double ix = (x + 0.5 - 12) / 8, iy = (y + 0.5 - 12) / 8;
      // The same inner circle trims the door, so its corners do not cover the stones.
      if (y < 12 && ix * ix + iy * iy > 1.0) continue;
      img.set(x, y, (x - 4) % 4 == 3 ? kWood[1] : kWood[2]);
    }
  // The knob sits near the free edge and moves with it; a door of three columns or fewer has no
  // room for it.
  if (dw > 3) img.set(4 + dw - 3, 18, c(255, 216, 96));  // the knob
  // Fireflies.
  for (int s = 0; s < 2; ++s) img.set(6 + s * 11 + (k + s) % 3, 22 - ((k * 2 + s * 7) % 14), c(255, 255, 160));
  img.fill(0, 27, 24, 1, kStone[1]);
  return img;
}

Image dirtExit(bool act, int k) {
  Image img(24, 28);
  double open = doorOpen(act, k);
  // A mine tunnel: timber posts and beam, rails running into a lit depth.
  img.fill(3, 4, 18, 23, c(30, 22, 18));
  for (int y = 6; y < 27; ++y) {
    // Depth is 0 at the foot and 1 at row 6. It narrows the floor and darkens it, which gives the
    // perspective.
    double depth = (27 - y) / 21.0;
    int half = ri(8 * (1 - depth * 0.8));
    for (int x = 12 - half; x < 12 + half; ++x) img.set(x, y, mix(c(30, 22, 18), c(96, 64, 40), 1 - depth));
  }
  double glow = 0.5 + 0.5 * std::sin(k * kPi / 4);
  // This tunnel has no door, so the light alone shows the state: at open 0 the pulse vanishes and
  // a dim mix of 0.2 remains.
  Rgb far = mix(c(200, 140, 60), c(255, 232, 150), glow * open + 0.2);
  img.fill(10, 11, 4, 3, far);  // daylight at the far end
  img.set(9, 12, shade(far, 0.7));
  img.set(14, 12, shade(far, 0.7));
  for (int y = 13; y < 27; ++y) {
    // The rails start side by side at columns 11 and 12 and spread to 5 and 18 at row 26. Every
    // third row gets a tie between them.
    double t = (y - 13) / 13.0;
    img.set(ri(12 - 1 - t * 6), y, kIron[2]);
    img.set(ri(12 + t * 6), y, kIron[2]);
    if (y % 3 == 0)
      for (int x = ri(12 - 1 - t * 6); x <= ri(12 + t * 6); ++x) img.set(x, y, kWood[1]);
  }
  for (int y = 0; y < 27; ++y) {
    for (int x = 0; x < 3; ++x) img.set(x, y, cylinder(kWood, x, 0, 3, y));
    for (int x = 21; x < 24; ++x) img.set(x, y, cylinder(kWood, x, 21, 3, y));
  }
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 24; ++x) img.set(x, y, y == 0 ? kWood[3] : (y == 3 ? kWood[0] : kWood[2]));
  // A lantern swinging from the beam.
  int lx = 12 + ri(std::sin(k * kPi / 4) * 1.5);
  img.set(lx, 4, kIron[1]);
  img.fill(lx - 1, 5, 3, 3, c(255, 216, 96));
  img.set(lx, 6, kWhite);
  img.fill(0, 27, 24, 1, kWood[0]);
  return img;
}

Image columnsExit(bool act, int k) {
  Image img(24, 28);
  double open = doorOpen(act, k);
  // A temple door: pediment, two columns and golden light within.
  for (int y = 7; y < 27; ++y)
    for (int x = 4; x < 20; ++x) {
      // The rays vary by column and shift sideways with k. With the door shut their weight is 0
      // and the mix rests at 0.3.
      double ray = std::sin((x - 12) * 0.9 + k * kPi / 4) * 0.5 + 0.5;
      img.set(x, y, mix(c(200, 150, 60), c(255, 244, 196), std::clamp(0.3 + 0.4 * ray * open + 0.3 * open, 0.0, 1.0)));
    }
  // Two leaves part from the middle: at open 0.4 the limit is 3.2, which clears columns 9 to 14.
  // The dark seam at columns 11 and 12 shows just in the fully shut frame.
  if (open < 1)
    for (int y = 7; y < 27; ++y)
      for (int x = 4; x < 20; ++x)
        if (std::abs(x - 11.5) > 8 * open) img.set(x, y, (x == 11 || x == 12) ? kBronze[0] : kBronze[(x + y) % 5 == 0 ? 3 : 2]);
  for (int y = 6; y < 27; ++y) {
    for (int x = 0; x < 4; ++x) img.set(x, y, cylinder({c(170, 162, 150), c(214, 206, 192), c(246, 242, 232)}, x, 0, 4, y));
    for (int x = 20; x < 24; ++x) img.set(x, y, cylinder({c(170, 162, 150), c(214, 206, 192), c(246, 242, 232)}, x, 20, 4, y));
  }
  Image ped(24, 28);
  fillPoly(ped, {{0, 6}, {12, 0}, {24, 6}}, c(236, 230, 216));
  Rgb skip = kBlack;
  img.blit(ped, 0, 0, &skip);
  // Drawn after the pediment, so the beam covers its lower edge.
  img.fill(0, 5, 24, 2, c(214, 206, 190));
  img.fill(0, 6, 24, 1, c(150, 142, 132));
  img.set(12, 2, c(255, 216, 96));
  img.fill(0, 27, 24, 1, c(150, 142, 132));
  return img;
}

Image pinkExit(bool act, int k) {
  Image img(24, 28);
  double open = doorOpen(act, k);
  // A gingerbread house with an iced roof.
  const Rgb ginger = c(176, 104, 48), gingerD = c(128, 70, 32);
  img.fill(2, 10, 20, 17, ginger);
  for (int y = 10; y < 27; y += 4) img.fill(2, y, 20, 1, gingerD);
  // One colour, taken at row 14, fills the doorway, so it pulses as a whole instead of in waves.
  img.fill(7, 14, 10, 13, warm(14, k, open));
  // The door spans the 10 columns of the doorway when shut and shrinks towards its left edge. The
  // stripes use the same width and stay on the door.
  int dw = ri(10 * (1 - open));
  img.fill(7, 14, dw, 13, c(232, 72, 112));
  for (int y = 14; y < 27; y += 3) img.fill(7, y, dw, 1, c(255, 160, 192));
  Image roof(24, 28);
  fillPoly(roof, {{0, 11}, {12, 0}, {24, 11}}, c(120, 60, 32));
  Rgb skip = kBlack;
  img.blit(roof, 0, 0, &skip);
  for (int x = 0; x < 24; ++x) {
    // Follows the slope of the roof polygon, 11 rows over 12 columns, so the icing lies along its
    // edge. Every fourth column drips two rows further.
    int edge = ri(std::fabs(x + 0.5 - 12) * 11 / 12.0);
    for (int y = edge - 1; y <= edge + (x % 4 == 1 ? 2 : 0); ++y)
      if (y >= 0) img.set(x, y, kWhite);
  }
  // Adding k swaps the two button colours on each frame.
  for (int i = 0; i < 3; ++i) img.set(5 + i * 7, 8, (i + k) % 2 ? c(255, 232, 80) : c(96, 216, 200));  // candy buttons
  img.disc(4, 19, 1.5, c(240, 56, 112));
  img.disc(20, 19, 1.5, c(96, 200, 240));
  img.set(3 + (k % 2), 18, kWhite);
  img.fill(0, 27, 24, 1, gingerD);
  return img;
}

Image fireExit(bool act, int k) {
  Image img(24, 28);
  double open = doorOpen(act, k);
  // An obsidian gate with braziers; a cool swirl promises escape.
  for (int y = 6; y < 27; ++y)
    for (int x = 4; x < 20; ++x) {
      double dx = x + 0.5 - 12, dy = y + 0.5 - 17;
      // Scaling dy by 0.8 stretches the swirl upright, to suit the tall gate.
      double a = std::atan2(dy, dx), r = std::hypot(dx, dy * 0.8);
      // Twice the angle gives two arms and the distance bends them into a spiral. Eight steps of k
      // complete one period, so the turning loops smoothly.
      double s = std::sin(a * 2 + r * 0.8 - k * kPi / 4);
      // Distance darkens the swirl towards the rim. With the gate shut the moving part drops out
      // and a faint blue glow is left.
      img.set(x, y, mix(c(24, 48, 120), c(160, 232, 255), std::clamp(0.4 + 0.4 * s * open + 0.2 * open - r / 30, 0.0, 1.0)));
    }
  for (int y = 4; y < 27; ++y) {
    for (int x = 0; x < 4; ++x) img.set(x, y, x == 0 ? c(80, 72, 104) : c(36, 30, 48));
    for (int x = 20; x < 24; ++x) img.set(x, y, x == 20 ? c(80, 72, 104) : c(36, 30, 48));
  }
  img.fill(0, 4, 24, 3, c(48, 40, 60));
  img.fill(0, 4, 24, 1, c(96, 88, 120));
  for (int side = 0; side < 2; ++side) {
    int bx = side ? 21 : 2;
    img.fill(bx - 2, 2, 5, 2, kIron[1]);
    // The side enters the flame's height and phase, so the two fires do not flicker in step.
    flame(img, bx, 1, 3 + (k + side) % 3, 2, k + side * 3, 7);
  }
  img.fill(0, 27, 24, 1, c(36, 30, 48));
  return img;
}

Image iceExit(bool act, int k) {
  Image img(24, 28);
  double open = doorOpen(act, k);
  // An igloo of snow bricks with a warm glow in its doorway.
  for (int y = 4; y < 27; ++y)
    for (int x = 0; x < 24; ++x) {
      // The dome is the upper half of an ellipse centred on the ground at (12, 27), 12 wide to
      // each side and 23 high.
      double dx = (x + 0.5 - 12) / 12, dy = (y + 0.5 - 27) / 23;
      if (dx * dx + dy * dy > 1) continue;
      // Brick rows are counted from the ground, four pixels high, and odd ones shift by half a
      // brick.
      int row = (27 - y) / 4, bx = (x + (row % 2) * 3) % 6;
      Rgb col = (bx == 0 || (27 - y) % 4 == 0) ? c(176, 208, 240) : (x < 12 ? kWhite : c(224, 236, 252));
      img.set(x, y, col);
    }
  for (int y = 13; y < 27; ++y)
    for (int x = 6; x < 18; ++x) {
      double dx = (x + 0.5 - 12) / 6, dy = (y + 0.5 - 19) / 6;
      // The doorway is a half circle of radius 6 above row 19 with straight sides below.
      if (y < 19 && dx * dx + dy * dy > 1) continue;
      // Up to half open, the dark blue blends towards the light, with weight 0.8 at open 0.4.
      // Beyond that the full light shows.
      img.set(x, y, open > 0.5 ? warm(y, k, open) : mix(c(40, 56, 96), warm(y, k, 0), open * 2));
    }
  for (int s = 0; s < 3; ++s) {
    int x = 3 + s * 8 + (k + s) % 3, y = 8 + ((k + s * 5) % 9);
    // A sparkle is dropped where the pixel is black, which ties it to the painted igloo.
    if (!(img.at(x, y) == kBlack)) img.set(x, y, c(200, 232, 255));
  }
  img.fill(0, 27, 24, 1, c(152, 184, 224));
  return img;
}

}  // namespace

// The eight frames match both the table in doorOpen and the period of the light, so changing the
// count means changing those too. As in hatch, a material without a case adds no frames.
ObjectDef exitDoor(const Theme& t, bool activated) {
  std::vector<Image> f;
  for (int k = 0; k < 8; ++k) {
    switch (t.material) {
      case Material::Meadow: f.push_back(meadowExit(activated, k)); break;
      case Material::Dirt: f.push_back(dirtExit(activated, k)); break;
      case Material::Marble: f.push_back(columnsExit(activated, k)); break;
      case Material::Candy: f.push_back(pinkExit(activated, k)); break;
      case Material::Basalt: f.push_back(fireExit(activated, k)); break;
      case Material::Ice: f.push_back(iceExit(activated, k)); break;
    }
  }
  return make(activated ? "exit (animated)" : "exit", activated ? ObjKind::Activate : ObjKind::Constant, "Exit", f,
              {8, 20, 15, 27}, 12, 27);
}

// Liquids, fires, traps and the harmless animations, one design per style.
#include <algorithm>

#include "objparts.h"

using namespace obj;

namespace {

// The colours of one liquid by role: water puts surface on the top row, blends from mid to deep
// below it and uses foam for small highlights.
struct Liquid {
  Rgb deep, mid, surface, foam;
};

// Each material listed returns from inside the switch; the final return hands back a default
// Liquid for any other value.
Liquid liquidOf(Material m) {
  switch (m) {
    case Material::Meadow: return {c(24, 64, 152), c(48, 112, 208), c(120, 188, 248), c(220, 244, 255)};
    case Material::Dirt: return {c(40, 52, 28), c(72, 88, 44), c(120, 136, 72), c(176, 184, 120)};
    case Material::Marble: return {c(24, 104, 152), c(48, 160, 200), c(136, 224, 240), c(232, 255, 255)};
    case Material::Candy: return {c(136, 16, 64), c(208, 48, 112), c(255, 120, 168), c(255, 208, 228)};
    case Material::Basalt: return {c(16, 12, 16), c(32, 26, 32), c(72, 64, 80), c(136, 128, 152)};
    case Material::Ice: return {c(16, 40, 104), c(32, 72, 152), c(96, 152, 216), c(200, 232, 255)};
  }
  return {};
}

}  // namespace

// Paints the liquid first and the material's own details over it, then hands the eight frames to
// make. The surface depends on x + k * 4 alone, so each frame is the previous one moved four
// columns to the left, and 8 * 4 = 32 brings it back to the start.
ObjectDef water(const Theme& t) {
  // 32 x 12 of liquid; the surface moves a full wave over the 8 frames so
  // laid side by side the frames join.
  const Liquid l = liquidOf(t.material);
  std::vector<Image> f;
  for (int k = 0; k < 8; ++k) {
    Image img(32, 12);
    for (int x = 0; x < 32; ++x) {
      double ph = (x + k * 4) * 2 * kPi / 32;
      int surf = 2 + ri(std::sin(ph) * 1.0 + std::sin(ph * 2 + 1) * 0.4);
      for (int y = surf; y < 12; ++y) {
        // Blend position by depth: with surf at 2 the bottom row gives (11 - 2) / 9 = 1, the full
        // deep colour.
        double d = (y - surf) / 9.0;
        Rgb col = y == surf ? l.surface : mix(l.mid, l.deep, d);
        // Light ripples drifting across.
        if (y > surf + 1 && std::sin(x * 0.6 + y * 1.3 - k * kPi / 4) > 0.93) col = mix(col, l.surface, 0.6);
        img.set(x, y, col);
      }
      // Tripling ph gives three foam patches across the 32 columns, which travel along with the
      // wave.
      if (std::sin(ph * 3) > 0.8) img.set(x, surf, l.foam);
    }
    switch (t.material) {
      case Material::Meadow:  // lily pads drifting with the wave
        for (int p = 0; p < 2; ++p) {
          // The pads start 16 columns apart and move 2 per frame, so after 8 frames each position
          // is the one where the other pad began.
          int px = (p * 16 + k * 2) % 32;
          int py = 2 + ri(std::sin((px + k * 4) * 2 * kPi / 32));
          img.fill(px, py, 5, 1, c(64, 152, 64));
          img.set(px + 1, py - 1, c(104, 192, 80));
          img.set(px + 3, py - 1, c(104, 192, 80));
          if (p == 0) img.set(px + 2, py - 1, c(255, 176, 208));
        }
        break;
      case Material::Dirt:  // swamp bubbles and a reed
        img.fill(26, 0, 1, 4, c(96, 120, 48));
        img.fill(25, 0, 1, 1, c(120, 80, 40));
        // A bubble climbs one row per frame from row 11 to row 4 and starts over. b * 4 puts the
        // second one half a cycle ahead, at row 7 when k is 0.
        for (int b = 0; b < 2; ++b) img.set((b * 13 + 5) % 32, 11 - ((k + b * 4) % 8), l.foam);
        break;
      case Material::Marble:  // marble kerbs at both ends
        // Painted after the water, so the kerbs cover columns 0 to 1 and 30 to 31.
        for (int y = 1; y < 12; ++y) {
          img.fill(0, y, 2, 1, y == 1 ? c(255, 252, 246) : c(214, 206, 190));
          img.fill(30, y, 2, 1, y == 1 ? c(255, 252, 246) : c(170, 162, 150));
        }
        break;
      case Material::Candy:  // thick bubbles rising and popping
        for (int b = 0; b < 3; ++b) {
          // The offset of 3 steps per bubble spreads the heights: at k = 0 they stand at rows 10,
          // 7 and 4.
          int bx = 5 + b * 10, by = 10 - ((k + b * 3) % 8);
          img.disc(bx + 0.5, by + 0.5, b == 1 ? 1.5 : 1.0, l.surface);
          img.set(bx, by - 1, l.foam);
        }
        break;
      case Material::Basalt:  // tar: slow glossy bubbles
        for (int b = 0; b < 2; ++b) {
          // grow runs from 0 to 7: the bubble swells at 0 to 4, leaves one foam pixel at 5 and is
          // gone at 6 and 7. The second bubble is four steps ahead of the first.
          int bx = 8 + b * 14, grow = (k + b * 4) % 8;
          if (grow < 5) img.ellipse(bx + 0.5, 3, grow * 0.6 + 0.5, grow * 0.4 + 0.4, l.surface);
          if (grow == 5) img.set(bx, 1, l.foam);
        }
        break;
      case Material::Ice:  // ice floes drifting
        for (int p = 0; p < 2; ++p) {
          int px = (p * 17 + k * 2) % 32;
          img.fill(px, 2, 6, 1, kWhite);
          img.fill(px + 1, 3, 4, 1, c(200, 232, 255));
        }
        break;
    }
    f.push_back(img);
  }
  // Indexed by the numeric value of the material, so the order must follow the Material
  // enumerators and a new material needs an entry here.
  static const char* names[] = {"pond", "swamp water", "pool", "syrup", "tar pit", "icy water"};
  return make(names[static_cast<int>(t.material)], ObjKind::Constant, "Water", f, {0, 3, 31, 11}, 0, 0);
}

// Each material's fuel, bowl or melt is drawn before its flames, so the fire overlaps what it
// burns on. Meadow and Ice share the log fire in the default branch, where Dirt swaps the logs for
// coal.
ObjectDef lavaPool(const Theme& t) {
  // 32 x 14: the style's fire in a pit: a bonfire, a coal seam, a brazier,
  // candles or molten lava.
  std::vector<Image> f;
  for (int k = 0; k < 8; ++k) {
    Image img(32, 14);
    switch (t.material) {
      case Material::Basalt:
        for (int x = 0; x < 32; ++x) {
          double ph = (x + k * 4) * 2 * kPi / 32;
          int surf = 4 + ri(std::sin(ph));
          for (int y = surf; y < 14; ++y) {
            // g is a glow from 0 to 1 that halves the darkening where it peaks: 8 rows below the
            // surface the blend is 0.8 at g = 0 but 0.4 at g = 1.
            double g = 0.5 + 0.5 * std::sin(x * 0.7 + y * 0.9 + k * 0.8);
            Rgb col = y == surf ? c(255, 236, 140) : mix(c(255, 120, 24), c(168, 24, 16), (y - surf) / 10.0 * (1 - g * 0.5));
            if (std::sin(x * 0.45 - k * kPi / 4 + y) > 0.9 && y > surf + 2) col = c(96, 32, 24);  // crust
            img.set(x, y, col);
          }
          // Every third column is left without a flame, so the tongues stand in pairs with gaps
          // between them.
          if (x % 3 != 1) {
            int fh = ri(2 + 3 * (0.5 + 0.5 * std::sin(x * 1.3 + k * 1.7)));
            // The integer half splits the tongue into a red top and a yellow foot: fh = 5 gives 3
            // red rows above 2 yellow ones.
            for (int y = surf - fh; y < surf; ++y) img.set(x, y, y < surf - fh / 2 ? c(232, 88, 24) : c(255, 200, 64));
          }
        }
        break;
      case Material::Marble:  // a bronze bowl of fire
        for (int y = 8; y < 14; ++y)
          for (int x = 2; x < 30; ++x) {
            // The bowl narrows by 1.6 columns a side per row around column 16, from a half-width
            // of 14 at row 8 to 6 at row 13.
            double half = 14 - (y - 8) * 1.6;
            if (std::fabs(x + 0.5 - 16) > half) continue;
            // The rim reads kBronze[3], so that ramp needs at least four entries.
            img.set(x, y, y == 8 ? kBronze[3] : cylinder(kBronze, x, 2, 28, y));
          }
        // i shifts both the height wave and the frame argument, so neighbouring flames do not move
        // alike. The height argument stays between 4 and 7.
        for (int i = 0; i < 7; ++i) flame(img, 5 + i * 3.6, 8, 4 + 3 * std::fabs(std::sin(i * 1.7 + k * 0.9)), 1.5, k + i, 3);
        break;
      case Material::Candy:  // a row of birthday candles on a cake strip
        for (int y = 9; y < 14; ++y)
          for (int x = 0; x < 32; ++x) img.set(x, y, y == 9 ? kWhite : (y < 11 ? c(255, 200, 224) : c(232, 120, 176)));
        for (int i = 0; i < 5; ++i) {
          int cx = 3 + i * 6;
          // Adding i swaps the stripe order from one candle to the next.
          for (int y = 4; y < 9; ++y) img.fill(cx, y, 2, 1, ((y + i) % 2) ? c(120, 200, 240) : kWhite);
          flame(img, cx + 0.5, 3, 3 + (k + i) % 2, 1, k + i, 5);
        }
        break;
      default: {  // logs or coal burning in a stone ring
        bool coal = t.material == Material::Dirt;
        // The stones are blocks four columns wide and one row high; the shade alternates along the
        // row and from row to row.
        for (int x = 0; x < 32; ++x)
          for (int y = 10; y < 14; ++y) img.set(x, y, ((x / 4 + y) % 2) ? kStone[2] : kStone[1]);
        if (coal) {
          // One lump in three glows, and each new frame moves the glow to the neighbour on the
          // left.
          for (int i = 0; i < 9; ++i) img.disc(3 + i * 3.2, 9.5, 2.2, (i + k) % 3 ? c(48, 40, 40) : c(160, 48, 24));
        } else {
          // The logs cross at column 16, row 9, the same row that is handed to flame below.
          thickLine(img, 4, 11, 28, 7, 2.5, kWood[1]);
          thickLine(img, 4, 7, 28, 11, 2.5, kWood[2]);
        }
        for (int i = 0; i < 6; ++i)
          flame(img, 4 + i * 4.8, 9, (coal ? 3 : 5) + 3 * std::fabs(std::sin(i * 1.3 + k * 0.8)), coal ? 1.2 : 2, k + i, 9);
        break;
      }
    }
    f.push_back(img);
  }
  static const char* names[] = {"fire pit", "burning coal", "fire bowl", "candles", "lava", "fire"};
  return make(names[static_cast<int>(t.material)], ObjKind::Constant, "Fire", f, {0, 4, 31, 13}, 0, 0);
}

ObjectDef flameJet(const Theme& t) {
  // 28 x 12: a nozzle in a wall blowing flame to the right; may be flipped.
  std::vector<Image> f;
  for (int k = 0; k < 8; ++k) {
    Image img(28, 12);
    bevelBox(img, 0, 1, 6, 10, c(64, 56, 68), c(112, 104, 114), c(30, 26, 34));
    img.fill(4, 4, 3, 4, kIron[1]);
    img.fill(4, 4, 3, 1, kIron[3]);
    // The length swings between 10 and 20 columns and completes one cycle in 8 frames, so the loop
    // closes without a jump.
    double len = 15 + 5 * std::sin(k * kPi / 4);
    for (int x = 7; x < 7 + len && x < 28; ++x) {
      double tt = (x - 7) / len;
      int hw = ri(0.8 + tt * 3.2 + std::sin(x * 0.8 + k) * 0.7);
      for (int dy = -hw; dy <= hw; ++dy) {
        // Adding 0.5 keeps the divisor above zero when hw is 0. With hw = 3 the rows off the axis
        // give q = 0.29, 0.57 and 0.86: pale core, yellow, then red. The pale core ends at 70
        // percent of the length.
        double q = std::abs(dy) / (hw + 0.5);
        Rgb col = q < 0.35 && tt < 0.7 ? c(255, 250, 210) : (q < 0.7 ? c(255, 192, 64) : c(232, 84, 24));
        // Near the tip every other pixel is left out, and k swaps which ones, so the end of the
        // flame flickers.
        if (tt > 0.85 && (x + dy + k) % 2) continue;
        img.set(x, 6 + dy, col);
      }
    }
    f.push_back(img);
  }
  (void)t;
  return make("flame jet", ObjKind::Constant, "Fire", f, {7, 3, 22, 9}, 0, 0);
}

ObjectDef chomper(const Theme& t) {
  // 24 x 16 jaws on the floor: open at rest, snapping shut, opening again.
  // The meadow grows a snapping plant; the dirt sets an iron trap.
  std::vector<Image> f;
  // One frame per entry, from 0 for open to 1 for shut. The jaws close in two steps, hold for
  // three frames and then open slowly.
  const double shut[] = {0, 0.6, 1, 1, 1, 0.9, 0.7, 0.5, 0.3, 0.1};
  bool plant = t.material == Material::Meadow;
  for (double cl : shut) {
    Image img(24, 16);
    if (plant) {
      img.fill(11, 12, 2, 4, c(64, 128, 48));
      img.ellipse(6, 14.5, 5, 1.5, c(72, 150, 56));
      img.ellipse(18, 14.5, 5, 1.5, c(56, 128, 48));
    } else {
      img.fill(0, 13, 24, 3, kIron[0]);
      img.fill(1, 13, 22, 1, kIron[2]);
      img.fill(10, 11, 4, 2, kIron[1]);
    }
    for (int side = 0; side < 2; ++side) {
      if (plant) {
        // Two leaf-jaws hinged at the stem: spread wide open, upright when shut.
        double ang = (0.2 + 0.3 * cl) * kPi;
        for (int i = 0; i < 10; ++i) {
          // i is the distance along the leaf. It leans at 36 degrees when cl is 0 and stands at 90
          // when cl is 1, where both leaves are half a column from x = 12.
          double x = 12 + (side ? 1 : -1) * (0.5 + i * std::cos(ang)), y = 12 - i * std::sin(ang);
          int ix = ri(x), iy = ri(y);
          // The thickness grows outwards from ix, so the red lining faces the other leaf and the
          // green back faces away. The teeth in the next line go on the inner side.
          for (int th = 0; th < 3; ++th) img.set(ix + (side ? th : -th), iy, th == 2 ? c(72, 150, 56) : (th == 1 ? c(200, 48, 64) : c(232, 96, 96)));
          if (i % 2 == 1 && i > 2) img.set(ix + (side ? -1 : 1), iy, c(240, 240, 200));
        }
      } else {
        // Iron jaws hinged at the ends, closing to meet above the middle.
        double ang = (1 - cl) * kPi * 0.42;
        int hx = side ? 22 : 1;
        for (int i = 0; i < 11; ++i) {
          // The jaw stands at about 76 degrees when open and lies flat when shut. Ten steps from
          // the hinges at columns 1 and 22 then end at columns 11 and 12, so the jaws meet without
          // overlapping.
          double x = hx + (side ? -1 : 1) * i * std::cos(ang), y = 13 - i * std::sin(ang);
          int ix = ri(x), iy = ri(y);
          img.set(ix, iy, kIron[2]);
          img.set(ix, iy - 1, kIron[1]);
          if (i % 3 == 2) img.set(ix + (side ? -1 : 1), iy - 2, kIron[3]);
        }
      }
    }
    // True for the four frames at 1 and 0.9, so the red patch shows only while the trap is shut or
    // nearly so.
    if (cl > 0.8 && !plant) img.fill(9, 9, 6, 2, c(200, 48, 48));
    f.push_back(img);
  }
  return make(plant ? "snapping plant" : "jaw trap", ObjKind::Activate, "Death", f, {8, 11, 15, 15}, 0, 0, SND_TRAP);
}

ObjectDef spikes(const Theme& t) {
  // 24 x 12: sharpened stakes shoot up from a pit.
  std::vector<Image> f;
  // One frame per entry, giving the height of the stakes in rows. They grow upwards from row 9, so
  // the tallest, at 9, ends at row 1 of the 12-row picture.
  const int up[] = {0, 6, 9, 9, 9, 7, 5, 3, 1};
  for (int u : up) {
    Image img(24, 12);
    img.fill(0, 10, 24, 2, kWood[0]);
    for (int s = 0; s < 6; ++s) {
      int x = 2 + s * 4;
      for (int i = 0; i < u; ++i) {
        // The top two rows form a tip one column wide on a body of three. At u = 6 rows 9 to 6 are
        // body and rows 5 and 4 are tip; at u = 1 just tip shows.
        bool tip = i >= u - 2;
        img.fill(x - (tip ? 0 : 1), 9 - i, tip ? 1 : 3, 1, tip ? c(232, 216, 184) : (i % 3 == 0 ? kWood[1] : kWood[2]));
      }
    }
    img.fill(2, 10, 20, 1, kWood[1]);
    f.push_back(img);
  }
  (void)t;
  return make("stake pit", ObjKind::Activate, "Death", f, {4, 7, 19, 11}, 0, 0, SND_TRAP);
}

ObjectDef crusher(const Theme& t) {
  // 24 x 32: a carved marble block drops on its chain and rises again.
  std::vector<Image> f;
  // The deepest drop fits the picture exactly: 3 rows of ceiling, 17 of drop and 12 of block make
  // 32. A taller block or a longer drop needs a taller image.
  const int drop[] = {0, 8, 17, 17, 17, 14, 11, 8, 5, 2};
  for (int d : drop) {
    Image img(24, 32);
    img.fill(0, 0, 24, 3, c(150, 142, 132));
    img.fill(0, 0, 24, 1, c(236, 230, 216));
    // The chain runs one row into the block, which is drawn afterwards and covers that row, so no
    // gap shows between them.
    for (int y = 3; y < 3 + d + 1; ++y) img.set(11 + (y % 2), y, kIron[y % 3 == 0 ? 3 : 1]);
    for (int y = 0; y < 12; ++y)
      for (int x = 2; x < 22; ++x) {
        Rgb col = cylinder({c(170, 162, 150), c(214, 206, 192), c(246, 242, 232)}, x, 2, 20, y);
        // The top and bottom rows replace the cylinder shading with a light and a dark edge.
        if (y == 0 || y == 11) col = y ? c(120, 112, 104) : c(255, 252, 246);
        if ((y == 4 || y == 7) && x > 4 && x < 19) col = c(176, 168, 154);  // carved lines
        img.set(x, 3 + d + y, col);
      }
    for (int x = 4; x < 20; x += 3) img.set(x, 14 + d, c(120, 112, 104));
    // Painted after the block, so the floor line stays visible when the block has landed on row
    // 31.
    img.fill(0, 31, 24, 1, c(150, 142, 132));
    f.push_back(img);
  }
  (void)t;
  return make("crusher", ObjKind::Activate, "Death", f, {8, 26, 15, 31}, 0, 0, SND_TRAP);
}

ObjectDef sawWall(const Theme& t) {
  // 16 x 24: a wheel that spins out of the wall to the right; may be
  // flipped. A peppermint saw in the pink, a red-hot spiked wheel in the fire.
  std::vector<Image> f;
  bool candy = t.material == Material::Candy;
  for (int k = 0; k < 9; ++k) {
    Image img(16, 24);
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 4; ++x) {
        Rgb col = candy ? ((y / 3) % 2 ? c(255, 176, 208) : c(255, 236, 244)) : ((x + y) % 5 == 0 ? c(40, 34, 44) : c(72, 64, 76));
        if (x == 3) col = shade(col, 0.7);
        img.set(x, y, col);
      }
    // The sine goes from 0 to 1 and back over frames 0 to 8, so the axle moves from column 4 out
    // to column 10 at k = 4 and ends where it began.
    double out = k == 0 ? 0 : std::sin(k * kPi / 8);
    double cx = 4 + out * 6, cy = 16;
    // The shaft lengthens with cx and is drawn before the wheel, which covers its end.
    img.fill(3, 15, ri(cx) - 2, 2, candy ? c(200, 200, 212) : kIron[1]);
    for (int y = 10; y < 23; ++y)
      for (int x = 0; x < 16; ++x) {
        double dx = x + 0.5 - cx, dy = y + 0.5 - cy, r = std::hypot(dx, dy);
        if (r > 5.6) continue;
        double a = std::atan2(dy, dx) + k * 0.6;
        Rgb col;
        // Six red and white pairs go round the wheel. std::fmod keeps the sign of its argument, so
        // 12 is added to keep it positive: the lowest angle, -pi, gives -3 + 12 = 9 at k = 0.
        if (candy) col = std::fmod(a / (2 * kPi) * 6 + 12, 1.0) < 0.5 ? c(232, 32, 64) : c(255, 248, 250);
        else col = r < 2 ? c(255, 216, 96) : mix(c(96, 40, 32), c(232, 96, 32), r / 6);
        img.set(x, y, col);
      }
    // The teeth sit at radius 6.5, outside the disc that is cut off at 5.6, so they stand out from
    // its edge.
    for (int tth = 0; tth < 8; ++tth) {
      double a = tth * kPi / 4 + k * 0.6;
      img.set(ri(cx + 6.5 * std::cos(a)), ri(cy + 6.5 * std::sin(a)), candy ? kWhite : c(255, 200, 80));
    }
    f.push_back(img);
  }
  return make(candy ? "peppermint saw" : "hot spiked wheel", ObjKind::Activate, "Death", f, {4, 14, 12, 23}, 0, 0, SND_TRAP);
}

ObjectDef icicleDrop(const Theme& t) {
  // 16 x 32: an icicle hangs from a snowy ledge, falls and shatters.
  std::vector<Image> f;
  for (int k = 0; k < 10; ++k) {
    Image img(16, 32);
    for (int x = 0; x < 16; ++x) img.fill(x, 0, 1, 2 + (x % 5 == 2 ? 1 : 0), x < 8 ? kWhite : c(216, 232, 252));
    // Squaring k speeds up the fall: 0, 1, 4, 9 and 16 rows, then the cap of 20. There the ten
    // rows of the icicle end at 2 + 20 + 9 = 31, the last row of the picture.
    int fall = k == 0 ? 0 : std::min(20, k * k);
    if (k < 6) {
      for (int y = 0; y < 10; ++y) {
        // The half-width shrinks as y grows, which tapers the icicle towards its lower end.
        int half = ri((10 - y) / 3.5);
        for (int x = 8 - half; x <= 8 + half; ++x)
          img.set(x, 2 + fall + y, x < 8 ? c(232, 248, 255) : (x == 8 ? c(176, 216, 250) : c(112, 168, 232)));
      }
    } else {
      for (int s = 0; s < 5; ++s) {  // shards
        // Shards spread sideways with each frame and the odd ones also rise. At k = 6 they stand
        // at columns 4, 6, 8, 10 and 12, with those at 6 and 10 on row 29 and the others on row
        // 30.
        int sx = 8 + (s - 2) * (k - 4), sy = 30 - (s % 2) * (k - 5);
        img.set(sx, sy, c(200, 232, 255));
        img.set(sx + 1, sy, c(232, 248, 255));
      }
    }
    img.fill(2, 31, 12, 1, c(176, 208, 240));
    f.push_back(img);
  }
  (void)t;
  return make("falling icicle", ObjKind::Activate, "Death", f, {5, 24, 10, 31}, 0, 0, SND_TRAP);
}

ObjectDef spring(const Theme& t, bool activated) {
  // 20 x 16 harmless: a bouncing mushroom (meadow), a mole in its hill
  // (dirt), a swinging bronze bell (columns), a snowy shrub that shakes off
  // its snow (blue, when touched) or frozen reeds in the wind (blue, always).
  std::vector<Image> f;
  int n = activated ? 8 : 6;
  for (int k = 0; k < n; ++k) {
    Image img(20, 16);
    // The touched version follows half a sine wave, which is at rest in the first and last frames.
    // The constant version runs a full period over n frames, so the last frame leads back into the
    // first.
    double beat = activated ? std::sin(k * kPi / (n - 1)) : std::sin(k * 2 * kPi / n);
    switch (t.material) {
      case Material::Dirt: {
        img.ellipse(10, 16, 9, 6, c(120, 78, 44));
        img.ellipse(9, 15, 6, 3, c(150, 100, 60));
        // Without activated the rise is 0 and the hill is drawn alone.
        int rise = activated ? ri(std::max(0.0, beat) * 6) : 0;
        if (rise > 0) {
          img.ellipse(10, 12 - rise + 3, 3.5, 3, c(72, 64, 72));
          img.set(9, 11 - rise + 2, c(255, 255, 255));
          img.set(11, 11 - rise + 2, c(255, 255, 255));
          img.set(10, 12 - rise + 3, c(240, 160, 176));
          img.fill(6, 14 - rise + 2, 2, 1, c(240, 200, 200));
          img.fill(12, 14 - rise + 2, 2, 1, c(240, 200, 200));
        }
        break;
      }
      case Material::Marble: {
        img.fill(2, 14, 16, 2, c(214, 206, 190));
        img.fill(2, 0, 16, 2, c(214, 206, 190));
        img.fill(2, 0, 2, 16, c(236, 230, 216));
        img.fill(16, 0, 2, 16, c(170, 162, 150));
        // The sign flips each frame, so the bell swings to alternate sides, widest in the middle
        // of the animation.
        double swing = activated ? beat * 0.6 * (k % 2 ? -1 : 1) : 0;
        for (int y = 2; y < 12; ++y) {
          // The sideways offset grows with the distance from row 2, so the bell hangs from the
          // underside of the beam.
          double sx = 10 + (y - 2) * std::sin(swing);
          double half = y < 5 ? 1.5 : 1.5 + (y - 5) * 0.55;
          // The cylinder starts at the bell's own left edge, so the highlight travels with the
          // swing.
          for (int x = ri(sx - half); x <= ri(sx + half); ++x) img.set(x, y, cylinder(kBronze, x, ri(sx - half), ri(2 * half) + 1, y));
        }
        if (activated && k > 0 && k < n - 1) {
          img.set(1, 6, kWhite);
          img.set(18, 6, kWhite);
        }
        break;
      }
      case Material::Ice: {
        if (activated) {
          img.ellipse(10, 11, 8, 5, c(40, 104, 80));
          img.ellipse(10, 8, 5, 4, c(48, 120, 88));
          img.fill(9, 14, 2, 2, kWood[1]);
          double shake = k > 0 && k < n - 1 ? (k % 2 ? 1 : -1) : 0;
          int lost = std::min(k, 5);
          for (int x = 3; x < 17; ++x) {
            // Follows the upper outline of the larger shrub ellipse, so the snow lies along its
            // edge. The max keeps the argument of the square root from going negative.
            int top = ri(11 - 5 * std::sqrt(std::max(0.0, 1 - std::pow((x + 0.5 - 10) / 8, 2))));
            // Thins out the snow as lost grows: 0 keeps each column, 3 keeps half of them and 5
            // keeps one in six.
            if ((x + lost) % 6 < 6 - lost) img.set(x + ri(shake), top, kWhite);
          }
          // There is one flake per step of lost, and the flakes sink a row every second frame.
          for (int s = 0; s < lost; ++s) img.set(3 + s * 3, 10 + s % 3 + k / 2, c(232, 244, 255));  // snow falling
        } else {
          for (int r = 0; r < 5; ++r) {
            // Adding r shifts the phase, so the five reeds do not sway in step.
            double sway = std::sin(k * 2 * kPi / n + r) * 1.5;
            int x0 = 4 + r * 3;
            // The factor (16 - y) / 12 is 1 at row 4 and 1/12 at row 15, so a reed bends at the
            // top and hardly moves at the ground.
            for (int y = 4 + r % 2 * 2; y < 16; ++y) img.set(ri(x0 + sway * (16 - y) / 12.0), y, y < 7 ? kWhite : c(120, 176, 200));
          }
        }
        break;
      }
      default: {
        // A positive squash lowers and flattens the cap; a negative one lifts and stretches it.
        // The stem starts at capY + 5, so its length follows the cap.
        double squash = activated ? beat * (k % 2 ? -1 : 1) * 0.6 : 0.25 * beat;
        int capY = ri(4 + squash * 3);
        for (int y = capY + 5; y < 16; ++y) img.fill(8, y, 4, 1, (y % 2) ? c(240, 232, 216) : c(216, 204, 184));
        img.ellipse(10, capY + 3, 9, 4 - squash, c(224, 64, 72));
        img.ellipse(9, capY + 2, 6, 2, c(248, 128, 128));
        for (auto [sx, sy] : {std::pair{5, 2}, {13, 3}, {9, 1}}) img.set(sx, capY + sy, kWhite);
        img.fill(4, 15, 12, 1, c(64, 128, 48));
        break;
      }
    }
    f.push_back(img);
  }
  // The mushroom label repeats because Meadow, Candy and Basalt share the default branch above.
  static const char* act[] = {"bouncy mushroom", "mole", "bell", "bouncy mushroom", "bouncy mushroom", "snowy shrub"};
  const char* label = activated ? act[static_cast<int>(t.material)] : (t.material == Material::Ice ? "frozen reeds" : "swaying plant");
  return make(label, activated ? ObjKind::Activate : ObjKind::Constant, "Harmless", f, {6, 12, 13, 15}, 0, 0, SND_BOING);
}

ObjectDef bubbler(const Theme& t) {
  // 16 x 24 harmless: a pipe that blows bubbles (pink) or a geyser that
  // puffs steam (fire) when touched.
  std::vector<Image> f;
  bool steam = t.material == Material::Basalt;
  for (int k = 0; k < 8; ++k) {
    Image img(16, 24);
    if (steam) {
      img.ellipse(8, 24, 7, 5, c(64, 56, 68));
      img.ellipse(8, 20, 2.5, 1, c(200, 72, 24));
    } else {
      bevelBox(img, 4, 16, 8, 8, c(120, 200, 232), c(200, 240, 255), c(64, 144, 200));
      img.fill(3, 15, 10, 2, c(200, 240, 255));
    }
    // Testing k > 0 leaves frame 0 without bubbles, as the picture at rest.
    for (int b = 0; b < 3 && k > 0; ++b) {
      // Bubbles rise 2 rows per frame and wrap after 14. The one at b = 0 goes from row 14 at k =
      // 1 to row 2 at k = 7, while b = 1 starts at row 9.
      int y = 14 - ((k - 1) * 2 + b * 5) % 14;
      int x = 8 + ri(std::sin(k + b) * 3);
      if (steam) {
        img.disc(x, y, 1.8 + b * 0.7, mix(c(200, 196, 204), c(255, 255, 255), b / 3.0));
      } else {
        img.disc(x, y, 1.5 + b * 0.6, b % 2 ? c(255, 176, 216) : c(176, 232, 255));
        img.set(x - 1, y - 1, kWhite);
      }
    }
    f.push_back(img);
  }
  return make(steam ? "steam vent" : "bubble pipe", ObjKind::Activate, "Harmless", f, {4, 20, 11, 23}, 0, 0, SND_BOING);
}

ObjectDef lamp(const Theme& t) {
  // 10 x 20: a lantern on a post (a torch in the fire), flickering; inert.
  std::vector<Image> f;
  for (int k = 0; k < 6; ++k) {
    Image img(10, 20);
    // fl stays between 0.2 and 1; the large step of 2.3 radians per frame makes the flicker
    // uneven.
    double fl = 0.6 + 0.4 * std::sin(k * 2.3);
    if (t.material == Material::Basalt) {
      img.fill(4, 8, 2, 12, c(48, 40, 52));
      img.fill(3, 7, 4, 2, kIron[1]);
      flame(img, 4.5, 6, 5 + fl * 2, 1.8, k, 11);
    } else {
      img.fill(4, 8, 2, 12, t.material == Material::Dirt ? kWood[1] : c(64, 56, 48));
      img.fill(2, 19, 6, 1, t.material == Material::Dirt ? kWood[0] : c(48, 40, 36));
      // The glass is filled inside this box afterwards, which leaves a frame one pixel wide.
      img.fill(2, 1, 6, 7, kIron[0]);
      img.fill(3, 2, 4, 5, mix(c(255, 200, 80), c(255, 250, 210), fl));
      img.fill(2, 0, 6, 1, kIron[1]);
      // The modulo terms keep the flies within columns 0 to 9 and rows 9 to 13, below the lantern
      // box.
      if (t.material == Material::Meadow)  // fireflies about the lantern
        for (int s = 0; s < 2; ++s) img.set((k * 3 + s * 5) % 10, 9 + ((k + s * 3) % 5), c(255, 255, 150));
    }
    f.push_back(img);
  }
  return make(t.material == Material::Basalt ? "torch" : "lantern", ObjKind::Constant, "Harmless", f, {0, 0, -1, -1}, 0, 0);
}

ObjectDef fountain(const Theme& t) {
  // 16 x 20 harmless and inert: a fountain (columns) or a wobbling jelly (pink).
  std::vector<Image> f;
  bool jelly = t.material == Material::Candy;
  for (int k = 0; k < 6; ++k) {
    Image img(16, 20);
    if (jelly) {
      double wob = std::sin(k * 2 * kPi / 6);
      img.fill(1, 18, 14, 2, c(255, 240, 246));
      for (int y = 6; y < 18; ++y) {
        // The wobble counts fully at row 6 but only a twelfth at row 17, so the top widens and
        // narrows while the foot keeps its place on the plate.
        double half = 6 + (y - 6) * 0.1 + wob * (18 - y) / 12.0;
        for (int x = ri(8 - half); x < ri(8 + half); ++x)
          img.set(x, y, (x + y) % 5 == 0 ? c(255, 176, 200) : (x < 8 ? c(120, 220, 96) : c(80, 184, 72)));
      }
      img.disc(8 + wob, 5, 2, c(232, 32, 64));
    } else {
      for (int y = 14; y < 20; ++y)
        for (int x = 0; x < 16; ++x) img.set(x, y, y == 14 ? c(255, 252, 246) : cylinder({c(170, 162, 150), c(214, 206, 192), c(246, 242, 232)}, x, 0, 16, y));
      img.fill(1, 15, 14, 2, c(80, 176, 224));
      img.fill(7, 5, 2, 10, c(214, 206, 190));
      for (int d = 0; d < 6; ++d) {  // water arcs
        // A drop advances a sixth of the arc per frame into the place its neighbour had, so 6
        // frames close the loop.
        double ph = (d + k) % 6 / 6.0;
        for (int side = -1; side <= 1; side += 2) {
          // The drop leaves at column 8, row 4, and halfway along it is 3 columns out at row 6,
          // where the 10 * ph term has overtaken the arc.
          double x = 8 + side * ph * 6, y = 4 - std::sin(ph * kPi) * 3 + ph * 10;
          img.set(ri(x), ri(y), d % 2 ? c(176, 232, 255) : kWhite);
        }
      }
    }
    f.push_back(img);
  }
  return make(jelly ? "jelly" : "fountain", ObjKind::Constant, "Harmless", f, {0, 0, -1, -1}, 0, 0);
}

ObjectDef pad(const Theme& t, bool splat) {
  // 24 x 6 floor pad: a hard plate that splats, or a soft landing.
  std::vector<Image> f;
  for (int k = 0; k < 4; ++k) {
    Image img(24, 6);
    // Swells the soft pad in the two middle frames; the splat plate does not use it.
    int puff = (k == 1 || k == 2) ? 1 : 0;
    if (splat) {
      static const Rgb plates[] = {c(150, 48, 40), c(96, 90, 100), c(120, 112, 104), c(176, 40, 80), c(112, 40, 32), c(64, 104, 176)};
      // Indexed by the material's numeric value, so plates must keep the order of the enumerators,
      // like the name tables.
      Rgb plate = plates[static_cast<int>(t.material)];
      bevelBox(img, 0, 3, 24, 3, plate, mix(plate, kWhite, 0.4), shade(plate, 0.6));
      for (int x = 1; x < 23; x += 3) {  // spikes glint in turn
        // The test picks every fourth spike and shifts by one spike per frame, so 4 frames
        // complete the cycle.
        Rgb tip = (x / 3 + k) % 4 == 0 ? kWhite : c(200, 204, 214);
        img.set(x + 1, 2, c(168, 172, 184));
        img.set(x + 1, 1, tip);
        if (t.material == Material::Ice) img.set(x + 1, 1, c(200, 232, 255));
      }
    } else {
      Rgb soft, hi;
      switch (t.material) {
        case Material::Meadow: soft = c(96, 176, 72), hi = c(160, 224, 112); break;  // moss
        case Material::Dirt: soft = c(200, 168, 72), hi = c(240, 216, 128); break;   // hay
        case Material::Marble: soft = c(152, 56, 152), hi = c(216, 128, 216); break;  // a cushion
        case Material::Candy: soft = c(240, 232, 236), hi = c(255, 255, 255); break;  // marshmallow
        case Material::Basalt: soft = c(120, 112, 120), hi = c(168, 160, 168); break;  // ash
        case Material::Ice: soft = c(216, 232, 250), hi = c(255, 255, 255); break;    // snow
      }
      // The puff raises the vertical radius from 2.5 to 3.5, and the highlight moves up half a row
      // with it.
      img.ellipse(12, 4.5, 12, 2.5 + puff, soft);
      img.ellipse(10, 3.5 - puff * 0.5, 8, 1.5, hi);
      if (t.material == Material::Dirt)
        for (int x = 2; x < 22; x += 3) img.set(x, 2 + (x % 2), c(176, 136, 48));
      if (t.material == Material::Marble) img.set(12, 4, c(255, 216, 96));  // a tassel
      // Painted last, so the dark base line stays flat and full width beneath the swelling pad.
      img.fill(0, 5, 24, 1, shade(soft, 0.6));
    }
    f.push_back(img);
  }
  return make(splat ? "splat pad" : "soft landing", ObjKind::Constant, splat ? "Splat" : "NoSplat", f, {0, 4, 23, 6}, 0, 0);
}

// Teleporters, gravity changers and hint signs.
#include <algorithm>

#include "objparts.h"

using namespace obj;

namespace {

// Teleporters are colour-coded the same in every style: senders cyan,
// receivers green, two-way gold. Chevrons show which way pibbets go.
Rgb portalColour(const std::string& type) {
  if (type == "Receiver") return c(112, 240, 150);
  if (type == "TwoWayTele") return c(255, 208, 88);
  return c(120, 216, 255);
}

// A base plate in the style's material along rows y..y+h-1.
void base(Image& img, Material m, int x0, int x1, int y, int h) {
  for (int yy = y; yy < y + h; ++yy)
    for (int x = x0; x < x1; ++x) {
      Rgb col;
      switch (m) {
        case Material::Meadow: col = yy == y ? c(104, 184, 72) : kStone[2]; break;
        case Material::Dirt: col = yy == y ? kStone[3] : kStone[1]; break;
        case Material::Marble: col = yy == y ? c(255, 252, 246) : c(214, 206, 190); break;
        case Material::Candy: col = yy == y ? kWhite : c(240, 150, 200); break;
        case Material::Basalt: col = yy == y ? c(112, 104, 114) : c(48, 40, 52); break;
        case Material::Ice: col = yy == y ? kWhite : c(152, 204, 248); break;
      }
      if (x == x0 || x == x1 - 1) col = shade(col, 0.8);
      img.set(x, yy, col);
    }
}

// Chevrons moving down (into), up (out of) or both ways through a column.
void chevrons(Image& img, int cx, int y0, int y1, int dir, int k, Rgb col, double bright, bool behind = true) {
  for (int a = 0; a < 3; ++a) {
    int span = y1 - y0;
    int off = ((a * span / 3) + k * 2 * (dir >= 0 ? 1 : -1) + span * 8) % span;
    int y = dir >= 0 ? y0 + off : y1 - off;
    for (int i = 0; i < 3; ++i) {
      int yy = dir >= 0 ? y - i : y + i;  // the point leads
      if (yy < y0 || yy > y1) continue;
      Rgb cc = mix(shade(col, 0.5), i == 0 ? kWhite : col, bright);
      // Behind whatever stands in the column.
      if (!behind || img.at(cx - i, yy) == kBlack) img.set(cx - i, yy, cc);
      if (!behind || img.at(cx + 1 + i, yy) == kBlack) img.set(cx + 1 + i, yy, cc);
    }
  }
}

}  // namespace

ObjectDef telePad(const Theme& t, const std::string& type) {
  // 20 x 24: a fairy ring, a rune stone, an altar orb, a spinning swirl, an
  // obsidian ring or a crystal pylon; it brightens while it works.
  std::vector<Image> f;
  const Rgb a = portalColour(type);
  const int dir = type == "Receiver" ? -1 : (type == "TwoWayTele" ? 0 : 1);
  for (int k = 0; k < 10; ++k) {
    Image img(20, 24);
    double e = k == 0 ? 0.1 : std::sin(k * kPi / 10) * 0.85 + 0.15;
    Rgb glow = mix(shade(a, 0.45), a, e);
    switch (t.material) {
      case Material::Meadow:
        // A column of light rising from the ring.
        for (int y = 2; y < 20; ++y) {
          double half = 5.5 - std::fabs(y - 11) * 0.12;
          for (int x = ri(10 - half); x < ri(10 + half); ++x) {
            double v = e * (0.55 + 0.35 * std::sin(y * 0.7 + dir * k * 0.8) - std::fabs(x + 0.5 - 10) / 14 - (19 - y) / 40.0);
            if (v > 0.25 + ((x + y) & 1) * 0.12) img.set(x, y, mix(shade(a, 0.35), a, std::min(1.0, v)));
          }
        }
        for (int mx : {1, 5, 13, 17}) {  // the ring of mushrooms
          img.fill(mx + 1, 17, 1, 3, c(240, 232, 216));
          img.fill(mx, 16, 3, 1, c(216, 56, 56));
          img.set(mx + 1, 15, c(240, 96, 88));
        }
        break;
      case Material::Dirt:
        for (int y = 3; y < 20; ++y)
          for (int x = 5; x < 15; ++x) {
            if (y < 6 && std::abs(x * 2 - 19) > (y - 2) * 4) continue;
            img.set(x, y, x == 5 ? kStone[3] : (x == 14 ? kStone[0] : kStone[(x + y) % 7 == 0 ? 1 : 2]));
          }
        // The rune: a ring with a stroke through it, pointing the way.
        for (int i = 0; i < 16; ++i) {
          double ang = i * kPi / 8;
          img.set(ri(10 + 2.5 * std::cos(ang)), ri(11 + 3 * std::sin(ang)), glow);
        }
        img.fill(10, 6, 1, 10, glow);
        img.set(dir >= 0 ? 9 : 11, dir >= 0 ? 15 : 7, glow);
        break;
      case Material::Marble: {
        for (int y = 13; y < 20; ++y)
          for (int x = 6; x < 14; ++x) img.set(x, y, y == 13 ? c(255, 252, 246) : cylinder({c(170, 162, 150), c(214, 206, 192), c(246, 242, 232)}, x, 6, 8, y));
        double bob = std::sin(k * kPi / 5) * 1.2;
        img.disc(10, 7 + bob, 3.5, glow);
        img.disc(9, 6 + bob, 1.2, mix(glow, kWhite, 0.6));
        break;
      }
      case Material::Candy:
        img.fill(9, 14, 2, 6, kWhite);
        for (int y = 0; y < 16; ++y)
          for (int x = 2; x < 18; ++x) {
            double dx = x + 0.5 - 10, dy = y + 0.5 - 8, r = std::hypot(dx, dy);
            if (r > 7.5) continue;
            double s = std::fmod(std::atan2(dy, dx) / (2 * kPi) * 3 + r / 3 - dir * k * 0.1 + 10, 1.0);
            img.set(x, y, s < 0.5 ? glow : c(255, 240, 248));
          }
        break;
      case Material::Basalt:
        for (int y = 0; y < 20; ++y)
          for (int x = 0; x < 20; ++x) {
            double dx = (x + 0.5 - 10) / 8.5, dy = (y + 0.5 - 10) / 10;
            double r = dx * dx + dy * dy;
            if (r > 1) continue;
            if (r > 0.62) img.set(x, y, (x + y) % 4 == 0 ? c(80, 72, 104) : c(32, 26, 44));
            else if (e > 0.2) {
              double s = std::sin(std::atan2(dy, dx) * 3 + r * 6 - dir * k * 0.7);
              img.set(x, y, mix(shade(a, 0.3), glow, 0.5 + 0.5 * s));
            }
          }
        break;
      case Material::Ice:
        for (int side = 0; side < 2; ++side) {
          Image cr(20, 24);
          double x0 = side ? 15 : 2;
          fillPoly(cr, {{x0, 20}, {x0 + 1.5, 6}, {x0 + 3, 20}}, side ? c(128, 184, 240) : c(200, 232, 255));
          Rgb skip = kBlack;
          img.blit(cr, 0, 0, &skip);
        }
        {
          double bob = std::sin(k * kPi / 5);
          Image top(20, 24);
          fillPoly(top, {{10, 2 + bob}, {13, 6 + bob}, {10, 10 + bob}, {7, 6 + bob}}, glow);
          Rgb skip = kBlack;
          img.blit(top, 0, 0, &skip);
          img.set(9, 5 + ri(bob), kWhite);
        }
        break;
    }
    if (dir != 0) chevrons(img, 9, 10, 19, dir, k, a, e);
    else {
      chevrons(img, 6, 10, 19, 1, k, a, e);
      chevrons(img, 12, 10, 19, -1, k, a, e);
    }
    base(img, t.material, 1, 19, 20, 4);
    img.fill(3, 20, 14, 1, glow);
    f.push_back(img);
  }
  std::string label = type == "Receiver" ? "receiver" : (type == "TwoWayTele" ? "two-way teleporter" : "teleporter");
  auto d = make(label, ObjKind::Activate, type, f, {7, 16, 12, 19}, 10, 19);
  if (type == "Receiver") d.area[2] = d.area[0] - 1;  // receives only; never walked into
  return d;
}

ObjectDef singleTele(const Theme& t) {
  // 16 x 32: a one-way lift. A dark mouth at the foot swallows the pibbet,
  // chevrons carry it up the tube and it steps out of the bright ring on top.
  std::vector<Image> f;
  const Rgb a = c(232, 160, 255);
  for (int k = 0; k < 8; ++k) {
    Image img(16, 32);
    bool on = k > 0;
    for (int y = 0; y < 32; ++y) {
      img.fill(0, y, 2, 1, t.frameLight);
      img.fill(14, y, 2, 1, t.frameDark);
    }
    img.fill(2, 2, 12, 28, c(28, 20, 44));
    // The exit ring at the top.
    for (int i = 0; i < 24; ++i) {
      double ang = i * kPi / 12;
      img.set(ri(7.5 + 5 * std::cos(ang)), ri(4 + 2 * std::sin(ang)), on ? kWhite : shade(a, 0.6));
    }
    img.ellipse(8, 4.5, 3.5, 1.2, on ? a : shade(a, 0.4));
    // The mouth at the foot: a swirl turning inward.
    for (int y = 24; y < 31; ++y)
      for (int x = 2; x < 14; ++x) {
        double dx = (x + 0.5 - 8) / 6, dy = (y + 0.5 - 27.5) / 3.5;
        double r = dx * dx + dy * dy;
        if (r > 1) continue;
        double s = std::sin(std::atan2(dy, dx) * 2 + r * 5 + k * 0.9);
        img.set(x, y, mix(c(48, 16, 80), on ? a : shade(a, 0.5), std::clamp(0.5 + 0.5 * s - r * 0.4, 0.0, 1.0)));
      }
    chevrons(img, 7, 8, 23, -1, on ? k : 0, a, on ? 1.0 : 0.25, false);
    img.fill(0, 0, 16, 1, t.frameLight);
    img.fill(0, 31, 16, 1, t.frameDark);
    f.push_back(img);
  }
  return make("one-way lift", ObjKind::Activate, "SingleTele", f, {5, 26, 10, 29}, 8, 4, SND_ZAP);
}

ObjectDef gravity(const Theme& t, bool up, bool activated) {
  // Gravity for everyone (16 x 24, activated): a wide panel of double
  // chevrons with rings spreading out. For one pibbet (12 x 16, constant): a
  // single arrow running round. Up is cyan, down is orange.
  int w = activated ? 16 : 12, h = activated ? 24 : 16;
  std::vector<Image> f;
  int n = activated ? 8 : 6;
  const Rgb col = up ? c(120, 224, 255) : c(255, 168, 96);
  for (int k = 0; k < n; ++k) {
    Image img(w, h);
    bevelBox(img, 0, 0, w, h, t.frame, t.frameLight, t.frameDark);
    img.fill(2, 2, w - 4, h - 4, c(28, 32, 56));
    bool on = !activated || k > 0;
    int shift = on ? k * 2 : 0;
    // Arrows: a big one for everyone (a point 10 wide over a thick shaft),
    // a small one for a single pibbet; they stream the way gravity will pull.
    const int head = activated ? 5 : 3, shaft = activated ? 4 : 3, gap = activated ? 12 : 8;
    const int span = h - 4;
    for (int a = 0; a < span / gap + 1; ++a) {
      int start = 2 + (a * gap + (up ? -shift : shift) + span * 8) % span;
      for (int i = 0; i < head + shaft; ++i) {
        int y = up ? start + i : start - i;
        if (y < 2 || y >= h - 2) continue;
        Rgb cc = i == 0 ? mix(col, kWhite, on ? 0.6 : 0.1) : (on ? col : shade(col, 0.45));
        int half = i < head ? i : (activated ? 1 : 0);
        img.fill(w / 2 - 1 - half, y, 2 * half + 2, 1, cc);
      }
    }
    f.push_back(img);
  }
  std::string type = up ? "GravUp" : "GravDown";
  return make(std::string(activated ? "all " : "one ") + (up ? "gravity up" : "gravity down"),
              activated ? ObjKind::Activate : ObjKind::Constant, type, f, {2, 2, w - 3, h - 1}, 0, 0);
}

ObjectDef hintSign(const Theme& t) {
  // 14 x 18: a sign with a question mark, shown only while its hint is.
  std::vector<Image> f;
  static const char* q[] = {".####.", "##..##", "....##", "...##.", "..##..", "......", "..##.."};
  for (int k = 0; k < 4; ++k) {
    Image img(14, 18);
    int bob = (k == 1 || k == 2) ? 1 : 0;
    Rgb board, hi, lo, ink = k % 2 ? c(255, 240, 120) : c(255, 255, 220);
    switch (t.material) {
      case Material::Meadow:
      case Material::Dirt: board = kWood[2], hi = kWood[3], lo = kWood[0]; break;
      case Material::Marble: board = c(222, 214, 198), hi = c(255, 252, 246), lo = c(150, 142, 132), ink = c(160, 120, 40); break;
      case Material::Candy: board = c(232, 96, 160), hi = c(255, 200, 228), lo = c(160, 48, 112); break;
      case Material::Basalt: board = c(56, 48, 60), hi = c(104, 96, 108), lo = c(28, 24, 32), ink = k % 2 ? c(255, 160, 48) : c(255, 216, 96); break;
      case Material::Ice: board = c(128, 184, 240), hi = kWhite, lo = c(64, 112, 192); break;
    }
    bevelBox(img, 0, bob, 14, 12, board, hi, lo);
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 6; ++x)
        if (q[y][x] == '#') img.set(4 + x, 2 + y + bob, ink);
    img.fill(6, 12 + bob, 2, 6 - bob, lo);
    f.push_back(img);
  }
  return make("hint marker", ObjKind::Constant, "Hint", f, {0, 0, -1, -1}, 7, 9);
}

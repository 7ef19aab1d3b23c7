#include "objects.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979;

void bevelBox(Image& img, int x, int y, int w, int h, Rgb face, Rgb hi, Rgb lo) {
  img.fill(x, y, w, h, face);
  img.fill(x, y, w, 1, hi);
  img.fill(x, y, 1, h, hi);
  img.fill(x, y + h - 1, w, 1, lo);
  img.fill(x + w - 1, y, 1, h, lo);
}

ObjectDef make(std::string label, ObjKind k, std::string type, std::vector<Image> frames,
               std::initializer_list<int> area, int px, int py, int sound = 0) {
  ObjectDef d;
  d.label = std::move(label);
  d.kind = k;
  d.type = std::move(type);
  d.frames = std::move(frames);
  int i = 0;
  for (int v : area) d.area[i++] = v;
  d.point[0] = px;
  d.point[1] = py;
  d.sound = sound;
  return d;
}

}  // namespace

ObjectDef hatch(const Theme& t) {
  // 32 x 20: a box with two trapdoors that swing open over 10 frames.
  std::vector<Image> f;
  for (int k = 0; k < 10; ++k) {
    Image img(32, 20);
    bevelBox(img, 0, 0, 32, 8, t.frame, t.frameLight, t.frameDark);
    img.fill(2, 2, 28, 4, shade(t.frame, 0.8));
    for (int x = 4; x < 30; x += 6) img.set(x, 4, t.frameLight);
    img.fill(0, 8, 3, 7, t.frameDark);
    img.fill(29, 8, 3, 7, t.frameDark);
    img.fill(3, 8, 26, 3, snap(40, 32, 40));  // the dark inside
    double open = k / 9.0;
    // Each door hinges at its outer edge and swings down.
    for (int side = 0; side < 2; ++side) {
      double ang = open * kPi * 0.5;
      int hx = side ? 28 : 3;
      for (int i = 0; i < 13; ++i)
        for (int th = 0; th < 3; ++th) {
          // Thickness runs across the door: down when shut, sideways when open.
          double x = hx + (side ? -1 : 1) * (i * std::cos(ang) - th * std::sin(ang) * 0.0) + (side ? 1 : -1) * th * std::sin(ang);
          double y = 10 + i * std::sin(ang) + th * std::cos(ang);
          Rgb c = th == 0 ? mix(t.frameLight, t.accent, 0.5) : (th == 2 || i == 12 ? t.frameDark : t.frame);
          img.set(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), c);
        }
    }
    f.push_back(img);
  }
  auto d = make("entrance", ObjKind::Window, "", f, {}, 16, 12);
  return d;
}

ObjectDef exitDoor(const Theme& t, bool activated) {
  // 24 x 28 doorway; its trigger covers the threshold in the bottom rows.
  std::vector<Image> f;
  int n = 8;
  for (int k = 0; k < n; ++k) {
    Image img(24, 28);
    // Frame and arch.
    for (int y = 0; y < 28; ++y)
      for (int x = 0; x < 24; ++x) {
        double dx = (x - 11.5) / 12.0, dy = (y - 11.5) / 12.0;
        bool outer = y >= 11 || dx * dx + dy * dy <= 1.0;
        double ix = (x - 11.5) / 8.0, iy = (y - 11.5) / 8.0;
        bool inner = (y >= 11 && x >= 4 && x <= 19) || ix * ix + iy * iy <= 1.0;
        if (!outer || y > 27) continue;
        if (inner && y < 27) {
          double glow = 0.5 + 0.5 * std::sin(k * 2 * kPi / n + y * 0.35);
          if (activated) glow = k == 0 ? 0.2 : 0.3 + 0.7 * std::sin(k * kPi / n);
          img.set(x, y, mix(shade(t.glow, 0.55), t.glow, glow));
        } else {
          img.set(x, y, (x + y) % 5 == 0 ? t.frameDark : (x < 12 ? t.frameLight : t.frame));
        }
      }
    // Sparkles drifting up inside the doorway.
    for (int s = 0; s < 3; ++s) {
      int sx = 7 + s * 5, sy = 24 - ((k * 3 + s * 7) % 18);
      img.set(sx, sy, kWhite);
    }
    img.fill(0, 27, 24, 1, t.frameDark);
    f.push_back(img);
  }
  return make(activated ? "exit (animated)" : "exit", activated ? ObjKind::Activate : ObjKind::Constant, "Exit", f,
              {8, 20, 15, 27}, 12, 27);
}

ObjectDef water(const Theme& t) {
  // 32 x 12 tile of liquid; pibbets that step or fall in drown.
  std::vector<Image> f;
  for (int k = 0; k < 8; ++k) {
    Image img(32, 12);
    for (int x = 0; x < 32; ++x) {
      double ph = (x + k * 4) * 2 * kPi / 32;
      int surf = 2 + static_cast<int>(std::lround(std::sin(ph) * 1.2 + std::sin(ph * 2 + 1) * 0.5));
      for (int y = surf; y < 12; ++y) {
        Rgb c = y == surf ? t.liquidLight : mix(t.liquid, t.liquidDark, (y - surf) / 10.0);
        if (y > surf + 2 && ((x * 7 + y * 3 + k) % 23) == 0) c = t.liquidLight;
        img.set(x, y, c);
      }
    }
    f.push_back(img);
  }
  return make("water", ObjKind::Constant, "Water", f, {0, 3, 31, 11}, 0, 0);
}

ObjectDef lavaPool(const Theme& theme) {
  Theme t = theme;
  if (t.material != Material::Basalt) {
    t.liquid = snap(232, 88, 24);
    t.liquidDark = snap(160, 32, 16);
    t.glow = snap(255, 200, 64);
  }
  std::vector<Image> f;
  for (int k = 0; k < 8; ++k) {
    Image img(32, 14);
    for (int x = 0; x < 32; ++x) {
      double ph = (x + k * 4) * 2 * kPi / 32;
      int surf = 4 + static_cast<int>(std::lround(std::sin(ph) * 1.0));
      for (int y = surf; y < 14; ++y) {
        double g = 0.5 + 0.5 * std::sin(x * 0.7 + y * 0.9 + k * 0.8);
        img.set(x, y, y == surf ? t.glow : mix(t.liquid, t.liquidDark, (y - surf) / 10.0 * (1 - g * 0.5)));
      }
      // Flames licking up from the surface.
      int fh = static_cast<int>(3 + 3 * (0.5 + 0.5 * std::sin(x * 1.3 + k * 1.7)));
      if (x % 3 != 1)
        for (int y = surf - fh; y < surf; ++y) img.set(x, y, y < surf - fh / 2 ? t.liquid : t.glow);
    }
    f.push_back(img);
  }
  return make("fire pit", ObjKind::Constant, "Fire", f, {0, 4, 31, 13}, 0, 0);
}

ObjectDef chomper(const Theme& t) {
  // 24 x 16 jaws on the floor: open at rest, snap shut and open again.
  std::vector<Image> f;
  const double shut[] = {0, 0.6, 1, 1, 1, 0.9, 0.7, 0.5, 0.3, 0.1};
  for (double c : shut) {
    Image img(24, 16);
    img.fill(0, 13, 24, 3, t.frameDark);
    img.fill(1, 13, 22, 1, t.frame);
    double ang = (1 - c) * kPi * 0.42;
    for (int side = 0; side < 2; ++side) {
      int hx = side ? 22 : 1;
      for (int i = 0; i < 11; ++i) {
        double x = hx + (side ? -1 : 1) * i * std::cos(ang);
        double y = 13 - i * std::sin(ang);
        int ix = static_cast<int>(std::lround(x)), iy = static_cast<int>(std::lround(y));
        img.set(ix, iy, snap(176, 184, 200));
        img.set(ix, iy - 1, snap(120, 128, 144));
        if (i % 3 == 2) {  // teeth
          img.set(ix + (side ? -1 : 1), iy - 2, kWhite);
          img.set(ix, iy - 2, snap(232, 232, 240));
        }
      }
    }
    img.fill(10, 11, 4, 2, t.accent);
    if (c > 0.8) img.fill(9, 9, 6, 2, snap(200, 48, 48));
    f.push_back(img);
  }
  return make("jaw trap", ObjKind::Activate, "Death", f, {8, 11, 15, 15}, 0, 0, SND_TRAP);
}

ObjectDef spring(const Theme& t, bool activated) {
  // 20 x 16 spring mushroom that bounces when touched.
  std::vector<Image> f;
  int n = activated ? 8 : 6;
  for (int k = 0; k < n; ++k) {
    double squash = activated ? std::sin(k * kPi / (n - 1)) * (k % 2 ? -1 : 1) * 0.6 : 0.25 * std::sin(k * 2 * kPi / n);
    Image img(20, 16);
    int capY = static_cast<int>(std::lround(4 + squash * 3));
    for (int y = capY + 5; y < 16; ++y) img.fill(8, y, 4, 1, (y % 2) ? t.frameLight : t.frame);
    img.ellipse(10, capY + 3, 9, 4 - squash, t.accent);
    img.ellipse(9, capY + 2, 6, 2, mix(t.accent, kWhite, 0.4));
    img.set(6, capY + 2, kWhite);
    img.set(13, capY + 3, kWhite);
    img.fill(4, 15, 12, 1, t.frameDark);
    f.push_back(img);
  }
  return make(activated ? "spring" : "swaying plant", activated ? ObjKind::Activate : ObjKind::Constant, "Harmless", f,
              {6, 12, 13, 15}, 0, 0, SND_BOING);
}

ObjectDef telePad(const Theme& t, const std::string& type) {
  // 20 x 24 pad with a swirl; senders spin up, receivers glow.
  std::vector<Image> f;
  Rgb a = type == "Receiver" ? snap(120, 240, 160) : (type == "TwoWayTele" ? snap(240, 200, 96) : snap(160, 200, 255));
  for (int k = 0; k < 10; ++k) {
    Image img(20, 24);
    bevelBox(img, 1, 20, 18, 4, t.frame, t.frameLight, t.frameDark);
    img.fill(3, 20, 14, 1, a);
    double e = k == 0 ? 0.15 : std::sin(k * kPi / 10) * 0.85 + 0.15;
    // Rings of light rising from the pad; more and brighter while it works.
    for (int r = 0; r < 3; ++r) {
      double y = 18 - std::fmod(k * 2.0 + r * 6.0, 18.0) * e;
      double rx = 7 - (18 - y) * 0.15;
      Rgb c = mix(shade(a, 0.6), kWhite, e * (1 - (18 - y) / 24));
      for (int i = 0; i < 40; ++i) {
        double ang = i * 2 * kPi / 40;
        int px = static_cast<int>(std::lround(10 + rx * std::cos(ang)));
        int py = static_cast<int>(std::lround(y + 1.6 * std::sin(ang)));
        if (py < 20) img.set(px, py, std::sin(ang) > 0 ? c : shade(c, 0.7));
      }
    }
    for (int sp = 0; sp < 4; ++sp) {
      int sx = 5 + (sp * 7 + k * 3) % 10, sy = 17 - (sp * 5 + k * 4) % 16;
      if (e > 0.3) img.set(sx, sy, kWhite);
    }
    f.push_back(img);
  }
  std::string label = type == "Receiver" ? "receiver" : (type == "TwoWayTele" ? "two-way teleporter" : "teleporter");
  auto d = make(label, ObjKind::Activate, type, f, {7, 16, 12, 19}, 10, 19);
  if (type == "Receiver") d.area[2] = d.area[0] - 1;  // receives only; never walked into
  return d;
}

ObjectDef gravity(const Theme& t, bool up, bool activated) {
  // Arrow column: 16 x 24 (activated, all pibbets) or 12 x 16 (one pibbet).
  int w = activated ? 16 : 12, h = activated ? 24 : 16;
  std::vector<Image> f;
  int n = activated ? 8 : 6;
  Rgb c = up ? snap(136, 232, 255) : snap(255, 176, 120);
  for (int k = 0; k < n; ++k) {
    Image img(w, h);
    bevelBox(img, 0, 0, w, h, shade(t.frame, 0.7), t.frameLight, t.frameDark);
    img.fill(2, 2, w - 4, h - 4, snap(32, 40, 64));
    int shift = activated ? (k == 0 ? 0 : k) : k;
    for (int a = 0; a < 2; ++a) {
      int base = ((a * h / 2) + shift * (up ? -2 : 2) + 4 * h) % h;
      for (int i = 0; i < 4; ++i) {
        int y = up ? base + i : base - i;
        int hw = i;
        if (y < 2 || y >= h - 2) continue;
        img.fill(w / 2 - 1 - hw, y, 2 + 2 * hw, 1, mix(c, kWhite, i == 0 ? 0.5 : 0));
      }
    }
    f.push_back(img);
  }
  std::string type = up ? "GravUp" : "GravDown";
  return make(std::string(activated ? "all " : "one ") + (up ? "gravity up" : "gravity down"),
              activated ? ObjKind::Activate : ObjKind::Constant, type, f, {2, 2, w - 3, h - 1}, 0, 0);
}

ObjectDef singleTele(const Theme& t) {
  // 16 x 32 lift: the pibbet vanishes at the bottom and reappears at the top.
  std::vector<Image> f;
  Rgb a = snap(232, 160, 255);
  for (int k = 0; k < 8; ++k) {
    Image img(16, 32);
    img.fill(0, 0, 2, 32, t.frame);
    img.fill(14, 0, 2, 32, t.frameDark);
    img.fill(0, 0, 16, 2, t.frameLight);
    img.fill(0, 30, 16, 2, t.frameDark);
    for (int y = 2; y < 30; ++y) {
      int ph = (y + (k == 0 ? 0 : k * 4)) % 8;
      if (ph < 2) img.fill(3, y, 10, 1, k == 0 ? shade(a, 0.5) : a);
    }
    f.push_back(img);
  }
  return make("lift teleporter", ObjKind::Activate, "SingleTele", f, {5, 26, 10, 29}, 8, 4, SND_ZAP);
}

ObjectDef lamp(const Theme& t) {
  // 10 x 20 flickering lamp on a post.
  std::vector<Image> f;
  for (int k = 0; k < 6; ++k) {
    Image img(10, 20);
    img.fill(4, 8, 2, 12, t.frameDark);
    img.fill(2, 19, 6, 1, t.frameDark);
    double fl = 0.6 + 0.4 * std::sin(k * 2.3);
    img.disc(5, 5, 3.5 + fl * 0.8, mix(t.glow, t.accent, 0.5));
    img.disc(5, 5, 2.5, mix(t.glow, kWhite, fl * 0.6));
    f.push_back(img);
  }
  return make("lamp", ObjKind::Constant, "Harmless", f, {0, 0, -1, -1}, 0, 0);
}

ObjectDef hintSign(const Theme& t) {
  // 14 x 18 question sign, shown only while its hint is; inert area.
  std::vector<Image> f;
  static const char* q[] = {".####.", "##..##", "....##", "...##.", "..##..", "......", "..##.."};
  for (int k = 0; k < 4; ++k) {
    Image img(14, 18);
    Rgb c = k % 2 ? snap(255, 240, 120) : snap(255, 255, 220);
    int bob = (k == 1 || k == 2) ? 1 : 0;
    bevelBox(img, 0, bob, 14, 12, t.frame, t.frameLight, t.frameDark);
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 6; ++x)
        if (q[y][x] == '#') img.set(4 + x, 2 + y + bob, c);
    img.fill(6, 12 + bob, 2, 6 - bob, t.frameDark);
    f.push_back(img);
  }
  return make("hint marker", ObjKind::Constant, "Hint", f, {0, 0, -1, -1}, 7, 9);
}

ObjectDef pad(const Theme& t, bool splat) {
  // 24 x 6 floor pad: hard red plate (splats) or soft cushion (safe landing).
  std::vector<Image> f;
  for (int k = 0; k < 4; ++k) {
    Image img(24, 6);
    if (splat) {
      bevelBox(img, 0, 2, 24, 4, snap(176, 48, 48), snap(240, 112, 96), snap(96, 24, 32));
      for (int x = 2; x < 22; x += 4) {
        img.set(x + (k % 2), 1, snap(224, 224, 232));
        img.set(x + (k % 2), 0, kWhite);
      }
    } else {
      int puff = (k == 1 || k == 2) ? 1 : 0;
      img.ellipse(12, 4, 12, 2.5 + puff, snap(136, 200, 120));
      img.ellipse(10, 3.5 - puff * 0.5, 8, 1.5, snap(200, 240, 176));
      img.fill(0, 5, 24, 1, t.frameDark);
    }
    f.push_back(img);
  }
  return make(splat ? "splat pad" : "soft landing", ObjKind::Constant, splat ? "Splat" : "NoSplat", f,
              {0, 4, 23, 6}, 0, 0);
}

ObjectDef crusher(const Theme& t) {
  // 24 x 32 column block that drops onto the floor and rises again.
  std::vector<Image> f;
  const int drop[] = {0, 8, 17, 17, 17, 14, 11, 8, 5, 2};
  for (int d : drop) {
    Image img(24, 32);
    img.fill(0, 0, 24, 3, t.frameDark);
    img.fill(11, 3, 2, d + 1, t.frameLight);
    bevelBox(img, 2, 3 + d, 20, 12, t.frame, t.frameLight, t.frameDark);
    for (int x = 4; x < 20; x += 4) img.set(x, 14 + d, snap(232, 232, 240));
    img.fill(0, 31, 24, 1, t.frameDark);
    f.push_back(img);
  }
  return make("crusher", ObjKind::Activate, "Death", f, {8, 26, 15, 31}, 0, 0, SND_TRAP);
}

ObjectDef spikes(const Theme& t) {
  // 24 x 12 spike pit: spikes shoot up from the floor.
  std::vector<Image> f;
  const int up[] = {0, 6, 9, 9, 9, 7, 5, 3, 1};
  for (int u : up) {
    Image img(24, 12);
    img.fill(0, 10, 24, 2, t.frameDark);
    for (int s = 0; s < 6; ++s) {
      int x = 2 + s * 4;
      for (int i = 0; i < u; ++i) img.fill(x - (i < u - 2 ? 1 : 0), 9 - i, i < u - 2 ? 3 : 1, 1, i == u - 1 ? kWhite : snap(176, 184, 200));
    }
    img.fill(2, 10, 20, 1, t.frame);
    f.push_back(img);
  }
  return make("spike pit", ObjKind::Activate, "Death", f, {4, 7, 19, 11}, 0, 0, SND_TRAP);
}

ObjectDef sawWall(const Theme& t) {
  // 16 x 24 wall-mounted saw that spins out to the right; may be flipped.
  std::vector<Image> f;
  for (int k = 0; k < 9; ++k) {
    Image img(16, 24);
    img.fill(0, 0, 4, 24, t.frame);
    img.fill(0, 0, 1, 24, t.frameLight);
    img.fill(3, 0, 1, 24, t.frameDark);
    double out = k == 0 ? 0 : std::sin(k * kPi / 8) * 1.0;
    double cx = 4 + out * 6, cy = 16;
    img.fill(3, 15, static_cast<int>(cx) - 2, 2, t.frameDark);
    img.disc(cx, cy, 5.5, snap(200, 208, 224));
    for (int tth = 0; tth < 8; ++tth) {
      double a = tth * kPi / 4 + k * 0.5;
      img.set(static_cast<int>(std::lround(cx + 6.5 * std::cos(a))), static_cast<int>(std::lround(cy + 6.5 * std::sin(a))), kWhite);
    }
    img.disc(cx, cy, 1.5, t.accent);
    f.push_back(img);
  }
  return make("wall saw", ObjKind::Activate, "Death", f, {4, 14, 12, 23}, 0, 0, SND_TRAP);
}

ObjectDef bubbler(const Theme& t) {
  // 16 x 24 pipe that blows bubbles when touched.
  std::vector<Image> f;
  for (int k = 0; k < 8; ++k) {
    Image img(16, 24);
    bevelBox(img, 4, 16, 8, 8, t.frame, t.frameLight, t.frameDark);
    img.fill(3, 15, 10, 2, t.frameLight);
    for (int b = 0; b < 3; ++b) {
      if (k == 0) break;
      int y = 14 - ((k - 1) * 2 + b * 5) % 14;
      double r = 1.5 + b * 0.6;
      int x = 8 + static_cast<int>(std::lround(std::sin(k + b) * 3));
      img.disc(x, y, r, t.accent);
      img.set(x - 1, y - 1, kWhite);
    }
    f.push_back(img);
  }
  return make("bubble pipe", ObjKind::Activate, "Harmless", f, {4, 20, 11, 23}, 0, 0, SND_BOING);
}

ObjectDef flameJet(const Theme& t) {
  // 28 x 12 nozzle in a wall blowing flame to the right; may be flipped.
  std::vector<Image> f;
  for (int k = 0; k < 8; ++k) {
    Image img(28, 12);
    bevelBox(img, 0, 2, 6, 8, t.frame, t.frameLight, t.frameDark);
    double len = 14 + 6 * std::sin(k * kPi / 4);
    for (int x = 6; x < 6 + len && x < 28; ++x) {
      double tt = (x - 6) / len;
      int hw = static_cast<int>(1 + tt * 3 + std::sin(x * 0.8 + k) * 0.8);
      for (int dy = -hw; dy <= hw; ++dy) {
        Rgb c = std::abs(dy) < hw * 0.4 ? snap(255, 248, 200) : (std::abs(dy) < hw * 0.8 ? t.glow : t.liquid);
        img.set(x, 6 + dy, c);
      }
    }
    f.push_back(img);
  }
  return make("flame jet", ObjKind::Constant, "Fire", f, {7, 3, 22, 9}, 0, 0);
}

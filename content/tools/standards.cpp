#include "standards.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

const char* kGlyphNames[43] = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V",
    "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "period", "comma", "question",
    "exclaim", "apostrophe", "quote", "colon"};

// A mask grid (white on black) coloured by row bands and outlined.
Image inked(const Image& mask, int scale, const std::vector<Rgb>& bands, Rgb ink, bool diagonal) {
  Image big = mask.scaled(scale);
  Image out(big.w + 2, big.h + 2);
  for (int y = 0; y < big.h; ++y)
    for (int x = 0; x < big.w; ++x)
      if (big.at(x, y) == kWhite) {
        size_t band = std::min(bands.size() - 1, static_cast<size_t>(y) * bands.size() / static_cast<size_t>(big.h - scale));
        out.set(x + 1, y + 1, bands[band]);
      }
  out.outline(kBlack, ink, diagonal);
  return out;
}

StandardSprite sprite(Image img, int hx = 0, int hy = 0) { return {std::move(img), hx, hy}; }

// Arrow tile for the one-way boxes: chevrons pointing left.
Image arrowTile(Rgb c) {
  static const char* rows[] = {
      "............",
      "....##......",
      "...##.......",
      "..##########",
      ".###########",
      "..##########",
      "...##.......",
      "....##......",
      "............",
      "............",
  };
  Image img(12, 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 12; ++x)
      if (rows[y][x] == '#') img.set(x, y, c);
  return img;
}

// Stencils carve wherever they are not black; the colour is only for looking.
const Rgb kCarve{248, 248, 248};

Image digStencil() {
  // Rows y-2..y, x-4..x+4; the bottom row is narrower so the shaft ends round.
  Image img(9, 3);
  img.fill(0, 0, 9, 2, kCarve);
  img.fill(1, 2, 7, 1, kCarve);
  return img;
}

// Basher strokes from the feet P at (0, 10) of an 11-column, 11-row sprite
// spanning x+1..x+11 and y-10..y: each row reaches forward to reach(row).
Image bashStencil(int front, int rounding) {
  Image img(11, 11);
  for (int r = 0; r < 11; ++r) {
    int fromMid = std::abs(r - 5);
    int reach = front - std::max(0, fromMid - (5 - rounding));
    // Chest row (y-4, r = 6) of the first stroke must stop at x+5.
    for (int dx = 1; dx <= reach; ++dx) img.set(dx - 1, r, kCarve);
  }
  return img;
}

// Miner strokes: sprite covers x-3..x+9, y-11..y+4 (hotspot (3, 11)).
Image mineStencil(int fromDx, int toDx) {
  Image img(13, 16);
  for (int dx = fromDx; dx <= toDx; ++dx) {
    // Largest dy with dy < 1 + dx / 2 keeps the floor tests solid.
    int maxDy = static_cast<int>(std::ceil(1.0 + dx / 2.0)) - 1;
    int minDy = maxDy - 10;
    for (int dy = minDy; dy <= maxDy; ++dy) img.set(dx + 3, dy + 11, kCarve);
  }
  return img;
}

Image craterStencil() {
  Image img(21, 19);
  // Centre (10, 11) sits 1 px above the feet so the crater reaches 5+ below.
  for (int y = 0; y < 19; ++y)
    for (int x = 0; x < 21; ++x) {
      double dx = (x - 10) / 10.0, dy = (y - 9.5) / 9.5;
      double wob = 0.06 * std::sin(std::atan2(dy, dx) * 5);
      if (dx * dx + dy * dy <= 1.0 + wob) img.set(x, y, kCarve);
    }
  return img;
}

Image ringFrame(int w, int h, int thick, Rgb c) {
  Image img(w, h);
  for (int t = 0; t < thick; ++t) img.rect(t, t, w - 2 * t, h - 2 * t, c);
  return img;
}

void bevel(Image& img, int x, int y, int w, int h, Rgb face, Rgb hi, Rgb lo, int depth = 1) {
  img.fill(x, y, w, h, face);
  for (int d = 0; d < depth; ++d) {
    img.fill(x + d, y + d, w - 2 * d, 1, hi);
    img.fill(x + d, y + d, 1, h - 2 * d, hi);
    img.fill(x + d, y + h - 1 - d, w - 2 * d, 1, lo);
    img.fill(x + w - 1 - d, y + d, 1, h - 2 * d, lo);
  }
}

Image cropToContent(const Image& img) {
  int x0 = img.w, y0 = img.h, x1 = -1, y1 = -1;
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x)
      if (!(img.at(x, y) == kBlack)) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
  if (x1 < 0) return Image(1, 1);
  return img.crop(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

void drawIcon(Image& panel, const Image& icon, int cx, int bottom) {
  Rgb skip = kBlack;
  int x = cx - icon.w / 2, y = bottom - icon.h;
  panel.blit(icon, x, y, &skip);
}

Image panelPicture(const StandardArt& art) {
  const Palette& p = art.pal;
  Image panel(640, 80, p["panel_bg"]);
  // Soft vertical gradient and a fine texture so the panel is never flat black.
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 640; ++x) {
      double n = fbm(x / 9.0, y / 9.0, 77, 3);
      panel.set(x, y, shade(p["panel_bg"], 0.85 + 0.25 * n - y * 0.002));
    }
  // The text strip.
  bevel(panel, 0, 7, 640, 24, p["panel_text_bg"], p["panel_dark"], p["panel_mid"]);
  panel.fill(0, 0, 640, 1, p["panel_light"]);
  // Buttons.
  auto& fr = art.pibbetFrames;
  const int iconFrames[8] = {14, 33, -1, 72, 135, 169, 200, 151};
  for (int b = 0; b < 13; ++b) {
    int x = 1 + 32 * b, y = 31;
    bevel(panel, x, y, 32, 48, p["panel_face"], p["panel_hi"], p["panel_dark"], 2);
    if (b <= 9) {  // window for the small digits
      bevel(panel, x + 7, y + 2, 18, 12, p["panel_dark"], p["panel_dark"], p["panel_mid"]);
      panel.fill(x + 8, y + 3, 16, 10, p["map_bg"]);
    }
    int cx = x + 16, bottom = y + 45;
    if (b == 0 || b == 1) {
      Rgb c = p["icon_yellow"];
      Image sign(16, 16);
      sign.fill(1, 6, 14, 4, c);
      if (b == 1) sign.fill(6, 1, 4, 14, c);
      sign.outline(kBlack, p["ink"]);
      drawIcon(panel, sign, cx, bottom - 6);
    } else if (b <= 9) {
      int s = b - 2;
      if (iconFrames[s] >= 0) {
        Image icon = cropToContent(fr[static_cast<size_t>(iconFrames[s])]).scaled(2);
        if (icon.h > 30) icon = icon.crop(0, s == 1 ? 0 : icon.h - 30, icon.w, 30);
        if (icon.w > 28) icon = icon.crop((icon.w - 28) / 2, 0, 28, icon.h);
        if (s == 0) panel.fill(x + 23, y + 16, 4, 30, p["icon_brown"]);  // the climber's wall
        drawIcon(panel, icon, cx + (s == 0 ? -3 : 0), bottom);
      } else {  // bomber: a round bomb with a lit fuse
        Image bomb(24, 26);
        bomb.disc(11, 15, 8, p["icon_grey"]);
        bomb.disc(9, 13, 6, Rgb{96, 104, 128});
        bomb.disc(8, 11, 2, Rgb{200, 208, 224});
        bomb.fill(15, 5, 3, 4, p["icon_grey"]);
        bomb.line(17, 5, 20, 2, p["icon_brown"]);
        bomb.disc(20.5, 2, 1.6, p["icon_yellow"]);
        bomb.set(22, 0, p["icon_red"]);
        bomb.set(18, 0, p["icon_red"]);
        bomb.outline(kBlack, p["ink"]);
        drawIcon(panel, bomb, cx, bottom);
      }
    } else if (b == 10) {  // pause
      Image pause(18, 20);
      pause.fill(2, 1, 5, 18, p["icon_white"]);
      pause.fill(11, 1, 5, 18, p["icon_white"]);
      pause.outline(kBlack, p["ink"]);
      drawIcon(panel, pause, cx, bottom - 10);
    } else if (b == 11) {  // nuke: a mushroom cloud
      Image cloud(26, 30);
      cloud.fill(10, 14, 6, 14, p["icon_yellow"]);
      cloud.ellipse(13, 10, 11, 7, p["icon_red"]);
      cloud.ellipse(13, 9, 8, 5, Rgb{248, 160, 64});
      cloud.ellipse(13, 8, 4, 3, p["icon_yellow"]);
      cloud.ellipse(13, 27, 12, 3, Rgb{248, 160, 64});
      cloud.outline(kBlack, p["ink"]);
      drawIcon(panel, cloud, cx, bottom + 1);
    } else {  // speed up: two triangles
      Image ff(26, 18);
      for (int t = 0; t < 2; ++t)
        for (int i = 0; i < 9; ++i) ff.fill(2 + t * 11 + i, 1 + i, 1, 16 - 2 * i, p["icon_white"]);
      ff.outline(kBlack, p["ink"]);
      drawIcon(panel, ff, cx, bottom - 10);
    }
  }
  // The free area between the buttons and the map: a sprout emblem.
  {
    Image e(48, 36);
    e.ellipse(24, 24, 13, 11, p["pib_body"]);
    e.ellipse(27, 27, 7, 6, p["pib_belly"]);
    e.fill(23, 5, 2, 9, p["pib_sproutd"]);
    e.ellipse(29, 6, 5, 3, p["pib_sprout"]);
    e.ellipse(18, 9, 4, 2.5, p["pib_sprout"]);
    e.fill(29, 19, 4, 4, p["pib_eye"]);
    e.fill(31, 20, 2, 2, p["pib_pupil"]);
    e.outline(kBlack, p["ink"]);
    Rgb skip = kBlack;
    panel.blit(e, 427, 37, &skip);
  }
  // The overview map box.
  bevel(panel, 483, 31, 156, 47, p["panel_dark"], p["panel_dark"], p["panel_hi"], 2);
  panel.fill(485, 33, 152, 42, p["map_bg"]);
  return panel;
}

}  // namespace

Image fontGlyph(const StandardArt& art, int g) {
  const Palette& p = art.pal;
  return inked(art.font[std::string("glyph_") + kGlyphNames[g]], 2,
               {p["glyph_top"], p["glyph_top"], p["glyph_mid"], p["glyph_mid"], p["glyph_low"]}, p["ink"], true);
}

Image renderText(const StandardArt& art, const std::string& text) {
  int w = 0;
  for (char c : text) w += (c == ' ') ? 10 : 15;
  Image out(std::max(w, 1), 18);
  int x = 0;
  for (char c : text) {
    int g = -1;
    if (c >= 'A' && c <= 'Z') g = c - 'A';
    else if (c >= 'a' && c <= 'z') g = c - 'a';
    else if (c >= '0' && c <= '9') g = 26 + c - '0';
    else if (c == '.') g = 36;
    else if (c == ',') g = 37;
    else if (c == '?') g = 38;
    else if (c == '!') g = 39;
    else if (c == '\'') g = 40;
    else if (c == '"') g = 41;
    else if (c == ':') g = 42;
    if (c == ' ') {
      x += 10;
      continue;
    }
    if (g < 0) continue;
    Rgb skip = kBlack;
    out.blit(fontGlyph(art, g), x, 0, &skip);
    x += 15;
  }
  return out;
}

std::vector<StandardSprite> drawStandards(const StandardArt& art) {
  const Palette& p = art.pal;
  std::vector<StandardSprite> s;
  // 0-42 font.
  for (int g = 0; g < 43; ++g) s.push_back(sprite(fontGlyph(art, g)));
  // 43-52 small digits.
  for (int d = 0; d < 10; ++d)
    s.push_back(sprite(inked(art.small["small_" + std::to_string(d)], 1, {p["digit_small"]}, p["ink"], false)));
  // 53-57 countdown, 5 down to 1, sitting above the head.
  for (int d = 5; d >= 1; --d) {
    Image img = inked(art.small["count_" + std::to_string(d)], 1, {p["count_digit"]}, p["ink"], false);
    s.push_back(sprite(img, img.w / 2, img.h + 13));
  }
  // 58, 59 one-way tiles.
  Image left = arrowTile(Rgb{184, 224, 255});
  s.push_back(sprite(left));
  s.push_back(sprite(left.mirrored()));
  // 60 digger, 61-64 basher (strokes in carve order 61, 62, 64, 63), 65-66 miner, 67 crater.
  s.push_back(sprite(digStencil(), 4, 2));
  s.push_back(sprite(bashStencil(5, 0), -1, 10));
  s.push_back(sprite(bashStencil(7, 3), -1, 10));
  s.push_back(sprite(bashStencil(10, 2), -1, 10));  // 63: the fourth stroke
  s.push_back(sprite(bashStencil(9, 2), -1, 10));   // 64: the third stroke
  s.push_back(sprite(mineStencil(-3, 5), 3, 11));
  s.push_back(sprite(mineStencil(0, 8), 3, 11));
  s.push_back(sprite(craterStencil(), 10, 12));
  // 68-71 skill highlight: the same ring in four colours.
  const Rgb blink[4] = {Rgb{255, 255, 255}, Rgb{255, 232, 120}, Rgb{248, 168, 64}, Rgb{255, 232, 120}};
  for (int i = 0; i < 4; ++i) {
    Image ring = ringFrame(34, 50, 2, blink[i]);
    ring.rect(0, 0, 34, 50, shade(blink[i], 0.7));
    s.push_back(sprite(ring));
  }
  // 72-75 overview-map view frame.
  const Rgb frame[4] = {Rgb{255, 255, 255}, Rgb{200, 216, 240}, Rgb{144, 168, 216}, Rgb{200, 216, 240}};
  for (int i = 0; i < 4; ++i) s.push_back(sprite(ringFrame(66, 42, 1, frame[i])));
  // 76, 77 pointers, hot point in the centre.
  for (int kind = 0; kind < 2; ++kind) {
    Image ptr(21, 21);
    Rgb c = kind ? p["icon_yellow"] : p["icon_white"];
    ptr.fill(10, 1, 1, 6, c);
    ptr.fill(10, 14, 1, 6, c);
    ptr.fill(1, 10, 6, 1, c);
    ptr.fill(14, 10, 6, 1, c);
    ptr.set(10, 10, c);
    if (kind) {
      for (int q = 0; q < 4; ++q) {
        int cx = (q & 1) ? 17 : 3, cy = (q & 2) ? 17 : 3;
        int sx = (q & 1) ? -1 : 1, sy = (q & 2) ? -1 : 1;
        for (int i = 0; i < 4; ++i) {
          ptr.set(cx + sx * i, cy, c);
          ptr.set(cx, cy + sy * i, c);
        }
      }
    }
    ptr.outline(kBlack, p["ink"]);
    s.push_back(sprite(ptr, 10, 10));
  }
  // 78 direction-filter arrow, drawn pointing right, placed right of the pointer.
  {
    Image a(11, 13);
    for (int i = 0; i < 6; ++i) a.fill(1 + i, 1 + i, 1, 11 - 2 * i, p["icon_yellow"]);
    a.fill(7, 6, 2, 1, p["icon_yellow"]);
    a.outline(kBlack, p["ink"]);
    s.push_back(sprite(a, -10, 6));
  }
  // 79-90 bricks.
  for (int i = 0; i < 12; ++i) {
    Image b(6, 2);
    Rgb top = mix(p["brick_a"], Rgb{255, 232, 176}, (i % 3) * 0.15);
    Rgb low = mix(p["brick_b"], Rgb{160, 88, 48}, (i % 2) * 0.3);
    b.fill(0, 0, 6, 1, top);
    b.fill(0, 1, 6, 1, low);
    b.set(5, 0, low);
    s.push_back(sprite(b));
  }
  // 91-94 selection marker: corner brackets around the pibbet, breathing.
  for (int f = 0; f < 4; ++f) {
    int in = (f == 1 || f == 3) ? 1 : (f == 2 ? 2 : 0);
    Image m(17, 19);
    Rgb c = f == 2 ? Rgb{255, 255, 255} : Rgb{255, 224, 96};
    int l = in, r = 16 - in, t = in, b = 18 - in;
    for (int i = 0; i < 3; ++i) {
      m.set(l + i, t, c);
      m.set(l, t + i, c);
      m.set(r - i, t, c);
      m.set(r, t + i, c);
      m.set(l + i, b, c);
      m.set(l, b - i, c);
      m.set(r - i, b, c);
      m.set(r, b - i, c);
    }
    s.push_back(sprite(m, 8, 16));
  }
  // 95 panel.
  s.push_back(sprite(panelPicture(art)));
  return s;
}

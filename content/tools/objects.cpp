/*
 * Builds the ordered lists of objects for the styles, and holds the colour ramps and small drawing
 * helpers that the object painters share. Each list is made by calling one painter per object with
 * the theme, and the place of a call in the list becomes the object's index, so swapping two calls
 * renumbers them. classicObjects starts every material with the same two doors and lets the
 * material choose the rest.
 */
#include "objects.h"

#include <algorithm>

#include "objparts.h"

namespace obj {

const std::vector<Rgb> kWood = {c(72, 44, 26), c(112, 74, 44), c(150, 104, 62), c(190, 144, 92)};
const std::vector<Rgb> kBronze = {c(96, 60, 24), c(152, 100, 40), c(204, 148, 64), c(244, 204, 120)};
const std::vector<Rgb> kIron = {c(48, 48, 56), c(88, 90, 100), c(136, 140, 152), c(196, 200, 212)};
const std::vector<Rgb> kStone = {c(72, 68, 72), c(108, 104, 104), c(144, 140, 136), c(184, 180, 172)};

// The dark edges are filled last, so they own the top-right and bottom-left corners where they
// meet the light ones.
void bevelBox(Image& img, int x, int y, int w, int h, Rgb face, Rgb hi, Rgb lo) {
  img.fill(x, y, w, h, face);
  img.fill(x, y, w, 1, hi);
  img.fill(x, y, 1, h, hi);
  img.fill(x, y + h - 1, w, 1, lo);
  img.fill(x + w - 1, y, 1, h, lo);
}

// area may hold at most four values, since they are written straight into d.area; with fewer, the
// remaining ones keep their defaults.
ObjectDef make(std::string label, ObjKind k, std::string type, std::vector<Image> frames, std::initializer_list<int> area,
               int px, int py, int sound) {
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

// Draws rows upward from base. Width shrinks with 1 - t * t while the sway grows with t, so the
// foot stays put and the tip moves. Equal k and seed give the same flame.
void flame(Image& img, double x, int base, double height, double width, int k, uint32_t seed) {
  const Rgb core = c(255, 244, 176), mid = c(255, 176, 48), edge = c(232, 72, 24);
  int hgt = std::max(1, ri(height));
  for (int i = 0; i < hgt; ++i) {
    double t = double(i) / hgt;
    double wob = std::sin((k * 1.7 + seed + i) * 1.3) * 0.6 * t;
    double half = width * (1 - t * t) + 0.2;
    for (int dx = ri(-half); dx <= ri(half); ++dx) {
      // q runs from 0 in the middle to at most 1 at the rim. With width 3, halfway up, half is
      // 2.45, so dx = 2 gives q = 0.68 and the middle colour.
      double q = std::fabs(dx) / (half + 0.5);
      Rgb col = q < 0.4 && t < 0.5 ? core : (q < 0.75 && t < 0.8 ? mid : edge);
      img.set(ri(x + dx + wob), base - i, col);
    }
  }
}

}  // namespace obj

using obj::c;

// The hatch is 0 and the exit 1; the four gravity objects sit at 9, 10, 14 and 15, so they can't
// be grouped without moving others.
std::vector<ObjectDef> defaultObjects(const Theme& t) {
  return {hatch(t),
          exitDoor(t, false),
          water(t),
          exitDoor(t, true),
          spring(t, true),
          chomper(t),
          telePad(t, "Teleporter"),
          telePad(t, "Receiver"),
          telePad(t, "TwoWayTele"),
          gravity(t, true, true),
          gravity(t, false, true),
          singleTele(t),
          lavaPool(t),
          lamp(t),
          gravity(t, true, false),
          gravity(t, false, false),
          hintSign(t),
          pad(t, true),
          pad(t, false)};
}

std::vector<ObjectDef> classicObjects(const Theme& t) {
  std::vector<ObjectDef> d = {hatch(t), exitDoor(t, false)};
  auto add = [&](std::initializer_list<ObjectDef> more) { d.insert(d.end(), more); };
  // A named list keeps its elements alive until the function returns, so the cases can insert it
  // later. Candy spells its four out because they lie apart, at 5, 6, 11 and 12.
  const std::initializer_list<ObjectDef> gravities = {gravity(t, true, true), gravity(t, false, true),
                                                      gravity(t, true, false), gravity(t, false, false)};
  // Every kind the theme allows, after the definitions levels already use.
  switch (t.material) {
    case Material::Dirt:
      add({water(t), chomper(t) /* 3: old type 11 */, lamp(t) /* 4: old type 12 */, spikes(t) /* 5: old type 14 */,
           telePad(t, "Teleporter"), telePad(t, "Receiver"), pad(t, false), exitDoor(t, true), spring(t, true),
           telePad(t, "TwoWayTele")});
      add(gravities);
      add({singleTele(t), lavaPool(t), hintSign(t), pad(t, true)});
      break;
    case Material::Marble:
      add({water(t), crusher(t) /* 3: old type 13 */, spring(t, true), telePad(t, "Teleporter"), telePad(t, "Receiver"),
           exitDoor(t, true), telePad(t, "TwoWayTele")});
      add(gravities);
      add({singleTele(t), lavaPool(t), fountain(t), hintSign(t), pad(t, true), pad(t, false)});
      break;
    case Material::Candy:
      // 3: old type 9 and 4: old type 10; the saw may be flipped.
      add({water(t), sawWall(t), bubbler(t), gravity(t, true, true), gravity(t, false, true), telePad(t, "TwoWayTele"),
           exitDoor(t, true), telePad(t, "Teleporter"), telePad(t, "Receiver"), gravity(t, true, false),
           gravity(t, false, false), singleTele(t), lavaPool(t), fountain(t), hintSign(t), pad(t, true), pad(t, false)});
      break;
    // Lava takes index 2 here, where the other materials in this switch that add objects have
    // water; water follows at 17.
    case Material::Basalt:
      // 3: old type 7 and 4: old type 8, both may be flipped.
      add({lavaPool(t), flameJet(t), sawWall(t), pad(t, true), lamp(t), exitDoor(t, true), bubbler(t),
           telePad(t, "Teleporter"), telePad(t, "Receiver"), telePad(t, "TwoWayTele")});
      add(gravities);
      add({singleTele(t), water(t), hintSign(t), pad(t, false)});
      break;
    case Material::Ice:
      // No fire: nothing burns on the ice.
      add({water(t), pad(t, false), singleTele(t), spring(t, false), exitDoor(t, true), spring(t, true), icicleDrop(t),
           telePad(t, "Teleporter"), telePad(t, "Receiver"), telePad(t, "TwoWayTele")});
      add(gravities);
      add({hintSign(t), pad(t, true)});
      break;
    case Material::Meadow: break;
  }
  // Meadow adds nothing, so its list is just the two doors.
  return d;
}

/*
 * Draws the character's animation frames from code instead of stored pictures. A pose function
 * turns a frame number into a Pose, render paints it on a Canvas from back to front, and addFrames
 * appends the image with its hotspot to the result. Effects such as flames are painted after
 * render, and scenes without a body, such as the blast, paint the canvas directly. Coordinates are
 * pixels from the hotspot, with x forward, y downward and the ground at y = 0; black counts as
 * empty. Nothing here is random, so a given palette yields the same frames each time.
 */
#include "pibbets.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979;

// Open and Look share one pattern in render. Front draws two eyes for a figure facing out; the
// others draw a single eye in side view.
enum class Eye { Open, Closed, Wide, Cross, Happy, Look, Front };
enum class Prop { None, Umbrella, Brick, Spade, Pick, Fist };

struct Pt {
  double x = 0, y = 0;
};

// Everything render needs for one frame. The defaults are a standing figure, so a pose function
// sets only what differs. A centre at -6 with ry 4.3 puts the lowest body point at -1.7, which
// leaves room for legs down to 0.
struct Pose {
  Pt body{0, -6};           // centre of the round body
  double rx = 3.9, ry = 4.3;
  Pt footBack{-1, 0}, footFront{1, 0};
  bool showFeet = true;
  Pt handBack{-3, -4}, handFront{3, -4};
  bool showArms = true;
  Eye eye = Eye::Open;
  Pt look{1, 0};            // pupil direction
  double sprout = 0;        // lean of the sprout, -1 .. 1
  bool showSprout = true;
  bool mouth = false;       // open mouth (shouting)
  double redden = 0;        // 0..1 towards red (panic)
  double char_ = 0;         // 0..1 towards charcoal (burning)
  Prop prop = Prop::None;
  double propAngle = 0;     // radians, 0 = pointing forward, -pi/2 = up
  double umbrella = 1;      // 0 closed .. 1 open
  double umbrellaTilt = 0;  // canopy shift in pixels
};

// coloursOf fills this by position, so a new colour must go in at the same place in both.
struct Colours {
  Rgb out, body, light, dark, belly, eye, pupil, foot, footd, sprout, sproutd, blush, mouth;
  Rgb brickA, brickB;
};

Colours coloursOf(const Palette& p) {
  return {p["pib_out"], p["pib_body"], p["pib_light"], p["pib_dark"], p["pib_belly"], p["pib_eye"],
          p["pib_pupil"], p["pib_foot"], p["pib_footd"], p["pib_sprout"], p["pib_sproutd"],
          p["pib_blush"], p["pib_mouth"], p["brick_a"], p["brick_b"]};
}

// An image with its origin moved: drawing coordinate (0, 0) lands on pixel (ox, oy), so poses can
// use negative coordinates above and behind the hotspot.
class Canvas {
 public:
  Canvas(int w, int h, int ox, int oy) : img(w, h), ox_(ox), oy_(oy) {}
  // floor(x + 0.5) rounds halves the same way on both sides of zero: 2.5 gives 3 and -2.5 gives
  // -2. Rounding away from zero would stretch shapes that cross the origin.
  void put(double x, double y, Rgb c) {
    img.set(ox_ + static_cast<int>(std::floor(x + 0.5)), oy_ + static_cast<int>(std::floor(y + 0.5)), c);
  }
  void puti(int x, int y, Rgb c) { img.set(ox_ + x, oy_ + y, c); }
  Rgb get(int x, int y) const { return img.in(ox_ + x, oy_ + y) ? img.at(ox_ + x, oy_ + y) : kBlack; }
  void line(Pt a, Pt b, Rgb c) {
    // One step more than the longer axis needs, so the line has no gaps; n is also at least 1,
    // which keeps the division below valid when a equals b. From (0, 0) to (3, 1), n is 4.
    int n = static_cast<int>(std::ceil(std::max(std::fabs(b.x - a.x), std::fabs(b.y - a.y)))) + 1;
    for (int i = 0; i <= n; ++i) put(a.x + (b.x - a.x) * i / n, a.y + (b.y - a.y) * i / n, c);
  }
  Image img;
  int ox_, oy_;
};

// Red goes on first and charcoal over it, so burning wins when both are set. The factor 0.85 keeps
// some of the original colour, and so the shading, even at full red.
Rgb tint(Rgb c, const Pose& p) {
  if (p.redden > 0) c = mix(c, Rgb{255, 96, 64}, p.redden * 0.85);
  if (p.char_ > 0) c = mix(c, Rgb{72, 64, 64}, p.char_);
  return c;
}

// The canopy top stays at y = -15 whatever the hand does; the stick stretches to reach it. The top
// of the stick takes half the tilt and the cloth takes the other half on top of that.
void drawUmbrella(Canvas& cv, const Pose& p, const Colours& col, Pt hand) {
  const Rgb cloth = tint(Rgb{232, 80, 96}, p), cloth2 = tint(Rgb{248, 232, 232}, p);
  Pt top{hand.x + p.umbrellaTilt * 0.5, -15};
  cv.line(hand, {top.x, top.y + 1}, Rgb{176, 120, 72});
  // Fully open, half is 6 and the three rows reach 3, 5 and 6 pixels to each side, a dome. Below
  // 0.3 it is a furled bundle of four rows reaching 1 pixel.
  int half = static_cast<int>(std::lround(1 + 5 * p.umbrella));
  int rows = p.umbrella < 0.3 ? 4 : 3;
  for (int r = 0; r < rows; ++r) {
    int hw = p.umbrella < 0.3 ? 1 : std::max(1, half - (rows - 1 - r) * (r == 0 ? 3 : 1));
    if (r == 0) hw = std::max(1, half / 2);
    for (int dx = -hw; dx <= hw; ++dx) {
      // Adding 20 keeps the dividend positive. Integer division rounds towards zero, so without it
      // dx = -1, 0 and 1 would all fall in one stripe, three wide instead of two.
      Rgb c = ((dx + 20) / 2 % 2 == 0) ? cloth : cloth2;
      if (p.umbrella < 0.3) c = cloth;
      cv.put(top.x + p.umbrellaTilt * 0.5 + dx, top.y - 1 + r, c);
    }
  }
  (void)col;
}

void drawBrick(Canvas& cv, Pt at, const Colours& col) {
  for (int dx = 0; dx < 4; ++dx)
    for (int dy = 0; dy < 2; ++dy) cv.put(at.x + dx - 1, at.y + dy - 1, dy == 0 ? col.brickA : col.brickB);
}

void drawTool(Canvas& cv, const Pose& p, Pt hand) {
  const Rgb wood{176, 120, 72}, metal{200, 208, 224}, metald{128, 136, 160};
  double a = p.propAngle;
  // dir runs along the tool and (-dir.y, dir.x) across it, so the offsets below work for any
  // angle. As y grows downward, a positive angle points down: pi/2 is straight down.
  Pt dir{std::cos(a), std::sin(a)};
  if (p.prop == Prop::Spade) {
    Pt grip{hand.x - dir.x * 2, hand.y - dir.y * 2};
    Pt end{hand.x + dir.x * 3, hand.y + dir.y * 3};
    cv.line(grip, end, wood);
    cv.put(grip.x - dir.y, grip.y + dir.x, wood);
    cv.put(grip.x + dir.y, grip.y - dir.x, wood);
    // The blade is three pixels long and three wide beyond the handle, darker at the tip and along
    // one side. The loop's a hides the angle a, which is no longer needed once dir is known.
    for (int a = 0; a < 3; ++a)
      for (int b = -1; b <= 1; ++b)
        cv.put(end.x + dir.x * (a + 1) - dir.y * b, end.y + dir.y * (a + 1) + dir.x * b, (b == 1 || a == 2) ? metald : metal);
  } else if (p.prop == Prop::Pick) {
    Pt end{hand.x + dir.x * 5, hand.y + dir.y * 5};
    cv.line(hand, end, wood);
    Pt n{-dir.y, dir.x};
    for (int i = -3; i <= 3; ++i) {
      // Bends the ends of the head back towards the hand, by 3 * 0.35 = 1.05 pixels at the points.
      double bend = std::fabs(i) * 0.35;
      cv.put(end.x + n.x * i - dir.x * bend, end.y + n.y * i - dir.y * bend, std::abs(i) == 3 ? metald : metal);
    }
  } else if (p.prop == Prop::Fist) {
    cv.put(hand.x, hand.y, Rgb{248, 232, 200});
    cv.put(hand.x + 1, hand.y, Rgb{248, 232, 200});
    cv.put(hand.x, hand.y - 1, Rgb{248, 232, 200});
    cv.put(hand.x + 1, hand.y - 1, Rgb{224, 200, 168});
  }
}

// Paints the back arm, back leg, body, front leg, sprout, face, front arm and prop in that order.
// Each step may cover earlier ones, so moving one changes what is seen. Whatever a caller adds
// afterwards gets no outline.
void render(Canvas& cv, const Pose& p, const Colours& col, bool outline = true) {
  const Rgb body = tint(col.body, p), light = tint(col.light, p), dark = tint(col.dark, p);
  const Rgb belly = tint(col.belly, p), foot = tint(col.foot, p), footd = tint(col.footd, p);
  const Rgb limb = dark;
  Pt shoulderB{p.body.x - 1.5, p.body.y + 0.5}, shoulderF{p.body.x + 1.5, p.body.y + 0.5};
  // Back limbs behind the body.
  if (p.showArms) cv.line(shoulderB, p.handBack, shade(limb, 0.8));
  if (p.showFeet) {
    // The leg starts one pixel inside the body, so no gap opens between them when the body moves.
    cv.line({p.body.x - 1, p.body.y + p.ry - 1}, p.footBack, footd);
    cv.put(p.footBack.x, p.footBack.y, footd);
    cv.put(p.footBack.x + 1, p.footBack.y, footd);
  }
  // Body.
  for (int y = static_cast<int>(std::floor(p.body.y - p.ry)) - 1; y <= static_cast<int>(std::ceil(p.body.y + p.ry)) + 1; ++y)
    for (int x = static_cast<int>(std::floor(p.body.x - p.rx)) - 1; x <= static_cast<int>(std::ceil(p.body.x + p.rx)) + 1; ++x) {
      // Scales the offset by the radii, so d is 1 on the rim whatever the shape of the body.
      double nx = (x - p.body.x) / p.rx, ny = (y - p.body.y) / p.ry;
      double d = nx * nx + ny * ny;
      if (d > 1.0) continue;
      // Light from above and slightly in front: 0.7 at the very top, -0.7 at the very bottom.
      double litv = -ny * 0.7 + nx * 0.25;
      Rgb c = body;
      // The belly is tested first so that shade can't cover it, and d < 0.8 leaves a rim around
      // it. At nx = 0.4, ny = 0.5, d is 0.41 and the pixel is belly; at nx = -0.4, ny = 0.7, litv
      // is -0.59 and it is dark.
      if (nx > 0.05 && ny > 0.2 && d < 0.8) c = belly;
      else if (litv > 0.5 && d > 0.25) c = light;
      else if (litv < -0.45 || (nx < -0.55 && ny > -0.2)) c = dark;
      cv.puti(x, y, c);
    }
  // Front leg and foot.
  if (p.showFeet) {
    cv.line({p.body.x + 1, p.body.y + p.ry - 1}, p.footFront, foot);
    cv.put(p.footFront.x, p.footFront.y, foot);
    cv.put(p.footFront.x + 1, p.footFront.y, foot);
  }
  // Sprout.
  if (p.showSprout) {
    Pt base{p.body.x - 0.3, p.body.y - p.ry};
    Pt tip{base.x + p.sprout * 1.5, base.y - 1.6};
    cv.line(base, tip, col.sproutd);
    cv.put(tip.x + 1, tip.y - 1, tint(col.sprout, p));
    cv.put(tip.x + 2, tip.y - 1, tint(col.sprout, p));
    cv.put(tip.x - 1, tip.y, tint(col.sprout, p));
  }
  // Face.
  Pt e{p.body.x + p.rx * 0.35, p.body.y - p.ry * 0.3};
  // The eye's top-left pixel, forward of and above the centre. The default pose gives (1.37,
  // -7.29), which rounds to (1, -7), so an open eye covers x 1..2 and y -7..-6.
  int ex = static_cast<int>(std::floor(e.x + 0.5)), ey = static_cast<int>(std::floor(e.y + 0.5));
  switch (p.eye) {
    case Eye::Open:
    case Eye::Look:
      cv.puti(ex, ey, col.eye);
      cv.puti(ex + 1, ey, col.eye);
      cv.puti(ex, ey + 1, col.eye);
      cv.puti(ex + 1, ey + 1, col.eye);
      // The pupil takes one corner of the 2 x 2 eye. Zero counts as left or up, so the default
      // look {1, 0} is the upper right corner.
      cv.puti(ex + (p.look.x > 0 ? 1 : 0), ey + (p.look.y > 0 ? 1 : 0), col.pupil);
      break;
    case Eye::Wide:
      for (int dy = -1; dy <= 1; ++dy) {
        cv.puti(ex, ey + dy, col.eye);
        cv.puti(ex + 1, ey + dy, col.eye);
      }
      cv.puti(ex + 1, ey, col.pupil);
      break;
    case Eye::Closed:
      cv.puti(ex, ey + 1, col.pupil);
      cv.puti(ex + 1, ey + 1, col.pupil);
      break;
    case Eye::Happy:
      cv.puti(ex, ey + 1, col.pupil);
      cv.puti(ex + 1, ey, col.pupil);
      cv.puti(ex + 2, ey + 1, col.pupil);
      break;
    case Eye::Cross:
      cv.puti(ex, ey, col.pupil);
      cv.puti(ex + 1, ey + 1, col.pupil);
      cv.puti(ex + 1, ey, col.pupil);
      cv.puti(ex, ey + 1, col.pupil);
      break;
    case Eye::Front:
      // Two 2 x 2 eyes with one free column between them, placed from the body centre instead of
      // ex. The pupils take the inner columns.
      for (int s : {-2, 1}) {
        int fx = static_cast<int>(std::floor(p.body.x + 0.5)) + s;
        cv.puti(fx, ey, col.eye);
        cv.puti(fx + 1, ey, col.eye);
        cv.puti(fx, ey + 1, col.eye);
        cv.puti(fx + 1, ey + 1, col.eye);
        cv.puti(fx + (s < 0 ? 1 : 0), ey + 1, col.pupil);
      }
      cv.puti(static_cast<int>(std::floor(p.body.x + 0.5)) - 3, ey + 2, col.blush);
      cv.puti(static_cast<int>(std::floor(p.body.x + 0.5)) + 3, ey + 2, col.blush);
      break;
  }
  // Front has painted its own pair of cheeks, and the crossed eye goes without.
  if (p.eye != Eye::Front && p.eye != Eye::Cross) cv.puti(ex - 1, ey + 2, tint(col.blush, p));
  if (p.mouth) {
    cv.puti(ex + 1, ey + 3, col.mouth);
    cv.puti(ex + 2, ey + 3, col.mouth);
  }
  // Front arm over the body.
  if (p.showArms) {
    cv.line(shoulderF, p.handFront, light);
    cv.put(p.handFront.x, p.handFront.y, belly);
  }
  // Props in the front hand.
  switch (p.prop) {
    case Prop::Umbrella: drawUmbrella(cv, p, col, p.handFront); break;
    case Prop::Brick: drawBrick(cv, {p.handFront.x + 1, p.handFront.y}, col); break;
    case Prop::Spade:
    case Prop::Pick:
    case Prop::Fist: drawTool(cv, p, p.handFront); break;
    case Prop::None: break;
  }
  // Comes last so that limbs and props share one contour with the body.
  if (outline) cv.img.outline(kBlack, col.out);
}

// Standard cell: 24 x 20, feet at (11, 16).
constexpr int kW = 24, kH = 20, kOX = 11, kOY = 16;

// Two steps in eight frames. The feet follow a sine in opposite directions: at k = 2 the front
// foot is at 2.3 and the back foot at -2.3, and four frames later they have swapped sides.
Pose walkPose(int k) {
  Pose p;
  double ph = k * 2 * kPi / 8;
  double s = std::sin(ph);
  // A foot is lifted while it swings forward: the cosine is above 0.3 at k = 7, 0 and 1 for the
  // front foot and below -0.3 at k = 3, 4 and 5 for the back one.
  p.footFront = {std::round(1.8 * s) + 0.3, std::cos(ph) > 0.3 ? -1.0 : 0.0};
  p.footBack = {std::round(-1.8 * s) - 0.3, std::cos(ph) < -0.3 ? -1.0 : 0.0};
  p.body.y = -6 - ((k % 4 == 1 || k % 4 == 2) ? 1 : 0);
  // Hands swing against the feet on their own side, as in a natural walk.
  p.handFront = {p.body.x + 1.5 - 1.5 * s, p.body.y + 2.5};
  p.handBack = {p.body.x - 1.5 + 1.5 * s, p.body.y + 2.5};
  p.sprout = (k % 4 == 1 || k % 4 == 2) ? -0.6 : 0.0;
  if (k == 5) p.eye = Eye::Closed;  // a blink once per cycle
  return p;
}

// Appends n frames. poseOf(k) gives the pose, and post(canvas, k, colours) draws over the finished
// figure. (ox, oy) serves both as the canvas origin and as the stored hotspot, so the two can't
// drift apart.
void addFrames(std::vector<PibbetFrame>& out, const Palette& pal, int n, auto poseOf, auto post,
               int w = kW, int h = kH, int ox = kOX, int oy = kOY) {
  Colours col = coloursOf(pal);
  for (int k = 0; k < n; ++k) {
    Canvas cv(w, h, ox, oy);
    Pose p = poseOf(k);
    render(cv, p, col);
    post(cv, k, col);
    out.push_back({cv.img, ox, oy});
  }
}

auto noPost = [](Canvas&, int, const Colours&) {};

// Sparkles, bubbles, flames and debris drawn around poses.
void sparkle(Canvas& cv, double x, double y, Rgb c, int size) {
  cv.put(x, y, kWhite);
  for (int i = 1; i <= size; ++i) {
    cv.put(x + i, y, c);
    cv.put(x - i, y, c);
    cv.put(x, y + i, c);
    cv.put(x, y - i, c);
  }
}

void flame(Canvas& cv, double x, double base, int height, int seed) {
  const Rgb c1{255, 240, 160}, c2{255, 176, 48}, c3{232, 72, 32};
  for (int i = 0; i < height; ++i) {
    double t = double(i) / height;
    double wob = std::sin((seed * 1.7 + i) * 1.3) * 0.8;
    // Three pixels wide at the foot, one at the tip. With height 5, rows 0 to 2 have hw = 1 and a
    // pale centre; in rows 3 and 4, (1 - t) * 1.2 rounds to 0 and a single red pixel is left.
    int hw = std::max(0, static_cast<int>(std::lround((1 - t) * 1.2)));
    for (int dx = -hw; dx <= hw; ++dx) {
      Rgb c = (std::abs(dx) < hw) ? c1 : (t < 0.4 ? c2 : c3);
      if (t > 0.7) c = c3;
      cv.put(x + dx + wob, base - i, c);
    }
  }
}

}  // namespace

// The numbers in the headings below are positions in the returned list. Changing the length of one
// animation shifts all that follow, so the frame counts passed to addFrames and used in the loops
// must keep matching them; they add up to 222.
std::vector<PibbetFrame> drawPibbets(const Palette& pal) {
  std::vector<PibbetFrame> out;
  out.reserve(222);

  // 0-7 walker.
  addFrames(out, pal, 8, walkPose, noPost);

  // 8-11 faller: arms up, feet dangling, eye wide.
  addFrames(out, pal, 4, [](int k) {
    Pose p;
    p.body.y = -6;
    bool a = k % 2 == 0;
    p.handFront = {3.5 + (a ? 0 : 1), -11.0 + (k == 1 ? 1 : 0)};
    p.handBack = {-3.5 - (a ? 1 : 0), -11.0 + (k == 3 ? 1 : 0)};
    p.footFront = {1.0 + (a ? 0.5 : 0), a ? 0.0 : -1.0};
    p.footBack = {-1.5, a ? -1.0 : 0.0};
    p.eye = Eye::Wide;
    p.mouth = k >= 2;
    p.sprout = a ? -1 : 1;
    return p;
  }, noPost);

  // 12-19 climber, the wall at x + 1: a reach with the front hand while the
  // legs stretch (12-15, standing still), then the pull: the hands hold the
  // wall while the body rises past them and the knees tuck (16-19, one pixel
  // up each).
  addFrames(out, pal, 8, [](int k) {
    struct Key {
      double bodyY, ry, handF, handB, footF, footB, footBX;
    };
    // One row per frame, so the table must be as long as the animation. From row 3 on, handF drops
    // by exactly 1 each time, from -13.5 to -9.5; that cancels the rise of one pixel per frame,
    // and the grip stays still on the wall.
    static const Key keys[] = {
        {-5.5, 4.0, -8.0, -6.0, -2.0, 0.0, -1.0},   // crouched against the wall
        {-6.0, 4.2, -10.0, -6.5, -1.5, 0.0, -1.0},  // reaching
        {-6.7, 4.5, -12.5, -7.5, -1.0, 0.0, -0.8},  // stretching
        {-7.1, 4.6, -13.5, -9.0, -0.5, 0.0, -0.6},  // a grip high up
        {-7.4, 4.4, -12.5, -8.5, -2.5, -1.5, -1.5},  // pulling: knees tuck
        {-7.7, 4.3, -11.5, -8.0, -3.0, -2.0, -1.2},
        {-7.3, 4.3, -10.5, -7.5, -2.5, -1.0, -1.0},
        {-6.7, 4.2, -9.5, -7.0, -1.5, -0.5, -1.0},  // feet find the wall again
    };
    const Key& q = keys[k];
    Pose p;
    // With rx = 3.3 the front of the body reaches x = 1.0, just touching the wall.
    p.body = {-2.3, q.bodyY};
    p.rx = 3.3;
    p.ry = q.ry;
    p.handFront = {0.6, q.handF};
    p.handBack = {0.4, q.handB};
    p.footFront = {0.3, q.footF};
    p.footBack = {q.footBX, q.footB};
    p.eye = k == 5 ? Eye::Closed : Eye::Look;
    p.look = {1, -1};
    p.sprout = k < 4 ? -0.3 - k * 0.15 : -0.9 + (k - 4) * 0.15;
    return p;
  }, noPost);

  // 20-27 hopper: hanging on the top edge below the hotspot, hoisting up.
  addFrames(out, pal, 8, [](int k) {
    Pose p;
    // t goes from 0 to 1 and e smooths it, so the hoist starts and ends slowly. The body travels
    // from (-3.3, 1.5) to (0, -6), the default standing place. This cell is 28 high with the usual
    // hotspot, because the body at first hangs to about y = 5.8 and the standard cell ends at y =
    // 3.
    double t = k / 7.0;
    double e = t * t * (3 - 2 * t);
    p.body = {-3.3 + 3.3 * e, 1.5 - 7.5 * e};
    p.handFront = {0.5, -0.5 + (k > 5 ? p.body.y + 2.5 : 0) * (k > 5 ? 1 : 0)};
    if (k > 5) p.handFront = {1.5, p.body.y + 2.5};
    p.handBack = {k < 6 ? 0.0 : -2.0, k < 6 ? -0.5 : p.body.y + 2.5};
    // Keeps the feet from going below the hotspot row: in frame 0, body.y + 5.5 is 7 and is cut to
    // 0, while in frame 7 it is -0.5.
    p.footFront = {p.body.x + 1, std::min(0.0, p.body.y + 5.5)};
    p.footBack = {p.body.x - 1.5, std::min(0.0, p.body.y + 5.0)};
    p.eye = k < 6 ? Eye::Look : Eye::Open;
    p.look = {1, -1};
    return p;
  }, noPost, kW, 28, kOX, kOY);

  // 28-31 whipper: the umbrella opens.
  addFrames(out, pal, 4, [](int k) {
    Pose p;
    p.handFront = {1.0, -10.0};
    p.handBack = {-1.0, -10.0};
    p.prop = Prop::Umbrella;
    // Gives 0, 1/3, 2/3 and 1: the furled bundle first, then canopies with half widths 3, 4 and 6.
    p.umbrella = k / 3.0;
    p.eye = Eye::Wide;
    p.footFront = {1, -1};
    p.showSprout = false;
    return p;
  }, noPost);

  // 32-35 floater: the body sways under the open umbrella.
  addFrames(out, pal, 4, [](int k) {
    Pose p;
    // Runs from -1.5 to 1.5. The body moves by -0.5 * s and the canopy by 1.4 * s, opposite ways,
    // which reads as swinging.
    double s = (k - 1.5);
    p.body.x = -s * 0.5;
    p.handFront = {0.5 + s * 0.3, -10.0};
    p.handBack = {-1.0 + s * 0.3, -10.0};
    p.prop = Prop::Umbrella;
    p.umbrella = 1;
    p.umbrellaTilt = s * 1.4;
    p.eye = k == 1 ? Eye::Happy : Eye::Open;
    p.footFront = {1 - s * 0.5, -(k % 2) * 1.0};
    p.footBack = {-1.5 - s * 0.5, -((k + 1) % 2) * 1.0};
    p.showSprout = false;
    return p;
  }, noPost);

  // 36-51 screamer: panic, reddening and swelling before the blast.
  addFrames(out, pal, 16, [](int k) {
    Pose p;
    double t = k / 15.0;
    p.body.x = (k % 2 == 0) ? -0.6 : 0.6;
    // From frame 12 on the body swells. The centre rises by the same amount as ry grows, so the
    // lowest point stays at -1.7: in frame 15, ry is 5.5 and body.y is -7.2.
    p.rx = 3.6 + (k >= 12 ? (k - 11) * 0.35 : 0);
    p.ry = 4.3 + (k >= 12 ? (k - 11) * 0.3 : 0);
    p.body.y = -6 - (k >= 12 ? (k - 11) * 0.3 : 0);
    bool up = (k / 2) % 2 == 0;
    p.handFront = {p.body.x + 4, up ? -12.0 : -9.0};
    p.handBack = {p.body.x - 4, up ? -9.0 : -12.0};
    p.footFront = {1.0, (k % 4 == 1) ? -1.0 : 0.0};
    p.footBack = {-1.5, (k % 4 == 3) ? -1.0 : 0.0};
    p.eye = Eye::Wide;
    p.mouth = true;
    // Odd frames flash red more strongly as t grows, 0.79 at k = 11, while even ones stay near
    // normal. From frame 12 the red is constant.
    p.redden = k >= 12 ? 1.0 : ((k % 2) ? 0.35 + 0.6 * t : 0.1 * t);
    p.sprout = up ? 1 : -1;
    return p;
  }, [](Canvas& cv, int k, const Colours&) {
    if (k % 4 < 2) {  // sweat drops of panic
      cv.put(-5, -12 + (k % 3), Rgb{168, 216, 255});
      cv.put(5, -13 + (k % 3), Rgb{168, 216, 255});
    }
  });

  // 52-55 bomber: the blast.
  for (int k = 0; k < 4; ++k) {
    Canvas cv(kW, kH, kOX, kOY);
    const Rgb core{255, 255, 224}, hot{255, 224, 96}, warm{248, 136, 40}, red{216, 48, 32}, smoke{136, 128, 136};
    double r = 5 + k * 2;
    for (int y = -16; y <= 3; ++y)
      for (int x = -11; x <= 12; ++x) {
        double d = std::hypot(x, (y + 5) * 1.1);
        // Seven ragged points around the rim; adding k turns them a little from frame to frame.
        // The radius is at least 5, so r + jag can't reach zero in the division below.
        double jag = 0.8 * std::sin(std::atan2(y + 5, x) * 7 + k);
        if (d > r + jag) continue;
        double f = d / (r + jag);
        // f is 0 in the centre and 1 at the rim, and picks the colour band. In the last frame only
        // smoke is left: solid beyond 0.75, a checkerboard between 0.55 and 0.75, and nothing
        // inside.
        Rgb c;
        if (k == 3) c = (f > 0.55 && ((x + y) & 1)) ? smoke : (f > 0.75 ? smoke : kBlack);
        else if (f < 0.35 - k * 0.1) c = core;
        else if (f < 0.6) c = hot;
        else if (f < 0.85) c = warm;
        else c = red;
        if (k == 2 && f < 0.45) c = kBlack;  // the ring opens up
        if (!(c == kBlack)) cv.puti(x, y, c);
      }
    out.push_back({cv.img, kOX, kOY});
  }

  // 56-71 splatter: squash, pancake, fade.
  {
    Colours col = coloursOf(pal);
    for (int k = 0; k < 16; ++k) {
      Canvas cv(kW, kH, kOX, kOY);
      if (k < 3) {
        Pose p;
        p.ry = 4.3 - k * 1.1;
        p.rx = 3.6 + k * 1.4;
        // Ties the centre to the height, so the body flattens onto the ground instead of shrinking
        // in mid-air: its lowest point stays at 0.2 while ry falls from 4.3 to 2.1.
        p.body.y = -p.ry + 0.2;
        p.showFeet = false;
        p.handFront = {p.rx + 1, -1};
        p.handBack = {-p.rx - 1, -1};
        p.eye = k == 0 ? Eye::Wide : Eye::Cross;
        render(cv, p, col);
      } else {
        double t = (k - 3) / 12.0;
        // The puddle shrinks from 7 to 4 pixels on each side over frames 3 to 15.
        int hw = static_cast<int>(std::lround(7 - t * 3));
        for (int x = -hw; x <= hw; ++x) {
          cv.puti(x, 0, std::abs(x) < hw - 1 ? col.dark : col.body);
          if (std::abs(x) < hw - 2 && t < 0.75) cv.puti(x, -1, std::abs(x) < 2 ? col.light : col.body);
        }
        if (t < 0.5) {
          cv.puti(1, -1, col.pupil);
          cv.puti(2, -2, col.pupil);
          cv.puti(2, -1, col.eye);
        }
        if (k < 8) {  // drops
          // The drops move outward at a steady pace, but the factor on their height falls each
          // frame, so they slow and begin to drop: the left one is at y = -2.4 in frame 3, -4.3 in
          // frame 6 and -4.2 in frame 7.
          double d = (k - 2) * 1.6;
          cv.put(-hw - d * 0.6, -1 - d * (1.0 - (k - 2) * 0.12), col.body);
          cv.put(hw + d * 0.7, -2 - d * (1.0 - (k - 2) * 0.14), col.body);
          cv.put(d * 0.2, -3 - d, col.light);
        }
        // Sprout left behind, wilting.
        cv.puti(-1, -1 - (t < 0.5 ? 1 : 0), col.sproutd);
        cv.puti(-2, -2 - (t < 0.5 ? 1 : 0), col.sprout);
        // The puddle doesn't pass through render, so it has to ask for its own outline.
        cv.img.outline(kBlack, col.out);
      }
      out.push_back({cv.img, kOX, kOY});
    }
  }

  // 72-87 blocker: facing out, arms spread, feet planted.
  addFrames(out, pal, 16, [](int k) {
    Pose p;
    p.eye = (k == 9 || k == 10) ? Eye::Closed : Eye::Front;
    // One full sine over the 16 frames, so the last leads into the first without a jump. The hands
    // use it with opposite signs, one rising as the other sinks.
    double wave = std::sin(k * 2 * kPi / 16);
    p.handFront = {6.0, -7.0 - wave * 1.2};
    p.handBack = {-6.0, -7.0 + wave * 1.2};
    p.footFront = {2.0, (k >= 4 && k < 6) ? -1.0 : 0.0};
    p.footBack = {-3.0, 0.0};
    p.body.y = -6 - (k % 8 == 4 ? 0.5 : 0);
    p.sprout = wave * 0.7;
    return p;
  }, noPost);

  // 88-103 drowner: flailing while the water line rises over it.
  {
    Colours col = coloursOf(pal);
    for (int k = 0; k < 16; ++k) {
      Canvas cv(kW, kH, kOX, kOY);
      Pose p;
      double t = k / 15.0;
      p.body.y = -6 + t * 4;
      bool up = k % 4 < 2;
      p.handFront = {4.0, p.body.y - (up ? 6.0 : 4.0)};
      p.handBack = {-4.0, p.body.y - (up ? 4.0 : 6.0)};
      p.eye = k < 10 ? Eye::Wide : Eye::Closed;
      p.mouth = k < 10;
      p.sprout = up ? 0.8 : -0.8;
      render(cv, p, col);
      // The surface climbs from y = -1 to -13 while the body sinks by 4, so they close in on each
      // other.
      int line = static_cast<int>(std::lround(-1 - t * 12));
      const Rgb foam{216, 240, 255}, water{96, 160, 224};
      // Clears all below the surface to the cell's edges, and so removes the submerged part of the
      // body. It must come after render, whose body and outline it cuts.
      for (int y = line + 1; y <= 3; ++y)
        for (int x = -11; x <= 12; ++x) cv.puti(x, y, kBlack);
      // Every third pixel is foam, and adding k moves the pattern one pixel to the left per frame.
      for (int x = -6; x <= 6; ++x) cv.puti(x, line, ((x + k) % 3 == 0) ? foam : water);
      if (k > 8) {  // bubbles
        // Remainders of k scatter the bubbles across a few columns without a random source, so the
        // frames stay repeatable.
        cv.puti(((k * 3) % 5) - 2, line - 1 - (k % 3), foam);
        cv.puti(((k * 7) % 5) - 1, line - 3 - (k % 2), foam);
      }
      out.push_back({cv.img, kOX, kOY});
    }
  }

  // 104-117 flamer: alight, charring, crumbling to ash.
  {
    Colours col = coloursOf(pal);
    for (int k = 0; k < 14; ++k) {
      Canvas cv(kW, kH, kOX, kOY);
      double t = k / 13.0;
      if (k < 10) {
        Pose p;
        // The charring is almost complete in the last frame with a body: at k = 9 it is 9 / 13 *
        // 1.4 = 0.97.
        p.char_ = std::min(1.0, t * 1.4);
        p.eye = k < 6 ? Eye::Wide : Eye::Cross;
        p.mouth = k < 6;
        bool up = k % 2 == 0;
        p.handFront = {4.0, up ? -11.0 : -8.0};
        p.handBack = {-4.0, up ? -8.0 : -11.0};
        p.body.x = (k % 2) ? 0.5 : -0.5;
        p.ry = 4.3 - std::max(0.0, (k - 6) * 0.5);
        // As ry shrinks from frame 7 on, the centre comes down with it and the lowest point stays
        // at -1.7, so the figure sags instead of floating.
        p.body.y = -p.ry - 1.7;
        p.showSprout = k < 4;
        render(cv, p, col);
        // The flame sits on the top of the body as it is now, so it follows the sagging. Being
        // drawn after render, the flames stay free of the outline.
        double head = p.body.y - p.ry;
        flame(cv, p.body.x, head + 1, 5 + (k % 3) - (k > 7 ? 2 : 0), k);
        // Each side flame goes out in one frame of three, the left at k % 3 == 2 and the right at
        // 0, so they flicker out of step.
        if (k % 3 != 2) flame(cv, p.body.x - 4, p.body.y + 1, 3 + (k % 2), k + 3);
        if (k % 3 != 0) flame(cv, p.body.x + 4, p.body.y + 2, 3 + ((k + 1) % 2), k + 5);
      } else {
        const Rgb ash{112, 104, 104}, ash2{160, 152, 144}, ember{248, 120, 40};
        int hw = 4 - (k - 10) / 2;
        for (int x = -hw; x <= hw; ++x) cv.puti(x, 0, (x + k) % 3 == 0 ? ash2 : ash);
        for (int x = -hw + 1; x <= hw - 1; ++x) cv.puti(x, -1, ash);
        if (k < 13) cv.puti(0, -1, ember);
        // Two puffs of smoke climb two pixels per frame above the ash.
        cv.put(-1 + (k % 3), -4 - (k - 10) * 2, Rgb{96, 96, 104});
        cv.put(1 - (k % 2), -6 - (k - 10) * 2, Rgb{120, 120, 128});
      }
      out.push_back({cv.img, kOX, kOY});
    }
  }

  // 118-125 exiter: a happy hop, then gone in a sparkle.
  {
    Colours col = coloursOf(pal);
    for (int k = 0; k < 8; ++k) {
      Canvas cv(kW, kH, kOX, kOY);
      const Rgb gold{255, 224, 96};
      if (k < 5) {
        Pose p;
        // 0, 0, 1.5, 3 and 4.5 pixels over the five body frames. The feet take the same offset, so
        // the whole figure leaves the ground.
        double lift = k < 2 ? 0 : (k - 1) * 1.5;
        p.body.y = -6 - lift;
        p.rx = 3.6 - (k >= 4 ? 0.8 : 0);
        p.ry = 4.3 - (k >= 4 ? 0.8 : 0);
        p.footFront = {1.0, -lift};
        p.footBack = {-1.5, -lift};
        p.handFront = {4.0, p.body.y - 5};
        p.handBack = {-4.0, p.body.y - 5};
        p.eye = Eye::Happy;
        p.sprout = 0.5;
        render(cv, p, col);
      }
      // Frames 3 and 4 show both the body and the sparks, which hides the moment the body is
      // dropped. The sparks spread with r from 1.6 to 8.
      if (k >= 3) {
        double r = (k - 2) * 1.6;
        sparkle(cv, 0, -9 - (k - 3), gold, k < 6 ? 2 : 1);
        cv.put(-r - 2, -6 - r, gold);
        cv.put(r + 2, -5 - r, gold);
        cv.put(-r, -12 - r * 0.5, kWhite);
        cv.put(r, -13 - r * 0.3, kWhite);
      }
      out.push_back({cv.img, kOX, kOY});
    }
  }

  // 126-141 builder: takes a brick, bends, lays it at frame 9, straightens.
  addFrames(out, pal, 16, [](int k) {
    Pose p;
    p.eye = Eye::Look;
    if (k < 5) {  // fetch a brick from the belly pouch
      p.handFront = {2.5, -3.0};
      p.handBack = {-1.0, -3.0};
      p.prop = k >= 2 ? Prop::Brick : Prop::None;
      p.look = {1, 1};
    } else if (k < 10) {  // bend down and place it in front of the feet
      // Ends at t = 1 with the body at (2.0, -4.5), which is exactly where the straightening
      // branch starts; change one and the other must follow, or the body jumps.
      double t = (k - 5) / 4.0;
      p.body = {0.5 + t * 1.5, -6 + t * 1.5};
      p.handFront = {3.0 + t * 2.5, -4.0 + t * 4.0};
      p.handBack = {1.0 + t * 2.0, -3.5 + t * 3.0};
      p.prop = k < 9 ? Prop::Brick : Prop::None;
      p.look = {1, 1};
      p.sprout = t;
    } else {  // straighten, then step up
      double t = (k - 10) / 5.0;
      p.body = {2.0 - t * 2.0, -4.5 - t * 1.5};
      p.handFront = {4.0 - t * 2.0, -3.5};
      p.handBack = {-1.5, -3.5};
      p.footFront = {k >= 14 ? 2.0 : 1.0, k >= 14 ? -1.0 : 0.0};
      p.sprout = 1 - t;
    }
    return p;
  }, noPost);

  // 142-149 shrugger: out of bricks.
  addFrames(out, pal, 8, [](int k) {
    Pose p;
    // Up in frames 1 to 5, half way down in 6 and at rest in 7, the same as frame 0.
    double up = (k >= 1 && k <= 5) ? 1.0 : (k == 6 ? 0.5 : 0.0);
    p.eye = k >= 2 && k <= 4 ? Eye::Closed : Eye::Open;
    p.look = {1, -1};
    p.body.y = -6 - up * 0.6;
    p.handFront = {4.0 + up, -7.0 - up * 3.0};
    p.handBack = {-4.0 - up, -7.0 - up * 3.0};
    p.sprout = up * -0.8;
    return p;
  }, [](Canvas& cv, int k, const Colours&) {
    if (k >= 2 && k <= 4) {  // a little question mark
      const Rgb q{255, 240, 160};
      cv.puti(4, -16, q);
      cv.puti(5, -16, q);
      cv.puti(6, -15, q);
      cv.puti(5, -14, q);
      cv.puti(5, -12, q);
    }
  });

  // 150-165 digger, twice per cycle: the spade is thrust into the ground at
  // frames 0 and 8 (when the game digs), levered back, and its earth flicked
  // over the shoulder before the spade is raised for the next thrust.
  addFrames(out, pal, 16, [](int k) {
    struct Key {
      double bx, by, hfx, hfy, hbx, hby, angle;
    };
    // Eight rows, used twice through k % 8. The angle goes from pi/2, blade straight down, through
    // 0.35, nearly level, to -1.65, just behind upright.
    static const Key keys[] = {
        {0.6, -5.0, 3.5, -2.5, 2.0, -3.0, kPi / 2},         // thrust: the blade bites
        {-0.2, -5.6, 2.2, -4.0, 0.5, -4.5, kPi / 2 - 0.55},  // lever the handle back
        {-0.6, -6.0, 3.0, -6.0, 1.0, -5.5, 0.35},           // lift the load
        {-0.8, -6.4, 1.5, -8.5, 0.0, -7.5, -1.0},           // flick it over the shoulder
        {-0.6, -6.3, 0.5, -9.5, -0.5, -8.0, -1.65},
        {-0.2, -6.0, 2.0, -8.0, 0.5, -7.0, -0.6},           // swing the spade forward
        {0.2, -5.8, 3.2, -8.0, 1.5, -7.0, 0.8},             // raised for the thrust
        {0.5, -5.4, 3.5, -5.0, 2.0, -5.0, kPi / 2 - 0.15},  // driving down
    };
    const Key& q = keys[k % 8];
    Pose p;
    p.body = {q.bx, q.by};
    p.handFront = {q.hfx, q.hfy};
    p.handBack = {q.hbx, q.hby};
    p.prop = Prop::Spade;
    p.propAngle = q.angle;
    int c = k % 8;
    p.eye = c == 0 ? Eye::Closed : Eye::Look;
    p.look = c >= 3 && c <= 4 ? Pt{-1, -1} : Pt{1, 1};
    p.footFront = {1.5, 0};
    p.footBack = {-2.0, c == 0 ? -1.0 : 0};
    p.sprout = c == 0 ? 1.0 : (c >= 3 && c <= 5 ? -1.0 : 0.0);
    return p;
  }, [](Canvas& cv, int k, const Colours&) {
    const Rgb dirt{168, 112, 64}, dark{112, 72, 42};
    int c = k % 8;
    switch (c) {
      case 0:  // the blade bursts the ground
        cv.puti(2, 0, dark);
        cv.puti(5, 0, dark);
        cv.puti(6, -1, dirt);
        break;
      case 1:
      case 2: {  // a load of earth on the blade
        // These points follow the blade of the matching key rows by hand; changing the hand or
        // angle in those rows means moving the earth as well.
        Pt tip = c == 1 ? Pt{4.5, 1.0} : Pt{6.5, -3.0};
        cv.put(tip.x, tip.y - 1, dirt);
        cv.put(tip.x + 1, tip.y - 1, dark);
        cv.put(tip.x, tip.y - 2, dirt);
        break;
      }
      default: {  // the clod flies up and back over the head, breaking up
        // The first three entries only fill up the table so that c can index it directly; cases 0
        // to 2 are handled above.
        static const Pt clod[] = {{0, 0}, {0, 0}, {0, 0}, {5.5, -15.0}, {0.0, -16.0}, {-5.0, -14.0}, {-8.0, -9.0}, {-9.0, -3.0}};
        Pt at = clod[c];
        cv.put(at.x, at.y, dirt);
        cv.put(at.x + 1, at.y, dark);
        cv.put(at.x, at.y + 1, dark);
        if (c <= 5) cv.put(at.x + 1, at.y + 1, dirt);
        if (c >= 5) cv.put(at.x + 2, at.y + 2, dirt);  // crumbs breaking off
        break;
      }
    }
  });

  // 166-197 basher: wind up, punch (frames 2-5), step forward (6-14); twice.
  addFrames(out, pal, 32, [](int k) {
    Pose p;
    int c = k % 16;
    // Leans the figure forward by half a pixel per frame, from 0.5 at c = 6 to 4.5 at c = 14. At c
    // = 15 it is back at 0, ready for the next punch.
    double step = (c >= 6 && c <= 14) ? (c - 5) * 0.5 : 0;
    p.body.x = step;
    p.eye = Eye::Look;
    p.prop = Prop::Fist;
    // The arm winds back to -2.3, swings from -1.7 to 0.1 in frames 2 to 5, then eases back up to
    // -1.1 by c = 11. It is also longer during the punch, 5.5 pixels instead of 4.
    double ang;  // front arm angle: up-back -> forward-down
    if (c < 2) ang = -2.0 - c * 0.3;
    else if (c < 6) ang = -2.3 + (c - 1) * 0.6;
    else ang = 0.1 - std::min(1.0, (c - 5) / 6.0) * 1.2;
    double len = c >= 2 && c < 6 ? 5.5 : 4.0;
    p.handFront = {p.body.x + 1.5 + std::cos(ang) * len, p.body.y + 0.5 + std::sin(ang) * len};
    p.handBack = {p.body.x - 2.5, p.body.y + 2.0};
    p.footFront = {step + 1.5 + (c >= 6 && c % 2 == 0 ? 1 : 0), (c >= 6 && c % 2 == 0) ? -1.0 : 0.0};
    p.footBack = {step - 1.5, (c >= 6 && c % 2 == 1) ? -1.0 : 0.0};
    p.sprout = (c >= 2 && c < 6) ? -1 : 0;
    return p;
  }, [](Canvas& cv, int k, const Colours&) {
    int c = k % 16;
    if (c >= 3 && c <= 5) {  // impact lines
      const Rgb w{255, 248, 208};
      cv.puti(8, -8 + c, w);
      cv.puti(9, -7 + c, w);
    }
  });

  // 198-221 miner: pickaxe strikes (frames 1-2), then the swing back and
  // the diagonal step (+4, +2) walked in the last frames.
  addFrames(out, pal, 24, [](int k) {
    Pose p;
    // The strike goes from -1.6 through -0.2 to 0.35. Frames 3 to 9 raise the pick by 0.35 each,
    // from 0 to -2.1, and after that it rests near -2.4 with a slight sway.
    double ang;
    if (k == 0) ang = -1.6;
    else if (k <= 2) ang = -0.2 + (k - 1) * 0.55;
    else if (k < 10) ang = 0.35 - (k - 2) * 0.35;
    else ang = -2.4 + std::sin((k - 10) * 0.5) * 0.2;
    // Grows from 1/12 in frame 12 to 1 in frame 23, so the last frame shows the body and feet
    // shifted by the full (4, 2).
    double adv = k >= 12 ? (k - 11) / 12.0 : 0;
    p.body = {-0.5 + adv * 4, -6 + adv * 2};
    p.footFront = {1.0 + adv * 4 + (k >= 12 && k % 2 ? 1 : 0), adv * 2 - ((k >= 12 && k % 2) ? 1 : 0)};
    p.footBack = {-2.0 + adv * 4, adv * 2};
    Pt sh{p.body.x + 1.5, p.body.y};
    // Both hands lie on one line from the shoulder, 3 and 2 pixels out, as if gripping the same
    // handle. The pick itself is turned 0.4 further down than the arm.
    p.handFront = {sh.x + std::cos(ang) * 3.0, sh.y + std::sin(ang) * 3.0};
    p.handBack = {sh.x + std::cos(ang) * 2.0 - 0.5, sh.y + std::sin(ang) * 2.0};
    p.prop = Prop::Pick;
    p.propAngle = ang + 0.4;
    p.eye = k <= 2 ? Eye::Closed : Eye::Look;
    p.look = {1, 1};
    return p;
  }, noPost);
  return out;
}

// Draws one picture with the same render as the animations, on a 26 x 26 canvas with the hotspot
// at (12, 21). Only the image is returned, so a caller that has to place it must know that point.
// frame isn't checked; cases that subtract 1 from it are centred on frame 1, so 0..2 sways evenly.
Image drawShowcase(const Palette& pal, Showcase what, int frame) {
  Colours col = coloursOf(pal);
  Canvas cv(26, 26, 12, 21);
  Pose p;
  switch (what) {
    case Showcase::Wave: {
      bool up = frame % 2 == 0;
      p.handFront = {4.5, up ? -12.0 : -10.0};
      p.handBack = {-3.0, -3.0};
      p.eye = frame == 2 ? Eye::Happy : Eye::Open;
      p.sprout = up ? 0.6 : -0.2;
      break;
    }
    case Showcase::Fall:
    case Showcase::FallFast: {
      // The two falling scenes share their limbs and differ only in the face: happy, or wide-eyed
      // and shouting.
      p.handFront = {4.0 + (frame % 2), -11.0 + frame % 3};
      p.handBack = {-4.0 - ((frame + 1) % 2), -11.0 + (frame + 1) % 3};
      p.footFront = {1, frame == 1 ? -1.0 : 0.0};
      p.eye = what == Showcase::Fall ? Eye::Happy : Eye::Wide;
      p.mouth = what == Showcase::FallFast;
      p.sprout = frame - 1.0;
      break;
    }
    case Showcase::Float: {
      double s = frame - 1.0;
      p.body.x = -s * 0.5;
      p.handFront = {0.5 + s * 0.3, -10.0};
      p.handBack = {-1.0, -10.0};
      p.prop = Prop::Umbrella;
      p.umbrellaTilt = s * 1.4;
      p.eye = Eye::Happy;
      p.showSprout = false;
      break;
    }
    case Showcase::Walk: p = walkPose(frame); break;
    case Showcase::Thrown: {
      p.handFront = {4.5, -11.0};
      p.handBack = {-4.5, -11.0};
      p.footFront = {2.5, -1};
      p.footBack = {-2.5, -1};
      p.eye = frame == 0 ? Eye::Happy : (frame == 1 ? Eye::Wide : Eye::Front);
      p.mouth = frame == 1;
      p.sprout = 1;
      break;
    }
    case Showcase::Cheer: {
      p.handFront = {4.5, -12.0};
      p.handBack = {-4.5, -12.0};
      p.eye = Eye::Happy;
      p.body.y = -6 - (frame % 2);
      p.footFront = {1, -(frame % 2) * 1.0};
      p.footBack = {-1.5, -(frame % 2) * 1.0};
      break;
    }
    // This case and those below it don't use frame, so each gives one still picture.
    case Showcase::Build: {
      p.handFront = {3.0, -5.0};
      p.prop = Prop::Brick;
      p.eye = Eye::Look;
      break;
    }
    case Showcase::Dig: {
      p.handFront = {2.5, -4.0};
      p.handBack = {1.0, -4.5};
      p.prop = Prop::Spade;
      p.propAngle = kPi / 2 - 0.2;
      p.eye = Eye::Look;
      p.look = {1, 1};
      break;
    }
    case Showcase::Block: {
      p.eye = Eye::Front;
      p.handFront = {6.0, -7.0};
      p.handBack = {-6.0, -7.0};
      p.footFront = {2.0, 0};
      p.footBack = {-3.0, 0};
      break;
    }
    case Showcase::Climb: {
      p.body = {-2.3, -6.0};
      p.handFront = {0.5, -11.0};
      p.handBack = {0.5, -7.0};
      p.footBack = {-0.5, -2.0};
      p.eye = Eye::Look;
      p.look = {1, -1};
      break;
    }
    case Showcase::Think: {
      p.handFront = {2.5, -7.5};
      p.eye = Eye::Look;
      p.look = {1, -1};
      break;
    }
  }
  render(cv, p, col);
  return cv.img;
}

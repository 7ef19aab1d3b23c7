// zabcontent SOURCE_DIR OUTPUT_DIR
//
// Generates the bundled content from the sources in SOURCE_DIR (art, sound
// and music text files; the rest is drawn by this program): sprite sheets and
// pictures as BMP, effects as WAV, tunes as MIDI, the old-format palette, and
// one style template (.stt) per bundled style, all into OUTPUT_DIR. Every
// sheet is checked with the sprite scan the game uses. Output depends only on
// the sources: running it twice gives the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "files.h"
#include "grids.h"
#include "music.h"
#include "objects.h"
#include "pibbets.h"
#include "screens.h"
#include "sheet.h"
#include "standards.h"
#include "synth.h"
#include "terrain.h"
#include "theme.h"

#include "format/names.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kAuthor = "The Pibbets team";

// State shared by the emit and section functions. The section functions append to the last entry
// of pieces and objects, so run must push an entry for a style before it builds that style's
// sections.
struct Context {
  std::string src, out;
  std::ostringstream report;
  struct PieceInfo {
    std::string name, use;
    int w, h;
  };
  std::vector<std::pair<std::string, std::vector<PieceInfo>>> pieces;  // per style, for the catalogue
  std::vector<std::pair<std::string, std::vector<PieceInfo>>> objects;  // name = label, use = kind
  // Once false it stays false. Later output is still produced after a failed check or write, and
  // run returns this value at the end.
  bool ok = true;
};

// Builds, verifies, writes and reports one sheet. An expected of 0 turns the count check off. A
// failed check does not stop the write, so the sheet can still be looked at after a run that
// failed.
bool emitSheet(Context& cx, const std::string& file, const SheetBuilder& sb, size_t expected) {
  Image sheet = sb.build();
  bool good = verifySheet(file, sheet, sb.rects());
  if (expected && sb.rects().size() != expected) {
    std::fprintf(stderr, "%s: %zu sprites, %zu expected\n", file.c_str(), sb.rects().size(), expected);
    good = false;
  }
  if (!writeBmp(cx.out + "/" + file, sheet)) {
    std::fprintf(stderr, "cannot write %s\n", file.c_str());
    good = false;
  }
  cx.report << file << ": " << sheet.w << "x" << sheet.h << ", " << sb.rects().size() << " sprites\n";
  cx.ok = cx.ok && good;
  return good;
}

// Writes a picture without scanning it for sprites; the animation sheets that come through here
// have been verified by the anim lambda in run.
bool emitImage(Context& cx, const std::string& file, const Image& img) {
  bool good = writeBmp(cx.out + "/" + file, img);
  cx.report << file << ": " << img.w << "x" << img.h << "\n";
  cx.ok = cx.ok && good;
  return good;
}

// "Handle:" records for runs of sprites that share a hotspot other than (0, 0).
std::string handles(const std::vector<std::pair<int, int>>& hot) {
  std::ostringstream s;
  size_t i = 0;
  while (i < hot.size()) {
    // i and j bound a run of equal hotspots, both included. The list (0, 0), (3, 9), (3, 9) yields
    // one record, Frame: 1 thru 2 Point: 3 9, since frames at (0, 0) are left out.
    size_t j = i;
    while (j + 1 < hot.size() && hot[j + 1] == hot[i]) ++j;
    if (hot[i] != std::pair<int, int>{0, 0})
      s << "  Handle: Frame: " << i << " thru " << j << " Point: " << hot[i].first << " " << hot[i].second << " Done\n";
    i = j + 1;
  }
  return s.str();
}

// sections holds finished text blocks that templateText joins in the order given. It adds no
// separators, so each block must end with its own newline.
struct StyleText {
  std::string name;
  std::vector<std::string> sections;
};

std::string templateText(const StyleText& st) {
  std::ostringstream s;
  s << "C: \"Generated from the content sources; edit those, not this file.\"\n";
  s << "Header: \"" << kIdentificationText << "\"\n";
  s << "Style: \"" << st.name << "\"\n";
  s << "Author: \"" << kAuthor << "\"\n";
  for (const auto& sec : st.sections) s << sec;
  s << "TheEnd\n";
  return s.str();
}

// Fills a section by naming Default.sty where a sheet would stand, so the style brings no pictures
// of its own for it. The keyword must include its colon.
std::string link(const std::string& keyword) { return keyword + " Default.sty\nEND\n"; }

// Objects sheet and its definitions.
std::string objectSection(Context& cx, const std::string& file, const std::vector<ObjectDef>& defs) {
  SheetBuilder sb(320);
  std::ostringstream s;
  s << "Objects: " << file << "\n";
  for (size_t d = 0; d < defs.size(); ++d) {
    const auto& def = defs[d];
    sb.newRow();
    // add returns the frame number of the picture, so first and last bound the object's frames in
    // the sheet. Each object needs at least one frame, because frames[0] is read below for its
    // size.
    int first = -1, last = -1;
    for (const auto& f : def.frames) {
      int i = sb.add(f);
      if (first < 0) first = i;
      last = i;
    }
    s << "  C: \"" << d << ": " << def.label << "\"\n";
    std::string kind = def.kind == ObjKind::Window ? "Window" : (def.kind == ObjKind::Activate ? "Activate " : "Constant ") + def.type;
    // Appended in the order of defs, so the index in the catalogue equals the number written in
    // the C: line above.
    cx.objects.back().second.push_back({def.label, kind, def.frames[0].w, def.frames[0].h});
    // Window records carry only the frame range and a point; the other two kinds also need an
    // area, a type and a sound.
    if (def.kind == ObjKind::Window) {
      s << "  Window: Frame: " << first << " thru " << last << " Point: " << def.point[0] << " " << def.point[1]
        << " Done\n";
    } else {
      s << "  " << (def.kind == ObjKind::Activate ? "Activate:" : "Constant:") << " Frame: " << first << " thru "
        << last << " Rect: " << def.area[0] << " " << def.area[1] << " " << def.area[2] << " " << def.area[3]
        << " Type: " << def.type << " Sound: " << def.sound << " Point: " << def.point[0] << " " << def.point[1]
        << " Done\n";
    }
  }
  s << "END\n";
  emitSheet(cx, file, sb, 0);
  cx.report << "  " << defs.size() << " object definitions\n";
  return s.str();
}

// Adds one sprite per piece in list order, so the index in pieces serves as the frame number in
// the Metal records and as the index in the catalogue. Reordering the pieces changes all three.
std::string graphicsSection(Context& cx, const std::string& file, const std::vector<TerrainPiece>& pieces) {
  SheetBuilder sb(330);
  std::ostringstream s;
  s << "Graphics: " << file << "\n";
  // The reference stays valid because nothing in this function adds a style to cx.pieces.
  auto& info = cx.pieces.back().second;
  for (const auto& piece : pieces) {
    sb.add(piece.img);
    info.push_back({piece.name, piece.use, piece.img.w, piece.img.h});
  }
  // One "Metal:" record per run of metal pieces.
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (!pieces[i].metal) continue;
    size_t j = i;
    while (j + 1 < pieces.size() && pieces[j + 1].metal) ++j;
    s << "  Metal: Frame: " << i << " thru " << j << " Done\n";
    // Resumes after the run: metal at 4, 5 and 6 gives one record, 4 thru 6, and the loop goes on
    // at 7.
    i = j;
  }
  s << "END\n";
  emitSheet(cx, file, sb, pieces.size());
  return s.str();
}

// The piece catalogue of docs/content.md: one table of the pieces every
// style has (by name and size), then each style's own.
std::string catalogue(const Context& cx) {
  std::ostringstream s;
  // Two pieces count as the same when name, width and height agree. The first match wins, and -1
  // means the style has no such piece.
  auto indexIn = [](const auto& list, const auto& p) {
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].name == p.name && list[i].w == p.w && list[i].h == p.h) return static_cast<int>(i);
    return -1;
  };
  // A piece found in every style is also in the first one, so testing the first style's list is
  // enough for the common table. front() needs at least one style in cx.pieces.
  const auto& first = cx.pieces.front().second;
  std::vector<bool> common(first.size(), true);
  s << "| Piece | Size | Use |";
  for (const auto& st : cx.pieces) s << " " << st.first << " |";
  s << "\n|---|---|---|";
  for (size_t i = 0; i < cx.pieces.size(); ++i) s << "---|";
  s << "\n";
  for (size_t i = 0; i < first.size(); ++i) {
    for (const auto& st : cx.pieces) common[i] = common[i] && indexIn(st.second, first[i]) >= 0;
    if (!common[i]) continue;
    s << "| " << first[i].name << " | " << first[i].w << " x " << first[i].h << " | " << first[i].use << " |";
    for (const auto& st : cx.pieces) s << " " << indexIn(st.second, first[i]) << " |";
    s << "\n";
  }
  for (const auto& st : cx.pieces) {
    s << "\n**" << st.first << "** (its own pieces)\n\n| # | Piece | Size | Use |\n|---|---|---|---|\n";
    for (size_t i = 0; i < st.second.size(); ++i) {
      const auto& p = st.second[i];
      bool shared = true;
      // Tested again here because common covers only the first style's list. A piece that even one
      // style lacks is listed under each style that has it.
      for (const auto& other : cx.pieces) shared = shared && indexIn(other.second, p) >= 0;
      if (!shared) s << "| " << i << " | " << p.name << " | " << p.w << " x " << p.h << " | " << p.use << " |\n";
    }
  }
  s << "\nObject definitions, by index:\n";
  for (const auto& st : cx.objects) {
    s << "\n**" << st.first << "** objects\n\n| # | Object | Kind | Size |\n|---|---|---|---|\n";
    for (size_t i = 0; i < st.second.size(); ++i)
      s << "| " << i << " | " << st.second[i].name << " | " << st.second[i].use << " | " << st.second[i].w << " x "
        << st.second[i].h << " |\n";
  }
  return s.str();
}

// The editor's sketch brushes: dots, crosses and rulers of the game's distances.
std::vector<Image> sketches() {
  const Rgb y = snap(255, 232, 64), c = snap(64, 232, 255), r = snap(255, 80, 80), w = snap(240, 240, 240);
  std::vector<Image> s;
  for (int d : {1, 2, 3, 5}) s.push_back(Image(d, d, y));
  for (Rgb col : {c, r}) {
    Image x(5, 5);
    for (int i = 0; i < 5; ++i) {
      x.set(i, i, col);
      x.set(4 - i, i, col);
    }
    s.push_back(x);
  }
  Image wall(3, 7, r);  // a 7-pixel wall: climbers needed from here on
  s.push_back(wall);
  Image fall(5, 76);  // the 75-pixel safe fall
  fall.fill(2, 0, 1, 76, c);
  // Marks every 5 rows, drawn 5 wide at 0, 25, 50 and 75 and 3 wide between them. The picture is
  // 76 rows high so that the marks at 0 and 75 both fit.
  for (int i = 0; i <= 75; i += 5) fall.fill(i % 25 == 0 ? 0 : 1, i, i % 25 == 0 ? 5 : 3, 1, c);
  s.push_back(fall);
  Image stair(24, 12);  // a full builder's stair
  // Each brick is 6 wide and lies 2 to the right of and 1 above the one before. The width is cut
  // at the right edge: brick 9 still has 6 pixels, brick 10 has 4 and brick 11 has 2.
  for (int i = 0; i < 12; ++i) stair.fill(i * 2, 11 - i, 6 > 24 - i * 2 ? 24 - i * 2 : 6, 1, y);
  s.push_back(stair);
  Image view(320, 200);  // one screen of the game's view
  view.rect(0, 0, 320, 200, w);
  // This bar and the next form a cross centred on pixel (160, 100), each reaching 5 pixels to
  // either side.
  view.fill(159, 95, 3, 11, w);
  view.fill(155, 99, 11, 3, w);
  s.push_back(view);
  return s;
}

std::vector<Image> erasers() {
  std::vector<Image> e;
  for (auto [w, h] : std::vector<std::pair<int, int>>{{2, 2}, {4, 4}, {8, 8}, {16, 16}, {32, 32}, {64, 64},
                                                       {2, 16}, {16, 2}, {4, 32}, {32, 4}, {8, 48}, {48, 8}})
    e.push_back(Image(w, h, kBlack));
  return e;
}

// The old-format terrain palette: "<PAL>", version 1, 256 colours (u16),
// two reserved bytes, then 6-bit R, G, B per colour.
std::vector<uint8_t> oldPalette() {
  // The pair 0, 1 after the version is 256 with the low byte first. The 10 header bytes and 256
  // colours of 3 bytes make 778 bytes.
  std::vector<uint8_t> v = {'<', 'P', 'A', 'L', '>', 1, 0, 1, 0, 0};
  auto put = [&](int r, int g, int b) {
    v.push_back(static_cast<uint8_t>(r));
    v.push_back(static_cast<uint8_t>(g));
    v.push_back(static_cast<uint8_t>(b));
  };
  put(0, 0, 0);  // 0: empty
  // Runs in steps of 4 from 7 to 63, the top of the 6-bit range. With the empty entry these fill
  // the first 16 places, and the 240 hues below complete the 256.
  for (int i = 1; i < 16; ++i) put(4 + i * 4 - 1, 4 + i * 4 - 1, 4 + i * 4 - 1);  // greys, never near black
  // 15 hues x 16 shades, dark to light.
  for (int hue = 0; hue < 15; ++hue)
    for (int s = 0; s < 16; ++s) {
      // The colour circle is cut into six sectors and f is the position inside one. Hue 4 gives h
      // = 1.6, so sector 1 with f = 0.6: red has fallen to 0.4 while green stays at 1.
      double h = hue / 15.0 * 6.0, f = h - static_cast<int>(h);
      double rgb[3];
      switch (static_cast<int>(h)) {
        case 0: rgb[0] = 1, rgb[1] = f, rgb[2] = 0; break;
        case 1: rgb[0] = 1 - f, rgb[1] = 1, rgb[2] = 0; break;
        case 2: rgb[0] = 0, rgb[1] = 1, rgb[2] = f; break;
        case 3: rgb[0] = 0, rgb[1] = 1 - f, rgb[2] = 1; break;
        case 4: rgb[0] = f, rgb[1] = 0, rgb[2] = 1; break;
        default: rgb[0] = 1, rgb[1] = 0, rgb[2] = 1 - f; break;
      }
      // Brightness climbs from a quarter to full over the 16 shades. From shade 11 on pale also
      // mixes in white, up to 0.625, so the last shade of pure red is stored as 63, 39, 39.
      double light = 0.25 + 0.75 * s / 15.0, pale = s > 10 ? (s - 10) / 8.0 : 0;
      int c[3];
      for (int k = 0; k < 3; ++k) c[k] = static_cast<int>(63 * std::min(1.0, (rgb[k] * (1 - pale) + pale) * light));
      if (c[0] < 3 && c[1] < 3 && c[2] < 3) c[0] = c[1] = c[2] = 3;
      put(c[0], c[1], c[2]);
    }
  return v;
}

bool run(Context& cx) {
  std::string err;
  Palette pal;
  GridFile font, small;
  // The palette has to load first because both fonts are read with it. The chain stops at the
  // first failure, so err describes that one.
  if (!pal.load(cx.src + "/art/palette.txt", err) || !font.load(cx.src + "/art/font.txt", pal, err) ||
      !small.load(cx.src + "/art/small.txt", pal, err)) {
    std::fprintf(stderr, "%s\n", err.c_str());
    return false;
  }

  // Pibbets.
  auto frames = drawPibbets(pal);
  std::vector<Image> frameImgs;
  std::string pibbetsSec;
  {
    SheetBuilder sb(16 * 25 + 2);
    std::vector<std::pair<int, int>> hot;
    // First frame of each row after the top one. The numbers must ascend: r moves on only when its
    // entry is reached, so an entry out of order would block those behind it.
    const int rowStarts[] = {8, 20, 28, 36, 52, 56, 72, 88, 104, 118, 126, 142, 150, 166, 182, 198, 210};
    size_t r = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
      if (r < std::size(rowStarts) && static_cast<int>(i) == rowStarts[r]) {
        sb.newRow();
        ++r;
      }
      sb.add(frames[i].img);
      // One entry per sprite in sheet order, since handles takes the position in this list as the
      // frame number.
      hot.push_back({frames[i].hotX, frames[i].hotY});
      frameImgs.push_back(frames[i].img);
    }
    // The sheet must hold exactly 222 sprites; adding or dropping a frame means changing this
    // number and the row starts after it.
    emitSheet(cx, "default_pibbets.bmp", sb, 222);
    pibbetsSec = "Pibbets: default_pibbets.bmp\n" + handles(hot) + "END\n";
  }

  // Standards.
  StandardArt art{pal, font, small, frameImgs};
  std::string standardsSec;
  {
    auto std_ = drawStandards(art);
    SheetBuilder sb(644);
    std::vector<std::pair<int, int>> hot;
    // Rows: font, small digits and countdown, arrows and stencils, panel
    // frames, pointers and bricks, markers, the panel.
    const int rowStarts[] = {22, 43, 58, 68, 76, 91, 95};
    size_t r = 0;
    for (size_t i = 0; i < std_.size(); ++i) {
      if (r < std::size(rowStarts) && static_cast<int>(i) == rowStarts[r]) {
        sb.newRow();
        ++r;
      }
      sb.add(std_[i].img);
      hot.push_back({std_[i].hotX, std_[i].hotY});
    }
    emitSheet(cx, "default_standards.bmp", sb, 96);
    standardsSec = "Standards: default_standards.bmp\n" + handles(hot) + "END\n";
  }

  // Default style: meadow terrain and one object of every kind.
  const Theme& meadow = themeOf(Material::Meadow);
  // Must come before the two section calls below, which append to the last entry. As the first
  // style pushed, meadow also supplies the candidates for the common table.
  cx.pieces.push_back({meadow.file, {}});
  cx.objects.push_back({meadow.file, {}});
  std::string graphics = graphicsSection(cx, "default_graphics.bmp", drawTerrain(meadow));
  std::string objects = objectSection(cx, "default_objects.bmp", defaultObjects(meadow));
  std::string sketchSec, eraserSec;
  {
    SheetBuilder sb(340);
    for (auto& s : sketches()) sb.add(s);
    // The count is not checked here or for the erasers, so brushes can be added without touching a
    // number; these sections hold no records per sprite.
    emitSheet(cx, "default_sketches.bmp", sb, 0);
    sketchSec = "Sketches: default_sketches.bmp\nEND\n";
    SheetBuilder eb(200);
    for (auto& e : erasers()) eb.add(e);
    emitSheet(cx, "default_erasers.bmp", eb, 0);
    eraserSec = "Erasers: default_erasers.bmp\nEND\n";
  }

  // Screens.
  std::ostringstream images;
  images << "Images:\n";
  // Writes the file and its numbered record together, so the Images section lists each picture
  // that was emitted.
  auto image = [&](int n, const std::string& file, const Image& img) {
    emitImage(cx, file, img);
    images << "  Number: " << n << " File: " << file << " Done\n";
  };
  // Checks the sprite layout and the count before passing the sheet to image. A mismatch clears
  // ok, but the sheet and its record are still written.
  auto anim = [&](int n, const std::string& file, const AnimSheet& a, size_t count) {
    bool good = verifySheet(file, a.sheet, a.rects) && a.rects.size() == count;
    if (!good) std::fprintf(stderr, "%s: %zu sprites, %zu expected\n", file.c_str(), a.rects.size(), count);
    cx.ok = cx.ok && good;
    image(n, file, a.sheet);
  };
  image(1, "title.bmp", drawTitle(art));
  image(2, "intro.bmp", drawIntro(art));
  image(3, "won.bmp", drawWon(art));
  image(4, "lost.bmp", drawLost(art));
  anim(6, "title_fallers.bmp", drawTitleFallers(pal), 6);
  anim(7, "intro_anim.bmp", drawIntroAnim(pal), 9);
  anim(8, "won_anim.bmp", drawWonAnim(pal), 11);
  images << "END\n";

  // Sounds.
  std::vector<Effect> effects;
  // A source that cannot be loaded ends the run at once, whereas a failed write only clears ok.
  if (!loadEffects(cx.src + "/sound/effects.txt", effects, err)) {
    std::fprintf(stderr, "%s\n", err.c_str());
    return false;
  }
  std::ostringstream sounds;
  sounds << "Sounds:\n";
  for (const auto& e : effects) {
    char file[32];
    std::snprintf(file, sizeof file, "sfx%02d.wav", e.number);
    // The write stands to the left of && so that it still happens after an earlier failure;
    // swapped, the first failure would silently skip the remaining files. The other writes in run
    // follow the same pattern.
    cx.ok = writeBytes(cx.out + "/" + file, encodeWav(e.samples, kSampleRate)) && cx.ok;
    sounds << "  Number: " << e.number << " File: " << file << " Done\n";
    Levels l = measure(e.samples);
    // snprintf cuts an overlong line to fit, so a very long effect name shortens the report line,
    // its newline included, and does not overrun the buffer.
    char line[160];
    std::snprintf(line, sizeof line, "%s: effect %d %-10s %.2f s, peak %.2f, rms %.3f, dc %.5f\n", file, e.number,
                  e.name.c_str(), l.seconds, l.peak, l.rms, l.dc);
    cx.report << line;
  }
  sounds << "END\n";

  // Music: files named NN-name.txt become tune number NN.
  std::ostringstream music;
  music << "Music:\n";
  std::vector<fs::path> tunes;
  for (const auto& entry : fs::directory_iterator(cx.src + "/music"))
    if (entry.path().extension() == ".txt") tunes.push_back(entry.path());
  // directory_iterator promises no order, so sorting is what keeps the Music section and the
  // report the same from run to run.
  std::sort(tunes.begin(), tunes.end());
  for (const auto& p : tunes) {
    // atoi reads the leading digits, so 03-name.txt gives 3. A name without them gives 0, which
    // the range check below rejects before anything is compiled.
    int number = std::atoi(p.filename().string().c_str());
    Tune t;
    if (number < 1 || number > 40 || !compileTune(p.string(), t, err)) {
      std::fprintf(stderr, "%s\n", number < 1 ? ("bad tune number: " + p.string()).c_str() : err.c_str());
      return false;
    }
    char file[32];
    std::snprintf(file, sizeof file, "music%02d.mid", number);
    cx.ok = writeBytes(cx.out + "/" + file, t.midi) && cx.ok;
    music << "  Number: " << number << " File: " << file << " Done\n";
    char line[200];
    std::snprintf(line, sizeof line, "%s: tune %d \"%s\", %d bars, %.1f s\n", file, number, t.title.c_str(), t.bars,
                  t.seconds);
    cx.report << line;
  }
  music << "END\n";

  cx.ok = writeBytes(cx.out + "/oldpal.pal", oldPalette()) && cx.ok;
  std::string files = "Files:\n  Number: 1 File: oldpal.pal Done\nEND\n";

  // The default style is the one that carries everything: its own standards, pibbets and brushes,
  // and also the images, sounds, music and files.
  StyleText def{meadow.name,
                {standardsSec, pibbetsSec, objects, graphics, sketchSec, eraserSec, images.str(), sounds.str(),
                 music.str(), files}};
  cx.ok = writeText(cx.out + "/Default.stt", templateText(def)) && cx.ok;

  // The five standard styles of the old format.
  for (Material m : {Material::Dirt, Material::Marble, Material::Candy, Material::Basalt, Material::Ice}) {
    const Theme& t = themeOf(m);
    cx.report << t.file << ":\n";
    cx.pieces.push_back({t.file, {}});
    cx.objects.push_back({t.file, {}});
    std::string g = graphicsSection(cx, t.file + "_graphics.bmp", drawTerrain(t));
    std::string o = objectSection(cx, t.file + "_objects.bmp", classicObjects(t));
    StyleText st{t.name, {link("Standards:"), link("Pibbets:"), o, g, link("Sketches:"), link("Erasers:")}};
    cx.ok = writeText(cx.out + "/" + t.file + ".stt", templateText(st)) && cx.ok;
  }
  // The report and the catalogue are written after the loop because both gather entries from each
  // style. catalogue also needs the full list to tell common pieces from a style's own.
  cx.ok = writeText(cx.out + "/content-report.txt", cx.report.str()) && cx.ok;
  cx.ok = writeText(cx.out + "/pieces.md", catalogue(cx)) && cx.ok;
  return cx.ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: zabcontent SOURCE_DIR OUTPUT_DIR\n");
    // Wrong usage exits with 2, a failed run with 1.
    return 2;
  }
  Context cx;
  cx.src = argv[1];
  cx.out = argv[2];
  std::error_code ec;
  // A directory that already exists is not an error: ec stays clear and files in it are
  // overwritten by name.
  fs::create_directories(cx.out, ec);
  if (ec) {
    std::fprintf(stderr, "cannot create %s\n", cx.out.c_str());
    return 1;
  }
  // Files written before the failure stay in the output directory, so only the exit status tells a
  // complete set from a partial one.
  if (!run(cx)) {
    std::fprintf(stderr, "content generation failed\n");
    return 1;
  }
  return 0;
}

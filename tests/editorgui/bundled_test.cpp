// The bundled levels opened in the window and saved again without a change
// are the same levels: statistics, skill counts, objects and terrain pixels
// as the game reads them.
#include "editor/app/commands.h"
#include "editor_gui.h"
#include "game/data/level.h"
#include "game/data/set.h"
#include "game/data/style.h"
#include "game/creatures/playing.h"
#include "tests/data/level_builder.h"

namespace {

using namespace edgui;

// A level as the game's loader reads it.
struct GameLevel {
  LevelStatsCl stats;
  std::vector<int> skills;
  std::vector<std::vector<int>> objects;
  std::vector<uint16_t> terrain;
  // Stays false until the load has finished, so a half-read level is not taken for a result.
  bool ok = false;
};

// Loads one level file in a sandbox of its own, with the styles copied in beside it. Nothing is
// shared between two calls, so the original and its copy are read under the same conditions.
GameLevel readInGame(const fs::path& styles, const fs::path& file) {
  lb::Sandbox game;
  for (const auto& e : fs::directory_iterator(styles)) fs::copy_file(e.path(), fs::path(game.root) / "Styles" / e.path().filename());
  fs::copy_file(file, fs::path(game.root) / "Levels" / file.filename());
  GameLevel out;
  SetCl set;
  std::vector<ObjRecordSt> records;
  LevelCl level;
  StyleCl style;
  auto play = std::make_unique<PlayingCl>();
  play->musicEnabled = false;
  // The level file is opened as a set and read as its level 1. The steps run from left to right,
  // and the first failure returns with ok still false.
  if (!game.defaultStyle->open("Default.sty", 0) || !set.openSet(file.filename().string()) ||
      !set.readObjectRecords(1, records) || !loadLevelForPlay(set, 1, level, style, *play))
    return out;
  out.stats = level.stats;
  out.skills.assign(std::begin(level.skillCounts), std::end(level.skillCounts));
  // Each record is flattened to a row of ints so that plain vector equality compares all listed
  // fields, and the order of the objects too.
  for (const ObjRecordSt& r : records)
    out.objects.push_back({r.recordClass, r.definition, r.x, r.y, r.flipLR, r.flipUD, r.fake, r.drawInBack, r.data,
                           r.boxType, r.left, r.top, r.right, r.bottom});
  if (const Page* t = game.gfx.page(level.terrainPage)) out.terrain = t->pixels;
  out.ok = true;
  return out;
}

TEST(BundledLevels, OpenedAndSavedWithoutAChangeTheyAreTheSameLevels) {
  ASSERT_TRUE(fs::is_directory(kBundled / "Levels"));
  EditorGui g;
  ASSERT_TRUE(g.started);
  fs::create_directories(g.programFolder.root / "Levels");
  int compared = 0;
  for (const auto& e : fs::directory_iterator(kBundled / "Levels")) {
    // The editor works on a copy in its own program folder, so the bundled files are never written
    // to.
    const fs::path original = g.programFolder.root / "Levels" / e.path().filename();
    fs::copy_file(e.path(), original);
    SCOPED_TRACE(original.filename().string());
    // The file dialog is answered from chosenFile, so it has to be set before the key that opens
    // the dialog.
    g.chosenFile = QString::fromStdString(original.string());
    g.key(Qt::Key_O);
    ASSERT_EQ(g.requests.back().title, "Load Level File");
    EXPECT_EQ(g.requests.back().filters, (QStringList{"Level Files v.2 (*.lev)", "Level Files v.1 (homemade.*)"}));
    ASSERT_EQ(g.level().hasFile, 1) << (g.messages.empty() ? "" : g.messages.back().line2);
    EXPECT_FALSE(g.wnd->isWindowModified());
    // Saving under a second name keeps the original on disk to compare with.
    const fs::path copy = g.programFolder.root / "Levels" / ("copy-" + original.filename().string());
    g.chosenFile = QString::fromStdString(copy.string());
    g.key(Qt::Key_A);
    ASSERT_TRUE(fs::exists(copy));

    const GameLevel a = readInGame(g.programFolder.root / "Styles", original);
    const GameLevel b = readInGame(g.programFolder.root / "Styles", copy);
    ASSERT_TRUE(a.ok && b.ok);
    EXPECT_EQ(b.stats.name, a.stats.name);
    EXPECT_EQ(b.stats.author, a.stats.author);
    EXPECT_EQ(b.stats.intro, a.stats.intro);
    EXPECT_EQ(b.stats.hints, a.stats.hints);
    // Each pair holds the copy's value first and the original's second. A failure prints the two
    // numbers but not the field, so look them up in this list.
    for (auto [x, y] : {std::pair{b.stats.pibbetCount, a.stats.pibbetCount}, {b.stats.toSave, a.stats.toSave},
                        {b.stats.releaseRate, a.stats.releaseRate}, {b.stats.music, a.stats.music},
                        {b.stats.viewX, a.stats.viewX}, {b.stats.viewY, a.stats.viewY},
                        {b.stats.minutes, a.stats.minutes}, {b.stats.seconds, a.stats.seconds},
                        {b.stats.width, a.stats.width}, {b.stats.height, a.stats.height},
                        {b.stats.background, a.stats.background}})
      EXPECT_EQ(x, y);
    EXPECT_EQ(b.skills, a.skills);
    EXPECT_EQ(b.objects, a.objects);
    EXPECT_EQ(b.terrain, a.terrain);
    // Two empty lists would be equal as well; this makes sure there were objects to compare.
    EXPECT_FALSE(a.objects.empty());
    ++compared;
  }
  // An empty folder would skip the loop and pass without testing anything.
  EXPECT_GT(compared, 0);
}

}  // namespace

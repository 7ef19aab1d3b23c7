// zabtool info on level and set files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "build_level_tool.h"
#include "tests/data/level_builder.h"

namespace {

// Runs zabtool's info command on files written into a sandbox and looks for the values of one
// recipe in its output. The recipe goes into a set of two levels for the JSON form and into a lone
// level file for the text form, so a changed value must be carried into both tests. The second
// test ends with an unreadable level and a missing file, which must exit with 1.
tooltest::Run info(const lb::Sandbox& box, const std::string& file, bool json) {
  std::vector<std::string> args{"info", file};
  if (json) args.push_back("--json");
  return tooltest::zabtool(box.root, args);
}

lb::LevelRecipe sample() {
  lb::LevelRecipe s;
  // Byte E9 is e acute in Latin-1; the output must carry it as the UTF-8 pair C3 A9.
  s.name = "Caf\xE9";
  s.author = "Me";
  s.style = "Rock.sty";
  s.width = 960;
  s.pibbets = 50;
  s.toSave = 25;
  s.rate = 60;
  s.minutes = 3;
  s.seconds = 30;
  s.music = 4;
  // Pairs of skill index and count, touching both ends of the range: 0 gets 1 and 7 gets 8.
  s.tools = {{0, 1}, {7, 8}, {9, 9}};
  s.objects = {lb::styleObject(2, 10, -20, 7), lb::box(BOX_ONEWAY_LEFT, 1, 2, 3, 4)};
  // The style object must stay first in the list for the flag to land on it.
  s.objects[0].fake = 1;
  return s;
}

TEST(LevelInfo, JsonDescribesEveryLevelOfASet) {
  lb::Sandbox box;
  lb::LevelRecipe second;
  second.name = "Two";
  ASSERT_TRUE(box.write("Sets", "pair.SET", lb::buildSet("Pair", {lb::buildLevel(sample()), lb::buildLevel(second)})));
  tooltest::Run r = info(box, box.root + "/Sets/pair.SET", true);
  ASSERT_EQ(r.code, 0) << r.err;
  for (const char* part :
       {"\"title\": \"Pair\"", "\"name\": \"Caf\xC3\xA9\"", "\"author\": \"Me\"", "\"style\": \"Rock.sty\"",
        "\"width\": 960", "\"height\": 200", "\"pibbets\": 50", "\"toSave\": 25", "\"releaseRate\": 60",
        "\"minutes\": 3", "\"seconds\": 30", "\"music\": 4", "\"definition\": 2", "\"y\": -20", "\"fake\": 1",
        "\"data\": 7", "\"box\": 21", "\"bottom\": 4", "\"terrainWidth\": 960", "\"mapWidth\": 192",
        "\"name\": \"Two\""})
    EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;
  // The eight skill counts in skill order; the index above 7 is ignored.
  std::string compact;
  for (char c : r.out)
    if (c != ' ' && c != '\n') compact += c;
  EXPECT_NE(compact.find("\"skills\":[1,0,0,0,0,0,0,8]"), std::string::npos) << compact;
}

TEST(LevelInfo, TextForALevelFileAndRefusals) {
  lb::Sandbox box;
  ASSERT_TRUE(box.write("Levels", "one.lev", lb::buildLevel(sample())));
  tooltest::Run r = info(box, box.root + "/Levels/one.lev", false);
  ASSERT_EQ(r.code, 0) << r.err;
  // The recipe sets no height, so 200 is its default; the map is a fifth of the terrain each way,
  // 960 / 5 = 192 and 200 / 5 = 40.
  for (const char* part : {"title: \"NOTASET Caf\xC3\xA9\"", "size: 960x200", "terrain: 960x200", "map: 192x40",
                           "Digger 8", "box 21: 1,2 - 3,4", "definition 2 at 10,-20"})
    EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;

  lb::LevelRecipe broken = sample();
  broken.objectsEnd = false;
  ASSERT_TRUE(box.write("Levels", "broken.lev", lb::buildLevel(broken)));
  r = info(box, box.root + "/Levels/broken.lev", false);
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("level 1: unreadable Objects section"), std::string::npos) << r.err;
  r = info(box, box.root + "/Levels/missing.lev", true);
  EXPECT_EQ(r.code, 1);
}

}  // namespace

// The built zabtool program: compile-style and info.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/bytes.h"
#include "common/paths.h"
#include "build_level_tool.h"
#include "tests/editor/compiler_sandbox.h"

using namespace fixtures;

namespace {

// Runs the built tool on files written into a sandbox folder and checks its exit codes and output.
// The style tests compile a small template first and then describe the result with info, so they
// cover both commands and the file passed between them. Failing runs are compared with their exact
// error text and must leave standard output empty where the test looks at it. Each call goes
// through this wrapper, which hands the sandbox root to the shared runner.
tooltest::Run zabtool(const Sandbox& box, const std::vector<std::string>& args) {
  return tooltest::zabtool(box.root(), args);
}

const std::string H = "Header: \"Frugon Mimblet Level Editor\"\n";

}  // namespace

TEST(Zabtool, CompileStyleThenInfo) {
  Sandbox box;
  box.addStandardFiles();
  // The style name holds \xE9, the single-byte code for an accented e. The JSON check below
  // expects the two bytes \xC3\xA9 in its place, so this name also tests the conversion to UTF-8.
  box.write("t.stt", H + "Style: \"Caves \xE9t\xE9\"\nAuthor: Me\n"
                         "Objects: sheet.bmp\n Handle: Frame: 0 thru 1 Point: 3 -4 Done\n"
                         " Constant: Frame: 2 only Type: Water Circle: 5 6 7 Done\nEND\n"
                         "Standards: other.sty END\n"
                         "Sounds: Number: 9 File: a.wav Done END\nImages: Number: 4 File: sheet.bmp Done END\nTheEnd\n");
  // One byte is no readable style, yet the compile must succeed: the Standards section only links
  // to this file by name, and info reports it as form 2 with that link.
  box.write("other.sty", std::string("x"));
  tooltest::Run c = zabtool(box, {"compile-style", box.path("t.stt")});
  ASSERT_EQ(c.code, 0) << c.err;
  EXPECT_EQ(c.err, "");
  ASSERT_TRUE(isRegularFile(box.path("t.sty")));

  tooltest::Run j = zabtool(box, {"info", box.path("t.sty"), "--json"});
  ASSERT_EQ(j.code, 0) << j.err;
  // The wanted pieces contain line breaks and indentation, so they pin the JSON layout as well as
  // the values. The circle 5 6 7 fills three of the four area numbers, and the fourth reads -9999.
  for (const char* want : {"\"header\": \"Frugon Mimblet Level Editor\"", "\"style\": \"Caves \xC3\xA9t\xC3\xA9\"",
                           "\"author\": \"Me\"", "\"sets\": {", "\"standards\": {\n      \"form\": 2,\n      \"link\": \"other.sty\"",
                           "\"objects\": {\n      \"form\": 1,\n      \"link\": null,\n      \"width\": 32,\n      \"height\": 24",
                           "\"hotX\": 3,\n          \"hotY\": -4", "\"kind\": 4,\n          \"subtype\": 2",
                           "\"area\": [\n            5,\n            6,\n            7,\n            -9999\n          ]",
                           "\"sound\": 13", "\"music\": null", "\"files\": null",
                           "\"sounds\": [\n    {\n      \"number\": 9,", "\"kind\": \"sound\",\n      \"fileBytes\": 244",
                           "\"images\": [\n    {\n      \"number\": 4,", "\"kind\": \"image\",\n      \"width\": 32"})
    EXPECT_NE(j.out.find(want), std::string::npos) << want << "\nin\n" << j.out;
  // The first and last characters show that nothing is printed before or after the JSON object.
  EXPECT_EQ(j.out.front(), '{');
  EXPECT_EQ(j.out.substr(j.out.size() - 2), "}\n");

  tooltest::Run t = zabtool(box, {"info", box.path("t.sty")});
  ASSERT_EQ(t.code, 0) << t.err;
  // The same file as text. Sprite 0 carries the hotspot 3,-4 that the template gave to frames 0
  // thru 1.
  for (const char* want : {"objects: sheet 32x24, 5 sprites, 1 definitions", "standards: link to \"other.sty\"",
                           "  sprite 0: 20,1 - 31,12 hotspot 3,-4", "Constant Water (kind 4, subtype 2)",
                           "sounds: 1 entries", "  number 9: file of 244 bytes", "  number 4: image 32x24"})
    EXPECT_NE(t.out.find(want), std::string::npos) << want << "\nin\n" << t.out;
}

TEST(Zabtool, CompileStyleFailurePrintsTheTwoLines) {
  Sandbox box;
  box.write("t.stt", H + "Bogus:\nTheEnd\n");
  tooltest::Run r = zabtool(box, {"compile-style", box.path("t.stt")});
  EXPECT_EQ(r.code, 1);
  // The whole of standard error is compared, so the message must stay exactly two lines with no
  // program name in front.
  EXPECT_EQ(r.err, "Error in Bogus:\nInvalid Section Name\n");
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(isRegularFile(box.path("t.sty")));

  // This test never writes t.txt. The complaint is about the name, so the extension rule has to
  // win over any message about a missing file.
  r = zabtool(box, {"compile-style", box.path("t.txt")});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "Error\nInvalid Filename (must be *.stt)\n");
}

TEST(Zabtool, InfoReportsFilesThatDoNotLoad) {
  Sandbox box;
  box.addStandardFiles();
  box.write("t.stt", H + "Objects: sheet.bmp END\nTheEnd\n");
  ASSERT_EQ(zabtool(box, {"compile-style", box.path("t.stt")}).code, 0);
  std::vector<uint8_t> good = readFile(box.path("t.sty"));
  std::vector<uint8_t> badSheet = good;
  // The first four bytes of a style file give the position of its directory. The entry 28 bytes
  // into the directory leads to the sheet's image record, whose second byte is overwritten to make
  // just that section unreadable.
  const uint32_t dir = loadU32(good.data());
  badSheet[loadU32(&good[dir + 4 * 7]) + 1] = 9;  // the sheet's image record version
  std::vector<uint8_t> badDir = good;
  // Changing the first byte alters the directory's position, while the rest of the file stays as
  // compiled.
  badDir[0] = 0xF0;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  // The last case has two bytes, too few to hold the four-byte directory position.
  std::vector<Case> cases = {
      {"bad.sty", badSheet, "unreadable Objects section"},
      {"nodir.sty", badDir, "no readable directory"},
      {"short.sty", {1, 2}, "no readable directory"},
  };
  for (const Case& c : cases) {
    box.write(c.name, c.bytes);
    // Both output forms must fail alike. The empty standard output means a describer has to read
    // the file completely before it prints anything.
    for (bool json : {false, true}) {
      std::vector<std::string> args = {"info", box.path(c.name)};
      if (json) args.push_back("--json");
      tooltest::Run r = zabtool(box, args);
      EXPECT_EQ(r.code, 1) << c.name;
      EXPECT_EQ(r.err, "zabtool: " + box.path(c.name) + ": " + c.reason + "\n") << c.name;
      EXPECT_EQ(r.out, "") << c.name;
    }
  }
  tooltest::Run r = zabtool(box, {"info", box.path("gone.sty")});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("no such file"), std::string::npos);
  // The extension is looked up before the file is touched, so the answer is about the kind and not
  // about whether the file exists.
  r = zabtool(box, {"info", box.path("notes.txt")});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("unknown kind of file"), std::string::npos);
}

TEST(Zabtool, UsageErrors) {
  Sandbox box;
  struct Case {
    std::vector<std::string> args;
    int code;
  };
  // Code 2 stands for a wrong command line, in contrast to code 1 for a file that could not be
  // processed. Asking for help is a success.
  std::vector<Case> cases = {
      {{}, 2},
      {{"no-such-command"}, 2},
      {{"compile-style"}, 2},
      {{"compile-style", "a.stt", "b.stt"}, 2},
      {{"info", "x.sty", "--colour"}, 2},
      {{"help"}, 0},
  };
  for (const Case& c : cases) {
    tooltest::Run r = zabtool(box, c.args);
    // The first case has no arguments, so its label must not read element 0.
    EXPECT_EQ(r.code, c.code) << (c.args.empty() ? "" : c.args[0]);
  }
  tooltest::Run help = zabtool(box, {"help"});
  EXPECT_NE(help.out.find("compile-style FILE.stt"), std::string::npos);
  EXPECT_NE(help.out.find("info FILE [--json]"), std::string::npos);
}

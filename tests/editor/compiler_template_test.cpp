// Compiling style templates: the failure messages and what a failure leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/atomicfile.h"
#include "common/paths.h"
#include "editor/compilers/stylecompiler.h"
#include "tests/editor/compiler_sandbox.h"

using fixtures::Sandbox;

namespace {

const std::string H = "Header: \"Frugon Mimblet Level Editor\"\n";

// Repeats s n times; zero or a negative n gives an empty string. The "41 files" case uses it to
// get one Done more than a list may hold.
std::string times(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

}  // namespace

TEST(CompileTemplate, FailureMessages) {
  Sandbox box;
  box.addStandardFiles();
  // Three bytes that no successful compile would write, so any change to the old file shows.
  const std::vector<uint8_t> previous = {'o', 'l', 'd'};
  // Opens a section with a readable sheet, so that a case can go straight to one faulty object
  // entry. Its failures are therefore all reported for Standards:.
  const std::string S = "Standards: sheet.bmp\n";
  // One faulty template and the exact two message lines it must give. The name appears only in
  // test failures.
  struct Case {
    const char* name;
    // Several values are picked to look valid after an overflow: 65537 is 65536 + 1 and would
    // become 1 in 16 bits, and 4294967297 would become 1 in 32. They must be refused, not
    // shortened.
    std::string text;
    // line1 repeats the word as the template spells it ("style:" for the second style section) and
    // says "eof" when the text runs out between sections. A word of 200 letters is cut to 24 and
    // three dots. line2 may be empty, as for a sheet without sprites.
    std::string line1, line2;
  };
  // The cases go from section names to sheets and links, object entries, numbers, file lists and
  // lengths. Most contain a single fault, because the first one found decides the message. Near
  // neighbours belong together: "TheEnd" without a line break fails like a template with no
  // TheEnd, and a link to the output is refused in either letter case.
  std::vector<Case> cases = {
      {"unknown section", H + "Bogus:\nTheEnd\n", "Error in Bogus:", "Invalid Section Name"},
      {"repeated section", H + "Style: a\nstyle: b\nTheEnd\n", "Error in style:", "Invalid Section Name"},
      {"header text in another case", "Header: \"frugon mimblet level editor\"\nTheEnd\n", "Error in Header:", "Invalid Section Name"},
      {"header at the end", "Header: ", "Error in Header:", "Invalid Section Name"},
      {"style at the end", "Style:\n", "Error in Style:", "Invalid Section Name"},
      {"author at the end", "Author: x", "Error in Author:", "Invalid Section Name"},
      {"comment at the end", "C:\n", "Error in C:", "Invalid Section Name"},
      {"comment of two plain words", "C: two words\nTheEnd\n", "Error in words", "Invalid Section Name"},
      {"no TheEnd", H + "Style: x\n", "Error in eof", "Invalid Section Name"},
      {"TheEnd without a line break", H + "TheEnd", "Error in eof", "Invalid Section Name"},
      {"sheet name missing", H + "Standards:\n", "Error in Standards:", "End of File"},
      {"sheet missing", H + "Pibbets: gone.bmp\nEND\nTheEnd\n", "Error in Pibbets:", "Missing file: gone.bmp"},
      {"sheet of another kind", H + "Objects: notes.txt\nEND\nTheEnd\n", "Error in Objects:", "Invalid file: notes.txt"},
      {"sheet outside the folder", H + "Graphics: ../outside.bmp\nEND\nTheEnd\n", "Error in Graphics:", "Missing file: ../outside.bmp"},
      {"sheet by absolute name", H + "Sketches: " + box.path("sheet.bmp") + "\nEND\nTheEnd\n", "Error in Sketches:", "Missing file: " + box.path("sheet.bmp")},
      {"sheet without sprites", H + "Erasers: blank.bmp\nEND\nTheEnd\n", "Error in Erasers:", ""},
      {"unreadable sheet", H + "Erasers: broken.bmp\nEND\nTheEnd\n", "Error in Erasers:", "Cannot load bitmap: broken.bmp"},
      {"link to the output itself", H + "Standards: t.sty\nEND\nTheEnd\n", "Error in Standards:", "Invalid file: t.sty"},
      {"link to the output in another case", H + "Standards: T.STY\nEND\nTheEnd\n", "Error in Standards:", "Invalid file: T.STY"},
      {"handle frame without thru", H + S + "Handle: Frame: 1 upto 2 Done\nEND\nTheEnd\n", "Error in Standards:", "Invalid Handle"},
      {"handle point out of range", H + S + "Handle: Point: 40000 0 Done\nEND\nTheEnd\n", "Error in Standards:", "Invalid Handle"},
      {"handle frame not a number", H + S + "Handle: Frame: x thru 2 Done\nEND\nTheEnd\n", "Error in Standards:", "Invalid Handle"},
      {"metal with a point", H + S + "Metal: Frame: 1 only Point: 1 2 Done\nEND\nTheEnd\n", "Error in Standards:", "Invalid Metal"},
      {"window with a rectangle", H + S + "Window: Rect: 1 2 3 4 Done\nEND\nTheEnd\n", "Error in Standards:", "Invalid Window"},
      {"window at the end", H + S + "Window: Frame: 1 thru 2\n", "Error in Standards:", "Invalid Window"},
      {"activator frames backwards", H + S + "Activate: Frame: 3 thru 1 Type: Exit Done\nEND\nTheEnd\n", "Error in Standards:", "Invalid Activator"},
      {"activator type not in its list", H + S + "Activate: Frame: 1 only Type: Water Done\nEND\nTheEnd\n", "Error in Standards:", "Invalid Activator"},
      {"activator without type", H + S + "Activate: Frame: 1 only Done\nEND\nTheEnd\n", "Error in Standards:", "Invalid Activator"},
      {"activator sound 41", H + S + "Activate: Frame: 1 only Type: Exit Sound: 41 Done\nEND\nTheEnd\n", "Error in Standards:", "Invalid Activator"},
      {"activator stray word", H + S + "Activate: Frame: 1 only Type: Exit Colour: red Done\nEND\nTheEnd\n", "Error in Standards:", "Invalid Activator"},
      {"constant sound that would wrap to 1", H + S + "Constant: Frame: 1 only Type: Water Sound: 65537 Done\nEND\nTheEnd\n", "Error in Standards:", "Invalid Constant"},
      {"constant circle out of range", H + S + "Constant: Frame: 1 only Type: Fire Circle: 1 2 -40000 Done\nEND\nTheEnd\n", "Error in Standards:", "Invalid Constant"},
      {"object list at the end", H + S + "Handle: Done\n", "Error in Standards:", "End of file"},
      {"number 41", H + "Sounds: Number: 41 END\nTheEnd\n", "Error in Sounds:", "Invalid Number"},
      {"number -1", H + "Music: Number: -1 END\nTheEnd\n", "Error in Music:", "Invalid Number"},
      {"number that would wrap to 1", H + "Music: Number: 4294967297 END\nTheEnd\n", "Error in Music:", "Invalid Number"},
      {"number not a number", H + "Images: Number: one END\nTheEnd\n", "Error in Images:", "Invalid Number"},
      {"file of another kind", H + "Sounds: File: notes.txt Done END\nTheEnd\n", "Error in Sounds:", "Invalid filename"},
      {"bitmap among sounds", H + "Sounds: File: sheet.bmp Done END\nTheEnd\n", "Error in Sounds:", "Invalid filename"},
      {"bitmap among music", H + "Music: File: sheet.bmp Done END\nTheEnd\n", "Error in Music:", "Invalid filename"},
      {"sound among images", H + "Images: File: a.wav Done END\nTheEnd\n", "Error in Images:", "Invalid filename"},
      {"placeholder among images", H + "Images: Done END\nTheEnd\n", "Error in Images:", "Invalid filename"},
      {"file outside the folder", H + "Files: File: ../outside.bmp Done END\nTheEnd\n", "Error in Files:", "Invalid filename"},
      {"file by absolute name", H + "Files: File: /etc/passwd Done END\nTheEnd\n", "Error in Files:", "Invalid filename"},
      {"file name at the end", H + "Sounds: File:\n", "Error in Sounds:", "End of file"},
      {"file list at the end", H + "Sounds: File: a.wav Done\n", "Error in Sounds:", "End of file"},
      {"41 files", H + "Sounds: File: a.wav " + times("Done ", 41) + "END\nTheEnd\n", "Error in Sounds:", "Too many files"},
      {"missing bitmap", H + "Images: File: gone.bmp Done END\nTheEnd\n", "Error in Images:", "Missing file"},
      {"unreadable bitmap", H + "Images: File: broken.bmp Done END\nTheEnd\n", "Error in Images:", "Cannot load bitmap"},
      {"missing sound", H + "Sounds: File: gone.wav Done END\nTheEnd\n", "Error in Sounds:", "Cannot compress file"},
      {"missing placeholder file", H + "Files: Done END\nTheEnd\n", "Error in Files:", "Cannot compress file"},
      {"word of 200 characters", H + std::string(200, 'a') + "\nTheEnd\n", "Error in " + std::string(24, 'a') + "...", "Word too long"},
      {"word of 200 characters in a section", H + "Style: " + std::string(200, 'a') + "\nTheEnd\n", "Error in Style:", "Word too long"},
      {"text too long for its record", H + "Style: \"" + std::string(150, 'a') + " " + std::string(150, 'b') + "\"\nTheEnd\n", "Error in Style:", "Text too long"},
  };
  for (const Case& c : cases) {
    // Old output and template are written anew for each case. They are asserted so that a failed
    // write is not taken for a failed compile.
    ASSERT_TRUE(box.write("t.sty", previous));
    ASSERT_TRUE(box.write("t.stt", c.text));
    // Listed after both files exist and before compiling, so the later comparison shows only what
    // the compiler adds or removes.
    const std::vector<std::string> before = box.list();
    MessageLines msg;
    EXPECT_FALSE(compileTemplate(box.path("t.stt"), msg)) << c.name;
    EXPECT_EQ(msg.line1, c.line1) << c.name;
    EXPECT_EQ(msg.line2, c.line2) << c.name;
    // Faults within the template leave box off; the checks made before any section, and a failed
    // write, turn it on.
    EXPECT_FALSE(msg.box) << c.name;
    EXPECT_EQ(fixtures::readFile(box.path("t.sty")), previous) << c.name << ": the previous output is kept";
    EXPECT_EQ(box.list(), before) << c.name << ": nothing is left behind";
  }
}

TEST(CompileTemplate, ChecksBeforeAnySection) {
  Sandbox box;
  // The content would compile, so the name alone is the reason for refusal.
  box.write("t.txt", H + "TheEnd\n");
  box.write(".stt", H + "TheEnd\n");
  struct Case {
    std::string path;
    const char* line2;
  };
  // The first three names fail on the extension: another one, the letters without a dot, and an
  // extension with nothing before it. The last two pass that check and fail on opening, because
  // one does not exist and the other is a folder.
  std::vector<Case> cases = {
      {box.path("t.txt"), "Invalid Filename (must be *.stt)"},
      {"stt", "Invalid Filename (must be *.stt)"},
      {".stt", "Invalid Filename (must be *.stt)"},
      {box.path("gone.stt"), "Cannot Open File"},
      {box.dir() + "/sub.stt", "Cannot Open File"},
  };
  ::mkdir(box.path("sub.stt").c_str(), 0755);
  for (const Case& c : cases) {
    MessageLines msg;
    EXPECT_FALSE(compileTemplate(c.path, msg)) << c.path;
    // These messages go to a box and have plain "Error" as first line, since no section has been
    // reached that could be named.
    EXPECT_TRUE(msg.box) << c.path;
    EXPECT_EQ(msg.line1, "Error") << c.path;
    EXPECT_EQ(msg.line2, c.line2) << c.path;
  }
  // The failed open must not have created an output beside the absent template.
  EXPECT_FALSE(isRegularFile(box.path("gone.sty")));
}

TEST(CompileTemplate, FailedWriteKeepsThePreviousOutput) {
  Sandbox box;
  // A template that compiles, which leaves writing as the only step that can fail.
  box.write("t.stt", H + "Style: Fine\nTheEnd\n");
  box.write("t.sty", std::string("old"));
  // The setting is static, so it acts on the file the compiler opens by itself.
  AtomicFile::injectFailureAfter(10);
  MessageLines msg;
  bool ok = compileTemplate(box.path("t.stt"), msg);
  // Switched off before the checks; left on, it would spoil writes in later tests.
  AtomicFile::injectFailureAfter(-1);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(msg.box);
  EXPECT_EQ(msg.line2, "Unable to write the file");
  EXPECT_EQ(fixtures::readFile(box.path("t.sty")), (std::vector<uint8_t>{'o', 'l', 'd'}));
  // Exactly two names: the unfinished new file has been removed as well.
  EXPECT_EQ(box.list(), (std::vector<std::string>{"t.stt", "t.sty"}));
}

TEST(CompileTemplate, FailureWithoutPreviousOutputLeavesNoFile) {
  Sandbox box;
  // Fails for want of TheEnd, after a section that is good in itself.
  box.write("t.stt", H + "Style: x\n");
  MessageLines msg;
  EXPECT_FALSE(compileTemplate(box.path("t.stt"), msg));
  // There was no t.sty before, so there must be none now, not even an empty one.
  EXPECT_EQ(box.list(), (std::vector<std::string>{"t.stt"}));
}

// What a successful compilation writes: directory, sections in template order,
// sheets, sprite and object tables, file lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/bytes.h"
#include "format/imagerecord.h"
#include "common/zlibx.h"
#include "editor/compilers/stylecompiler.h"
#include "tests/editor/compiler_sandbox.h"

using fixtures::Sandbox;

namespace {

// Each quote inside the literal reaches the template; the quotes make the four words one text,
// which comes back from the file without them.
const std::string H = "Header: \"Frugon Mimblet Level Editor\"\n";

// What one compile wrote: the raw file and its 14 directory offsets. dir stays empty when the file
// is too short, so tests assert its size before they index it.
struct Compiled {
  std::vector<uint8_t> bytes;
  std::vector<uint32_t> dir;
};

// Writes the text as t.stt, compiles it and reads back t.sty from the same folder. The first four
// bytes of the file give the offset of the directory, which is 14 offsets of four bytes, 56 in
// all, at the very end. The expectations here do not stop the caller, which has to check dir
// itself.
Compiled compile(const Sandbox& box, const std::string& text) {
  Compiled c;
  box.write("t.stt", text);
  MessageLines msg;
  EXPECT_TRUE(compileTemplate(box.path("t.stt"), msg)) << msg.line1 << " / " << msg.line2;
  c.bytes = fixtures::readFile(box.path("t.sty"));
  // 60 is the leading offset (4) plus the directory (56); loading from anything shorter could run
  // off the buffer.
  if (c.bytes.size() < 60) return c;
  uint32_t at = loadU32(c.bytes.data());
  EXPECT_EQ(at + 56, c.bytes.size()) << "the directory closes the file";
  for (int i = 0; i < 14 && at + 56 <= c.bytes.size(); ++i) c.dir.push_back(loadU32(&c.bytes[at + 4 * i]));
  return c;
}

// One file-list entry: its number and the bytes it holds (a decoded page or
// the inflated file).
struct ListEntry {
  int number;
  // For a bitmap the decoded pixels are in page and file stays empty; for other files it is the
  // other way round.
  bool image;
  Page page;
  std::vector<uint8_t> file;
};

// Decodes the list behind one directory entry: a byte 1, a one-byte count, then for each item its
// number and a record. The at() call throws on an empty directory instead of reading past it.
std::vector<ListEntry> readList(const Compiled& c, int entry) {
  std::vector<ListEntry> out;
  MemInStream in(c.bytes.data(), c.bytes.size());
  in.seek(c.dir.at(static_cast<size_t>(entry)));
  EXPECT_EQ(in.u8(), 1);
  int n = in.u8();
  // The count comes from the file, so the stream state is tested too and a short list ends the
  // loop early.
  for (int i = 0; i < n && in.ok(); ++i) {
    ListEntry e;
    e.number = in.u8();
    uint64_t here = in.tell();
    uint8_t version = in.u8();
    // A sound record is version 1 followed by C and U; an image record is
    // version 1 followed by width and height. Tell them apart by decoding.
    in.seek(here);
    Page p;
    // The decoder is tried first, on a fresh page, because the leading 1 is the same for both
    // kinds of record.
    if (decodeImageRecord(in, false, p)) {
      e.image = true;
      e.page = std::move(p);
    } else {
      // The failed decode has used up bytes and may have left the stream in error. Without the
      // reset the loop would stop here and the final check would fail.
      in.clearError();
      in.seek(here);
      EXPECT_EQ(version, 1);
      // The seek went back to the version byte, so it has to be passed again before the lengths.
      in.u8();
      // The compressed length is stored first, then the inflated one. Each declarator is finished
      // before the next starts, so the two reads keep that order.
      uint32_t cl = in.u32(), ul = in.u32();
      std::vector<uint8_t> packed(cl);
      in.read(packed.data(), cl);
      EXPECT_TRUE(zInflateExact(packed.data(), cl, ul, e.file));
    }
    out.push_back(std::move(e));
  }
  EXPECT_TRUE(in.ok());
  return out;
}

// FileLists also compares a Pal8 bitmap with this Rgb24 page, so that sheet's colours must come
// out alike through both kinds.
Page pageOf(const fixtures::Rgb& img) { return fixtures::expectedPage(img, fixtures::BmpKind::Rgb24); }

}  // namespace

TEST(CompiledStyle, SectionsComeInTemplateOrder) {
  Sandbox box;
  box.addStandardFiles();
  // The sections are deliberately not in directory order: author, header, sounds, style, graphics.
  // The C: text should leave no trace, and nothing after TheEnd is read as a section.
  Compiled c = compile(box, "C: \"a comment of words\"\nAuthor: \"A. N. Author\"\n" + H +
                                "Sounds: END\nStyle: Caves\nGraphics: sheet.bmp END\nTheEnd\nignored\n");
  ASSERT_EQ(c.dir.size(), 14u);
  // Offset 4 is directly behind the leading directory offset, so the comment section wrote no
  // bytes and the author comes first.
  EXPECT_EQ(c.dir[2], 4u);
  EXPECT_LT(c.dir[2], c.dir[0]);
  EXPECT_LT(c.dir[0], c.dir[11]);
  EXPECT_LT(c.dir[11], c.dir[1]);
  EXPECT_LT(c.dir[1], c.dir[8]);
  // A section the template does not name keeps offset 0, which no real section can have because
  // the file starts with the directory offset.
  for (int absent : {3, 4, 5, 6, 7, 10, 12, 13}) EXPECT_EQ(c.dir[static_cast<size_t>(absent)], 0u) << absent;
  // Entry 9 holds the directory's own position, the same value as the first four bytes.
  EXPECT_EQ(c.dir[9], loadU32(c.bytes.data()));
  MemInStream in(c.bytes.data(), c.bytes.size());
  in.seek(c.dir[2]);
  EXPECT_EQ(in.countedString(), "A. N. Author");
  in.seek(c.dir[0]);
  EXPECT_EQ(in.countedString(), "Frugon Mimblet Level Editor");
  in.seek(c.dir[1]);
  EXPECT_EQ(in.countedString(), "Caves");
  in.seek(c.dir[11]);
  EXPECT_EQ(in.u8(), 1);
  // An empty list is still written: the byte 1, then a count of 0.
  EXPECT_EQ(in.u8(), 0);
}

TEST(CompiledStyle, SheetSpritesAndObjectRecords) {
  Sandbox box;
  box.addStandardFiles();
  // Objects: is the only section after the header, so its data runs up to the directory. The
  // entries mix upper and lower case, leave out fields and change their order, while the records
  // expected below have a fixed layout.
  Compiled c = compile(box, H +
      "Objects: sheet.bmp\n"
      "  Handle: Point: 3 -4 Frame: 1 thru 2 Rect: 9 9 9 9 Done\n"  // other tokens are skipped
      "  stray words between entries\n"
      "  Handle: Frame: 3 thru 1 Done\n"                              // written unchanged
      "  Metal: Frame: 4 only Done\n"
      "  Window: Frame: 0 thru 1 Point: 5 6 Done\n"
      "  activate: frame: 2 THRU 3 rect: -1 -2 30 40 type: teleporter sound: 7 point: 8 9 done\n"
      "  Constant: Circle: 10 11 12 Type: Splat Frame: 4 only Done\n"
      "END\nTheEnd\n");
  ASSERT_EQ(c.dir.size(), 14u);
  MemInStream in(c.bytes.data(), c.bytes.size());
  in.seek(c.dir[7]);
  // 1 means the sheet is stored in the file; a link to another style starts with 2.
  ASSERT_EQ(in.u8(), 1) << "inline sheet";
  Page sheet;
  ASSERT_TRUE(decodeImageRecord(in, false, sheet));
  EXPECT_EQ(sheet.pixels, pageOf(fixtures::makeSheet(32, 24, fixtures::kSheetKey, fixtures::sheetRects())).pixels);

  EXPECT_EQ(in.u8(), 1);
  // The count is asserted because the loop below reads exactly five sprites, and a different
  // number would shift everything after them.
  ASSERT_EQ(in.u16(), 5);
  // Sprites in scan order: by top row, then left column.
  std::vector<std::vector<int>> want = {{20, 1, 31, 12}, {2, 2, 10, 9}, {14, 2, 15, 3}, {3, 14, 7, 22}, {12, 16, 30, 18}};
  for (int i = 0; i < 5; ++i) {
    // Each sprite repeats its own index ahead of the rectangle. The one at top row 1 becomes
    // sprite 0 although sheetRects() lists it third; the two at row 2 are ordered by left column,
    // 2 before 14.
    EXPECT_EQ(in.u16(), i);
    // Braces evaluate from left to right, so the four reads arrive as left, top, right, bottom;
    // function arguments would not promise that.
    std::vector<int> r = {in.u16(), in.u16(), in.u16(), in.u16()};
    EXPECT_EQ(r, want[static_cast<size_t>(i)]) << "sprite " << i;
  }

  EXPECT_EQ(in.u8(), 1);
  EXPECT_EQ(in.u16(), 6) << "records";
  // Six entries were written. Leaving out the two handles and the metal gives the 3: window,
  // activator and constant.
  EXPECT_EQ(in.u16(), 3) << "definitions";
  // All bytes from here to the directory are compared at once, so a field too many or too few
  // fails as well as a wrong value.
  std::vector<uint8_t> rest(c.bytes.begin() + static_cast<long>(in.tell()), c.bytes.begin() + c.dir[9]);
  ByteWriter w;
  // First handle: frames 1 to 2, then the point 3, -4. The four numbers of its Rect: appear
  // nowhere.
  w.u8(1), w.u16(1), w.u16(2), w.s16(3), w.s16(-4);
  // Without Point: both coordinates are 0, and the frames stay 3 then 1.
  w.u8(1), w.u16(3), w.u16(1), w.s16(0), w.s16(0);
  // "4 only" is stored as first and last frame 4.
  w.u8(20), w.u16(4), w.u16(4);
  w.u8(2), w.u16(0), w.u16(1), w.s16(5), w.s16(6);
  // The sound 7 stands last in the record although the template gives it before the point: the
  // layout decides the order, not the text.
  w.u8(3), w.u8(6), w.u16(2), w.u16(3), w.s16(-1), w.s16(-2), w.s16(30), w.s16(40), w.s16(8), w.s16(9), w.u8(7);
  // A circle shares the four rectangle fields: 10, 11, 12, and then -9999 in the fourth. The point
  // and sound that the entry leaves out are written as 0.
  w.u8(4), w.u8(13), w.u16(4), w.u16(4), w.s16(10), w.s16(11), w.s16(12), w.s16(-9999), w.s16(0), w.s16(0), w.u8(0);
  EXPECT_EQ(rest, w.data());
}

TEST(CompiledStyle, LinksCarryTheirObjectList) {
  Sandbox box;
  box.addStandardFiles();
  // The linked files hold no style at all and the compile still succeeds, so a link does not
  // depend on their content.
  box.write("Other.sty", std::string("any content"));
  ::mkdir(box.path("sub").c_str(), 0755);
  box.write("sub/deep.sty", std::string("x"));
  // The first name differs from the file on disk in case only, and the second uses a forward
  // slash, to show what is looked up and what is stored.
  Compiled c = compile(box, H + "Standards: other.STY\nWindow: Frame: 1 only Done END\n"
                                "Pibbets: sub/deep.sty END\nTheEnd\n");
  ASSERT_EQ(c.dir.size(), 14u);
  MemInStream in(c.bytes.data(), c.bytes.size());
  in.seek(c.dir[3]);
  // After the 2 and the name comes the same object list that follows an inline sheet: here one
  // record and one definition.
  EXPECT_EQ(in.u8(), 2);
  EXPECT_EQ(in.countedString(), "other.STY") << "the name as the template writes it";
  EXPECT_EQ(in.u8(), 1);
  EXPECT_EQ(in.u16(), 1);
  EXPECT_EQ(in.u16(), 1);
  in.seek(c.dir[6]);
  EXPECT_EQ(in.u8(), 2);
  EXPECT_EQ(in.countedString(), "sub\\deep.sty") << "folders are separated by backslashes";
  EXPECT_TRUE(in.ok());
}

TEST(CompiledStyle, FileLists) {
  Sandbox box;
  box.addStandardFiles();
  fixtures::Rgb one = fixtures::makeSheet(6, 4, 0x000000, {{1, 1, 3, 2}});
  fixtures::Rgb six = fixtures::makeSheet(5, 5, 0x102030, {{0, 4, 5, 5}});
  box.write("one.bmp", fixtures::makeBmp(one, fixtures::BmpKind::Rgb24));
  box.write("six.bmp", fixtures::makeBmp(six, fixtures::BmpKind::Pal8));
  std::string forty;
  // Numbers run 0, 1, 2, 0 and so on. No entry has a File: of its own, so each takes a.wav, named
  // once before them.
  for (int i = 0; i < 40; ++i) forty += "Number: " + std::to_string(i % 3) + " Done\n";
  // Number and file both stay in force until replaced. In Music: the second Done repeats number 3
  // with the same file, and the third keeps the 3 while the file changes. 40 sounds is the most
  // that compiles; the failure tests show 41 being refused.
  Compiled c = compile(box, H +
      "Images: Number: 1 File: one.bmp Done Number: 6 File: six.bmp Done Number: 1 Done END\n"
      "Music: File: M.MID Number: 3 Done Done File: a.wav Done END\n"
      "Sounds: File: a.wav " + forty + "END\n"
      "Files: Number: 40 File: notes.txt Done File: sheet.bmp Done END\nTheEnd\n");
  ASSERT_EQ(c.dir.size(), 14u);

  auto images = readList(c, 12);
  ASSERT_EQ(images.size(), 3u);
  EXPECT_EQ(images[0].number, 1);
  EXPECT_EQ(images[1].number, 6);
  EXPECT_EQ(images[2].number, 1);
  EXPECT_EQ(images[0].page.pixels, pageOf(one).pixels);
  EXPECT_EQ(images[1].page.pixels, pageOf(six).pixels);
  EXPECT_EQ(images[2].page.pixels, pageOf(six).pixels) << "a Done without File: repeats the last file";

  auto music = readList(c, 10);
  ASSERT_EQ(music.size(), 3u);
  std::vector<uint8_t> midi = fixtures::makeMidi(), wav = fixtures::makeWav(200);
  EXPECT_EQ(music[0].number, 3);
  EXPECT_EQ(music[0].file, midi) << "names resolve without regard to case";
  EXPECT_EQ(music[1].number, 3);
  EXPECT_EQ(music[1].file, midi);
  EXPECT_EQ(music[2].number, 3);
  EXPECT_EQ(music[2].file, wav);

  auto sounds = readList(c, 11);
  ASSERT_EQ(sounds.size(), 40u) << "40 entries compile";
  // Entry 39 has number 0 (39 = 3 * 13), so numbers may repeat within a list.
  for (int i = 0; i < 40; ++i) EXPECT_EQ(sounds[static_cast<size_t>(i)].number, i % 3);

  auto files = readList(c, 13);
  ASSERT_EQ(files.size(), 2u);
  // 40 is also the highest number taken; the failure tests refuse 41.
  EXPECT_EQ(files[0].number, 40);
  EXPECT_EQ(files[0].file, std::vector<uint8_t>({'p', 'l', 'a', 'i', 'n', ' ', 't', 'e', 'x', 't', '\n'}));
  EXPECT_TRUE(files[1].image) << "bitmaps in Files: are image records";
}

TEST(CompiledStyle, CrLfTemplateGivesTheSameFile) {
  Sandbox box;
  box.addStandardFiles();
  // One line break lies inside the quoted style text, so the two files agree only if breaks within
  // a text are treated alike too.
  const std::string lf = H + "Style: \"Two\nLines\"\nObjects: sheet.bmp\nActivate: Frame: 1 thru 3 Type: Exit Done\nEND\n"
                             "Sounds: File: a.wav Done END\nTheEnd\n";
  std::string crlf;
  for (char ch : lf) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  Compiled a = compile(box, lf);
  // This overwrites the first t.sty, whose bytes are already held in a.
  Compiled b = compile(box, crlf);
  // Two failed compiles would both give empty bytes and compare equal.
  EXPECT_FALSE(a.bytes.empty());
  EXPECT_EQ(a.bytes, b.bytes);
}

TEST(CompiledStyle, EveryBitmapKindGivesTheSameSheet) {
  Sandbox box;
  fixtures::Rgb img = fixtures::makeSheet(13, 7, 0xF800F8, {{1, 1, 5, 6}, {7, 2, 12, 4}});
  // Red, green and blue differ (0x12, 0x34, 0x56), so a kind that swapped channels would show up.
  img.px[20] = 0x123456;
  for (fixtures::BmpKind kind : fixtures::kAllBmpKinds) {
    box.write("k.bmp", fixtures::makeBmp(img, kind));
    Compiled c = compile(box, H + "Graphics: k.bmp END\nTheEnd\n");
    ASSERT_EQ(c.dir.size(), 14u) << fixtures::bmpKindName(kind);
    MemInStream in(c.bytes.data(), c.bytes.size());
    // The extra 1 passes the byte that marks an inline sheet, and the image record starts behind
    // it.
    in.seek(c.dir[8] + 1);
    Page sheet;
    ASSERT_TRUE(decodeImageRecord(in, false, sheet)) << fixtures::bmpKindName(kind);
    // The expected page is worked out for each kind, so a kind is compared with its own result and
    // not with another kind's.
    EXPECT_EQ(sheet.pixels, fixtures::expectedPage(img, kind).pixels) << fixtures::bmpKindName(kind);
  }
}

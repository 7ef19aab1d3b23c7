// The directory of a style file (14 absolute section offsets at the end of
// the file, its position in the u32 at offset 0) and the walk of its
// sections: text sections, the head of a sprite-set section and the entries
// of a file-list section.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/bytes.h"

// Directory entries; 0 marks an absent section.
enum : int {
  STY_DIR_HEADER = 0,
  STY_DIR_STYLE = 1,
  STY_DIR_AUTHOR = 2,
  STY_DIR_STANDARDS = 3,
  STY_DIR_SKETCHES = 4,
  STY_DIR_ERASERS = 5,
  STY_DIR_PIBBETS = 6,
  STY_DIR_OBJECTS = 7,
  STY_DIR_GRAPHICS = 8,
  STY_DIR_SELF = 9,
  STY_DIR_MUSIC = 10,
  STY_DIR_SOUNDS = 11,
  STY_DIR_IMAGES = 12,
  STY_DIR_FILES = 13,
  STY_DIR_COUNT = 14,
};

struct StyleDirectory {
  std::array<uint32_t, STY_DIR_COUNT> entry{};

  uint32_t operator[](int e) const { return entry[static_cast<size_t>(e)]; }
  bool has(int e) const { return e >= 0 && e < STY_DIR_COUNT && entry[static_cast<size_t>(e)] != 0; }
  void clear() { entry.fill(0); }
  // Reads the u32 at 0 and the entries there. False on a stream error; the
  // entries then hold what was read before it (0 after it).
  bool read(InStream& in);
  // Sets the self entry to the present end of out, stores it at offset 0 and
  // appends the entries.
  void write(ByteWriter& out);
  // Seeks to a present section. False for an absent one or a failed seek.
  bool seek(InStream& in, int e) const;
};

// Reads the counted string of the text section e. False (text unchanged)
// when the section is absent or unreadable.
bool readTextSection(InStream& in, const StyleDirectory& dir, int e, std::string& text);

// Forms of a sprite-set section: the sheet and its tables inline, or the
// name of another style whose section of the same entry is used instead.
enum : int { SET_FORM_INLINE = 1, SET_FORM_LINK = 2 };
// Reads the form byte at the stream position and, for a link, the name.
// False on a stream error; any form is returned as read.
bool readSpriteSetHead(InStream& in, int& form, std::string& link);

// The two kinds of record a file list holds.
enum class ListRecord { Image, Packed };

// One entry of a file-list section: its number, where its record starts and
// ends, and whether the whole record lies in the data.
struct FileListEntry {
  int number = 0;
  uint64_t start = 0;
  uint64_t end = 0;
  bool whole = false;
};

// Reads the u8 version (1) and u8 count at the stream position.
bool readFileListHead(InStream& in, int& count);
// Lists the entries of the file-list section at the stream position, each
// record skipped by its own lengths. The list ends at the first record that
// does not lie whole in the data (which is listed with whole = false) or at
// a number that cannot be read. False when the head is unreadable.
bool readFileList(InStream& in, ListRecord kind, std::vector<FileListEntry>& entries);
// Writes the head of a file list with count 0; the count is patched by
// patchFileListCount with the offset this returns.
size_t writeFileListHead(ByteWriter& out);
void patchFileListCount(ByteWriter& out, size_t at, int count);

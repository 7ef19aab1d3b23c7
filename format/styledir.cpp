/*
 * Finds the sections of a style file through its directory of absolute offsets and reads or writes
 * the heads and lists inside them.
 */
#include "format/styledir.h"

#include "format/imagerecord.h"
#include "format/packedfile.h"

// Stream errors are tested once, after the last entry.
bool StyleDirectory::read(InStream& in) {
  in.seek(0);
  uint32_t at = in.u32();
  in.seek(at);
  for (uint32_t& e : entry) e = in.u32();
  return in.ok();
}

void StyleDirectory::write(ByteWriter& out) {
  // Set before the loop, since this entry is itself written. With 5000 bytes in out, it and offset
  // 0 both receive 5000, and the file ends at 5056.
  entry[STY_DIR_SELF] = static_cast<uint32_t>(out.size());
  out.patchU32(0, entry[STY_DIR_SELF]);
  for (uint32_t e : entry) out.u32(e);
}

bool StyleDirectory::seek(InStream& in, int e) const { return has(e) && in.seek(entry[static_cast<size_t>(e)]); }

bool readTextSection(InStream& in, const StyleDirectory& dir, int e, std::string& text) {
  if (!dir.seek(in, e)) return false;
  std::string t = in.countedString();
  if (!in.ok()) return false;
  text = std::move(t);
  return true;
}

bool readSpriteSetHead(InStream& in, int& form, std::string& link) {
  form = in.u8();
  if (!in.ok()) return false;
  // For other forms link keeps the value it had.
  if (form == SET_FORM_LINK) link = in.countedString();
  return in.ok();
}

bool readFileListHead(InStream& in, int& count) {
  uint8_t version = in.u8();
  count = in.u8();
  return in.ok() && version == 1;
}

bool readFileList(InStream& in, ListRecord kind, std::vector<FileListEntry>& entries) {
  entries.clear();
  int count = 0;
  if (!readFileListHead(in, count)) return false;
  for (int i = 0; i < count; ++i) {
    FileListEntry e;
    e.number = in.u8();
    if (!in.ok()) break;
    // The start lies after the number byte, at the record itself.
    e.start = in.tell();
    e.whole = kind == ListRecord::Image ? skipImageRecord(in) : skipPackedRecord(in);
    e.end = in.tell();
    entries.push_back(e);
    // Without a whole record the place of the next entry is unknown.
    if (!e.whole) break;
  }
  return true;
}

size_t writeFileListHead(ByteWriter& out) {
  out.u8(1);
  out.u8(0);
  // The offset of the count byte just written.
  return out.size() - 1;
}

// The count is a single byte, so it must lie within 0..255.
void patchFileListCount(ByteWriter& out, size_t at, int count) { out.data()[at] = static_cast<uint8_t>(count); }

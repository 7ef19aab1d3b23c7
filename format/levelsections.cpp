/*
 * Reads and writes the sections of a level that are not images, each as a fixed sequence of fields
 * with no tags or padding. A reader and its writer must therefore agree on order and widths, and a
 * change to one needs the same change in the other. Readers detect short data through the stream's
 * error state, while splitHints works on text already read and only returns index pairs into it.
 */
#include "format/levelsections.h"

#include <algorithm>

#include "format/limits.h"

bool readHeaderSection(InStream& in) { return in.countedString() == kIdentificationText && in.ok(); }

void writeHeaderSection(ByteWriter& out) {
  out.u8(1);
  out.countedString(kIdentificationText);
}

bool readStyleSection(InStream& in, std::string& styleName) {
  std::string n = in.countedString();
  in.u16();
  in.u16();
  if (!in.ok()) return false;
  styleName = std::move(n);
  return true;
}

bool writeStyleSection(ByteWriter& out, const std::string& styleName) {
  out.u8(1);
  if (!out.countedString(styleName)) return false;
  out.u16(0);
  out.u16(0);
  return true;
}

bool readLevelName(InStream& in, std::string& name) {
  std::string n = in.countedString();
  if (!in.ok()) return false;
  name = std::move(n);
  return true;
}

bool readStatsSection(InStream& in, LevelStatsRecord& s) {
  auto text = [&in](std::string& field) {
    std::string v = in.countedString();
    if (in.ok()) field = std::move(v);
    return in.ok();
  };
  auto number = [&in](int& field, int bytes) {
    int v = bytes == 1 ? in.u8() : in.u16();
    if (in.ok()) field = v;
    return in.ok();
  };
  if (!text(s.name) || !text(s.author)) return false;
  const uint32_t colour = in.u32();
  if (!in.ok()) return false;
  s.colour = colour;
  // Tells a stored colour of 0 from a colour that was never reached.
  s.colourRead = true;
  // The && chain is the field order of the file and stops at the first short read, so fields after
  // it keep their earlier values.
  return number(s.width, 2) && number(s.height, 2) && number(s.pibbetCount, 1) && number(s.toSave, 1) &&
         number(s.releaseRate, 1) && number(s.minutes, 1) && number(s.seconds, 1) && number(s.viewX, 2) &&
         number(s.viewY, 2) && number(s.music, 1) && text(s.intro) && text(s.hints);
}

bool writeStatsSection(ByteWriter& out, const LevelStatsRecord& s) {
  // Clamping before the cast keeps 300 from wrapping to 44 and -1 from becoming 255.
  auto u8 = [&](int v) { out.u8(static_cast<uint8_t>(std::clamp(v, 0, 255))); };
  auto u16 = [&](int v) { out.u16(static_cast<uint16_t>(std::clamp(v, 0, 65535))); };
  out.u8(1);
  bool fits = out.countedString(s.name) && out.countedString(s.author);
  out.u32(s.colour);
  u16(s.width);
  u16(s.height);
  u8(s.pibbetCount);
  u8(s.toSave);
  u8(s.releaseRate);
  u8(s.minutes);
  u8(s.seconds);
  u16(s.viewX);
  u16(s.viewY);
  u8(s.music);
  return out.countedString(s.intro) && out.countedString(s.hints) && fits;
}

// Each pass takes one hint: the inner loop collects non-empty lines, then the empty line after
// them is stepped over. In "A CR LF B CR LF CR LF C" the first pass stops at index 6 and stores
// (0, 5), the second starts at 8 and stores (8, 9), and the third finds no line and returns. Text
// that opens with a CR holds no hints.
std::vector<std::pair<int, int>> splitHints(const std::string& hints, int maxHints) {
  std::vector<std::pair<int, int>> spans;
  const size_t n = hints.size();
  if (n == 0 || hints[0] == '\r') return spans;

  // The index just after the CR that ends the line at pos (n when none follows).
  auto lineEnd = [&](size_t pos) {
    size_t cr = hints.find('\r', pos);
    return cr == std::string::npos ? n : cr + 1;
  };
  size_t pos = 0;
  for (;;) {
    const size_t start = pos;
    size_t end = pos;
    bool consumed = false;
    while (pos < n && hints[pos] != '\r') {
      end = lineEnd(pos);
      pos = std::min(end + 1, n);  // past the LF
      consumed = true;
    }
    // The empty line that separates two hints (or the end of the text).
    pos = pos < n ? std::min(lineEnd(pos) + 1, n) : n;
    // Hints beyond maxHints are still walked over but not stored.
    if (end > start && static_cast<int>(spans.size()) < maxHints)
      spans.emplace_back(static_cast<int>(start), static_cast<int>(end));
    // A pass without a line means a second empty line or the end of the text; it also guarantees
    // that the loop ends.
    if (!consumed) return spans;
  }
}

bool readToolsSection(InStream& in, std::array<int, kSkillCount>& counts) {
  counts.fill(0);
  const int pairs = in.u8();
  for (int i = 0; i < pairs && in.ok(); ++i) {
    const int skill = in.u8();
    // Read before the index is tested, so that a skipped pair does not shift the ones after it.
    // When an index occurs twice, the later pair wins.
    const int uses = in.u8();
    if (in.ok() && skill < kSkillCount) counts[static_cast<size_t>(skill)] = uses;
  }
  return in.ok();
}

// Writes a pair for each skill, unused ones included, so the count is fixed.
void writeToolsSection(ByteWriter& out, const std::array<int, kSkillCount>& counts) {
  out.u8(1);
  out.u8(kSkillCount);
  for (int i = 0; i < kSkillCount; ++i) {
    out.u8(static_cast<uint8_t>(i));
    out.u8(static_cast<uint8_t>(std::clamp(counts[static_cast<size_t>(i)], 0, 255)));
  }
}

bool readPlacedFields(InStream& in, ObjRecordSt& rec) {
  rec.x = in.s16();
  rec.y = in.s16();
  rec.flipLR = in.u8() != 0;
  rec.flipUD = in.u8() != 0;
  rec.fake = in.u8() != 0;
  rec.drawInBack = in.u8() != 0;
  rec.data = in.u16();
  return in.ok();
}

bool readBoxFields(InStream& in, ObjRecordSt& rec) {
  rec.left = in.s16();
  rec.top = in.s16();
  rec.right = in.s16();
  rec.bottom = in.s16();
  return in.ok();
}

bool readObjectRecord(InStream& in, ObjRecordSt& rec) {
  // Cleared first so that fields of another class do not keep values from an earlier record.
  rec = ObjRecordSt{};
  rec.recordClass = in.u16();
  if (!in.ok()) return false;
  switch (rec.recordClass) {
    case OBJREC_END: return true;
    case OBJREC_STYLE_OBJECT: rec.definition = in.u16(); return readPlacedFields(in, rec);
    case OBJREC_BOX: rec.boxType = in.u16(); return readBoxFields(in, rec);
    // Records carry no length, so nothing after an unknown class could be located.
    default: return false;
  }
}

// The fields follow the order and widths of readPlacedFields and readBoxFields.
void writeObjectRecord(ByteWriter& out, const ObjRecordSt& rec) {
  out.u16(static_cast<uint16_t>(rec.recordClass));
  if (rec.recordClass == OBJREC_STYLE_OBJECT) {
    out.u16(static_cast<uint16_t>(rec.definition));
    out.s16(static_cast<int16_t>(rec.x));
    out.s16(static_cast<int16_t>(rec.y));
    out.u8(rec.flipLR ? 1 : 0);
    out.u8(rec.flipUD ? 1 : 0);
    out.u8(rec.fake ? 1 : 0);
    out.u8(rec.drawInBack ? 1 : 0);
    out.u16(static_cast<uint16_t>(rec.data));
  } else if (rec.recordClass == OBJREC_BOX) {
    out.u16(static_cast<uint16_t>(rec.boxType));
    out.s16(static_cast<int16_t>(rec.left));
    out.s16(static_cast<int16_t>(rec.top));
    out.s16(static_cast<int16_t>(rec.right));
    out.s16(static_cast<int16_t>(rec.bottom));
  }
}

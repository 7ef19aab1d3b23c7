/*
 * Converts the play options to and from a framed record with a magic and a version. Parser and
 * builder must handle the fields in the same order: save count, flags, last file, last level.
 */
#include "format/playoptions.h"

#include "common/bytes.h"
#include "format/checkedrecord.h"

namespace {

// ALL_FLAGS is the sum of the bits before it; a new flag must be added there too, or the parser
// refuses files that set it.
enum : uint8_t { KEEP_PAUSE = 1, STEP_KEY = 2, WHEEL = 4, MAP_CLICK = 8, ALL_FLAGS = 15 };

}  // namespace

bool parsePlayOptionsFile(std::span<const uint8_t> bytes, PlayOptionsFile& out, std::string& error) {
  std::span<const uint8_t> payload;
  if (!unframeRecordOf(bytes, kPlayOptionsMagic, kPlayOptionsVersion, payload, error)) return false;
  MemInStream in(payload);
  // Filled apart from out, which keeps its old value when parsing fails.
  PlayOptionsFile f;
  f.saveCount = in.u32();
  const uint8_t flags = in.u8();
  f.lastFile = readRecordText(in);
  f.lastLevel = in.u16();
  // An unknown bit, such as a flags byte of 16, or a leftover byte refuses the file.
  if (!in.ok() || (flags & ~ALL_FLAGS) || in.remaining() != 0) {
    error = "the options are damaged";
    return false;
  }
  f.skillKeepsPause = flags & KEEP_PAUSE;
  f.stepKey = flags & STEP_KEY;
  f.wheelChoosesSkill = flags & WHEEL;
  f.mapClickMovesView = flags & MAP_CLICK;
  out = std::move(f);
  return true;
}

bool buildPlayOptionsFile(const PlayOptionsFile& f, std::vector<uint8_t>& out) {
  // Checked before the cast to 16 bits, which would turn 65536 into 0.
  if (f.lastLevel < 0 || f.lastLevel > 0xFFFF) return false;
  ByteWriter w;
  w.u32(f.saveCount);
  w.u8(static_cast<uint8_t>((f.skillKeepsPause ? KEEP_PAUSE : 0) | (f.stepKey ? STEP_KEY : 0) |
                            (f.wheelChoosesSkill ? WHEEL : 0) | (f.mapClickMovesView ? MAP_CLICK : 0)));
  if (!writeRecordText(w, f.lastFile)) return false;
  w.u16(static_cast<uint16_t>(f.lastLevel));
  out = frameRecord(kPlayOptionsMagic, kPlayOptionsVersion, w.data());
  return true;
}

/*
 * Converts a replay to and from a framed record: first the level and the outcome, then the events.
 * Both directions put the head through validFile and each event through validEvent, carrying the
 * previous event's tick and early flag along to check the order. Results are built apart and
 * handed to out at the end, so a failure leaves it unchanged.
 */
#include "format/replayfile.h"

#include "common/bytes.h"
#include "format/checkedrecord.h"

namespace {

// Accepts a bare file name only: a folder part is refused with either slash, and so are the empty
// name and the two dot names.
bool validName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name != "." && name != "..";
}

// The kind byte's flag of an early event.
constexpr uint8_t kEarlyFlag = 0x80;

// Ticks may repeat but not fall. Early events must form one unbroken run at the front: after
// early, early, normal, a further early event is refused.
bool validEvent(const ReplayEvent& e, int previousTick, bool previousEarly) {
  if (e.tick < previousTick || (e.early && !previousEarly)) return false;
  switch (e.kind) {
    case ReplayEvent::Release:
      return e.rate >= 0 && e.rate <= 99;
    case ReplayEvent::Skill:
      return e.pibbet >= 0 && e.skill >= 0 && e.skill <= 7;
    case ReplayEvent::Nuke:
      return true;
  }
  // Reached by a kind value outside the enum.
  return false;
}

bool validFile(const ReplayFile& f) {
  const bool ended = f.endTick >= 0;
  // The outcome is either known in both fields or -1 in both: 900 with 12 passes, 900 with -1 does
  // not, nor does -2 with -1.
  return validName(f.level.fileName) && f.level.number >= 1 && f.level.number <= 0xFFFF &&
         f.events.size() <= kReplayMaxEvents && (ended ? f.endSaved >= 0 : f.endTick == -1 && f.endSaved == -1);
}

}  // namespace

bool parseReplayFile(std::span<const uint8_t> bytes, ReplayFile& out, std::string& error) {
  std::span<const uint8_t> payload;
  if (!unframeRecordOf(bytes, kReplayMagic, kReplayVersion, payload, error)) return false;
  MemInStream in(payload);
  ReplayFile f;
  f.level.fileName = readRecordText(in);
  const uint8_t isSet = in.u8();
  f.level.number = in.u16();
  f.level.name = readRecordText(in);
  f.level.size = in.u32();
  f.level.crc = in.u32();
  f.player = readRecordText(in);
  f.seed = in.u32();
  f.endTick = in.s32();
  f.endSaved = in.s32();
  const int count = in.u16();
  f.level.isSet = isSet == 1;
  // The count needs its own test, because validFile sees an event list that is still empty here.
  if (!in.ok() || isSet > 1 || !validFile(f) || count > kReplayMaxEvents) {
    error = "the level or the outcome it names is damaged";
    return false;
  }
  // A start of tick 0 refuses negative ticks, and a start of true lets the first event be early.
  int previous = 0;
  bool previousEarly = true;
  for (int i = 0; i < count; ++i) {
    ReplayEvent e;
    const uint8_t byte = in.u8();
    // The top bit is the early flag, the rest the kind: 0x81 is an early Skill.
    const uint8_t kind = byte & ~kEarlyFlag;
    e.early = (byte & kEarlyFlag) != 0;
    const uint32_t tick = in.u32();
    // A larger value would turn negative as an int.
    if (tick > 0x7FFFFFFF) in.fail();
    e.tick = static_cast<int>(tick);
    if (kind == ReplayEvent::Release) {
      e.rate = in.u8();
      e.x = in.s32();
      e.y = in.s32();
      const uint8_t flags = in.u8();
      if (flags > 3) in.fail();
      e.facingRight = flags & 1;
      e.gravityDown = flags & 2;
    } else if (kind == ReplayEvent::Skill) {
      e.pibbet = in.s32();
      e.skill = in.u8();
    } else if (kind != ReplayEvent::Nuke) {
      // The length of an event depends on its kind, so nothing after an unknown one could be read.
      in.fail();
    }
    e.kind = static_cast<ReplayEvent::Kind>(kind);
    if (!in.ok() || !validEvent(e, previous, previousEarly)) {
      error = "event " + std::to_string(i + 1) + " is damaged or out of order";
      return false;
    }
    previous = e.tick;
    previousEarly = e.early;
    f.events.push_back(e);
  }
  if (in.remaining() != 0) {
    error = "bytes follow the last event";
    return false;
  }
  out = std::move(f);
  return true;
}

bool buildReplayFile(const ReplayFile& f, std::vector<uint8_t>& out) {
  if (!validFile(f)) return false;
  ByteWriter w;
  if (!writeRecordText(w, f.level.fileName)) return false;
  w.u8(f.level.isSet ? 1 : 0);
  w.u16(static_cast<uint16_t>(f.level.number));
  if (!writeRecordText(w, f.level.name)) return false;
  w.u32(f.level.size);
  w.u32(f.level.crc);
  if (!writeRecordText(w, f.player)) return false;
  w.u32(f.seed);
  w.s32(f.endTick);
  w.s32(f.endSaved);
  // validFile has limited the events to kReplayMaxEvents, so the count fits in 16 bits.
  w.u16(static_cast<uint16_t>(f.events.size()));
  int previous = 0;
  bool previousEarly = true;
  for (const ReplayEvent& e : f.events) {
    // Checked before the event is written, so the casts below keep tick, rate and skill unchanged.
    if (!validEvent(e, previous, previousEarly)) return false;
    previous = e.tick;
    previousEarly = e.early;
    w.u8(static_cast<uint8_t>(e.kind | (e.early ? kEarlyFlag : 0)));
    w.u32(static_cast<uint32_t>(e.tick));
    if (e.kind == ReplayEvent::Release) {
      w.u8(static_cast<uint8_t>(e.rate));
      w.s32(e.x);
      w.s32(e.y);
      w.u8(static_cast<uint8_t>((e.facingRight ? 1 : 0) | (e.gravityDown ? 2 : 0)));
    } else if (e.kind == ReplayEvent::Skill) {
      w.s32(e.pibbet);
      w.u8(static_cast<uint8_t>(e.skill));
    }
  }
  out = frameRecord(kReplayMagic, kReplayVersion, w.data());
  return true;
}

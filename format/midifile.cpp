#include "format/midifile.h"

#include "common/bytes.h"

namespace {

// A variable-length number of at most four bytes.
bool readVarLen(InStream& in, uint32_t& value) {
  value = 0;
  for (int i = 0; i < 4; ++i) {
    uint8_t b = in.u8();
    if (!in.ok()) return false;
    value = (value << 7) | (b & 0x7F);
    if (!(b & 0x80)) return true;
  }
  return false;
}

// Lengths of the meta events whose size the player relies on. The tempo's
// three bytes are read; the others are skipped.
bool readMeta(InStream& in, uint8_t type, uint32_t len) {
  switch (type) {
    case 0x51: {  // tempo, in microseconds per quarter note
      if (len != 3) return false;
      uint8_t b[3];
      return in.read(b, 3) && (b[0] | b[1] | b[2]) != 0;
    }
    case 0x54: if (len != 5) return false; break;  // SMPTE offset
    case 0x58: if (len != 4) return false; break;  // time signature
    case 0x59: if (len != 2) return false; break;  // key signature
    default: break;
  }
  return in.skip(len);
}

// The events of one track, the stream holding the track's bytes alone.
bool checkTrack(InStream& in) {
  uint8_t running = 0;
  while (in.remaining() > 0) {
    uint32_t delta;
    if (!readVarLen(in, delta) || in.remaining() == 0) return false;
    uint8_t status = in.u8();
    if (!(status & 0x80)) {
      // Running status: the byte is the event's first data byte.
      if (!running) return false;
      status = running;
      in.seek(in.tell() - 1);
    }
    if (status == 0xFF) {
      uint8_t type = in.u8();
      uint32_t len;
      if (!in.ok() || !readVarLen(in, len) || len > in.remaining()) return false;
      if (!readMeta(in, type, len)) return false;
      if (type == 0x2F) return true;  // end of track
    } else if (status == 0xF0 || status == 0xF7) {
      uint32_t len;
      if (!readVarLen(in, len) || len > in.remaining()) return false;
      in.skip(len);
    } else if (status >= 0xF0) {
      return false;  // system common and real-time messages do not belong in files
    } else {
      running = status;
      uint64_t need = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
      if (need > in.remaining()) return false;
      in.skip(need);
    }
  }
  return true;
}

}  // namespace

MidiError checkMidiFile(const uint8_t* data, size_t size) {
  MemInStream in(data, size);
  const bool header = in.tag("MThd", 4);
  const uint32_t headerSize = in.u32be();
  const uint16_t format = in.u16be();
  const uint16_t tracks = in.u16be();
  const uint16_t division = in.u16be();
  if (!in.ok() || !header || headerSize != 6) return MidiError::NoHeader;
  if (format > 2) return MidiError::BadFormat;
  if (tracks == 0 || tracks > kMaxMidiTracks) return MidiError::BadTrackCount;
  if (format == 0 && tracks != 1) return MidiError::BadFormat;
  if (division == 0 || (division & 0x8000)) return MidiError::BadDivision;

  for (int t = 0; t < tracks; ++t) {
    if (in.remaining() < 8) return in.remaining() == 0 ? MidiError::MissingTrack : MidiError::ChunkPastEnd;
    const bool track = in.tag("MTrk", 4);
    const uint32_t len = in.u32be();
    if (!track) return MidiError::NotTrack;
    if (len > in.remaining()) return MidiError::ChunkPastEnd;
    MemInStream body(data + in.tell(), len);
    if (!checkTrack(body)) return MidiError::BadEvent;
    in.skip(len);
  }
  return MidiError::None;
}

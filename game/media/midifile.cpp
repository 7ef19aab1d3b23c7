/*
 * Validates a MIDI file held in memory and reports the first problem found, without building an
 * event list. checkMidiFile tests the header, then walks the track chunks in file order and hands
 * each body to checkTrack, which steps over the events by their lengths. The helpers take the
 * whole buffer with an absolute position and an exclusive end.
 */
#include "game/media/midifile.h"

#include <cstring>


namespace {

inline uint32_t be32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
inline uint16_t be16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

// A variable-length number of at most four bytes.
bool readVarLen(const uint8_t* p, size_t end, size_t& pos, uint32_t& value) {
  value = 0;
  for (int i = 0; i < 4; ++i) {
    if (pos >= end) return false;
    uint8_t b = p[pos++];
    // Seven bits per byte, high group first: 0x81 0x48 gives (1 << 7) | 0x48 = 200.
    value = (value << 7) | (b & 0x7F);
    if (!(b & 0x80)) return true;
  }
  return false;
}

// Lengths of the meta events whose size the player relies on.
bool metaLengthOk(uint8_t type, uint32_t len, const uint8_t* body) {
  switch (type) {
    case 0x51:  // tempo, in microseconds per quarter note
      // The length is tested first, so the three bytes are read only when the event really holds
      // them.
      return len == 3 && (body[0] | body[1] | body[2]) != 0;
    case 0x54:  // SMPTE offset
      return len == 5;
    case 0x58:  // time signature
      return len == 4;
    case 0x59:  // key signature
      return len == 2;
    default:
      return true;
  }
}

bool checkTrack(const uint8_t* p, size_t pos, size_t end) {
  // Zero means no channel status has been seen yet, so a track that opens with a data byte fails.
  // Meta and system exclusive events leave the value unchanged.
  uint8_t running = 0;
  while (pos < end) {
    uint32_t delta;
    if (!readVarLen(p, end, pos, delta)) return false;
    if (pos >= end) return false;
    uint8_t status = p[pos];
    if (status & 0x80) {
      ++pos;
    } else {
      if (!running) return false;
      status = running;
    }
    if (status == 0xFF) {
      if (pos >= end) return false;
      uint8_t type = p[pos++];
      uint32_t len;
      // Comparing with the bytes left, rather than adding len to pos, cannot overflow.
      if (!readVarLen(p, end, pos, len) || len > end - pos) return false;
      if (!metaLengthOk(type, len, p + pos)) return false;
      pos += len;
      if (type == 0x2F) return true;  // end of track
    } else if (status == 0xF0 || status == 0xF7) {
      uint32_t len;
      if (!readVarLen(p, end, pos, len) || len > end - pos) return false;
      pos += len;
    } else if (status >= 0xF0) {
      return false;  // system common and real-time messages do not belong in files
    } else {
      running = status;
      // Program change (0xC0) and channel pressure (0xD0) carry one data byte, other channel
      // messages two. Under running status pos already stands on the first of them.
      size_t need = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
      if (need > end - pos) return false;
      pos += need;
    }
  }
  return true;
}

}  // namespace

MidiError checkMidiFile(const uint8_t* data, size_t size) {
  if (size < 14 || std::memcmp(data, "MThd", 4) != 0 || be32(data + 4) != 6) return MidiError::NoHeader;
  uint16_t format = be16(data + 8);
  uint16_t tracks = be16(data + 10);
  uint16_t division = be16(data + 12);
  if (format > 2) return MidiError::BadFormat;
  if (tracks == 0 || tracks > kMaxMidiTracks) return MidiError::BadTrackCount;
  if (format == 0 && tracks != 1) return MidiError::BadFormat;
  if (division == 0 || (division & 0x8000)) return MidiError::BadDivision;

  size_t pos = 14;
  for (int t = 0; t < tracks; ++t) {
    // With no bytes left the track is missing; 1 to 7 bytes are a cut chunk header. pos stays
    // within size, so the subtraction cannot wrap.
    if (size - pos < 8) return pos == size ? MidiError::MissingTrack : MidiError::ChunkPastEnd;
    if (std::memcmp(data + pos, "MTrk", 4) != 0) return MidiError::NotTrack;
    uint32_t len = be32(data + pos + 4);
    size_t body = pos + 8;
    if (len > size - body) return MidiError::ChunkPastEnd;
    if (!checkTrack(data, body, body + len)) return MidiError::BadEvent;
    // Advances by the declared length, because checkTrack may stop earlier at an end of track
    // event.
    pos = body + len;
  }
  return MidiError::None;
}

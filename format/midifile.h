// Structural check of a standard MIDI file image before it goes to the
// synthesiser, whose own reader fails late and silently. It refuses what that
// reader cannot play and accepts what it takes (running status across meta
// and sysex events, tracks without an end-of-track event, data after the
// last track).
#pragma once

#include <cstddef>
#include <cstdint>

enum class MidiError {
  None,
  NoHeader,       // no "MThd" chunk of length 6 at the start
  BadFormat,      // format other than 0, 1 or 2, or format 0 with several tracks
  BadTrackCount,  // no tracks, or more than kMaxMidiTracks
  BadDivision,    // zero ticks per quarter note, or SMPTE time
  MissingTrack,   // the file ends before the last track the header counts
  NotTrack,       // another chunk where a track is due (the player cannot skip it)
  ChunkPastEnd,   // a chunk runs past the end of the file
  BadEvent,       // an event the reader cannot take: long numbers, running
                  // status without a status, unknown status, a meta or sysex
                  // event past the end of its track, a bad tempo
};

// The synthesiser's player plays nothing of a file with more tracks.
constexpr int kMaxMidiTracks = 127;

MidiError checkMidiFile(const uint8_t* data, size_t size);

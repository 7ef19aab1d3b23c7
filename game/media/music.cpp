/*
 * Plays one MIDI piece at a time, from a packed record in a style file to the synthesiser. MusicCl
 * remembers where the record lies; its open inflates it into the temporary file and passes that to
 * SoundSystem, which checks the bytes and keeps them in musicData_ for loading again at each play.
 * The level functions choose a piece by number, and polling them keeps it open and repeating. The
 * pieces share the temporary file and the SoundSystem state, so opening one replaces another.
 */
#include "game/media/music.h"

#include <vector>

#include "common/atomicfile.h"
#include "common/bytes.h"
#include "common/paths.h"
#include "format/packedfile.h"
#include "game/core/gamevars.h"
#include "game/core/world.h"
#include "format/midifile.h"
#include "game/media/sound.h"
#include "platform/audio/audiodevice.h"
#include "platform/audio/midisynth.h"

namespace {

// An empty path tells open and close that there is no file to write or delete.
std::string tempMidiPath() { return G.sys ? G.sys->programFolder + kTempMidiName : std::string(); }

// Reads and inflates the music record at `offset` of a style file.
bool readMusicRecord(const std::string& styleFile, uint64_t offset, std::vector<uint8_t>& midi) {
  FileInStream in;
  return in.open(styleFile) && in.seek(offset) && readPackedRecord(in, midi, kMaxMusicBytes) && !midi.empty();
}

}  // namespace

// ---- SoundSystem music operations -------------------------------------------

// The music state is changed under the device lock: the worker that loads
// the soundfont reads it when it hands over the synthesiser.

bool SoundSystem::openMusic(const std::string& name) {
  // The previous piece goes first, so a failure further down leaves no music open instead of the
  // old piece.
  closeMusic();
  if (!startSynth()) return false;
  std::vector<uint8_t> data;
  if (!readWholeFile(name, data, kMaxMusicBytes)) return false;
  if (checkMidiFile(data.data(), data.size()) != MidiError::None) return false;
  zaudio::AudioLock lock(device_.get());
  // Without a synthesiser yet, the worker loads the piece when it has one.
  if (synth_ && !synth_->load(data.data(), data.size())) return false;
  // The state changes only after every check has passed and any existing synthesiser has accepted
  // the piece.
  musicData_ = std::move(data);
  musicOpen = 1;
  return true;
}

void SoundSystem::playMusic() {
  if (!musicOpen) return;
  // stopMusic takes and releases the device lock itself, so it runs before the lock below.
  stopMusic();
  // A finished player does not restart reliably: each play gets a new one.
  zaudio::AudioLock lock(device_.get());
  // With a synthesiser, loading and starting must both succeed. Without one, the piece counts as
  // playing only while the soundfont is still loading; otherwise the status stays 1.
  if (synth_ ? synth_->load(musicData_.data(), musicData_.size()) && synth_->start() : synthLoading_.load())
    musicPlaying = 1;
}

void SoundSystem::stopMusic() {
  if (!musicOpen || !musicPlaying) return;
  zaudio::AudioLock lock(device_.get());
  if (synth_) synth_->stop();
  musicPlaying = 0;
}

int SoundSystem::musicStatus() {
  if (!musicOpen) return 0;
  if (!musicPlaying) return 1;
  zaudio::AudioLock lock(device_.get());
  // Waiting for the soundfont counts as playing.
  if (!synth_) return synthLoading_ ? 2 : 3;
  // musicPlaying stays set when a piece runs out, which is how an ended piece (3) is told from a
  // stopped one (1).
  return synth_->playing() ? 2 : 3;
}

void SoundSystem::closeMusic() {
  if (!musicOpen) return;
  if (musicPlaying) stopMusic();
  zaudio::AudioLock lock(device_.get());
  if (synth_) synth_->unload();
  musicData_.clear();
  musicOpen = 0;
}

// ---- MusicCl ----------------------------------------------------------------

bool MusicCl::set(const std::string& styleFile, uint64_t offset) {
  clear();
  fileName = styleFile;
  fileOffset = offset;
  loaded = 1;
  return true;
}

void MusicCl::clear() {
  // This must come before loaded is cleared, because stop does nothing on an unloaded piece.
  stop();
  loaded = 0;
  fileName.clear();
  fileOffset = 0;
}

bool MusicCl::open() {
  std::string temp = tempMidiPath();
  if (!loaded || temp.empty() || !G.sound) return false;
  stop();
  std::vector<uint8_t> midi;
  // The style file is read at each open, so a bad name or offset given to set shows up here.
  if (!readMusicRecord(fileName, fileOffset, midi)) return false;
  if (!replaceRegularFile(temp, midi.data(), midi.size())) return false;
  return G.sound->openMusic(temp);
}

void MusicCl::play() {
  if (loaded && G.sound) G.sound->playMusic();
}

void MusicCl::stop() {
  if (loaded && G.sound) G.sound->stopMusic();
}

int MusicCl::status() {
  if (!loaded) return 4;
  return G.sound ? G.sound->musicStatus() : 0;
}

void MusicCl::close() {
  if (loaded && G.sound) G.sound->closeMusic();
  // The temporary file is removed even when no piece is assigned.
  std::string temp = tempMidiPath();
  if (!temp.empty()) removeRegularFile(temp);
}

// ---- Title and level pieces -------------------------------------------------

namespace {

MusicCl* levelPiece(const MusicTable& table, int number) {
  // The table has an entry 0, but music numbers start at 1, so it is refused here.
  if (number < 1 || number > 40) return nullptr;
  return table[static_cast<size_t>(number)];
}

}  // namespace

void openLevelMusic(const MusicTable& table, int number) {
  if (MusicCl* m = levelPiece(table, number)) m->open();
}

void playLevelMusic(const MusicTable& table, int number, const GameVars& settings) {
  MusicCl* m = levelPiece(table, number);
  if (m && settings.musicOn) m->play();
}

void pollLevelMusic(const MusicTable& table, int number, const GameVars& settings) {
  MusicCl* m = levelPiece(table, number);
  if (!m || !settings.musicOn) return;
  // Acts only on 0 and 3. A piece stopped on purpose reports 1 and stays silent, while an ended
  // one is started again, which makes the music loop.
  int s = m->status();
  if (s == 0)
    openLevelMusic(table, number);
  else if (s == 3)
    playLevelMusic(table, number, settings);
}

void stopLevelMusic(const MusicTable& table, int number) {
  if (MusicCl* m = levelPiece(table, number)) m->stop();
}

void closeLevelMusic(const MusicTable& table, int number) {
  if (MusicCl* m = levelPiece(table, number)) m->close();
}

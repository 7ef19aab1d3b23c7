#include "game/media/music.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "common/bytes.h"
#include "format/packedfile.h"
#include "game/app/globals.h"
#include "game/app/systemvars.h"
#include "game/data/style.h"
#include "game/media/midifile.h"
#include "game/media/sound.h"
#include "platform/audio/audiodevice.h"
#include "platform/audio/midisynth.h"

// ---- Temporary file ---------------------------------------------------------

bool writeTempFile(const std::string& path, const uint8_t* data, size_t size) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode) || ::unlink(path.c_str()) != 0) return false;
  } else if (errno != ENOENT) {
    return false;
  }
  // Exclusive creation without following links: if anything appeared under
  // the name since the check, the write fails rather than going through it.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = true;
  size_t done = 0;
  while (ok && done < size) {
    ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      ok = false;
    else
      done += static_cast<size_t>(n);
  }
  if (::close(fd) != 0) ok = false;
  if (!ok) ::unlink(path.c_str());
  return ok;
}

void removeTempFile(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
}

namespace {

std::string tempMidiPath() { return G.sys ? G.sys->programFolder + kTempMidiName : std::string(); }

// Reads and inflates the music record at `offset` of a style file.
bool readMusicRecord(const std::string& styleFile, uint64_t offset, std::vector<uint8_t>& midi) {
  FileInStream in;
  return in.open(styleFile) && in.seek(offset) && readPackedRecord(in, midi, kMaxMusicBytes) && !midi.empty();
}

}  // namespace

// ---- SoundSystem music operations -------------------------------------------

bool SoundSystem::openMusic(const std::string& name) {
  closeMusic();
  if (!prepareSynth()) return false;
  std::vector<uint8_t> data;
  if (!readWholeFile(name, data, kMaxMusicBytes)) return false;
  if (checkMidiFile(data.data(), data.size()) != MidiError::None) return false;
  {
    zaudio::AudioLock lock(device_.get());
    if (!synth_->load(data.data(), data.size())) return false;
  }
  musicData_ = std::move(data);
  musicOpen = 1;
  return true;
}

void SoundSystem::playMusic() {
  if (!musicOpen) return;
  stopMusic();
  // A finished player does not restart reliably: each play gets a new one.
  zaudio::AudioLock lock(device_.get());
  if (synth_ && synth_->load(musicData_.data(), musicData_.size()) && synth_->start()) musicPlaying = 1;
}

void SoundSystem::stopMusic() {
  if (!musicOpen || !musicPlaying) return;
  {
    zaudio::AudioLock lock(device_.get());
    if (synth_) synth_->stop();
  }
  musicPlaying = 0;
}

int SoundSystem::musicStatus() {
  if (!musicOpen) return 0;
  if (!musicPlaying) return 1;
  zaudio::AudioLock lock(device_.get());
  return synth_ && synth_->playing() ? 2 : 3;
}

void SoundSystem::closeMusic() {
  if (!musicOpen) return;
  if (musicPlaying) stopMusic();
  {
    zaudio::AudioLock lock(device_.get());
    if (synth_) synth_->unload();
  }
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
  if (!readMusicRecord(fileName, fileOffset, midi)) return false;
  if (!writeTempFile(temp, midi.data(), midi.size())) return false;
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
  std::string temp = tempMidiPath();
  if (!temp.empty()) removeTempFile(temp);
}

// ---- Title and level pieces -------------------------------------------------

void startStylePiece(StyleCl& style, const SystemVars& settings) {
  MusicCl& piece = style.music[1];
  if (piece.loaded && settings.musicOn && piece.open()) piece.play();
}

void stopStylePiece(StyleCl& style) {
  MusicCl& piece = style.music[1];
  if (!piece.loaded) return;
  piece.stop();
  piece.close();
}

namespace {

MusicCl* levelPiece(const MusicTable& table, int number) {
  if (number < 1 || number > 40) return nullptr;
  return table[static_cast<size_t>(number)];
}

}  // namespace

void openLevelMusic(const MusicTable& table, int number) {
  if (MusicCl* m = levelPiece(table, number)) m->open();
}

void playLevelMusic(const MusicTable& table, int number, const SystemVars& settings) {
  MusicCl* m = levelPiece(table, number);
  if (m && settings.musicOn) m->play();
}

void pollLevelMusic(const MusicTable& table, int number, const SystemVars& settings) {
  MusicCl* m = levelPiece(table, number);
  if (!m || !settings.musicOn) return;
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

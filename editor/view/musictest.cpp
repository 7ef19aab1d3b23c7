/*
 * Plays one of a style's music pieces as a test. MusicPlayer unpacks the piece from the style
 * file, writes it to a temporary MIDI file and gives the path to an output's open() and then
 * play(); stop() undoes this in the order stop, close, delete. SynthMusicOutput reads that file
 * into memory and renders it when the audio device calls mix(). That callback uses synth_ too, so
 * loading, starting, stopping and unloading hold an AudioLock.
 */
#include "editor/view/musictest.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <vector>

#include "common/atomicfile.h"
#include "common/bytes.h"
#include "common/paths.h"
#include "editor/document/editorenv.h"
#include "editor/document/editorstyle.h"
#include "format/packedfile.h"
#include "format/midifile.h"
#include "platform/audio/audiodevice.h"
#include "platform/audio/midisynth.h"

namespace {

// Largest piece the test plays, compressed or inflated.
constexpr uint64_t kMaxPiece = uint64_t{16} << 20;

// Deletes the temporary file when it is a regular file (a link there is
// left alone, and never followed).
void removeTemporary(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec))) std::filesystem::remove(path, ec);
}

}  // namespace

// ---- the synthesiser output ---------------------------------------------------

SynthMusicOutput::SynthMusicOutput(bool withDevice, std::string soundFont)
    : withDevice_(withDevice), soundFont_(std::move(soundFont)) {}

SynthMusicOutput::~SynthMusicOutput() {
  // The device is closed before the members go, because its callback holds this object's address.
  close();
  if (device_) device_->close();
}

void SynthMusicOutput::mix(void* self, int16_t* stereo, int frames) {
  static_cast<SynthMusicOutput*>(self)->render(stereo, frames);
}

void SynthMusicOutput::render(int16_t* stereo, int frames) {
  float block[2 * zaudio::MidiSynth::kBlock];
  while (frames > 0) {
    // block has room for kBlock stereo frames, so longer requests are done in pieces. It is
    // cleared each time because addTo adds to it, and with no synthesiser the result is silence.
    int n = std::min(frames, zaudio::MidiSynth::kBlock);
    std::fill(block, block + 2 * n, 0.0f);
    if (synth_) synth_->addTo(block, n, 32767.0f);
    for (int i = 0; i < 2 * n; ++i) stereo[i] = static_cast<int16_t>(std::lrint(std::clamp(block[i], -32768.0f, 32767.0f)));
    stereo += 2 * n;
    frames -= n;
  }
}

bool SynthMusicOutput::prepare() {
  // The first attempt decides: after a failure, later calls return false without trying again.
  if (tried_) return synth_ != nullptr;
  tried_ = true;
  auto synth = std::make_unique<zaudio::MidiSynth>();
  int rate = kRate;
  if (withDevice_) {
    auto device = std::make_unique<zaudio::AudioDevice>();
    // The callback may run from here on, before synth_ is set, and then renders silence. The
    // synthesiser is set up with the rate the device reports, which may differ from kRate.
    if (!device->open(&SynthMusicOutput::mix, this, kRate)) return false;
    rate = device->rate();
    device_ = std::move(device);
  }
  if (!synth->init(rate, zaudio::MidiSynth::findSoundFont(soundFont_))) return false;
  zaudio::AudioLock lock(device_.get());
  synth_ = std::move(synth);
  return true;
}

bool SynthMusicOutput::open(const std::string& midiFile) {
  close();
  std::vector<uint8_t> data;
  // The file is checked before prepare(), so a bad one does not open the audio device.
  if (!readWholeFile(midiFile, data, kMaxPiece) || checkMidiFile(data.data(), data.size()) != MidiError::None)
    return false;
  if (!prepare()) return false;
  midi_ = std::move(data);
  loaded_ = true;
  return true;
}

bool SynthMusicOutput::play() {
  if (!loaded_ || !synth_) return false;
  // A new player each time: a finished one does not restart reliably.
  zaudio::AudioLock lock(device_.get());
  return synth_->load(midi_.data(), midi_.size()) && synth_->start();
}

void SynthMusicOutput::stop() {
  zaudio::AudioLock lock(device_.get());
  if (synth_) synth_->stop();
}

void SynthMusicOutput::close() {
  {
    // The piece is unloaded before midi_, the bytes it was loaded from, is cleared.
    zaudio::AudioLock lock(device_.get());
    if (synth_) synth_->unload();
  }
  midi_.clear();
  loaded_ = false;
}

bool SynthMusicOutput::playing() {
  zaudio::AudioLock lock(device_.get());
  return synth_ && synth_->playing();
}

// ---- the player -----------------------------------------------------------------

MusicPlayer::MusicPlayer(EditorEnv& env, MusicTestOutput& output) : env_(env), output_(output) {}

MusicPlayer::~MusicPlayer() { stop(); }

std::string MusicPlayer::tempPath() const { return env_.vars.programFolder + kTempName; }

namespace {

// The piece's MIDI file from its record (compressed length, length, data).
bool readPiece(const std::string& styleFile, uint64_t position, std::vector<uint8_t>& midi) {
  FileInStream in;
  return in.open(styleFile) && in.seek(position) && readPackedBody(in, midi, kMaxPiece) && !midi.empty();
}

}  // namespace

bool MusicPlayer::play(int number) {
  if (playing) stop();
  // Number 0 ends here once the old piece is stopped, so play(0) serves as a stop.
  if (number == 0) return true;
  if (number < 1 || number > 40 || !env_.style) return false;
  const StyMusClass& piece = env_.style->music[number];
  const std::string& folder = env_.vars.stylesFolder;
  std::optional<std::string> styleFile;
  if (piece.source == 1)
    styleFile = resolveInFolder(folder, "Default.sty");
  else if (piece.source == 2)
    styleFile = env_.style->path;
  else
    return false;
  if (!styleFile) return false;

  std::vector<uint8_t> midi;
  if (!readPiece(*styleFile, piece.position, midi)) return false;
  const std::string temp = tempPath();
  // Written beside and renamed into place: whatever had the name (a link
  // included) is replaced, never written through.
  if (!writeFileAtomic(temp, midi)) return false;
  // playing is still 0 here, so stop() would do nothing; a failed start has to close the output
  // and delete the file itself.
  if (!output_.open(temp)) {
    removeTemporary(temp);
    return false;
  }
  if (!output_.play()) {
    output_.close();
    removeTemporary(temp);
    return false;
  }
  playing = 1;
  return true;
}

void MusicPlayer::stop() {
  if (!playing) return;
  output_.stop();
  output_.close();
  playing = 0;
  removeTemporary(tempPath());
}

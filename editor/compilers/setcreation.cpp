/*
 * Joins the levels of a list into one file as a small state machine that the caller drives.
 * begin() works once per object and is the sole way into Copying; each step() then handles one
 * level, and the last one runs complete() as well. A failure while copying, cancel() and the
 * destructor all go through endCancelled(), which drops the partial output. createSetFile() is the
 * ready-made loop around these calls.
 */
#include "editor/compilers/setcreation.h"

#include "common/bytes.h"
#include "common/paths.h"
#include "editor/document/editorenv.h"
#include "format/levelcheck.h"

// Lets the list write into the AtomicFile through the SetOutput interface; it keeps a reference,
// so the file must outlive it.
class SetCreation::Output : public SetOutput {
 public:
  explicit Output(AtomicFile& f) : file_(f) {}
  bool write(const void* data, size_t n) override { return file_.write(data, n); }
  uint64_t position() const override { return file_.written(); }

 private:
  AtomicFile& file_;
};

SetCreation::SetCreation(EditorEnv& env, SetListClass& list) : env_(env), list_(list) {}

SetCreation::~SetCreation() {
  if (state_ == State::Copying) endCancelled();
}

bool SetCreation::begin() {
  if (state_ != State::Idle) return false;
  // Set first so that each early return below leaves the object finished; only success moves on to
  // Copying.
  state_ = State::Cancelled;
  if (list_.count() == 0) {
    env_.message("Cannot save set.", "No levels in current set.");
    return false;
  }
  if (!endsWithNoCase(list_.filePath, ".lst") || !list_.hasFile) {
    env_.message("Cannot save set.", "Save the set list first.");
    return false;
  }
  // The ".lst" test above makes cutting four characters valid: "a.lst" gives "a.set".
  outputName_ = requestedOutput_.empty() ? list_.filePath.substr(0, list_.filePath.size() - 4) + ".set"
                                         : requestedOutput_;
  copied_ = 0;
  levelCount_ = 0;
  list_.rewind();
  while (list_.next()) ++levelCount_;
  // The header stores the count in 16 bits.
  if (levelCount_ > kMaxLevels) {
    env_.message("Cannot save set.", "A set holds at most 65535 levels.");
    return false;
  }
  if (list_.setName.size() > SetListClass::kMaxText) {
    env_.message("Cannot save set.", "The set name is too long.");
    return false;
  }
  list_.rewind();
  positions_.assign(static_cast<size_t>(levelCount_), 0);
  if (!output_.open(outputName_)) {
    env_.message("Cannot save set.", "Unable to open the file");
    return false;
  }
  // Holds the place of the header's position, which complete() fills in; the first level therefore
  // starts at offset 4.
  uint8_t zero[4] = {};
  if (!output_.write(zero, 4)) {
    endCancelled();
    env_.message("Error Saving File.", "Unable to write the file");
    return false;
  }
  state_ = State::Copying;
  if (progress_) progress_(0, levelCount_);
  return true;
}

bool SetCreation::step() {
  if (state_ != State::Copying) return false;
  // The position is taken before the copy, and copied_ already counts the level now being copied.
  if (copied_ < levelCount_) positions_[static_cast<size_t>(copied_++)] = static_cast<uint32_t>(output_.written());
  // Room left for this level below the size limit, keeping space for the
  // header (a counted string of at most 255 bytes, the count, the positions).
  uint64_t header = 256 + 2 + 4 * static_cast<uint64_t>(levelCount_);
  uint64_t used = output_.written() + header;
  // One byte less than what is left, so the result stays under the limit. With a limit of 1000,
  // two levels and 4 bytes written, used is 270 and room is 729. Without the test the subtraction
  // would wrap.
  uint64_t room = used < sizeLimit_ ? sizeLimit_ - used - 1 : 0;
  Output out(output_);
  LevelCopyFailure failure;
  int r = list_.copyNextLevelFile(out, room, &failure, [this](const std::string& path, std::string& reason) {
    return levelLoads(path, reason);
  });
  if (r != 1) {
    // The partial output is dropped before the message is shown.
    endCancelled();
    switch (failure.kind) {
      case LevelCopyFailure::TooLarge:
        env_.message("Cannot save set.", "The set file would reach 4 GiB.");
        break;
      case LevelCopyFailure::Refused:
        env_.message("Error Saving File.", failure.file + ": " + failure.reason);
        break;
      case LevelCopyFailure::Write:
        env_.message("Error Saving File.", "Unable to write the file");
        break;
      default:
        env_.message("Error Saving File.", "Possible missing level file: " + failure.file);
        break;
    }
    return false;
  }
  if (progress_) progress_(copied_, levelCount_);
  if (copied_ == levelCount_) return complete();
  return true;
}

bool SetCreation::levelLoads(const std::string& path, std::string& reason) const {
  if (env_.levelCheck) return env_.levelCheck(path, reason);
  return checkLevelFile(path, reason);
}

bool SetCreation::complete() {
  // Must be read before the header is written, as it is the header's own offset.
  uint32_t headerAt = static_cast<uint32_t>(output_.written());
  ByteWriter w;
  w.countedString(list_.setName);
  w.u16(static_cast<uint16_t>(levelCount_));
  for (uint32_t p : positions_) w.u32(p);
  uint8_t at[4] = {static_cast<uint8_t>(headerAt), static_cast<uint8_t>(headerAt >> 8),
                   static_cast<uint8_t>(headerAt >> 16), static_cast<uint8_t>(headerAt >> 24)};
  // The order matters: commit() comes last, once the header and its position have both been
  // written.
  bool good = output_.write(w.data()) &&
              output_.writeAt(0, at, 4) && output_.commit();
  positions_.clear();
  if (!good) {
    endCancelled();
    env_.message("Error Saving File.", "Unable to write the file");
    return false;
  }
  state_ = State::Complete;
  // False here too, since no further step is wanted; state() tells success from failure.
  return false;
}

void SetCreation::cancel() {
  if (state_ == State::Copying) endCancelled();
}

void SetCreation::endCancelled() {
  output_.discard();
  positions_.clear();
  state_ = State::Cancelled;
}

bool createSetFile(EditorEnv& env, SetListClass& list, const std::function<bool(int, int)>& progress,
                   const std::string& outputName) {
  SetCreation creation(env, list);
  creation.setOutputName(outputName);
  if (!creation.begin()) return false;
  for (;;) {
    // The result is ignored because false can mean either outcome; the state decides.
    creation.step();
    if (creation.state() == SetCreation::State::Complete) {
      // The set file is already in place, so this last answer cannot cancel it.
      if (progress) progress(creation.copied(), creation.levelCount());
      return true;
    }
    if (creation.state() != SetCreation::State::Copying) return false;
    if (progress && !progress(creation.copied(), creation.levelCount())) {
      creation.cancel();
      return false;
    }
  }
}

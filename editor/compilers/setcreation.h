// Set creation: copies the level files of the set list, one level per step,
// into one set file beside the list's ".lst" file, then appends the header
// (title, count, positions) and stores its position at offset 0.
//
// Every level file is checked before it is copied (EditorEnv::levelCheck:
// the game's loader where the program has it); one that fails the check
// stops the run with a message naming it.
//
// The output is written to a temporary file beside the target and renamed
// into place only when the set is complete: Cancel and every failure leave
// an existing set file of that name as it was.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/atomicfile.h"
#include "editor/document/setlist.h"

struct EditorEnv;

class SetCreation {
 public:
  enum class State { Idle, Copying, Complete, Cancelled };
  static constexpr int kMaxLevels = 65535;

  SetCreation(EditorEnv& env, SetListClass& list);
  ~SetCreation();
  SetCreation(const SetCreation&) = delete;
  SetCreation& operator=(const SetCreation&) = delete;

  // Checks the list and opens the output. False when creation ends at once;
  // a reason the user should see has been shown in the message dialog.
  bool begin();
  // Copies one level; when it was the last, writes the header and puts the
  // set file in place. False when no further step is wanted.
  bool step();
  // Ends the run; an existing set file stays as it was.
  void cancel();

  State state() const { return state_; }
  bool busy() const { return state_ == State::Copying; }
  const std::string& outputName() const { return outputName_; }
  int levelCount() const { return levelCount_; }
  int copied() const { return copied_; }
  // Writes the set to this path instead of the one beside the list file.
  void setOutputName(const std::string& path) { requestedOutput_ = path; }
  // Called after every copied level with (copied, levelCount).
  void setProgress(std::function<void(int, int)> progress) { progress_ = std::move(progress); }
  // The size a set file must stay below (4 GiB; tests lower it).
  void setSizeLimit(uint64_t bytes) { sizeLimit_ = bytes; }

 private:
  class Output;
  void endCancelled();
  bool complete();
  // Whether the game loads the level file; the reason when it does not.
  bool levelLoads(const std::string& path, std::string& reason) const;
  EditorEnv& env_;
  SetListClass& list_;
  State state_ = State::Idle;
  std::string outputName_;
  std::string requestedOutput_;
  int levelCount_ = 0;
  int copied_ = 0;
  std::vector<uint32_t> positions_;
  AtomicFile output_;
  std::function<void(int, int)> progress_;
  uint64_t sizeLimit_ = uint64_t{1} << 32;
};

// Runs a whole creation: the "Create" command without its dialog. progress
// is called after each level and may answer false to cancel. True when the
// set file was written.
// outputName, when not empty, replaces the name beside the list file.
bool createSetFile(EditorEnv& env, SetListClass& list, const std::function<bool(int, int)>& progress,
                   const std::string& outputName = {});

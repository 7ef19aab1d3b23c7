// Shared helpers of the game start-up tests: a temporary folder and a GameUi
// that records instead of showing.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/core/ui.h"

// Gives tests a folder that is removed with its object, whole-file reads and writes in binary
// mode, and a GameUi that turns calls into data. The recorder keeps the details of boxes and quits
// in their own lists and adds a word for each call to one log, so a test can check both the
// content and the order across kinds.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "zabapp-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    // mkdtemp overwrites the X characters in place, hence the writable copy with its own
    // terminator. On failure path_ stays empty and the destructor removes nothing.
    if (::mkdtemp(buf.data())) path_ = buf.data();
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  // A copy would remove the same folder a second time, perhaps while the other object still uses
  // it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  // The folder, without a trailing slash.
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> readBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  // A file that cannot be opened reads as empty, so compare the content where its presence
  // matters.
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

inline std::string readText(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

struct RecordedBox {
  std::string text, caption;
  MsgIcon icon;
  bool owned;
  bool operator==(const RecordedBox&) const = default;
};

// Records boxes, quits and the other window services; `log` keeps their order.
class RecordingUi : public GameUi {
 public:
  void messageBox(const std::string& text, const std::string& caption, MsgIcon icon,
                  bool owned) override {
    boxes.push_back({text, caption, icon, owned});
    log.push_back("box");
  }
  void postQuit(int code) override {
    quits.push_back(code);
    log.push_back("quit " + std::to_string(code));
  }
  void closeWindow() override {
    ++closes;
    log.push_back("close");
  }
  void setWaitCursor(bool on) override { log.push_back(on ? "wait on" : "wait off"); }

  std::vector<RecordedBox> boxes;
  std::vector<int> quits;
  int closes = 0;
  std::vector<std::string> log;
};

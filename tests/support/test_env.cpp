// Every test program runs headless: Qt's offscreen platform, SDL's dummy audio
// driver and message boxes that print instead of waiting. Set before main so
// that plain runs of a test program behave like runs under CTest. The user's
// data folder is a fresh temporary one, so no test reads or writes the real
// one.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
struct HeadlessEnvironment {
  HeadlessEnvironment() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ZABRUN2_NONINTERACTIVE", "1", 0);
    setenv("ZABEDIT2_NONINTERACTIVE", "1", 0);
    std::string dir = (std::filesystem::temp_directory_path() / "zab-userdata-XXXXXX").string();
    if (mkdtemp(dir.data())) {
      userData = dir;
      setenv("XDG_DATA_HOME", dir.c_str(), 1);
    }
  }
  ~HeadlessEnvironment() {
    std::error_code ec;
    if (!userData.empty()) std::filesystem::remove_all(userData, ec);
  }
  std::string userData;
} headlessEnvironment;
}  // namespace

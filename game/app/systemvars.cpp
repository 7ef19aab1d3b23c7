#include "game/app/systemvars.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "common/atomicfile.h"
#include "common/bytes.h"
#include "common/paths.h"

std::string programFolderFor(const std::string& currentDirectory) {
  std::string f = withSlash(currentDirectory);
  if (endsWithNoCase(f, "/Styles/") || endsWithNoCase(f, "/Levels/")) f.resize(f.size() - 7);
  if (endsWithNoCase(f, "/Sets/")) f.resize(f.size() - 5);
  return f;
}

namespace {
std::string currentDirectory() {
  std::vector<char> buf(4096);
  while (!::getcwd(buf.data(), buf.size())) {
    if (buf.size() > (1u << 20)) return ".";
    buf.resize(buf.size() * 2);
  }
  return std::string(buf.data());
}
}  // namespace

SystemVars::SystemVars() { init(currentDirectory()); }

SystemVars::SystemVars(const std::string& dir) { init(dir); }

void SystemVars::init(const std::string& dir) {
  programFolder = programFolderFor(dir);
  stylesFolder = programFolder + "Styles/";
  levelsFolder = programFolder + "Levels/";
  setsFolder = programFolder + "Sets/";
  loadSettings();
}

SystemVars::~SystemVars() {
  if (writeOnExit) saveSettings();
}

bool SystemVars::parseSettings(const std::vector<uint8_t>& b) {
  // The whole record must be present: version, eight ints, a counted name with
  // its terminating zero inside the counted bytes.
  MemInStream in(b.data(), b.size());
  const uint8_t version = in.u8();
  int32_t v[8];
  for (int32_t& x : v) x = in.s32();
  const size_t n = in.u8();
  char name[256];
  if (!in.ok() || version != kSettingsVersion || n < 1 || !in.read(name, n)) return false;
  size_t len = 0;
  while (len < n && name[len] != 0) ++len;
  if (len == n) return false;  // no terminating zero
  auto flag = [](int x, int def) { return (x == 0 || x == 1) ? x : def; };
  const int fd = v[0], bm = v[1], mu = v[2], so = v[3], vs = v[4], ss = v[5], ff = v[6], fe = v[7];
  // Values out of range keep their defaults; the rest of the file still counts.
  if (fd == 1 || fd == 2) frameDivisor = fd;
  if (bm >= 2 && bm <= 7) bufferMode = bm;
  musicOn = flag(mu, musicOn);
  soundOn = flag(so, soundOn);
  waitVSync = flag(vs, waitVSync);
  if (ss == 2 || ss == 3) scrollSpeed = ss;
  fasterFade = flag(ff, fasterFade);
  fadeEffects = flag(fe, fadeEffects);
  if (len <= kMaxUserName) userName.assign(name, len);
  return true;
}

std::vector<uint8_t> SystemVars::settingsBytes() const {
  ByteWriter w;
  w.u8(kSettingsVersion);
  for (int v : {frameDivisor, bufferMode, musicOn, soundOn, waitVSync, scrollSpeed, fasterFade,
                fadeEffects})
    w.s32(v);
  if (!w.countedString(userName)) w.countedString("Anonymous");
  return w.data();
}

void SystemVars::loadSettings() {
  scratchText = programFolder + "zabrun2.cfg";
  std::vector<uint8_t> bytes;
  if (readWholeFile(scratchText, bytes, 4096)) parseSettings(bytes);
}

namespace {
// Where the settings go: the file itself, or for a link the file it names
// when that is a regular file inside the program folder (the link stays);
// empty when a link names anything else.
std::string settingsTarget(const std::string& path, const std::string& folder) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* file = ::realpath(path.c_str(), nullptr);
  char* root = ::realpath(folder.c_str(), nullptr);
  std::string target;
  if (file && root && isRegularFile(file)) {
    const std::string inside = withSlash(root);
    if (std::string_view(file).starts_with(inside)) target = file;
  }
  std::free(file);
  std::free(root);
  return target;
}
}  // namespace

bool SystemVars::saveSettings() {
  scratchText = programFolder + "zabrun2.cfg";
  const std::string target = settingsTarget(scratchText, programFolder);
  return !target.empty() && writeFileAtomic(target, settingsBytes());
}

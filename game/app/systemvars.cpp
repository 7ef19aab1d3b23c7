/*
 * Loads the settings and play options when the object is made and writes them back when it is
 * destroyed, unless writeOnExit is off. The settings are one fixed binary record in the program
 * folder. The play options may exist there and in the user's data folder, and a save counter
 * decides which copy is newer. Bad or absent files leave the current values in place, so a start
 * never depends on them.
 */
#include "game/app/systemvars.h"

#include <algorithm>
#include <optional>

#include "common/atomicfile.h"
#include "common/bytes.h"
#include "common/paths.h"
#include "format/playoptions.h"
#include "game/core/world.h"

SystemVars* programVars() { return dynamic_cast<SystemVars*>(G.sys); }

SystemVars::SystemVars() { init(currentDirectory()); }

SystemVars::SystemVars(const std::string& dir) { init(dir); }

void SystemVars::init(const std::string& dir) {
  // The folder comes first, since both loads below build their paths from it.
  programFolder = programFolderFor(dir);
  stylesFolder = programFolder + "Styles/";
  levelsFolder = programFolder + "Levels/";
  setsFolder = programFolder + "Sets/";
  loadSettings();
  loadPlayOptions();
}

SystemVars::~SystemVars() {
  if (!writeOnExit) return;
  saveSettings();
  savePlayOptions();
}

// Reads everything into locals and changes members only after the version, the length and the
// name's terminating zero have been checked, so a false return leaves the settings untouched.
// After that each value is judged alone.
bool SystemVars::parseSettings(const std::vector<uint8_t>& b) {
  // The whole record must be present: version, eight ints, a counted name with
  // its terminating zero inside the counted bytes.
  MemInStream in(b.data(), b.size());
  const uint8_t version = in.u8();
  int32_t v[8];
  for (int32_t& x : v) x = in.s32();
  const size_t n = in.u8();
  // The length is one byte, at most 255, so the name always fits.
  char name[256];
  if (!in.ok() || version != kSettingsVersion || n < 1 || !in.read(name, n)) return false;
  size_t len = 0;
  while (len < n && name[len] != 0) ++len;
  // The count includes the zero: "Bob" is stored with a count of at least 4, and len becomes 3.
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
  // A longer name is not cut; the present one stays.
  if (len <= kMaxUserName) userName.assign(name, len);
  return true;
}

std::vector<uint8_t> SystemVars::settingsBytes() const {
  ByteWriter w;
  w.u8(kSettingsVersion);
  // The order must match v[0] to v[7] in parseSettings, because the record carries no field names.
  for (int v : {frameDivisor, bufferMode, musicOn, soundOn, waitVSync, scrollSpeed, fasterFade,
                fadeEffects})
    w.s32(v);
  // A name that cannot be written as a counted string is replaced, so the record still has its
  // last field.
  if (!w.countedString(userName)) w.countedString("Anonymous");
  return w.data();
}

void SystemVars::loadSettings() {
  scratchText = programFolder + "zabrun2.cfg";
  std::vector<uint8_t> bytes;
  // The result of the parse is not needed: on failure the values set before remain.
  if (readWholeFile(scratchText, bytes, 4096)) parseSettings(bytes);
}

namespace {
// Where the settings go: the file itself, or for a link the file it names
// when that is a regular file inside the program folder (the link stays);
// empty when a link names anything else.
std::string settingsTarget(const std::string& path, const std::string& folder) {
  if (pathKindOf(path) != PathKind::Link) return path;
  const std::optional<std::string> file = realPath(path), root = realPath(folder);
  // Both paths are resolved before they are compared, and the added slash keeps a folder such as
  // "/game2" from passing as part of "/game".
  if (file && root && isRegularFile(*file) && file->starts_with(withSlash(*root))) return *file;
  return {};
}
}  // namespace

bool SystemVars::saveSettings() {
  scratchText = programFolder + "zabrun2.cfg";
  const std::string target = settingsTarget(scratchText, programFolder);
  return !target.empty() && writeFileAtomic(target, settingsBytes());
}

std::string SystemVars::userPlayOptionsPath() {
  const std::string data = userDataFolder("zabrun2");
  return data.empty() ? std::string() : data + kPlayOptionsName;
}

namespace {
bool readPlayOptions(const std::string& path, PlayOptionsFile& out) {
  std::vector<uint8_t> bytes;
  std::string error;
  return !path.empty() && isRegularFile(path) && readWholeFile(path, bytes, 4096) &&
         parsePlayOptionsFile(bytes, out, error);
}
}  // namespace

// Reads both copies and takes all values from one of them. With counts 7 in the program folder and
// 9 in the user's folder the user's copy wins; on a tie the program folder does.
void SystemVars::loadPlayOptions() {
  PlayOptionsFile here, user;
  const bool hereOk = readPlayOptions(playOptionsPath(), here);
  const bool userOk = readPlayOptions(userPlayOptionsPath(), user);
  if (!hereOk && !userOk) return;
  const PlayOptionsFile& f = hereOk && (!userOk || here.saveCount >= user.saveCount) ? here : user;
  // The next save counts on from the chosen copy, so it ranks above both files wherever it is
  // written.
  playOptionsSaves_ = f.saveCount;
  skillKeepsPause = f.skillKeepsPause;
  stepKey = f.stepKey;
  wheelChoosesSkill = f.wheelChoosesSkill;
  mapClickMovesView = f.mapClickMovesView;
  lastFile = f.lastFile;
  lastLevel = f.lastLevel;
}

// Tries the program folder first and the user's data folder if that fails. The counter goes up
// before writing, so a failed save uses up a number, which does no harm to the comparison at load.
bool SystemVars::savePlayOptions() {
  PlayOptionsFile f;
  f.saveCount = ++playOptionsSaves_;
  f.skillKeepsPause = skillKeepsPause != 0;
  f.stepKey = stepKey != 0;
  f.wheelChoosesSkill = wheelChoosesSkill != 0;
  f.mapClickMovesView = mapClickMovesView != 0;
  // A name the file cannot hold is forgotten rather than cut.
  f.lastFile = lastFile.size() <= 254 && lastFile.find('\0') == std::string::npos ? lastFile : std::string();
  // A level number means nothing without its file, so it becomes 0 when the name is empty;
  // otherwise it is held to 0 to 65535.
  f.lastLevel = f.lastFile.empty() ? 0 : std::clamp(lastLevel, 0, 0xFFFF);
  std::vector<uint8_t> bytes;
  if (!buildPlayOptionsFile(f, bytes)) return false;
  const std::string target = settingsTarget(playOptionsPath(), programFolder);
  if (!target.empty() && writeFileAtomic(target, bytes)) return true;
  const std::string user = userPlayOptionsPath();
  if (user.empty()) return false;
  // Cutting the file name off the end leaves the folder, which may not exist yet.
  makeDirectories(user.substr(0, user.size() - std::string(kPlayOptionsName).size()));
  return writeFileAtomic(user, bytes);
}

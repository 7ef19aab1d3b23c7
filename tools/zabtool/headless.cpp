#include "tools/zabtool/headless.h"

#include "common/paths.h"

namespace zabtool {

HeadlessGame::HeadlessGame(const std::string& stylesFolder) : saved_(G) {
  ui_.quiet = true;
  sys_ = std::make_unique<SystemVars>(stylesFolder);
  sys_->writeOnExit = false;
  sys_->stylesFolder = withSlash(stylesFolder);
  gfx_ = std::make_unique<GraphicSystem>();
  gfx_->init(30);
  gfx_->setDisplayMode(640, 480, 16);
  gfx_->createPrimary(2);
  G.sys = sys_.get();
  G.gfx = gfx_.get();
  G.sound = nullptr;
  G.ui = &ui_;
}

HeadlessGame::~HeadlessGame() {
  G = saved_;
}

std::string folderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

std::string findReplayLevel(const ReplayFile& replay, const std::string& replayPath) {
  const std::string kind = replay.level.isSet ? "Sets/" : "Levels/";
  const std::string here = folderOf(replayPath);
  for (const std::string& folder : {here, here + "../" + kind, std::string("./") + kind, std::string("./")})
    if (auto found = resolveInFolder(folder, replay.level.fileName); found && isRegularFile(*found)) return *found;
  return {};
}

}  // namespace zabtool

/*
 * Sets up the objects that game loaders and editor documents work with. HeadlessGame points the
 * global G at objects it owns, so it must outlive their use through G. EditorSession ties its
 * members together by pointer, and saveSessionLevel writes out its level.
 */
#include "tools/zabtool/headless.h"

#include <cstdio>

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
  // Runs before the members are destroyed, so G no longer points at them when they go.
  G = saved_;
}

std::string folderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

namespace {

EditorEnv sessionEnv(const std::string& programFolder, EditorUi& ui, GraphicsLayer& gfx) {
  EditorEnv env;
  env.ui = &ui;
  env.gfx = &gfx;
  env.vars.setProgramFolder(programFolder);
  return env;
}

}  // namespace

// Members are built in declaration order, so style and level receive env before this body sets its
// pointers to them.
EditorSession::EditorSession(const std::string& programFolder, EditorUi& ui)
    : env(sessionEnv(programFolder, ui, gfx)), style(env), level(env) {
  gfx.setUi(&ui);
  env.style = &style;
  env.level = &level;
}

bool saveSessionLevel(EditorSession& session, const std::string& out) {
  size_t nameAt = out.find_last_of('/');
  // For maps/one.abc the numbers passed are 5, where the name starts, and 8, where its
  // four-character ending starts.
  if (session.level.saveLevel(out, static_cast<int>(nameAt == std::string::npos ? 0 : nameAt + 1),
                              static_cast<int>(out.size()) - 4))
    return true;
  std::fprintf(stderr, "Cannot save level\n%s\n", session.env.vars.messageLine2.c_str());
  return false;
}

std::string findReplayLevel(const ReplayFile& replay, const std::string& replayPath) {
  const std::string kind = replay.level.isSet ? "Sets/" : "Levels/";
  const std::string here = folderOf(replayPath);
  // The first hit wins: for r/a.x with a single level that is r/, r/../Levels/, ./Levels/, then
  // ./.
  for (const std::string& folder : {here, here + "../" + kind, std::string("./") + kind, std::string("./")})
    if (auto found = resolveInFolder(folder, replay.level.fileName); found && isRegularFile(*found)) return *found;
  return {};
}

}  // namespace zabtool

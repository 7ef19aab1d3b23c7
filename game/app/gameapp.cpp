#include "game/app/gameapp.h"

#include <chrono>
#include <new>

#include "common/paths.h"
#include "common/rng.h"
#include "game/app/progress.h"
#include "game/app/replayfiles.h"
#include "game/app/systemvars.h"
#include "game/core/baseproc.h"
#include "game/core/crash.h"
#include "game/core/frameclock.h"
#include "game/core/ui.h"
#include "game/core/world.h"
#include "game/creatures/playing.h"
#include "game/creatures/replay.h"
#include "game/creatures/update.h"
#include "game/data/level.h"
#include "game/data/set.h"
#include "game/data/spritetext.h"
#include "game/data/style.h"
#include "game/media/graphics.h"
#include "game/media/music.h"
#include "game/media/sound.h"
#include "game/process/pageflip.h"
#include "game/screens/nextlevel.h"

namespace {

constexpr int kPageCount = 30;
constexpr int kEffectSlots = kGameEffectSlots;  // room for the default style and a level style
// "Default.sty" of any size is accepted.
constexpr uint64_t kDefaultStyleSize = 0;

// Milliseconds since the system started, cut to 32 bits like a tick count.
uint32_t systemTickCount() {
  using namespace std::chrono;
  return static_cast<uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Fails (true) when the object or result is null or false.
bool failed(const char* message, bool ok) { return crashCheck(message, ok ? 1 : 0, 0, 1); }

template <typename T>
void destroy(T*& p) {
  delete p;
  p = nullptr;
}

}  // namespace

void activateGame(int flag) {
  if (G.gfx) G.gfx->setActive(flag != 0);
  if (G.clock) G.clock->setActive(flag != 0);
  if (G.root) G.root->setActive(flag);
}

int startLevel(const std::string& fileName, int levelNumber) {
  if (!G.set || !G.level || !G.levelStyle || !G.playing) return 0;
  bool sameLevel = G.set->isValid() && fileName == G.set->fileName && G.level->levelNumber != 0 &&
                   levelNumber == G.level->levelNumber;
  // A retry of the same level keeps the last attempt's replay.
  if (G.replay) G.replay->levelRequested(sameLevel);
  if (!G.set->openSet(fileName)) return 0;
  // What a replay recorded now belongs to; read before the level, which
  // starts the recording.
  ReplayLevel identity;
  std::string name;
  if (G.replay) {
    LevelStatsCl stats;
    if (G.set->readStats(stats, levelNumber)) name = stats.name;
    levelIdentity(*G.set, levelNumber, name, identity);
    // A recording made on another version of the level is not played on this one.
    if (G.replay->hasRecording && !identity.sameLevel(G.replay->level)) G.replay->hasRecording = 0;
  }
  if (!loadLevelForPlay(*G.set, levelNumber, *G.level, *G.levelStyle, *G.playing)) return 0;
  if (G.replay) G.replay->level = identity;
  return 1;
}

void destroyGameObjects() {
  destroy(G.replay);
  destroy(G.root);
  destroy(G.playing);
  destroy(G.update);
  destroy(G.counter);
  destroy(G.nextLevel);
  destroy(G.level);
  destroy(G.set);
  destroy(G.gfx);
  destroy(G.clock);
  destroy(G.defaultStyle);
  destroy(G.levelStyle);
  destroy(G.sound);
  // A piece still open at the end (quit during a level) leaves its tune file.
  if (G.sys) removeRegularFile(G.sys->programFolder + kTempMidiName);
  // Last: its destructor writes the settings file.
  destroy(G.sys);
}

bool GameApp::create(const GameStartOptions& o) {
  gameWindowActive = 0;
  installGameProcesses();

  // 1. System variables, with the settings file.
  G.sys = o.currentDirectory.empty() ? new (std::nothrow) SystemVars
                                     : new (std::nothrow) SystemVars(o.currentDirectory);
  if (failed("Out of RAM for SystemVars", G.sys)) return false;

  // 2. The program file must lie in the program folder.
  G.sys->scratchText = G.sys->programFolder + o.programFileName;
  if (o.programFileName.empty() || !isRegularFile(G.sys->scratchText)) {
    gameUi().messageBox("Cannot find zabrun2 in current directory.", "Error, Exiting",
                        MsgIcon::Stop, true);
    gameUi().postQuit(1);
    return false;
  }

  // 3. The data folders, in this order.
  makeDirectory(G.sys->stylesFolder);
  makeDirectory(G.sys->levelsFolder);
  makeDirectory(G.sys->setsFolder);

  // 4. The default style.
  G.defaultStyle = new (std::nothrow) StyleCl;
  if (failed("Out of RAM for Default Style", G.defaultStyle)) return false;
  if (failed("Invalid or Missing Default Style", G.defaultStyle->open("Default.sty", kDefaultStyleSize)))
    return false;

  // 5-7. Graphics, sound and the root process.
  G.gfx = new (std::nothrow) GraphicSystem;
  G.clock = new (std::nothrow) FrameClock;
  if (failed("Out of RAM for GraphicSystem", G.gfx && G.clock)) return false;
  if (o.presenter) G.gfx->setPresenter(o.presenter);
  G.sound = new (std::nothrow) SoundSystem;
  if (failed("Out of RAM for SoundSystem", G.sound)) return false;
  G.root = new (std::nothrow) BaseProcCl(1);
  if (failed("Out of RAM for Base Process", G.root)) return false;

  // 8-11. Display, pages and sound device.
  if (failed("Cannot Create Display", G.gfx->init(kPageCount))) return false;
  if (failed("Cannot Set Display Mode", G.gfx->setDisplayMode(640, 480, 16))) return false;
  if (failed("Cannot Get Primary Surface", G.gfx->createPrimary(G.sys->bufferMode)))
    return false;
  if (failed("Cannot Create Sound Output", G.sound->init(kEffectSlots))) return false;

  // 12. The level objects, in this order.
  G.set = new (std::nothrow) SetCl;
  if (failed("Cannot get RAM for Set", G.set)) return false;
  G.level = new (std::nothrow) LevelCl;
  if (failed("Cannot get RAM for Level", G.level)) return false;
  G.nextLevel = new (std::nothrow) NextLevelCl;
  if (failed("Cannot get RAM for Next Level", G.nextLevel)) return false;
  G.levelStyle = new (std::nothrow) StyleCl;
  if (failed("Cannot get RAM for Style", G.levelStyle)) return false;
  G.counter = new (std::nothrow) CounterCl;
  if (failed("Cannot get RAM for Counter", G.counter)) return false;
  G.counter->reset();
  G.update = new (std::nothrow) UpdateCl;
  if (failed("Cannot get RAM for Update", G.update)) return false;
  G.update->reset();
  G.playing = new (std::nothrow) PlayingCl;  // its view page: "Out of Pages for Buffer"
  if (failed("Cannot get RAM for Playing", G.playing) || crashed()) return false;

  // 13-14. Default sounds and the replay recorder.
  // The effects decode on a worker; the first level's effect table waits for them.
  if (failed("Cannot loads sounds in Default style", G.defaultStyle->loadMedia(true))) return false;
  G.replay = new (std::nothrow) ReplayCl;
  if (failed("Cannot get RAM for Replay", G.replay)) return false;

  // 15-18.
  G.clock->setDivisor(G.sys->frameDivisor);
  fillGlyphMap();
  if (o.loadGameMenu) o.loadGameMenu();
  gameRng().seed(o.seed ? *o.seed : systemTickCount());

  // 19-21.
  activateGame(1);
  G.root->addChild(new (std::nothrow) PageFlipProcCl);
  if (crashed()) return false;
  applyStartLevelHook(screens);
  gameWindowActive = 1;
  return true;
}

void GameApp::destroy() {
  gameWindowActive = 0;
  destroyGameObjects();
}

void GameApp::setWindowActive(int flag) {
  gameWindowActive = flag ? 1 : 0;
  activateGame(gameWindowActive);
}

namespace {
// Marks the game busy for the lifetime of the guard.
struct BusyGuard {
  explicit BusyGuard(int& depth) : depth_(depth) { ++depth_; }
  ~BusyGuard() { --depth_; }
  BusyGuard(const BusyGuard&) = delete;
  BusyGuard& operator=(const BusyGuard&) = delete;
  int& depth_;
};
}  // namespace

bool GameApp::stepIfDue() {
  if (busy_ || !gameWindowActive || !G.root) return false;
  BusyGuard guard(busy_);
  gameStep();
  return true;
}

bool GameApp::timerFired(uint64_t now) {
  if (busy_) return false;
  if (G.clock && G.clock->waitPending()) {
    if (now < G.clock->deadline()) return true;
    G.clock->endWait(now);
  }
  stillFrameDue_ = 0;
  if (stepIfDue() && G.clock && !G.clock->waitPending() && G.clock->framePeriod() > 0)
    stillFrameDue_ = now + static_cast<uint64_t>(G.clock->framePeriod());
  return true;
}

void GameApp::mouseEvent(int code, int x, int y) {
  if (G.sys) {
    G.sys->mouseX = x;
    G.sys->mouseY = y;
  }
  if (busy_ || !G.root) return;
  BusyGuard guard(busy_);
  G.root->mouse(code);
}

bool GameApp::cursorEvent() {
  if (busy_ || !G.root) return false;
  BusyGuard guard(busy_);
  return (G.root->mouse(MOUSE_SET_CURSOR) & PROC_STOP) != 0;
}

void GameApp::keyEvent(int code) {
  if (busy_ || !G.root) return;
  BusyGuard guard(busy_);
  G.root->key(code);
}

int64_t GameApp::nextStepDelay(uint64_t now) const {
  if (!gameWindowActive || !G.root) return -1;
  if (G.clock && G.clock->waitPending()) {
    uint64_t deadline = G.clock->deadline();
    return deadline > now ? static_cast<int64_t>(deadline - now) : 0;
  }
  return stillFrameDue_ > now ? static_cast<int64_t>(stillFrameDue_ - now) : 0;
}

void GameApp::gameStep() {
  BaseProcCl* root = G.root;
  root->run(nullptr);
  ProcNode* first = root->findChild(PROC_ANY);
  if (!first) {
    gameUi().closeWindow();
    gameUi().postQuit(0);
    return;
  }
  // Children are ordered by type: the page flip first means no screen is left.
  if (first->proc->type() != PROC_PAGEFLIP) return;

  int requested = 0;
  if (G.nextLevel) {
    requested = G.nextLevel->requested;
    G.nextLevel->requested = 0;
  }
  if (requested == 1) {
    gameUi().setWaitCursor(true);
    int loaded = startLevel(G.nextLevel->fileName, G.nextLevel->levelNumber);
    gameUi().setWaitCursor(false);
    if (loaded) {
      levelStarted();
      if (BaseProcCl* intro = screens.intro ? screens.intro() : nullptr) root->addChild(intro);
      return;
    }
    if (G.set) G.set->reset();
    if (G.level) G.level->clear();
    if (G.levelStyle) G.levelStyle->reset();
    if (G.playing) G.playing->clear();
    if (G.update) G.update->reset();
    if (G.gfx) G.gfx->showCurrentFrame();
    gameUi().messageBox("Invalid Level (or missing style file)", "ERROR Loading Level", MsgIcon::Stop,
                        true);
  }
  root->killRange(PROC_SCREEN_LOW, PROC_SCREEN_HIGH);
  if (BaseProcCl* title = screens.title ? screens.title() : nullptr) root->addChild(title);
}

// The game's global objects for tests of the window commands: a root with the
// page flip, a play state, a level, a set, a level style and a replay, in a
// sandbox program folder, and a window-services recorder.
#pragma once

#include <string>
#include <vector>

#include "data/level_builder.h"
#include "game/core/ui.h"
#include "game/core/world.h"
#include "game/creatures/objects.h"
#include "game/creatures/replay.h"
#include "game/process/advall.h"
#include "game/process/pageflip.h"

// A process of a given type.
class TypedProc : public BaseProcCl {
 public:
  explicit TypedProc(int type) : type_(type) {}
  int type() const override { return type_; }

 private:
  int type_;
};

// Records what the commands ask of the window.
class CommandUi : public GameUi {
 public:
  void messageBox(const std::string&, const std::string&, MsgIcon, bool) override {}
  void postQuit(int code) override { calls.push_back("quit " + std::to_string(code)); }
  void closeWindow() override { calls.push_back("close"); }
  void setWaitCursor(bool) override {}
  bool chooseLevelDialog() override {
    calls.push_back("choose");
    return false;
  }
  int optionsDialog() override {
    calls.push_back("options");
    return 2;
  }
  int viewStatsDialog() override {
    calls.push_back("stats");
    return 2;
  }
  std::string replayFileDialog(bool save, const std::string&, const std::string& name) override {
    calls.push_back(save ? "save replay " + name : "load replay");
    return {};
  }
  std::vector<std::string> calls;
};

// The game's global objects of one case, torn down again at its end.
class World {
 public:
  World() {
    G.ui = &ui;
    hooks = driverHooks();
    driverHooks() = DriverHooks{};
    G.root = new BaseProcCl(1);
    G.root->addChild(new PageFlipProcCl);
    G.playing = new PlayingCl;
    G.level = new LevelCl;
    G.set = new SetCl;
    G.levelStyle = new StyleCl;
    G.replay = new ReplayCl;
    G.level->stats.width = 1000;
    G.level->stats.height = 600;
  }
  ~World() {
    delete G.replay;
    delete G.root;
    delete G.playing;
    delete G.level;
    delete G.set;
    delete G.levelStyle;
    G.replay = nullptr;
    G.root = nullptr;
    G.playing = nullptr;
    G.level = nullptr;
    G.set = nullptr;
    G.levelStyle = nullptr;
    driverHooks() = hooks;
    G.ui = nullptr;
  }
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  void add(int type) {
    BaseProcCl* p = type == 9 ? static_cast<BaseProcCl*>(new AdvAllProcCl) : new TypedProc(type);
    G.root->addChild(p);
  }
  void hints(int count, int on, int index) {
    G.level->stats.hintCount = count;
    G.playing->hintsOn = on;
    G.playing->hintIndex = index;
  }
  void statsReady() {
    G.level->setSpritesLoaded(1);
    G.set->valid = 1;
    G.levelStyle->valid = 1;
  }
  // A hint object (or another constant object) with its hot spot in level pixels.
  void object(int subtype, int data, int hotX, int hotY) {
    StyObjCl def;
    def.setKind(4, subtype);
    PlacedObjCl* o = subtype == OBJ_HINT ? new ConHintObjCl(def) : new ConObjCl(def);
    o->data = data;
    o->hotX = hotX;
    o->hotY = hotY;
    G.level->addObject(o);
  }
  bool hasMenu() const { return G.root && G.root->findChild(4); }

  lb::Sandbox box;
  CommandUi ui;
  DriverHooks hooks;
};

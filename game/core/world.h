// The objects of the running game, one pointer each (null where an object
// does not exist). The program creates them at start-up in a fixed order and
// destroys them in a fixed order; tests, tools and the headless player set
// the ones they need. Every layer reads the objects of its own layer and the
// layers below it; the types are only declared here.
#pragma once

struct GameVars;
class GameUi;
class FrameClock;
class StyleCl;
class GraphicSystem;
class SoundSystem;
class BaseProcCl;
class SetCl;
class LevelCl;
class NextLevelCl;
class CounterCl;
class UpdateCl;
class PlayingCl;
class ReplayCl;

struct GameWorld {
  // The program's settings, folders and pointer state.
  GameVars* sys = nullptr;
  FrameClock* clock = nullptr;
  StyleCl* defaultStyle = nullptr;
  GraphicSystem* gfx = nullptr;
  SoundSystem* sound = nullptr;
  BaseProcCl* root = nullptr;
  SetCl* set = nullptr;
  LevelCl* level = nullptr;
  NextLevelCl* nextLevel = nullptr;
  StyleCl* levelStyle = nullptr;
  CounterCl* counter = nullptr;
  UpdateCl* update = nullptr;
  PlayingCl* playing = nullptr;
  ReplayCl* replay = nullptr;
  // Window services; never null (a HeadlessUi when no window exists).
  GameUi* ui = nullptr;
};

extern GameWorld G;

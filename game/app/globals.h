// The game's global objects, one pointer each. Start-up creates them in a fixed
// order and the main window's destroy handler destroys them in a fixed order.
#pragma once

class SystemVars;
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
class GameUi;

struct GameGlobals {
  SystemVars* sys = nullptr;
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

extern GameGlobals G;

GameUi& gameUi();

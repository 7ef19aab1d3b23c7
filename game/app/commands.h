// The game's window commands 4000-4010 (menu items and accelerators): their
// texts, the rules that enable them and their actions, and the settings the
// Options dialog edits. Display-free: the dialogs are reached through GameUi.
#pragma once

#include <span>
#include <string>

class LevelCl;
class PlayingCl;

enum : int {
  CMD_OPTIONS = 4000,
  CMD_EXIT = 4001,
  CMD_RESTART = 4002,
  CMD_CHOOSE = 4003,
  CMD_VIEW_STATS = 4004,
  CMD_SAVE_REPLAY = 4005,
  CMD_LOAD_REPLAY = 4006,
  CMD_FIRST_HINT = 4007,
  CMD_NEXT_HINT = 4008,
  CMD_PREVIOUS_HINT = 4009,
  CMD_STOP_HINTS = 4010,
};

// The menus of the menu bar.
enum class CommandMenu { Game, Level, Hints };

struct GameCommandSt {
  int id;
  const char* menuText;  // with its & mnemonic and the accelerator after a tab
  const char* shortcut;  // the accelerator ("Ctrl+O"), "" for none
  CommandMenu menu;
  bool separatorBefore;  // starts a new group in its menu
};

// The eleven commands in id order.
std::span<const GameCommandSt> gameCommands();
const GameCommandSt* findCommand(int id);

// The enable rule of a command, read from the game's global objects. Unknown
// ids are disabled.
bool commandEnabled(int id);
// Runs a command when it is enabled; true when it ran.
bool runCommand(int id);

// Points the view at the hint object of the shown hint (the first constant
// hint object whose data number is the hint index), kept inside the level.
// Nothing while hints are off or when no such object exists.
void centreViewOnHint(PlayingCl& play, LevelCl& level);

// The settings the Options dialog shows and edits.
struct OptionsValues {
  int soundOn = 1;
  int musicOn = 1;
  int frameChoice = 1;   // 0: 60 frames per second, 1: 30
  int bufferChoice = 0;  // 0..5: buffer mode 2..7
  int waitVSync = 1;
  int slowerScroll = 0;
  int fasterFade = 0;
  int fadeEffects = 1;
  std::string userName;  // at most 45 characters
  // The comforts of play (GameVars).
  int skillKeepsPause = 0;
  int stepKey = 0;
  int wheelChoosesSkill = 0;
  int mapClickMovesView = 0;
};

// The dialog's values: from the settings, the buffer mode from the mode the
// graphic system actually reached.
OptionsValues readOptions();
// Applies the values of a dialog closed with OK: user name, buffer mode
// (front and back pages rebuilt only when it changes; failure is fatal), frame
// rate, music (switched at once on the title screen or during play), then the
// other settings and the comforts of play.
void applyOptions(const OptionsValues& values);

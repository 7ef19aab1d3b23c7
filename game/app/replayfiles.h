// Replays as files: the level a replay belongs to, turning the recorder's
// events into a replay file and back, reading and writing the files, and the
// window commands Save Replay and Load Replay.
#pragma once

#include <string>

#include "format/replayfile.h"

class SetCl;
class ReplayCl;

// The identity of level number of an open set: file name, kind, number, the
// level's name, and the size and CRC-32 of the level's bytes. False when the
// bytes cannot be read.
bool levelIdentity(SetCl& set, int number, const std::string& levelName, ReplayLevel& out);

// The replay of what the recorder holds (the events that describe its attempt).
ReplayFile replayOfRecorder(const ReplayCl& replay, const std::string& player);
// Puts a replay into the recorder; it plays when its level starts next.
void putReplayInRecorder(const ReplayFile& file, ReplayCl& replay);

bool readReplayFile(const std::string& path, ReplayFile& out, std::string& error);
// Written atomically; false with the reason.
bool writeReplayFile(const std::string& path, const ReplayFile& file, std::string& error);

// The level of the replay as it is now in set (open or openable under the
// replay's file name): false with a message for the player when the set has
// no such level or the level has changed since the replay was recorded.
bool checkReplayLevel(const ReplayFile& file, SetCl& set, std::string& error);

// The folder replays are saved in and loaded from: Replays/ in the program
// folder, or in the user's data folder when that cannot be made.
std::string replayFolder();
// The file name a replay of the level in play is offered under.
std::string suggestedReplayName();

// Save Replay: asks for a file and writes the replay of the level in play
// or just played. Load Replay: asks for a file, checks its level and starts
// that level with the replay playing. Problems are shown in a message box.
void saveReplayCommand();
void loadReplayCommand();

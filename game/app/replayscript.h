// Replays and action scripts (headless_play.h) into each other. An action
// script gives skills, the nuke and rate changes; the releases follow from
// the rate, so a replay becomes the rate changes that release its pibbets at
// the same ticks.
#pragma once

#include <cstdint>
#include <string>

#include "format/replayfile.h"
#include "game/app/headless_play.h"

// The action script of a replay: one line per skill and nuke, and a rate
// line wherever the release timing needs one. levelRate is the level's
// release rate (-1 when unknown: the first release then always sets it).
std::string replayToActions(const ReplayFile& replay, int levelRate);

// Plays the actions on level number of the file at path from seed and
// returns the replay the game recorded, with the run's report.
bool actionsToReplay(const std::string& path, int number, const std::vector<PlayAction>& actions, uint32_t seed,
                     const std::string& player, ReplayFile& out, PlayReport& report, std::string& error);

// The first event in which two replays differ (1-based), 0 when their
// events are the same.
int firstDifference(const ReplayFile& a, const ReplayFile& b);

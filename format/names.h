// Name tables of the file formats: the identification text, the skills in
// the order of a level's Tools section, and the object kinds and subtypes of
// a style's object definitions.
#pragma once

#include <array>
#include <span>

// The text of a style's Header section and of a level's Header section.
inline constexpr const char* kIdentificationText = "Frugon Mimblet Level Editor";

// Skill indices 0..7 of the Tools section.
inline constexpr int kSkillCount = 8;
inline constexpr std::array<const char*, kSkillCount> kSkillNames = {
    "Climber", "Floater", "Bomber", "Blocker", "Builder", "Basher", "Miner", "Digger"};
// The same in lower case, as action lists, traces and level sources write them.
inline constexpr std::array<const char*, kSkillCount> kSkillWords = {
    "climber", "floater", "bomber", "blocker", "builder", "basher", "miner", "digger"};

// Kinds of object definitions.
enum : int { OBJ_KIND_WINDOW = 2, OBJ_KIND_ACTIVATE = 3, OBJ_KIND_CONSTANT = 4 };

// A subtype code with the word a style template gives it.
struct SubtypeName {
  const char* word;
  int code;
};
// The subtypes an Activate or a Constant definition may have.
inline constexpr SubtypeName kActivateSubtypes[] = {
    {"Death", 5},    {"Harmless", 4}, {"Teleporter", 6}, {"Receiver", 7}, {"TwoWayTele", 8},
    {"SingleTele", 12}, {"GravUp", 9}, {"GravDown", 10},   {"Exit", 1}};
inline constexpr SubtypeName kConstantSubtypes[] = {
    {"Exit", 1},  {"Water", 2},   {"Fire", 3},   {"Harmless", 4}, {"GravUp", 9},
    {"GravDown", 10}, {"Hint", 11}, {"Splat", 13}, {"NoSplat", 14}};

// The subtypes of a kind (empty for windows and unknown kinds).
std::span<const SubtypeName> subtypesOf(int kind);
// "Window", "Activate", "Constant" or "none".
const char* objectKindName(int kind);
// The word of a subtype of a kind: "" for windows, "unknown" for a code the
// kind does not have.
const char* subtypeName(int kind, int subtype);
// The effect an object of the kind and subtype makes when its definition
// gives sound 0.
int defaultObjectSound(int kind, int subtype);

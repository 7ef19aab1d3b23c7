// Level sources: a small text description of a level that designers write
// and keep in version control (statistics, skills, style, texts, terrain
// pieces, erasers, objects and boxes), built into a level document. The
// format is described in docs/level-source.md.
#pragma once

#include <string>
#include <string_view>

struct EditorEnv;
class LevelDocClass;

// Builds the level: the document is reset to a new level, the style the
// source names is loaded into env.style, and the statements are applied in
// order. False with "line N: reason" in error when the source is wrong.
bool buildLevelFromSource(EditorEnv& env, LevelDocClass& level, std::string_view source, std::string& error);

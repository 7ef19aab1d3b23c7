// Import of version-1 level files ("Homemade.*"): fixed sections with
// three-byte tags, a 960 x 200 terrain of palette indices stored column by
// column, and objects numbered by the old program. The level takes one of
// the five standard styles; the palette is entry 1 of the Files section of
// "Default.sty". The imported level has no file of its own.
#pragma once

#include <cstdint>
#include <vector>

#include "common/bytes.h"

class LevelDocClass;
struct EditorEnv;

// The standard style of a set number 1..5; null for any other number.
const char* version1StyleName(int set);

// Replaces the document by the version-1 level read from the stream. On
// failure the reason is in message line 2 (and line 1 for an unknown object
// type); the caller resets the document.
bool importVersion1(LevelDocClass& level, InStream& in);

// Makes the document's Open read "Homemade.*" files with importVersion1.
void installVersion1Import(LevelDocClass& level);

// Entry `number` of the Files section of the Styles folder's "Default.sty",
// inflated into out. False when the style, the section or the entry is
// missing or broken.
bool extractDefaultFile(const EditorEnv& env, int number, std::vector<uint8_t>& out);

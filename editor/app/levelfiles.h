// The Level menu's file commands after their file dialogs, the level title,
// and the file named on the command line.
#pragma once

#include <string>

class EditorCore;

// "The Level Editor - " + the level name, then " [file name]" when the level
// has a file (UTF-8).
std::string editorTitle(const EditorCore& core);

// The offsets of a path's file name and of its extension (after the dot;
// the path's length when it has none).
int fileNameOffset(const std::string& path);
int extensionOffset(const std::string& path);

// New Level with the chosen style: every tool ends, a new level, then the
// style; a style that does not load is reported ("Cannot load style file").
// True when the style loaded.
bool newLevelWithStyle(EditorCore& core, const std::string& stylePath);
// Open Level with the chosen file; a failure is reported ("Error in loading
// level") and leaves a new level.
bool openLevelFile(EditorCore& core, const std::string& path);
// Save Level of a level that has a file; false when it has none (the caller
// asks for a name) or the save failed (reported: "Cannot Save Level").
enum class SaveResult { Saved, Failed, NeedsName };
SaveResult saveLevelFile(EditorCore& core);
// Save Level As with the chosen name; a failure is reported ("Cannot save level").
bool saveLevelFileAs(EditorCore& core, const std::string& path);
// The folder and name Save Level As suggests.
std::string suggestedLevelPath(const EditorCore& core);

// A .lev, .lst or .sty file named on the command line (the last four
// characters of a name longer than four, without regard to case).
void openCommandLineFile(EditorCore& core, const std::string& path);
// Loads the style the style object names (its default style).
bool loadNamedStyle(EditorCore& core);

// The editor's fatal check and its crash log "zabedit2-error.txt".
#pragma once

#include <cstdint>
#include <string>

struct EditorEnv;

constexpr const char* kEditorCrashLogName = "zabedit2-error.txt";

// The crash log's text: a title line, the message and an empty line.
std::string editorCrashLogText(const std::string& message);
// Replaces the crash log in folder (the current folder when empty); a log
// that cannot be written is skipped.
void writeEditorCrashLog(const std::string& folder, const std::string& message);

// mode 1 fails when value equals reference (a forbidden value such as a null
// pointer or page -1); mode 0 fails when value differs from reference (a
// required value). A failure goes to the editor's fatal handling (crash log,
// box, end of the program with exit code 1) and answers true; callers then
// stop their work.
bool fatalCheck(EditorEnv& env, const std::string& message, intptr_t value, intptr_t reference, int mode);

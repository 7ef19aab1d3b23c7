/*
 * Tests a value against a forbidden or required one and passes failures to env.fatal(); the crash
 * log's text and writing are here too.
 */
#include "editor/app/fatal.h"

#include "common/atomicfile.h"
#include "editor/document/editorenv.h"

std::string editorCrashLogText(const std::string& message) {
  return "Level Editor Crash Info:\n" + message + "\n\n";
}

void writeEditorCrashLog(const std::string& folder, const std::string& message) {
  const std::string text = editorCrashLogText(message);
  // The name is appended directly, so a non-empty folder must end with a slash.
  writeFileAtomic(folder + kEditorCrashLogName, text.data(), text.size());
}

bool fatalCheck(EditorEnv& env, const std::string& message, intptr_t value, intptr_t reference, int mode) {
  // A null pointer checked with reference 0 and mode 1 fails as 0 == 0. Modes other than 0 and 1
  // pass everything.
  const bool fail = (mode == 1 && value == reference) || (mode == 0 && value != reference);
  if (fail) env.fatal(message);
  return fail;
}

// The style template compiler: a template (.stt) and the bitmaps, sounds and
// music it names become one compiled style file (.sty).
#pragma once

#include <string>

#include "editor/compilers/messagelines.h"
#include "editor/compilers/templatereader.h"

// Compiles the template at path into the same name with ".sty" in place of
// its last four characters. A template's "Header:" must give the
// identification text (kIdentificationText). The names in the template are relative to folder
// (empty: the template's own folder) and must stay inside it. On failure msg
// holds the two lines to show and the previous output file is left as it was;
// on success msg is untouched. The output is written only when the whole
// template compiled.
bool compileTemplate(const std::string& path, MessageLines& msg, const std::string& folder = {});

// The output name compileTemplate writes for a template path.
std::string styleOutputPath(const std::string& templatePath);

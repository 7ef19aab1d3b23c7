// The pictures linked into the editor: its program icon and the icons of the
// six file types (icon resources 0..6), drawn at build time in the hicolor
// icon layout.
#pragma once

#include <vector>

#include <QIcon>

#include "editor/app/associations.h"

// The editor's window icon.
QIcon editorIcon();
// Every linked icon file with its path below icons/hicolor/ (the program
// icons of both programs and the file types' icons).
std::vector<IconFileSt> associationIcons();

// The toolbar's button pictures, drawn in code: one 16 x 16 picture (and a
// 32 x 32 one for dense screens) per button command.
#pragma once

#include <QIcon>

QIcon toolbarIcon(int commandId);

// Writing a page as a compressed image record with key colour 0 (the Map and
// Terrain sections of level files).
#pragma once

#include "common/bytes.h"
#include "common/page.h"

bool encodeLevelImage(ByteWriter& out, const Page& page, bool is555);
// False while no encoder is linked in.
bool levelImageEncoderAvailable();

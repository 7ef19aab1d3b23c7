/*
 * Encodes level pictures by handing the page straight to encodeImage.
 */
#include "editor/document/imagewrite.h"

#include "format/imagerecord.h"

bool levelImageEncoderAvailable() { return true; }

bool encodeLevelImage(ByteWriter& out, const Page& page, bool is555) { return encodeImage(out, page, 1, is555); }

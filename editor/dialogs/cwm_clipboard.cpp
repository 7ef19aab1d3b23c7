/*
 * Moves pictures between the graphics layer's pages and the system clipboard's 32-bit images.
 * Copying cuts the box to the level, turns that part of the page into a picture and hands Qt an
 * image of it. Pasting goes the other way into a new page, which the paste command offers to the
 * host's paste tool.
 */
#include "editor/dialogs/cwm_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include "editor/dialogs/commandhost.h"
#include "editor/document/clipimage.h"
#include "editor/document/editorenv.h"
#include "editor/document/graphicslayer.h"
#include "editor/document/leveldoc.h"

bool copyToClipboard(EditorEnv& env, int page, int x1, int y1, int x2, int y2) {
  if (!env.gfx || !env.level || !env.gfx->valid(page)) return false;
  std::optional<Rect> r = clipboardRect(x1, y1, x2, y2, env.level->width, env.level->height);
  if (!r) return false;
  env.gfx->unlock();
  ClipPicture pic = pagePicture(*env.gfx->page(page), *r, env.gfx->is555());
  if (pic.width <= 0 || pic.height <= 0) return false;
  QImage image(pic.width, pic.height, QImage::Format_RGB32);
  for (int y = 0; y < pic.height; ++y)
    std::copy_n(pic.pixels.data() + static_cast<size_t>(y) * pic.width, pic.width,
                reinterpret_cast<uint32_t*>(image.scanLine(y)));
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return false;
  clipboard->setImage(image);
  return true;
}

int pasteFromClipboard(EditorEnv& env) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!env.gfx || !clipboard) return -1;
  QImage image = clipboard->image();
  // Oversized pictures are refused before the conversion makes a second image of them.
  if (image.isNull() || image.width() > kMaxPasteSide || image.height() > kMaxPasteSide) return -1;
  // Colours as they are, without their alpha.
  QImage colours = image.convertToFormat(QImage::Format_ARGB32);
  if (colours.isNull()) return -1;
  // The row step is passed in pixels: a row of 400 bytes gives 100.
  return pictureToNewPage(*env.gfx, reinterpret_cast<const uint32_t*>(colours.constBits()), colours.width(),
                          colours.height(), static_cast<size_t>(colours.bytesPerLine() / 4));
}

void pasteCommand(EditorEnv& env, EditorCommandHost& host) {
  int page = pasteFromClipboard(env);
  if (page < 0) {
    env.message("Cannot paste from", "the Windows Clipboard.");
    return;
  }
  // A page the tool didn't take still belongs to this function and would stay allocated if not
  // freed. env.gfx is set here, as without it page would be -1.
  if (!host.selectPasteTool(page)) env.gfx->freePage(page);
}

/*
 * Shows a 24-bit colour after a round trip through a 16-bit pixel, so the control has the same
 * loss of precision as the level's pixels.
 */
#include "editor/dialogs/cwm_colourswatch.h"

#include <QPainter>

#include "common/page.h"
#include "editor/dialogs/cwm_dialogparts.h"
#include "editor/document/clipimage.h"

Cwm_ColourSwatch::Cwm_ColourSwatch(QWidget* parent, int id) : QWidget(parent) {
  withId(this, id);
  setFixedSize(40, 24);
}

void Cwm_ColourSwatch::setLevelColour(uint32_t bgr, bool is555) {
  // 0x0000FF gives r 255, g 0 and b 0.
  int r = bgr & 0xFF, g = (bgr >> 8) & 0xFF, b = (bgr >> 16) & 0xFF;
  uint16_t pixel = is555 ? rgb555(r, g, b) : rgb565(r, g, b);
  colour_ = QColor::fromRgb(widenPixel(pixel, is555));
  update();
}

void Cwm_ColourSwatch::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), colour_);
}

// A small control filled with a level's background colour as the display
// shows it (the 16-bit pixel the colour becomes).
#pragma once

#include <QColor>
#include <QWidget>

#include <cstdint>

class Cwm_ColourSwatch : public QWidget {
 public:
  Cwm_ColourSwatch(QWidget* parent, int id);
  // bgr: red in the low byte.
  void setLevelColour(uint32_t bgr, bool is555);
  QColor colour() const { return colour_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QColor colour_ = Qt::black;
};

// A menu bar laid over the top edge of a widget instead of taking room above
// it, so the widget's picture does not move when the bar appears. Hidden until
// attached.
#pragma once

#include <QMenuBar>

class OverlayMenuBar : public QMenuBar {
 public:
  explicit OverlayMenuBar(QWidget* parent);

  // Shows the bar across the parent's top edge, or hides it.
  void attach();
  void detach();
  bool attached() const { return isVisible(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void place();
  // Font and style changes seen while hidden, handed on when attached.
  bool fontChangePending_ = false;
  bool styleChangePending_ = false;
};

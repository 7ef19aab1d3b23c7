// Support of the editor's dialog tests: a sandbox program folder with the
// document objects, a host that records what the dialogs ask of it, and a
// way to drive a modal dialog from inside its own event loop.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QSpinBox>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/dialogs/commandhost.h"
#include "editor/editorstyle_builder.h"
#include "platform/qt/messagebox.h"
#include "tests/gui/gui_app.h"

namespace dlgtest {

// Every call of the host as a line: "change Level Stats", "layout", ...
class RecordingHost : public EditorCommandHost {
 public:
  void levelChanged(const char* what) override { calls.push_back(std::string("change ") + what); }
  void levelReplaced() override { calls.push_back("replaced"); }
  void layoutView() override { calls.push_back("layout"); }
  void updateTitle() override { calls.push_back("title"); }
  void endTools() override { calls.push_back("end tools"); }
  void selectObjectTool(int d) override { calls.push_back("object tool " + std::to_string(d)); }
  void selectBoxTool(int t) override { calls.push_back("box tool " + std::to_string(t)); }
  bool selectPasteTool(int page) override {
    calls.push_back("paste tool");
    pastePage = page;
    return takesPaste;
  }
  void switchView(int kind) override {
    calls.push_back("view " + std::to_string(kind));
    view = kind;
  }
  int currentViewKind() const override { return view; }

  std::vector<std::string> calls;
  int view = 1;
  int pastePage = -1;
  bool takesPaste = true;
};

// Runs `open`, which shows a modal dialog of type D, and calls `drive` with
// it once it is the active modal window; drive must close it (or leave it to
// `open`'s own ending). Nested modal windows are driven the same way.
template <typename D = QDialog>
void whenShown(const std::function<void(D&)>& drive, const std::function<void()>& open, int waitMs = 3000) {
  bool seen = false;
  QTimer poll;
  poll.setInterval(2);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (seen) return;
    if (auto* d = qobject_cast<D*>(QApplication::activeModalWidget())) {
      seen = true;
      drive(*d);
    }
  });
  QTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, [&] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
  });
  poll.start();
  limit.start(waitMs);
  open();
  EXPECT_TRUE(seen) << "the dialog did not show";
}

template <typename W>
W* control(QWidget& parent, int id) {
  W* w = parent.findChild<W*>(QString::number(id));
  EXPECT_NE(w, nullptr) << "control " << id;
  return w;
}

inline void setNumber(QWidget& d, int id, int value) {
  if (auto* s = control<QSpinBox>(d, id)) s->setValue(value);
}

inline int number(QWidget& d, int id) {
  auto* s = control<QSpinBox>(d, id);
  return s ? s->value() : -99999;
}

// The editor's document objects over a sandbox folder with the test style.
struct DialogWorld : zabtest::DocSandbox {
  DialogWorld() {
    guiApp();
    setNonInteractiveMessageBoxes(true);
    loadTestStyle();
  }
  RecordingHost host;
};

}  // namespace dlgtest

// Support of the editor's dialog tests: a sandbox program folder with the
// document objects and a host that records what the dialogs ask of it.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/dialogs/commandhost.h"
#include "editor/editorstyle_builder.h"
#include "platform/qt/messagebox.h"
#include "tests/gui/gui_app.h"
#include "tests/gui/modal.h"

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

using modal::control;
using modal::number;
using modal::setNumber;
using modal::whenShown;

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

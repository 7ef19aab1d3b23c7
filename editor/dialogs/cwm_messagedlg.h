// The editor's message dialog (template YOUSURE, caption "Message"): two
// lines of text with OK and Cancel, through which every confirmation and
// recoverable error of the editor is shown.
#pragma once

#include <QDialog>
#include <QString>

#include "editor/document/editorenv.h"

class QLabel;
class QPushButton;

class Cwm_YouSureBaseDlg : public QDialog {
 public:
  explicit Cwm_YouSureBaseDlg(QWidget* parent = nullptr);

  static constexpr const char* kTemplate = "YOUSURE";
  QLabel* line1() const { return line1_; }
  QLabel* line2() const { return line2_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }

 private:
  QLabel* line1_;
  QLabel* line2_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

class Cwm_YouSureDlg : public Cwm_YouSureBaseDlg {
 public:
  Cwm_YouSureDlg(const QString& line1, const QString& line2, QWidget* parent = nullptr);
};

// Runs the dialog with the two message lines of vars (Windows-1252 texts);
// OK or Cancel (the close box answers Cancel). In non-interactive mode the
// lines go to standard error and the answer is OK.
MessageAnswer showMessageDialog(QWidget* parent, const EditorVars& vars);

// Pieces the editor's dialogs share: controls named by their resource ids,
// number fields with their up-down arrows, the OK and Cancel row, texts of
// the files (Windows-1252) as Qt strings, and a control that shows a 16-bit
// page at 1:1.
#pragma once

#include <QDialog>
#include <QString>
#include <QWidget>
#include <string>
#include <utility>

#include "common/page.h"

class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpinBox;

template <typename W>
W* withId(W* w, int id) {
  w->setObjectName(QString::number(id));
  return w;
}

// A number field with its arrows (one control in Qt, named by the edit's id;
// the arrows' id is kept as the property "spinId").
QSpinBox* numberField(QWidget* parent, int editId, int spinId, int minimum, int maximum);
QLabel* staticText(QWidget* parent, const char* text, int id = -1);

// "OK" (id 1, the default button) and, unless cancel is null, "Cancel" (2),
// wired to accept and reject.
QHBoxLayout* okCancelRow(QDialog* dialog, QPushButton** ok, QPushButton** cancel);

QString fileText(const std::string& bytes);
std::string toFileText(const QString& text);

// Runs a dialog modally above its parent; its result.
int runModal(QDialog& dialog);

// Makes a dialog from the arguments and runs it; true when it ends with OK.
template <typename D, typename... Args>
bool acceptedDialog(Args&&... args) {
  D dialog(std::forward<Args>(args)...);
  return runModal(dialog) == QDialog::Accepted;
}

// A control showing a page's top-left part at 1:1 (nothing while it holds
// no page). The page's pixels are 5-6-5, or 5-5-5 when is555.
class Cwm_PagePreview : public QWidget {
 public:
  Cwm_PagePreview(QWidget* parent, int id, QSize size);
  void setPicture(const Page& page, bool is555);
  void clearPicture();
  bool hasPicture() const { return picture_.width > 0; }
  const Page& picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  Page picture_;
  bool is555_ = false;
};

// The two boxes that only show information: "About This Program" and the
// loaded style's "Style Information".
#pragma once

#include <QDialog>

class EditorStyleClass;
class QLabel;
class QPushButton;

class Cwm_AboutBoxBaseDlg : public QDialog {
  Q_OBJECT

 public:
  explicit Cwm_AboutBoxBaseDlg(QWidget* parent);

 protected:
  QLabel* icon_;
  QPushButton* ok_;
};

class Cwm_AboutBoxDlg : public Cwm_AboutBoxBaseDlg {
  Q_OBJECT

 public:
  explicit Cwm_AboutBoxDlg(QWidget* parent);
};

// The About command.
void runAboutDialog(QWidget* parent);

class Cwm_StyleAuthorBaseDlg : public QDialog {
  Q_OBJECT

 public:
  explicit Cwm_StyleAuthorBaseDlg(QWidget* parent);

 protected:
  QLabel* createdUsing_;
  QLabel* styleName_;
  QLabel* authorName_;
  QPushButton* ok_;
};

class Cwm_StyleAuthorDlg : public Cwm_StyleAuthorBaseDlg {
  Q_OBJECT

 public:
  Cwm_StyleAuthorDlg(const EditorStyleClass& style, QWidget* parent);
};

// Shown by New Level after the chosen style has loaded: the tool the style
// was made with, its name and its author.
void runStyleInfoDialog(QWidget* parent, const EditorStyleClass& style);

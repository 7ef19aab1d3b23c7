// The level's skill counts ("Edit Tools For This Level"), its background
// music ("Select Background Music"), the grid spacing ("Change Grid
// Resolution") and the introduction and hint texts.
#pragma once

#include <QDialog>

#include <string>

class EditorCommandHost;
class LevelDocClass;
class MusicPlayer;
class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

// ---- skill counts (TOOLSLEVEL) -----------------------------------------------------

class Cwm_ToolsLevelBaseDlg : public QDialog {
  Q_OBJECT

 public:
  explicit Cwm_ToolsLevelBaseDlg(QWidget* parent);

 protected:
  QSpinBox* counts_[8];
  QPushButton* ok_;
  QPushButton* cancel_;
};

class Cwm_ToolsLevelDlg : public Cwm_ToolsLevelBaseDlg {
  Q_OBJECT

 public:
  Cwm_ToolsLevelDlg(LevelDocClass& level, EditorCommandHost& host, QWidget* parent);
  void accept() override;

 private:
  LevelDocClass& level_;
  EditorCommandHost& host_;
};

// The Tools command; true after OK.
bool runLevelToolsDialog(QWidget* parent, LevelDocClass& level, EditorCommandHost& host);

// ---- background music (MUSICSEL) ----------------------------------------------------

class Cwm_MusicLevelBaseDlg : public QDialog {
  Q_OBJECT

 public:
  explicit Cwm_MusicLevelBaseDlg(QWidget* parent);

 protected:
  QSpinBox* number_;
  QPushButton* test_;
  QPushButton* stop_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

class Cwm_MusicLevelDlg : public Cwm_MusicLevelBaseDlg {
  Q_OBJECT

 public:
  Cwm_MusicLevelDlg(LevelDocClass& level, MusicPlayer& player, EditorCommandHost& host, QWidget* parent);
  void accept() override;
  void reject() override;

 private:
  void testMusic();
  LevelDocClass& level_;
  MusicPlayer& player_;
  EditorCommandHost& host_;
};

// The Music command; true after OK. The test music stops when it closes.
bool runLevelMusicDialog(QWidget* parent, LevelDocClass& level, MusicPlayer& player, EditorCommandHost& host);

// ---- grid spacing (GRIDSIZE) --------------------------------------------------------

class Cwm_GridSizeBaseDlg : public QDialog {
  Q_OBJECT

 public:
  explicit Cwm_GridSizeBaseDlg(QWidget* parent);

 protected:
  QSpinBox* horizontal_;
  QSpinBox* vertical_;
  QCheckBox* square_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

// The grid settings the dialog changes: spacing and offset in level pixels.
struct GridFields {
  int& width;
  int& height;
  int& offsetX;
  int& offsetY;
};

class Cwm_GridSizeDlg : public Cwm_GridSizeBaseDlg {
  Q_OBJECT

 public:
  Cwm_GridSizeDlg(GridFields grid, EditorCommandHost& host, QWidget* parent);
  void accept() override;

 private:
  void follow(QSpinBox* changed, QSpinBox* other);
  GridFields grid_;
  EditorCommandHost& host_;
};

// The Grid Spacing command: on OK the spacing changes, the offsets return
// to 0 and every tool ends. True after OK.
bool runGridSizeDialog(QWidget* parent, int& width, int& height, int& offsetX, int& offsetY,
                       EditorCommandHost& host);

// ---- introduction and hints (INTROTEXT, HINTTEXT) ------------------------------------

// A level text shown in a multi-line edit; OK stores the whole text back
// with its lines ending in CR LF, refusing one that a level file cannot hold.
struct LevelTextBinding {
  LevelDocClass& level;
  std::string& text;
  EditorCommandHost& host;
  const char* change;  // the name of the change ("Level Intro")
  const char* tooLong;  // the second line when the text does not fit
  void load(QPlainTextEdit* edit) const;
  bool store(QPlainTextEdit* edit) const;
};

class Cwm_IntroTextBaseDlg : public QDialog {
  Q_OBJECT

 public:
  explicit Cwm_IntroTextBaseDlg(QWidget* parent);

 protected:
  QPlainTextEdit* edit_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

class Cwm_IntroTextDlg : public Cwm_IntroTextBaseDlg {
  Q_OBJECT

 public:
  Cwm_IntroTextDlg(LevelDocClass& level, EditorCommandHost& host, QWidget* parent);
  void accept() override;

 private:
  LevelTextBinding text_;
};

class Cwm_HintTextBaseDlg : public QDialog {
  Q_OBJECT

 public:
  explicit Cwm_HintTextBaseDlg(QWidget* parent);

 protected:
  QPlainTextEdit* edit_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

class Cwm_HintTextDlg : public Cwm_HintTextBaseDlg {
  Q_OBJECT

 public:
  Cwm_HintTextDlg(LevelDocClass& level, EditorCommandHost& host, QWidget* parent);
  void accept() override;

 private:
  LevelTextBinding text_;
};

// The Introduction and Hints commands; true after OK.
bool runIntroTextDialog(QWidget* parent, LevelDocClass& level, EditorCommandHost& host);
bool runHintTextDialog(QWidget* parent, LevelDocClass& level, EditorCommandHost& host);

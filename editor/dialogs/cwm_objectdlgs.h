// "Select an Object": what the next placing tool creates (a box area or one
// of the style's object definitions, with a preview), and "Edit Selected
// Object": the flags and the data number of a placed style object.
#pragma once

#include <QDialog>

class Cwm_PagePreview;
class EditorCommandHost;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class StyleObjClass;
struct EditorEnv;

class Cwm_ChooseObjectBaseDlg : public QDialog {
  Q_OBJECT

 public:
  explicit Cwm_ChooseObjectBaseDlg(QWidget* parent);

 protected:
  QRadioButton* boxes_;
  QComboBox* boxList_;
  QRadioButton* custom_;
  QComboBox* customList_;
  Cwm_PagePreview* preview_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

class Cwm_ChooseObjectDlg : public Cwm_ChooseObjectBaseDlg {
  Q_OBJECT

 public:
  Cwm_ChooseObjectDlg(EditorEnv& env, EditorCommandHost& host, QWidget* parent);
  void accept() override;

 private:
  void updatePreview();
  EditorEnv& env_;
  EditorCommandHost& host_;
};

// The Add Object command: on OK the chosen placing tool, then the level view.
bool runChooseObjectDialog(QWidget* parent, EditorEnv& env, EditorCommandHost& host);

class Cwm_EditObjBoxBaseDlg : public QDialog {
  Q_OBJECT

 public:
  explicit Cwm_EditObjBoxBaseDlg(QWidget* parent);

 protected:
  QLabel* mainType_;
  QLabel* subType_;
  QCheckBox* inBack_;
  QCheckBox* fake_;
  QCheckBox* flipLeftRight_;
  QCheckBox* flipUpDown_;
  QSpinBox* dataNumber_;
  QLabel* dataLabel_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

class Cwm_EditObjBoxDlg : public Cwm_EditObjBoxBaseDlg {
  Q_OBJECT

 public:
  Cwm_EditObjBoxDlg(StyleObjClass& object, EditorEnv& env, EditorCommandHost& host, QWidget* parent);
  void accept() override;

 private:
  StyleObjClass& object_;
  EditorEnv& env_;
  EditorCommandHost& host_;
};

// The edit tool's click on a placed style object (the program's
// EditorUi::editObject runs it for the edit tool's hover object). True after OK.
bool runEditObjectDialog(QWidget* parent, StyleObjClass& object, EditorEnv& env, EditorCommandHost& host);

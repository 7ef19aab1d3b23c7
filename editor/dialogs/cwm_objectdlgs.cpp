/*
 * Picks what the placing tool creates next and edits the properties of an object already placed.
 * The chooser keeps two radio buttons in step with their lists, redraws the preview on each change
 * and on OK hands the choice to the command host as a tool. The object editor loads its fields
 * from a StyleObjClass and writes them back on OK, after checking the data number. Both accept a
 * missing style: the chooser then has no custom objects to list, and the editor describes the
 * object as kind 0, subtype 0.
 */
#include "editor/dialogs/cwm_objectdlgs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

#include "editor/dialogs/cwm_dialogparts.h"
#include "editor/dialogs/commandhost.h"
#include "editor/dialogs/objectlabels.h"
#include "editor/document/editorenv.h"
#include "editor/document/editorstyle.h"
#include "editor/document/graphicslayer.h"
#include "editor/document/levelobjects.h"

namespace {
// Used both for the preview widget and for the picture drawn into it, so the two sizes agree.
constexpr QSize kPreviewSize(96, 72);
// The refusal message in Cwm_EditObjBoxDlg::accept() spells this limit out as text, so the two
// must change together.
constexpr int kMaxDataNumber = 100;
}  // namespace

// ---- the chooser ---------------------------------------------------------------------

Cwm_ChooseObjectBaseDlg::Cwm_ChooseObjectBaseDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("CHOOSEOBJECT");
  setWindowTitle("Select an Object");
  boxes_ = withId(new QRadioButton("Bounding Box", this), 10117);
  boxList_ = withId(new QComboBox(this), 10121);
  custom_ = withId(new QRadioButton("Custom Objects", this), 10118);
  customList_ = withId(new QComboBox(this), 10122);
  preview_ = new Cwm_PagePreview(this, 10119, kPreviewSize);
  auto* grid = new QGridLayout;
  grid->addWidget(boxes_, 0, 0);
  grid->addWidget(boxList_, 1, 0);
  grid->addWidget(custom_, 2, 0);
  grid->addWidget(customList_, 3, 0);
  grid->addWidget(staticText(this, "Preview:"), 0, 1);
  grid->addWidget(preview_, 1, 1, 3, 1, Qt::AlignTop);
  auto* all = new QVBoxLayout(this);
  all->addLayout(grid);
  all->addLayout(okCancelRow(this, &ok_, &cancel_));
}

Cwm_ChooseObjectDlg::Cwm_ChooseObjectDlg(EditorEnv& env, EditorCommandHost& host, QWidget* parent)
    : Cwm_ChooseObjectBaseDlg(parent), env_(env), host_(host) {
  boxList_->addItems({"Metal Box", "One-Way Arrow Left", "One-Way Arrow Right"});
  boxList_->setCurrentIndex(0);
  customList_->clear();
  if (env.style) {
    const SpriteSetClass& objects = env.style->objects;
    for (int i = 0; i < objects.objectCount; ++i) {
      const ObjectClass* d = objects.object(i);
      // A definition that is null still gets an entry, labelled with kind 0 and subtype 0. This
      // keeps each list position equal to its definition index, which updatePreview() and accept()
      // rely on.
      customList_->addItem(QString::fromStdString(definitionLabel(i, d ? d->kind : 0, d ? d->subtype : 0)));
    }
  }
  if (customList_->count() > 0) customList_->setCurrentIndex(0);
  boxes_->setChecked(true);
  // Connected only after both lists are filled: adding the first item to an empty combo box
  // changes its current index, which would otherwise check Custom Objects during construction.
  // From here on, picking an entry in either list also checks that list's radio button.
  connect(boxList_, &QComboBox::currentIndexChanged, this, [this] {
    boxes_->setChecked(true);
    updatePreview();
  });
  connect(customList_, &QComboBox::currentIndexChanged, this, [this] {
    custom_->setChecked(true);
    updatePreview();
  });
  // clicked is raised by the user but not by setChecked, so the list handlers above call
  // updatePreview() themselves and the preview isn't drawn twice.
  connect(boxes_, &QRadioButton::clicked, this, &Cwm_ChooseObjectDlg::updatePreview);
  connect(custom_, &QRadioButton::clicked, this, &Cwm_ChooseObjectDlg::updatePreview);
  updatePreview();
}

// Follows the chain from style to definition, first frame, sprite and sheet page, where a null at
// one step makes the later ones null. With Bounding Box checked the chain stops at the definition,
// so no sprite is drawn and the picture is shown without one.
void Cwm_ChooseObjectDlg::updatePreview() {
  const int i = customList_->currentIndex();
  const SpriteSetClass* set = env_.style ? &env_.style->objects : nullptr;
  const ObjectClass* d = set && custom_->isChecked() ? set->object(i) : nullptr;
  const SpriteClass* sprite = d ? set->sprite(d->firstFrame) : nullptr;
  const Page* sheet = sprite && set->graphics() ? set->graphics()->page(set->page) : nullptr;
  Page picture(kPreviewSize.width(), kPreviewSize.height());
  // An empty sprite rectangle is skipped, so previewBlit gets only positive widths and heights.
  if (sheet && sprite->width() > 0 && sprite->height() > 0) {
    PreviewBlit b = previewBlit({sprite->left, sprite->top, sprite->right, sprite->bottom}, picture.width,
                                picture.height);
    blitPage(picture, &b.dest, *sheet, &b.source, BLIT_TRANSPARENT);
  }
  preview_->setPicture(picture, env_.gfx && env_.gfx->is555());
}

// Turns the checked radio button and its list position into a tool, then switches the view and
// closes.
void Cwm_ChooseObjectDlg::accept() {
  if (custom_->isChecked()) {
    const int i = customList_->currentIndex();
    // With no custom objects the index is -1, and no object tool is selected.
    if (env_.style && i >= 0 && i < env_.style->objects.objectCount) host_.selectObjectTool(i);
  } else {
    // The box list's entries must stay in the order of the BoxObjClass values starting at Metal:
    // the third entry, index 2, selects Metal + 2. An index of -1 counts as 0.
    host_.selectBoxTool(BoxObjClass::Metal + std::max(boxList_->currentIndex(), 0));
  }
  host_.switchView(1);
  QDialog::accept();
}

bool runChooseObjectDialog(QWidget* parent, EditorEnv& env, EditorCommandHost& host) {
  return acceptedDialog<Cwm_ChooseObjectDlg>(env, host, parent);
}

// ---- the object editor -------------------------------------------------------------------

Cwm_EditObjBoxBaseDlg::Cwm_EditObjBoxBaseDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("EDITOBJBOX");
  setWindowTitle("Edit Selected Object");
  mainType_ = withId(new QLabel(this), 10127);
  subType_ = withId(new QLabel(this), 10133);
  inBack_ = withId(new QCheckBox("Draw In Back", this), 10128);
  fake_ = withId(new QCheckBox("Object is Fake", this), 10132);
  flipLeftRight_ = withId(new QCheckBox("Flip L-R", this), 10141);
  flipUpDown_ = withId(new QCheckBox("Flip U-D", this), 10142);
  dataNumber_ = numberField(this, 10131, 10130, 0, kMaxDataNumber);
  dataLabel_ = withId(new QLabel(this), 10171);
  auto* grid = new QGridLayout;
  grid->addWidget(mainType_, 0, 0, 1, 2);
  grid->addWidget(subType_, 1, 0, 1, 2);
  grid->addWidget(inBack_, 2, 0);
  grid->addWidget(fake_, 2, 1);
  grid->addWidget(flipLeftRight_, 3, 0);
  grid->addWidget(flipUpDown_, 3, 1);
  grid->addWidget(dataNumber_, 4, 0);
  grid->addWidget(dataLabel_, 4, 1);
  auto* all = new QVBoxLayout(this);
  all->addLayout(grid);
  all->addLayout(okCancelRow(this, &ok_, &cancel_));
}

Cwm_EditObjBoxDlg::Cwm_EditObjBoxDlg(StyleObjClass& object, EditorEnv& env, EditorCommandHost& host, QWidget* parent)
    : Cwm_EditObjBoxBaseDlg(parent), object_(object), env_(env), host_(host) {
  // Without a style or a matching definition, the three texts are made for kind 0 and subtype 0;
  // the flags and the number come from the object itself and don't depend on it.
  const ObjectClass* d = env.style ? env.style->objects.object(object.definitionIndex) : nullptr;
  const int kind = d ? d->kind : 0, subtype = d ? d->subtype : 0;
  mainType_->setText(QString::fromStdString(mainTypeLine(kind)));
  subType_->setText(QString::fromStdString(subTypeLine(kind, subtype)));
  dataLabel_->setText(QString::fromStdString(dataNumberLabel(kind, subtype)));
  inBack_->setChecked(object.inBack != 0);
  fake_->setChecked(object.fake != 0);
  flipLeftRight_->setChecked(object.flipLeftRight != 0);
  flipUpDown_->setChecked(object.flipUpDown != 0);
  // A number above the range (hatches numbered on placement can pass it)
  // is shown as it is and refused on OK until it is corrected.
  dataNumber_->setMaximum(std::max(kMaxDataNumber, object.dataNumber));
  // The maximum has to be raised before this call, because QSpinBox clamps setValue to its range.
  // A stored 130 gives a maximum of 130 and is shown as 130; a stored 40 leaves the maximum at
  // 100.
  dataNumber_->setValue(object.dataNumber);
}

// The number is checked before a single field is written, so a refusal leaves the object as it
// was.
void Cwm_EditObjBoxDlg::accept() {
  dataNumber_->interpretText();
  if (dataNumber_->value() > kMaxDataNumber) {
    env_.message("Please enter an integer", "between 0 and 100.");
    // Focus and selection go to the number, so typing replaces the refused value at once.
    dataNumber_->setFocus();
    dataNumber_->selectAll();
    return;
  }
  object_.inBack = inBack_->isChecked();
  object_.fake = fake_->isChecked();
  object_.flipLeftRight = flipLeftRight_->isChecked();
  object_.flipUpDown = flipUpDown_->isChecked();
  object_.dataNumber = dataNumber_->value();
  host_.levelChanged("Edit Object");
  QDialog::accept();
}

bool runEditObjectDialog(QWidget* parent, StyleObjClass& object, EditorEnv& env, EditorCommandHost& host) {
  return acceptedDialog<Cwm_EditObjBoxDlg>(object, env, host, parent);
}

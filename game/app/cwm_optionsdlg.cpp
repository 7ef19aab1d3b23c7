/*
 * Builds the options dialog and carries its settings from the game to the controls and back. The
 * base class creates and lays out the controls, the derived class fills them from an OptionsValues
 * and reads them into a new one, and the free function at the end runs the whole exchange. Nothing
 * reaches the game while the dialog is open, because the values are applied only after it was
 * accepted, so Cancel needs no undo.
 */
#include "game/app/cwm_optionsdlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/text.h"
#include "game/app/systemvars.h"
#include "game/core/world.h"
#include "game/media/graphics.h"
#include "platform/qt/dialogs.h"

// The position in this list is the bufferChoice value, and the mode is that value plus 2: "Double
// Buffer (vid)" at index 2 stands for mode 4. Reordering the labels would change which mode a
// choice selects. The extern declaration in the header gives this const array external linkage.
const char* const kBufferModeLabels[6] = {"Triple Buffer (vid)", "Triple Buffer (ram)", "Double Buffer (vid)",
                                          "Double Buffer (ram)", "Single Buffer (vid)", "Single Buffer (ram)"};

namespace {

// Hands back the same pointer with its own type, so a control can be created, named and stored in
// one expression.
template <typename W>
W* named(W* w, const char* id) {
  w->setObjectName(id);
  return w;
}

QGroupBox* group(QWidget* parent, const char* id, const char* title) {
  return named(new QGroupBox(title, parent), id);
}

}  // namespace

// Every control has a parent, so Qt deletes them with the dialog and no destructor is needed. The
// controls carry no settings yet; the derived constructor sets them.
Cwm_OptionsBaseDlg::Cwm_OptionsBaseDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("OPTIONS");
  setWindowTitle("Change Options");
  setMinimumSize(dialogUnits(195, 160));

  QGroupBox* audio = group(this, "103", "Audio Options");
  soundOn_ = named(new QCheckBox("Sound On", audio), "10000");
  musicOn_ = named(new QCheckBox("Music On", audio), "10001");
  fadeEffects_ = named(new QCheckBox("Fade Effects", audio), "10018");
  auto* audioLayout = new QVBoxLayout(audio);
  audioLayout->addWidget(soundOn_);
  audioLayout->addWidget(musicOn_);
  audioLayout->addWidget(fadeEffects_);

  QGroupBox* video = group(this, "104", "Video Options");
  fps60_ = named(new QRadioButton("60 Frames/Sec", video), "10002");
  fps30_ = named(new QRadioButton("30 Frames/Sec", video), "10003");
  // The button ids equal the frameChoice values, 0 for 60 frames and 1 for 30.
  frameGroup_ = new QButtonGroup(this);
  frameGroup_->addButton(fps60_, 0);
  frameGroup_->addButton(fps30_, 1);
  waitVSync_ = named(new QCheckBox("Wait for VSync", video), "10013");
  bufferMode_ = named(new QComboBox(video), "10005");
  for (const char* label : kBufferModeLabels) bufferMode_->addItem(label);
  auto* videoLayout = new QVBoxLayout(video);
  videoLayout->addWidget(fps60_);
  videoLayout->addWidget(fps30_);
  videoLayout->addWidget(waitVSync_);
  videoLayout->addWidget(bufferMode_);

  QGroupBox* other = group(this, "107", "Other");
  slowerScroll_ = named(new QCheckBox("Slower Level Scroll", other), "10014");
  fasterFade_ = named(new QCheckBox("Faster Screen Fade", other), "10015");
  auto* nameLabel = named(new QLabel("User Name:", other), "106");
  userName_ = named(new QLineEdit(other), "10006");
  userName_->setMaxLength(static_cast<int>(GameVars::kMaxUserName));
  auto* otherLayout = new QGridLayout(other);
  otherLayout->addWidget(slowerScroll_, 0, 0, 1, 2);
  otherLayout->addWidget(fasterFade_, 1, 0, 1, 2);
  otherLayout->addWidget(nameLabel, 2, 0);
  otherLayout->addWidget(userName_, 2, 1);

  QGroupBox* play = group(this, "108", "Play");
  skillKeepsPause_ = named(new QCheckBox("Giving a Skill Keeps the Pause", play), "skillKeepsPause");
  stepKey_ = named(new QCheckBox("Space Steps One Tick While Paused", play), "stepKey");
  wheelChoosesSkill_ = named(new QCheckBox("Mouse Wheel Chooses the Skill", play), "wheelChoosesSkill");
  mapClickMovesView_ = named(new QCheckBox("Click on the Map Moves the View", play), "mapClickMovesView");
  auto* playLayout = new QGridLayout(play);
  playLayout->addWidget(skillKeepsPause_, 0, 0);
  playLayout->addWidget(stepKey_, 0, 1);
  playLayout->addWidget(wheelChoosesSkill_, 1, 0);
  playLayout->addWidget(mapClickMovesView_, 1, 1);

  ok_ = named(new QPushButton("OK", this), "1");
  // Enter in the name field also presses OK, as this is the dialog's default button.
  ok_->setDefault(true);
  cancel_ = named(new QPushButton("Cancel", this), "2");
  // Created without a parent; the grid takes ownership in addLayout.
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);

  auto* grid = new QGridLayout(this);
  grid->addWidget(audio, 0, 0);
  grid->addWidget(video, 0, 1);
  grid->addWidget(other, 1, 0, 1, 2);
  grid->addWidget(play, 2, 0, 1, 2);
  grid->addLayout(buttons, 3, 0, 1, 2);

  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  keepLayoutMinimum(*this);
}

Cwm_OptionsDlg::Cwm_OptionsDlg(const OptionsValues& v, QWidget* parent) : Cwm_OptionsBaseDlg(parent) {
  soundOn_->setChecked(v.soundOn != 0);
  musicOn_->setChecked(v.musicOn != 0);
  fadeEffects_->setChecked(v.fadeEffects != 0);
  (v.frameChoice ? fps30_ : fps60_)->setChecked(true);
  waitVSync_->setChecked(v.waitVSync != 0);
  // A choice outside 0..5 selects the first entry, so the list never starts without a selection.
  bufferMode_->setCurrentIndex(v.bufferChoice >= 0 && v.bufferChoice < 6 ? v.bufferChoice : 0);
  slowerScroll_->setChecked(v.slowerScroll != 0);
  fasterFade_->setChecked(v.fasterFade != 0);
  // The settings hold the name in code page 1252 while Qt wants Unicode; values() converts it
  // back.
  userName_->setText(QString::fromStdString(cp1252ToUtf8(v.userName)));
  skillKeepsPause_->setChecked(v.skillKeepsPause != 0);
  stepKey_->setChecked(v.stepKey != 0);
  wheelChoosesSkill_->setChecked(v.wheelChoosesSkill != 0);
  mapClickMovesView_->setChecked(v.mapClickMovesView != 0);
}

// Checked boxes become 1 and cleared ones 0, so a nonzero setting other than 1 comes back as 1.
OptionsValues Cwm_OptionsDlg::values() const {
  OptionsValues v;
  v.soundOn = soundOn_->isChecked();
  v.musicOn = musicOn_->isChecked();
  v.fadeEffects = fadeEffects_->isChecked();
  // The two radio buttons exclude each other, so reading one is enough.
  v.frameChoice = fps30_->isChecked() ? 1 : 0;
  v.waitVSync = waitVSync_->isChecked();
  v.bufferChoice = bufferMode_->currentIndex();
  v.slowerScroll = slowerScroll_->isChecked();
  v.fasterFade = fasterFade_->isChecked();
  v.userName = utf8ToCp1252(userName_->text().toStdString());
  v.skillKeepsPause = skillKeepsPause_->isChecked();
  v.stepKey = stepKey_->isChecked();
  v.wheelChoosesSkill = wheelChoosesSkill_->isChecked();
  v.mapClickMovesView = mapClickMovesView_->isChecked();
  return v;
}

int options(QWidget* mainWindow) {
  // The same result as for Cancel, so a caller sees 1 only after values were applied.
  if (!G.sys || !G.gfx) return 2;
  G.gfx->blit(2, nullptr, 0, nullptr, 0);
  G.gfx->showCurrentFrame();
  // The dialog lives on the stack although it has a parent; it is destroyed on return and leaves
  // the parent's child list then, so it is not deleted twice.
  Cwm_OptionsDlg dialog(readOptions(), mainWindow);
  if (execAbove(dialog) != QDialog::Accepted) return 2;
  applyOptions(dialog.values());
  if (SystemVars* vars = programVars()) vars->savePlayOptions();
  return 1;
}

/*
 * Shows the statistics and high scores of the current level in a list that is only for reading.
 * viewStats runs the dialog, whose constructor takes its text from viewStatsLines once, so later
 * changes to the level do not reach an open dialog. The lines stay in Windows-1252 until they are
 * put into the list.
 */
#include "game/screens/cwm_viewstatsdlg.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "game/core/baseproc.h"
#include "game/core/world.h"
#include "game/data/level.h"
#include "game/data/set.h"
#include "game/data/style.h"
#include "game/media/graphics.h"
#include "game/screens/cwm_dialogtext.h"
#include "platform/qt/dialogs.h"

namespace {

// Adds the fields of one record below the heading the caller has written; without an entry one
// line stands in for them all.
void appendRecord(std::vector<std::string>& lines, const HighScoreCl& h) {
  if (!h.hasEntry) {
    lines.push_back("Nobody yet");
    return;
  }
  lines.push_back("Name: " + h.playerName);
  lines.push_back("Saved: " + std::to_string(h.saved));
  lines.push_back("Time Left: " + twoDigitTime(h.minutesLeft, h.secondsLeft));
  appendSkillLines(lines, h.skillsUsed);
}

}  // namespace

std::vector<std::string> viewStatsLines() {
  std::vector<std::string> lines;
  // No level gives an empty list, not an error.
  if (!G.level) return lines;
  const LevelCl& level = *G.level;
  const LevelStatsCl& s = level.stats;
  // A single level file is open as a set too; only a set file has a set line.
  const bool setLoaded = G.set && G.set->isValid() && G.set->isSet;
  if (setLoaded) {
    lines.push_back("Level " + std::to_string(level.levelNumber) + ": " + s.name);
    lines.push_back("Set: " + G.set->title);
  } else {
    lines.push_back("Level: " + s.name);
  }
  // Without a style the line stays, with nothing after the colon.
  lines.push_back("Style: " + (G.levelStyle ? G.levelStyle->styleName() : std::string()));
  lines.push_back("Author: " + s.author);
  lines.push_back(" ");
  lines.push_back("Save: " + std::to_string(s.toSave) + " out of " + std::to_string(s.pibbetCount));
  lines.push_back("Time: " + twoDigitTime(s.minutes, s.seconds));
  lines.push_back("Release Rate: " + std::to_string(s.releaseRate));
  // Told only for a set file, under the same test as the set line.
  if (setLoaded) lines.push_back(s.completed ? "Status: Completed" : "Status: Not Completed");
  lines.push_back(s.hintCount < 1 ? std::string("Hints: None") : "Hints: " + std::to_string(s.hintCount));
  lines.insert(lines.end(), {" ", "Tools:"});
  appendSkillLines(lines, level.skillCounts);
  lines.insert(lines.end(), {" ", "High Scores:", " ", "Most Saved:"});
  appendRecord(lines, s.mostSaved);
  lines.insert(lines.end(), {" ", "Fastest Time:"});
  appendRecord(lines, s.fastestTime);
  return lines;
}

// The base class builds only the controls; list_ stays empty until the derived constructor fills
// it.
Cwm_ViewStatsLevelBaseDlg::Cwm_ViewStatsLevelBaseDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("VIEWSTATS");
  setWindowTitle("View Level Statistics");
  setMinimumSize(dialogUnits(180, 130));
  list_ = new QListWidget(this);
  list_->setObjectName("10019");
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  done_ = new QPushButton("Done", this);
  done_->setObjectName("1");
  done_->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addWidget(done_, 0, Qt::AlignHCenter);
  // Done closes the dialog as OK, Escape as Cancel.
  connect(done_, &QPushButton::clicked, this, &QDialog::accept);
  keepLayoutMinimum(*this);
}

Cwm_ViewStatsLevelDlg::Cwm_ViewStatsLevelDlg(QWidget* parent) : Cwm_ViewStatsLevelBaseDlg(parent) {
  for (const std::string& line : viewStatsLines()) list_->addItem(QString::fromStdString(displayText(line)));
}

// The pointers are tested before the calls made through them, so the order of the terms matters.
bool viewStatsAvailable() {
  return G.sys && G.gfx && G.level && G.set && G.levelStyle && G.set->isValid() && G.level->spritesLoaded() &&
         G.levelStyle->valid;
}

int viewStats(QWidget* mainWindow) {
  // Not being available answers 2, just as closing by Cancel does.
  if (!viewStatsAvailable()) return 2;
  G.gfx->blit(2, nullptr, 0, nullptr, 0);
  G.gfx->showCurrentFrame();
  int result;
  {
    // The inner block destroys the dialog before the menu processes are killed.
    Cwm_ViewStatsLevelDlg dialog(mainWindow);
    result = execAbove(dialog) == QDialog::Accepted ? 1 : 2;
  }
  // The game resumes: the window menu closes too.
  if (G.root) G.root->killRange(PROC_MENU, PROC_MENU);
  return result;
}

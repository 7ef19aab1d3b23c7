/*
 * Lets the player pick a level from a tree and hands the pick on as the level request. Each
 * rebuild scans the folder of the current mode, opens the files found, fills the tree and selects
 * a starting item; that selection runs through selectionChanged, which loads statistics, map and
 * tools and refreshes the list. Sets, high scores and root items share one index, which the root
 * items carry in their data, since sorting makes their rows differ from it. The filling_ flag
 * keeps the tree's signals out while items are built or removed.
 */
#include "game/screens/cwm_chooseleveldlg.h"

#include <algorithm>
#include <filesystem>
#include <new>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/paths.h"
#include "game/core/gamevars.h"
#include "game/core/world.h"
#include "game/data/set.h"
#include "game/media/graphics.h"
#include "game/screens/cwm_dialogtext.h"
#include "game/screens/nextlevel.h"
#include "platform/qt/dialogs.h"
#include "resources/treebits.xpm"

namespace {

QString qtext(const std::string& cp1252) { return QString::fromStdString(displayText(cp1252)); }

int itemData(const QTreeWidgetItem* item) { return item->data(0, Qt::UserRole).toInt(); }

bool requestPending() { return G.nextLevel && G.nextLevel->requested == 1; }

}  // namespace

std::vector<std::string> chooseLevelStatsLines(const LevelStatsCl* stats, const std::array<int, 8>& tools) {
  if (!stats) return {"No Level Selected"};
  const LevelStatsCl& s = *stats;
  std::vector<std::string> lines = {"Author:", s.author, " "};
  lines.push_back("Num Pibbets: " + std::to_string(s.pibbetCount));
  lines.push_back("To Save: " + std::to_string(s.toSave));
  lines.push_back("Time: " + twoDigitTime(s.minutes, s.seconds));
  lines.push_back("Rate: " + std::to_string(s.releaseRate));
  lines.push_back(" ");
  lines.push_back("Tools:");
  appendSkillLines(lines, tools);
  const HighScoreCl& most = s.mostSaved;
  const HighScoreCl& fastest = s.fastestTime;
  if (most.hasEntry || fastest.hasEntry) lines.insert(lines.end(), {"-----", "High Scores:", " "});
  auto record = [&lines](const char* title, const HighScoreCl& h) {
    lines.push_back(title);
    lines.push_back(h.playerName);
    lines.push_back("Saved: " + std::to_string(h.saved));
    lines.push_back("Time Left: " + twoDigitTime(h.minutesLeft, h.secondsLeft));
    appendSkillLines(lines, h.skillsUsed);
  };
  if (most.hasEntry) {
    record("Most Saved:", most);
    lines.push_back(" ");
  }
  if (fastest.hasEntry) record("Fastest Time:", fastest);
  return lines;
}

std::vector<std::string> scanFolder(const std::string& folder, const std::string& extension) {
  // Names are taken as the bytes the file system holds, whatever their encoding.
  std::vector<std::string> names;
  // With the error code a missing or unreadable folder raises no exception: the loop ends and the
  // names gathered so far, perhaps none, are returned.
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    // Hidden files are left out; so are folders, FIFOs, sockets and devices,
    // whatever their names.
    if (name.front() != '.' && endsWithNoCase(name, extension) &&
        isRegularFile(withSlash(folder) + name))
      names.push_back(std::move(name));
  }
  // Byte order puts capitals first, so "Zoo.set" comes before "apple.set"; the tree later sorts by
  // title on its own.
  std::sort(names.begin(), names.end());
  return names;
}

std::array<QPixmap, 3> treeImages() {
  QPixmap strip(treebits_xpm);
  // Pixels of this grey become transparent; the mask is set before the cutting so that each image
  // takes its part along.
  strip.setMask(strip.createMaskFromColor(QColor(192, 192, 192)));
  const int k = dialogScale();
  std::array<QPixmap, 3> images;
  for (int i = 0; i < 3; ++i)
    images[static_cast<size_t>(i)] = strip.copy(i * 16, 0, 16, 16).scaled(16 * k, 16 * k, Qt::IgnoreAspectRatio,
                                                                            Qt::FastTransformation);
  return images;
}

int nextUncompleted(const std::vector<bool>& completed, int last) {
  const int n = static_cast<int>(completed.size());
  if (last < 0 || last >= n) return -1;
  // The last step, n, comes back to last itself. With the flags done, open, done and last 2, the
  // steps try 0 and then 1, which is returned.
  for (int step = 1; step <= n; ++step) {
    const int i = (last + step) % n;
    if (!completed[static_cast<size_t>(i)]) return i;
  }
  return last;
}

// ---- map preview -------------------------------------------------------------

Cwm_MapPreview::Cwm_MapPreview(QWidget* parent) : QWidget(parent) {
  setObjectName("10008");
  setFixedSize(dialogUnits(175, 55));
}

void Cwm_MapPreview::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().dark());
  const Page* page = G.gfx && page_ >= 0 && G.gfx->valid(page_) ? G.gfx->page(page_) : nullptr;
  if (!page || page->width < 1 || page->height < 1) return;
  // The image wraps the page's own pixels without copying them, two bytes each, so it must not
  // outlive this call.
  const QImage image(reinterpret_cast<const uchar*>(page->pixels.data()), page->width, page->height,
                     page->width * 2, G.gfx->is555() ? QImage::Format_RGB555 : QImage::Format_RGB16);
  // Unscaled but for the dialog scale, from the top left; the widget's
  // rectangle cuts what is larger.
  p.scale(dialogScale(), dialogScale());
  p.drawImage(QPoint(0, 0), image);
}

// ---- controls ----------------------------------------------------------------

Cwm_ChooseLevelBaseDlg::Cwm_ChooseLevelBaseDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("CHOOSELEVEL");
  setWindowTitle("Choose a Set and Level");
  setMinimumSize(dialogUnits(250, 200));

  tree_ = new QTreeWidget(this);
  tree_->setObjectName("10007");
  tree_->setHeaderHidden(true);
  tree_->setColumnCount(1);
  tree_->setSelectionMode(QAbstractItemView::SingleSelection);
  tree_->setIconSize(QSize(16, 16) * dialogScale());

  auto* statsLabel = new QLabel("Level Stats:", this);
  statsLabel->setObjectName("100");
  list_ = new QListWidget(this);
  list_->setObjectName("10009");
  list_->setSelectionMode(QAbstractItemView::NoSelection);

  setsRadio_ = new QRadioButton("Sets", this);
  setsRadio_->setObjectName("10011");
  levelsRadio_ = new QRadioButton("Levels", this);
  levelsRadio_->setObjectName("10012");

  auto* mapLabel = new QLabel("Map Preview:", this);
  mapLabel->setObjectName("103");
  preview_ = new Cwm_MapPreview(this);

  ok_ = new QPushButton("OK", this);
  ok_->setObjectName("1");
  ok_->setDefault(true);
  cancel_ = new QPushButton("Cancel", this);
  cancel_->setObjectName("2");

  auto* radios = new QHBoxLayout;
  radios->addWidget(setsRadio_);
  radios->addWidget(levelsRadio_);
  radios->addStretch();
  auto* buttons = new QVBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);

  auto* grid = new QGridLayout(this);
  grid->addWidget(tree_, 0, 0, 2, 1);
  grid->addWidget(statsLabel, 0, 1);
  grid->addWidget(list_, 1, 1);
  grid->addLayout(radios, 2, 0);
  grid->addWidget(mapLabel, 3, 0, 1, 2);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(preview_, 0, Qt::AlignLeft | Qt::AlignTop);
  bottom->addStretch();
  bottom->addLayout(buttons);
  grid->addLayout(bottom, 4, 0, 1, 2);
  // Spare height goes to the row of the list, which the tree spans too, and not to the preview.
  grid->setRowStretch(1, 1);

  // accept is virtual, so the click reaches the override in the derived dialog that places the
  // request.
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  keepLayoutMinimum(*this);
}

// ---- dialog ------------------------------------------------------------------

Cwm_ChooseLevelDlg::Cwm_ChooseLevelDlg(QWidget* parent) : Cwm_ChooseLevelBaseDlg(parent) {
  // A pending request decides the opening mode before the last file does; the reference keeps the
  // temporary string alive.
  const std::string& opening = requestPending() ? G.nextLevel->fileName : G.sys ? G.sys->lastFile : std::string();
  levelsMode_ = endsWithNoCase(opening, ".lev") ? 1 : 0;
  (levelsMode_ ? levelsRadio_ : setsRadio_)->setChecked(true);

  images_ = treeImages();
  connect(tree_, &QTreeWidget::itemSelectionChanged, this, [this] { selectionChanged(); });
  // A switch toggles both buttons, one off and one on; answering only the one turned on gives a
  // single rebuild.
  connect(setsRadio_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) setMode(0);
  });
  connect(levelsRadio_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) setMode(1);
  });
  rebuild();
}

Cwm_ChooseLevelDlg::~Cwm_ChooseLevelDlg() {
  // The map page goes with the dialog, not only when the choice is cleared.
  map_.release();
  // Clearing the tree can signal a changed selection, which must not load a map into the dialog
  // being destroyed.
  filling_ = true;
  tree_->clear();
  freeSets();
}

const SetCl* Cwm_ChooseLevelDlg::set(int index) const {
  return index >= 0 && index < fileCount_ ? &sets_[static_cast<size_t>(index)] : nullptr;
}

void Cwm_ChooseLevelDlg::setMode(int mode) {
  if (mode == levelsMode_) return;
  levelsMode_ = mode;
  rebuild();
}

// The list is filled here as well because fillTree may select nothing, and then selectionChanged
// does not refresh it.
void Cwm_ChooseLevelDlg::rebuild() {
  WaitCursor wait;
  scanFiles();
  fillTree();
  fillList();
}

// The items belong to the tree, so only the pointers are dropped here. With fileCount_ at 0 no
// index passes the range checks.
void Cwm_ChooseLevelDlg::freeSets() {
  items_.clear();
  records_.clear();
  sets_.reset();
  fileCount_ = 0;
}

void Cwm_ChooseLevelDlg::scanFiles() {
  filling_ = true;
  tree_->clear();
  filling_ = false;
  freeSets();
  clearChoice();
  if (!G.sys) return;

  const std::vector<std::string> names =
      levelsMode_ ? scanFolder(G.sys->levelsFolder, ".lev") : scanFolder(G.sys->setsFolder, ".set");
  if (names.empty()) return;
  sets_.reset(new (std::nothrow) SetCl[names.size()]);
  if (!sets_) return;
  items_.assign(names.size(), nullptr);
  for (size_t i = 0; i < names.size(); ++i) {
    if (!sets_[i].openSet(names[i])) {
      // One file that does not open empties the whole tree.
      freeSets();
      return;
    }
  }
  // The count is set only once all files are open, so a partly opened array cannot be reached by
  // index.
  fileCount_ = static_cast<int>(names.size());
  for (size_t i = 0; i < names.size(); ++i) records_.push_back(readHighScores(sets_[i]));
}

// The data gives the file's index plus a base, since the row in the sorted tree does not tell it.
// The tree takes ownership of the item.
QTreeWidgetItem* Cwm_ChooseLevelDlg::insertRoot(const std::string& text, int image, int data) {
  auto* item = new QTreeWidgetItem(QStringList(qtext(text)));
  item->setIcon(0, images_[static_cast<size_t>(image)]);
  item->setData(0, Qt::UserRole, data);
  // Sorted by name without regard to case; equal names keep their order.
  int at = tree_->topLevelItemCount();
  for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
    if (tree_->topLevelItem(i)->text(0).compare(item->text(0), Qt::CaseInsensitive) > 0) {
      at = i;
      break;
    }
  }
  tree_->insertTopLevelItem(at, item);
  return item;
}

void Cwm_ChooseLevelDlg::fillTree() {
  filling_ = true;
  tree_->clear();
  clearChoice();
  QTreeWidgetItem* preselect = nullptr;
  const bool pending = requestPending();
  // Without a request: the last level played, to find the next one after it.
  const std::string lastFile = pending ? G.nextLevel->fileName : G.sys ? G.sys->lastFile : std::string();
  const int lastLevel = pending ? G.nextLevel->levelNumber : G.sys ? G.sys->lastLevel : 0;
  QTreeWidgetItem* lastItem = nullptr;
  for (int i = 0; i < fileCount_; ++i) {
    SetCl& set = sets_[static_cast<size_t>(i)];
    const HighScoreFile& records = records_[static_cast<size_t>(i)];
    const bool requested = pending && G.nextLevel->fileName == set.fileName;
    // True only without a request, so a request for a level that is not in the tree selects
    // nothing; it does not fall back to the last one played.
    const bool wasLast = !pending && lastFile == set.fileName;
    if (!levelsMode_) {
      QTreeWidgetItem* root = insertRoot(set.title, TREE_IMAGE_SET, TREE_DATA_SET + i);
      items_[static_cast<size_t>(i)] = root;
      const int n = set.levelCount();
      if (n < 1) continue;
      std::vector<LevelStatsCl> stats(static_cast<size_t>(n));
      if (!set.readStats(stats, 1, n)) {
        // Unreadable statistics empty the tree as well.
        tree_->clear();
        freeSets();
        // Both may point at items the clear has just deleted, and the loop has to end because the
        // sets are gone too.
        preselect = lastItem = nullptr;
        break;
      }
      applyHighScores(records, 1, stats);
      std::vector<bool> completed;
      for (int r = 1; r <= n; ++r) {
        const LevelStatsCl& s = stats[static_cast<size_t>(r - 1)];
        auto* child = new QTreeWidgetItem(QStringList(QString::number(r) + ": " + qtext(s.name)));
        child->setIcon(0, images_[s.completed ? TREE_IMAGE_COMPLETED : TREE_IMAGE_NOT_COMPLETED]);
        child->setData(0, Qt::UserRole, r);
        root->addChild(child);
        completed.push_back(s.completed != 0);
        if (requested && G.nextLevel->levelNumber == r) preselect = child;
      }
      if (wasLast) {
        // Levels count from 1 and the flags from 0. In a set of 5 with lastLevel 5 the search
        // starts at level 1; a lastLevel of 0 becomes -1, and nothing is selected.
        const int next = nextUncompleted(completed, lastLevel - 1);
        if (next >= 0) lastItem = root->child(next);
      }
    } else {
      // The title of a level file opened as a set is "NOTASET " and the name.
      const std::string text = set.title.size() > 8 ? set.title.substr(8) : std::string();
      LevelStatsCl s;
      set.readStats(s, 1);
      applyHighScores(records, 1, s);
      QTreeWidgetItem* root = insertRoot(text, s.completed ? TREE_IMAGE_COMPLETED : TREE_IMAGE_NOT_COMPLETED,
                                         TREE_DATA_LEVEL_FILE + i);
      // The flag is kept on the item because the search for the next level runs in tree order,
      // which is known only after the last insertion.
      root->setData(0, Qt::UserRole + 1, s.completed != 0);
      items_[static_cast<size_t>(i)] = root;
      if (requested && G.nextLevel->levelNumber == 1) preselect = root;
      if (wasLast) lastItem = root;
    }
  }
  if (levelsMode_ && lastItem) {
    // The files in the order of the tree.
    std::vector<bool> completed;
    for (int t = 0; t < tree_->topLevelItemCount(); ++t)
      completed.push_back(tree_->topLevelItem(t)->data(0, Qt::UserRole + 1).toBool());
    const int next = nextUncompleted(completed, tree_->indexOfTopLevelItem(lastItem));
    lastItem = next >= 0 ? tree_->topLevelItem(next) : nullptr;
  }
  if (!preselect) preselect = lastItem;
  // Lowered before the selection below, so that selectionChanged runs and loads the chosen level.
  filling_ = false;
  if (preselect) {
    tree_->setCurrentItem(preselect);
    tree_->scrollToItem(preselect);
  }
}

// Both indexes go to -1 along with the page, so the preview, the list and accept agree that
// nothing is chosen.
void Cwm_ChooseLevelDlg::clearChoice() {
  selectedSet_ = selectedLevel_ = -1;
  map_.release();
  preview_->setPage(-1);
}

void Cwm_ChooseLevelDlg::selectionChanged() {
  if (filling_) return;
  const QList<QTreeWidgetItem*> selected = tree_->selectedItems();
  const QTreeWidgetItem* item = selected.isEmpty() ? nullptr : selected.front();
  int index = -1, level = -1;
  // Only items without children can be a choice; selecting the root of a set with levels clears
  // it.
  if (item && item->childCount() == 0) {
    const int data = itemData(item);
    if (levelsMode_) {
      // With data 20003 the index is 3; a level file holds its one level as number 1.
      if (data >= TREE_DATA_LEVEL_FILE) index = data - TREE_DATA_LEVEL_FILE, level = 1;
    } else if (data >= 1 && data <= 9999 && item->parent()) {
      // A level item with data 7 under a root with data 10002 gives index 2 and level 7. The root
      // of an empty set fails the range test above, since its data is 10000 or more.
      index = itemData(item->parent()) - TREE_DATA_SET;
      level = data;
    }
  }
  if (index < 0 || index >= fileCount_) {
    clearChoice();
  } else if (index != selectedSet_ || level != selectedLevel_) {
    // Reached only for a new choice, so selecting the same level again reads nothing.
    SetCl& set = sets_[static_cast<size_t>(index)];
    // The indexes are stored only after all three reads succeed. A failure halfway may leave
    // stats_ changed, but clearChoice then keeps the list from showing them.
    if (set.readStats(stats_, level) && set.readMap(level, map_, false) && set.readTools(level, tools_)) {
      applyHighScores(records_[static_cast<size_t>(index)], level, stats_);
      selectedSet_ = index;
      selectedLevel_ = level;
      preview_->setPage(map_.mapPage);
    } else {
      clearChoice();
    }
  }
  fillList();
  preview_->update();
}

void Cwm_ChooseLevelDlg::fillList() {
  list_->clear();
  const bool chosen = selectedSet_ >= 0;
  for (const std::string& line : chooseLevelStatsLines(chosen ? &stats_ : nullptr, tools_))
    list_->addItem(qtext(line));
}

// OK without a choice withdraws a pending request, while Cancel leaves it as it was.
void Cwm_ChooseLevelDlg::accept() {
  if (G.nextLevel) {
    if (selectedSet_ >= 0 && selectedLevel_ > 0)
      G.nextLevel->request(sets_[static_cast<size_t>(selectedSet_)].fileName, selectedLevel_);
    else
      G.nextLevel->requested = 0;
  }
  QDialog::accept();
}

// The dialog lives on the stack, so its destructor has released the map page and the sets before
// the caller gets the result. A missing system answers 2, the same as Cancel.
int chooseLevel(QWidget* mainWindow) {
  if (!G.sys || !G.gfx) return 2;
  G.gfx->blit(2, nullptr, 0, nullptr, 0);
  G.gfx->showCurrentFrame();
  Cwm_ChooseLevelDlg dialog(mainWindow);
  return execAbove(dialog) == QDialog::Accepted ? 1 : 2;
}

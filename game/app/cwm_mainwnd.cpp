#include "game/app/cwm_mainwnd.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDirIterator>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>

#include "game/app/commands.h"
#include "game/app/gameapp.h"
#include "game/core/ui.h"
#include "game/core/world.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/overlaymenubar.h"

Cwm_MainWnd::Cwm_MainWnd(GameApp& game, std::function<void()> wake)
    : PageWidget(QSize(640, 480)), game_(game), wake_(std::move(wake)) {
  setWindowTitle("The Game");
  setWindowIcon(gameIcon());
  setClient(this);
  // Boxes shown during creation centre on the screen the window will fill.
  if (QScreen* s = QGuiApplication::primaryScreen()) setGeometry(s->geometry());

  // The accelerators belong to the window, so they work while the menu is hidden.
  for (const GameCommandSt& c : gameCommands()) {
    auto* a = new QAction(QString::fromLatin1(c.menuText), this);
    a->setObjectName(QString::number(c.id));
    if (*c.shortcut) a->setShortcut(QKeySequence(QString::fromLatin1(c.shortcut)));
    a->setShortcutContext(Qt::WindowShortcut);
    const int id = c.id;
    connect(a, &QAction::triggered, this, [this, id] { command(id); });
    addAction(a);
    actions_.push_back(a);
  }
}

QIcon Cwm_MainWnd::gameIcon() {
  // One picture a size, linked in as resources :/icons/<w>x<h>/apps/zabrun2.png.
  // The size comes from the folder name, so that no picture is decoded
  // before the icon is shown.
  QIcon icon;
  QDirIterator it(":/icons", {"zabrun2.png"}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QStringList wh = path.section('/', -3, -3).split('x');
    bool okW = false, okH = false;
    const QSize size = wh.size() == 2 ? QSize(wh[0].toInt(&okW), wh[1].toInt(&okH)) : QSize();
    icon.addFile(path, okW && okH ? size : QSize());
  }
  return icon;
}

Cwm_MainWnd::~Cwm_MainWnd() {
  setClient(nullptr);
  game_.destroy();
}

bool Cwm_MainWnd::createGame(GameStartOptions o) {
  o.presenter = this;
  o.loadGameMenu = [this] { loadGameMenu(); };
  return game_.create(o);
}

// A box or dialog opened by an input handler may have swallowed the runner's
// timer; every handler wakes the runner again when it returns.
void Cwm_MainWnd::pageMouse(int code, int x, int y) {
  game_.mouseEvent(code, x, y);
  if (wake_) wake_();
}

bool Cwm_MainWnd::pageCursor() {
  bool own = game_.cursorEvent();
  if (wake_) wake_();
  return own;
}

void Cwm_MainWnd::pageKey(int code) {
  game_.keyEvent(code);
  if (wake_) wake_();
}

void Cwm_MainWnd::pageActive(bool active) {
  game_.setWindowActive(active ? 1 : 0);
  if (active && wake_) wake_();
}

QImage Cwm_MainWnd::pageFrame() {
  const Page* front = G.gfx ? G.gfx->page(0) : nullptr;
  // Wraps the page without copying; the image lives only for this paint.
  return front ? pageImage(*front, G.gfx->is555()) : QImage();
}

void Cwm_MainWnd::showFrame(const Page&) { frameChanged(); }

void Cwm_MainWnd::resizeEvent(QResizeEvent* e) {
  PageWidget::resizeEvent(e);
  setDialogScale(pictureRect().width() / logicalSize().width());
}

void Cwm_MainWnd::closeEvent(QCloseEvent* e) {
  e->accept();
  gameUi().postQuit(0);
}

QAction* Cwm_MainWnd::commandAction(int id) const {
  for (QAction* a : actions_)
    if (a->objectName().toInt() == id) return a;
  return nullptr;
}

void Cwm_MainWnd::loadGameMenu() {
  if (menuBar_) return;
  menuBar_ = new OverlayMenuBar(this);
  menuBar_->setObjectName("gameMenu");
  QMenu* menus[3] = {menuBar_->addMenu("&Game"), menuBar_->addMenu("&Level"), menuBar_->addMenu("&Hints")};
  for (const GameCommandSt& c : gameCommands()) {
    QMenu* m = menus[static_cast<int>(c.menu)];
    if (c.separatorBefore && !m->isEmpty()) m->addSeparator();
    m->addAction(commandAction(c.id));
  }
  for (QMenu* m : menus) {
    m->setCursor(Qt::ArrowCursor);
    connect(m, &QMenu::aboutToShow, this, [this, m] { updateCommandStates(m); });
    // Outside an open menu every action stays enabled, so an accelerator always
    // reaches command(), which applies the rule at that moment.
    connect(m, &QMenu::aboutToHide, this, [this] {
      for (QAction* a : actions_) a->setEnabled(true);
      // A platform that made the popup the active window leaves none active
      // when it closes; the game window takes the keyboard back.
      QTimer::singleShot(0, this, [this] {
        if (isVisible() && !QApplication::activePopupWidget()) activateWindow();
      });
    });
  }
}

void Cwm_MainWnd::updateCommandStates(QMenu* menu) {
  for (QAction* a : menu->actions())
    if (!a->isSeparator()) a->setEnabled(commandEnabled(a->objectName().toInt()));
}

bool Cwm_MainWnd::attachMenu() {
  if (!menuBar_) return false;
  menuBar_->attach();
  return true;
}

void Cwm_MainWnd::detachMenu() {
  if (menuBar_) menuBar_->detach();
}

void Cwm_MainWnd::command(int id) {
  // A command never enters the process tree while a step or an input
  // dispatch is on the stack (a box or dialog opened by it is showing).
  if (id != CMD_EXIT && game_.busy()) return;
  runCommand(id);
  if (wake_) wake_();
}

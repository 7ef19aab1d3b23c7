#include "game/app/cwm_mainwnd.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include "game/app/gameapp.h"
#include "game/app/globals.h"
#include "game/app/ui.h"

Cwm_MainWnd::Cwm_MainWnd(GameApp& game, std::function<void()> wake)
    : GameSurface(QSize(640, 480)), game_(game), wake_(std::move(wake)) {
  setWindowTitle("The Game");
  setClient(this);
  // Boxes shown during creation centre on the screen the window will fill.
  if (QScreen* s = QGuiApplication::primaryScreen()) setGeometry(s->geometry());
}

Cwm_MainWnd::~Cwm_MainWnd() {
  setClient(nullptr);
  game_.destroy();
}

bool Cwm_MainWnd::createGame() {
  GameStartOptions o;
  o.programFileName = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString();
  o.window = this;
  o.presenter = this;
  return game_.create(o);
}

// A box or dialog opened by an input handler may have swallowed the runner's
// timer; every handler wakes the runner again when it returns.
void Cwm_MainWnd::surfaceMouse(int code, int x, int y) {
  game_.mouseEvent(code, x, y);
  if (wake_) wake_();
}

bool Cwm_MainWnd::surfaceCursor() {
  bool own = game_.cursorEvent();
  if (wake_) wake_();
  return own;
}

void Cwm_MainWnd::surfaceKey(int code) {
  game_.keyEvent(code);
  if (wake_) wake_();
}

void Cwm_MainWnd::surfaceActive(bool active) {
  game_.setWindowActive(active ? 1 : 0);
  if (active && wake_) wake_();
}

QImage Cwm_MainWnd::surfaceFrame() {
  const Page* front = G.gfx ? G.gfx->page(0) : nullptr;
  if (!front || front->width < 1 || front->height < 1) return {};
  // Wraps the page without copying; the image lives only for this paint.
  return QImage(reinterpret_cast<const uchar*>(front->pixels.data()), front->width, front->height,
                front->width * 2, G.gfx->is555() ? QImage::Format_RGB555 : QImage::Format_RGB16);
}

void Cwm_MainWnd::showFrame(const Page&) { frameChanged(); }

void Cwm_MainWnd::closeEvent(QCloseEvent* e) {
  e->accept();
  gameUi().postQuit(0);
}

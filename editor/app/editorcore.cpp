/*
 * Builds and tears down the editor's long-lived objects and swaps the view and the tools that work
 * on them. The graphics layer, set list, style and level are owned here and also published as
 * plain pointers in env, which must be cleared when their owners go. Tools live in two slots, one
 * in front and one suspended behind it. The command host at the end maps what dialogs ask for onto
 * these operations and fixes their order.
 */
#include "editor/app/editorcore.h"

#include <new>

#include "editor/app/fatal.h"
#include "editor/document/editorstyle.h"
#include "editor/document/graphicslayer.h"
#include "editor/document/importv1.h"
#include "editor/document/leveldoc.h"
#include "editor/document/setlist.h"
#include "editor/document/undo.h"
#include "editor/view/musictest.h"
#include "editor/view/tools.h"
#include "editor/view/views.h"

EditorCore::EditorCore() = default;

// Also right after a createObjects() that stopped halfway, because resetting an empty pointer does
// nothing.
EditorCore::~EditorCore() { destroyObjects(); }

bool EditorCore::createObjects() {
  // The nothrow form yields null when memory runs out, so fatalCheck() in mode 1 with reference 0
  // can report it. A throwing new would bypass that message. The objects below follow the same
  // pattern.
  gfx.reset(new (std::nothrow) GraphicsLayer);
  if (fatalCheck(env, "Out of RAM for Display", reinterpret_cast<intptr_t>(gfx.get()), 0, 1)) return false;
  gfx->setUi(env.ui);
  gfx->setFormat555(env.vars.is555 != 0);
  env.gfx = gfx.get();
  setList.reset(new (std::nothrow) SetListClass(env));
  if (fatalCheck(env, "Out of RAM for Set", reinterpret_cast<intptr_t>(setList.get()), 0, 1)) return false;
  env.setList = setList.get();
  style.reset(new (std::nothrow) EditorStyleClass(env));
  if (fatalCheck(env, "Out of RAM for Style", reinterpret_cast<intptr_t>(style.get()), 0, 1)) return false;
  env.style = style.get();
  musicOutput = makeMusicOutput ? makeMusicOutput() : std::make_unique<SynthMusicOutput>();
  // A factory that returns no output leaves music null, so the check below reports that case as
  // well. The player keeps working on *musicOutput, so the output has to outlive it.
  if (musicOutput) music.reset(new (std::nothrow) MusicPlayer(env, *musicOutput));
  if (fatalCheck(env, "Out of RAM for Music", reinterpret_cast<intptr_t>(music.get()), 0, 1)) return false;
  level.reset(new (std::nothrow) LevelDocClass(env));
  if (fatalCheck(env, "Out of RAM for Level", reinterpret_cast<intptr_t>(level.get()), 0, 1)) return false;
  env.level = level.get();
  installVersion1Import(*level);
  // Comes last, when env already names the level and the other objects.
  undo.reset(new (std::nothrow) UndoHistoryClass(env));
  if (fatalCheck(env, "Out of RAM for Level", reinterpret_cast<intptr_t>(undo.get()), 0, 1)) return false;
  return true;
}

void EditorCore::destroyObjects() {
  // The history goes first and the graphics layer last, roughly the reverse of creation. Each env
  // pointer is cleared right after its owner, so none is left pointing at a deleted object.
  undo.reset();
  level.reset();
  env.level = nullptr;
  // The player stops and deletes its temporary file before its output goes.
  music.reset();
  musicOutput.reset();
  style.reset();
  env.style = nullptr;
  setList.reset();
  env.setList = nullptr;
  tool_.reset();
  suspended_.reset();
  // The view goes before the graphics layer it paints from.
  view_.reset();
  gfx.reset();
  env.gfx = nullptr;
}

int EditorCore::viewKind() const { return view_ ? view_->kind() : 0; }

void EditorCore::switchView(int kind) {
  // The old view is destroyed before the new one is built, so view() is null while the new view's
  // constructor runs.
  view_.reset();
  switch (kind) {
    case VIEW_LEVEL: view_ = std::make_unique<LevelViewClass>(*this); break;
    case VIEW_GRAPHICS: view_ = std::make_unique<GraViewClass>(*this); break;
    case VIEW_SKETCHES: view_ = std::make_unique<SkeViewClass>(*this); break;
    case VIEW_ERASERS: view_ = std::make_unique<EraViewClass>(*this); break;
    default: view_ = std::make_unique<BaseViewClass>(*this); break;
  }
  // Laid out only after view_ is set, so code reached from layout() finds the new view through
  // view().
  view_->layout();
  shell()->showViewName();
}

// The meaning of a, b and c depends on the kind, and arguments a kind does not take are dropped.
// An unknown kind gives null, which selectTool() stores as no tool.
std::unique_ptr<BaseToolClass> EditorCore::makeTool(int kind, int a, int b, int c) {
  switch (kind) {
    case TOOL_PAN: return std::make_unique<PanToolClass>(*this, a, b);
    case TOOL_GRAPHIC: return std::make_unique<GraToolClass>(*this, a, b, c);
    case TOOL_ERASER: return std::make_unique<EraToolClass>(*this, a, b, c);
    case TOOL_SKETCH: return std::make_unique<SkeToolClass>(*this, a, b, c);
    case TOOL_OBJECT: return std::make_unique<ObjToolClass>(*this, a);
    case TOOL_DELETE: return std::make_unique<DelToolClass>(*this);
    case TOOL_MOVE: return std::make_unique<MoveToolClass>(*this);
    case TOOL_BOX: return std::make_unique<BoxToolClass>(*this, a);
    case TOOL_PASTE: return std::make_unique<PasteToolClass>(*this, a, b);
    case TOOL_VIEW: return std::make_unique<ViewToolClass>(*this);
    case TOOL_ACTIVATE: return std::make_unique<ActivateToolClass>(*this);
    default: return nullptr;
  }
}

void EditorCore::selectTool(int kind, int a, int b, int c) {
  // A pan with no current tool has nothing to suspend and takes the other branch.
  if (tool_ && kind == TOOL_PAN) {
    // There is a single suspended slot, so its old content is destroyed before the current tool
    // moves in.
    suspended_.reset();
    suspended_ = std::move(tool_);
    tool_ = makeTool(kind, a, b, c);
  } else {
    endTool(true);
    tool_ = makeTool(kind, a, b, c);
  }
  shell()->showViewName();
}

void EditorCore::endTool(bool dropAll) {
  tool_.reset();
  // The move empties suspended_, so dropping tool_ afterwards clears both slots. With an object
  // tool (5) behind a pan (1), endTool(false) leaves kind 5 and endTool(true) leaves kind 0.
  tool_ = std::move(suspended_);
  if (dropAll) tool_.reset();
  shell()->showViewName();
}

int EditorCore::currentToolKind() const { return tool_ ? tool_->kind() : 0; }

void EditorCore::forgetObjects() {
  if (tool_) tool_->forgetObjects();
  // The suspended tool can come back later, so it must let go of removed objects too.
  if (suspended_) suspended_->forgetObjects();
}

uint16_t EditorCore::slackColour() const {
  // Before the graphics layer exists the colour is packed as 565; afterwards the layer does the
  // packing.
  return gfx ? gfx->rgb(slackR_, slackG_, slackB_) : rgb565(slackR_, slackG_, slackB_);
}

void EditorCore::setSlackColour(int r, int g, int b) {
  slackR_ = r;
  slackG_ = g;
  slackB_ = b;
}

void EditorCore::commitChanges() {
  if (!undo) return;
  // The state is compared around the commit, so the title is refreshed only when the level turns
  // from unmodified to modified or back.
  const bool before = undo->modified();
  undo->commit();
  if (undo->modified() != before) shell()->updateTitle();
}

void EditorCore::resetHistory() {
  if (undo) undo->reset();
}

bool EditorCore::levelModified() const { return undo && undo->modified(); }

// ---- the dialogs' host --------------------------------------------------------------

void CoreCommandHost::levelChanged(const char*) {
  core_.forgetObjects();
  core_.commitChanges();
}

bool CoreCommandHost::mayReplaceLevel() {
  // The question is asked only for a modified level, and any answer but Ok keeps it.
  return !core_.levelModified() ||
         core_.env.message("The level has changes that are", "not saved. Discard them?") == MessageAnswer::Ok;
}

void CoreCommandHost::levelReplaced() {
  // Tools end first because they may hold objects of the old level. The history is reset before
  // the title and toolbar are refreshed, so that both see the new level's state.
  core_.endTool(true);
  core_.resetHistory();
  core_.switchView(VIEW_LEVEL);
  core_.shell()->updateTitle();
  core_.shell()->pushToolbarEnabling();
}

void CoreCommandHost::layoutView() {
  // Before the first switchView() there is no view, and the request is dropped.
  if (BaseViewClass* v = core_.view()) v->layout();
}

void CoreCommandHost::updateTitle() { core_.shell()->updateTitle(); }

void CoreCommandHost::endTools() { core_.endTool(true); }

void CoreCommandHost::selectObjectTool(int definition) { core_.selectTool(TOOL_OBJECT, definition); }

void CoreCommandHost::selectBoxTool(int boxType) { core_.selectTool(TOOL_BOX, boxType); }

bool CoreCommandHost::selectPasteTool(int page) {
  core_.selectTool(TOOL_PASTE, page, 1);
  return true;
}

void CoreCommandHost::switchView(int kind) { core_.switchView(kind); }

int CoreCommandHost::currentViewKind() const { return core_.viewKind(); }

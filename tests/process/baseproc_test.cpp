/*
 * Checks how a tree of BaseProcCl processes orders its children, passes mouse, key, draw and run
 * events down to them, and removes or destroys them. The tests build small trees of scripted
 * processes whose answers are set in advance. Each scripted process writes what it handles, and
 * its own destruction, to one shared log. A test then compares that log, the remaining children
 * and the returned answer with what it expects. Because the log is global, it must be cleared
 * wherever earlier trees or steps have left entries.
 */
#include "game/core/baseproc.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/bytes.h"
#include "game/app/systemvars.h"
#include "game/core/crash.h"
#include "game/core/ui.h"
#include "game/core/world.h"

namespace {

// Entries are "name.event" for a handled event and "~name" for a destruction, in the order they
// happen, so one comparison covers both call order and lifetime.
std::vector<std::string> gLog;

// A process with a fixed type whose answers and side effects the test sets.
class ScriptProc : public BaseProcCl {
 public:
  ScriptProc(int t, std::string n, int answer = 0, int activeFlag = 1)
      : BaseProcCl(activeFlag), type_(t), name(std::move(n)), answer(answer) {}
  // A derived destructor body runs before the base destructor, so a process logs its own "~name"
  // ahead of the children that the base then destroys.
  ~ScriptProc() override { gLog.push_back("~" + name); }
  int type() const override { return type_; }
  int mouse(int event) override { return handle("mouse", [&] { return BaseProcCl::mouse(event); }); }
  int key(int code) override { return handle("key", [&] { return BaseProcCl::key(code); }); }
  int draw(int mode, BaseProcCl* parent) override {
    // Stored before the active check in handle(), so it shows that the call arrived even if the
    // process then declines to act.
    lastParent = parent;
    return handle("draw", [&] { return BaseProcCl::draw(mode, parent); });
  }
  int run(BaseProcCl* parent) override {
    lastParent = parent;
    return handle("run", [&] { return BaseProcCl::run(parent); });
  }

  int type_;
  std::string name;
  int answer;
  std::function<void()> onRun;  // side effect during run, after the children
  BaseProcCl* lastParent = nullptr;

 private:
  // The common shape: children first; a nonzero answer of theirs is passed on.
  template <typename Base>
  int handle(const char* what, Base base) {
    // An inactive process returns before the base call, so its children don't see the event
    // either.
    if (!active) return 0;
    int r = base();
    // A nonzero answer from below skips this process's own log entry, onRun and answer. That is
    // why p1 never logs "p1.run" when its walker ends it.
    if (r) return r;
    gLog.push_back(name + "." + what);
    // Runs after the log entry, so whatever the side effect logs, such as "~b", follows "a.run".
    if (onRun && std::string(what) == "run") onRun();
    return answer;
  }
};

// The parent owns the new process and deletes it on removal, so the returned pointer is good only
// while the child stays in the tree.
ScriptProc* add(BaseProcCl& parent, int type, const std::string& name, int answer = 0) {
  auto* p = new ScriptProc(type, name, answer);
  parent.addChild(p);
  return p;
}

// Lists the children in dispatch order. Type 1 matches any child, and passing the previous node
// continues behind it. The cast requires every child of the parent to be a ScriptProc.
std::vector<std::string> names(BaseProcCl& parent) {
  std::vector<std::string> out;
  for (ProcNode* n = parent.findChild(1); n; n = parent.findChild(1, n))
    out.push_back(static_cast<ScriptProc*>(n->proc)->name);
  return out;
}

using Log = std::vector<std::string>;

class ProcTest : public ::testing::Test {
 protected:
  // Trees local to a test are destroyed after its last check and still log, so the next test has
  // to start by emptying the log.
  void SetUp() override { gLog.clear(); }
  // The factory is set on the class, not on an object, so without this reset a menu could appear
  // in a later test's root.
  void TearDown() override { BaseProcCl::setMenuFactory(nullptr); }
};

TEST_F(ProcTest, ChildrenAreOrderedByTypeAndEqualTypesKeepTheirOrder) {
  BaseProcCl root;
  add(root, 9, "a");
  add(root, 39, "flip");
  add(root, 4, "menu");
  add(root, 9, "b");
  EXPECT_EQ(names(root), (Log{"menu", "a", "b", "flip"}));
  EXPECT_EQ(root.childCount(), 4);
  root.run(nullptr);
  EXPECT_EQ(gLog, (Log{"menu.run", "a.run", "b.run", "flip.run"}));
}

// The dispatching parent uses up PROC_REMOVE itself and returns only what is left: PROC_REMOVE |
// PROC_STOP from b deletes b, skips c and yields PROC_STOP. All four events must follow the same
// rules.
TEST_F(ProcTest, DispatchAnswersRemoveAndStop) {
  struct Case {
    const char* name;
    int answerB;
    Log seen;  // who handled the event
    Log left;  // children afterwards
    int result;
  } cases[] = {
      {"nothing", 0, {"a", "b", "c"}, {"a", "b", "c"}, 0},
      {"remove me", PROC_REMOVE, {"a", "b", "c"}, {"a", "c"}, 0},
      {"consumed", PROC_STOP, {"a", "b"}, {"a", "b", "c"}, PROC_STOP},
      {"consumed and remove me", PROC_REMOVE | PROC_STOP, {"a", "b"}, {"a", "c"}, PROC_STOP},
  };
  const char* ops[] = {"mouse", "key", "draw", "run"};
  for (const Case& c : cases)
    for (const char* op : ops) {
      SCOPED_TRACE(std::string(c.name) + " " + op);
      BaseProcCl parent;
      add(parent, 10, "a");
      add(parent, 10, "b", c.answerB);
      add(parent, 10, "c");
      // The previous round's parent died at the end of the loop body and logged its children's
      // destruction.
      gLog.clear();
      std::string o = op;
      int r = o == "mouse" ? parent.mouse(MOUSE_LEFT_DOWN)
              : o == "key" ? parent.key(65)
              : o == "draw" ? parent.draw(0, nullptr)
                            : parent.run(nullptr);
      Log want;
      for (const auto& s : c.seen) want.push_back(s + "." + o);
      // b is destroyed right after its own call, so "~b" comes third, behind a's and b's entries
      // and before c's if c is reached.
      if (c.answerB & PROC_REMOVE) want.insert(want.begin() + 2, "~b");
      EXPECT_EQ(gLog, want);
      EXPECT_EQ(names(parent), c.left);
      EXPECT_EQ(r, c.result);
    }
}

TEST_F(ProcTest, DrawAndRunPassTheDispatchingProcessAsParent) {
  BaseProcCl parent;
  ScriptProc* a = add(parent, 10, "a");
  parent.draw(3, nullptr);
  EXPECT_EQ(a->lastParent, &parent);
  // Cleared so that the pointer left by draw can't satisfy the check after run.
  a->lastParent = nullptr;
  parent.run(nullptr);
  EXPECT_EQ(a->lastParent, &parent);
}

TEST_F(ProcTest, DeadChildIsRemovedByRunWithoutBeingCalled) {
  BaseProcCl parent;
  add(parent, 10, "a");
  add(parent, 10, "dead")->alive = 0;
  add(parent, 10, "c");
  EXPECT_EQ(parent.run(nullptr), 0);
  EXPECT_EQ(gLog, (Log{"a.run", "~dead", "c.run"}));
  EXPECT_EQ(names(parent), (Log{"a", "c"}));
}

// A behaviour that ends its pibbet: the pibbet answers PROC_REMOVE and the
// pibbet list removes it in the same frame; the next pibbet still runs.
TEST_F(ProcTest, EndParentRemovesTheParentInTheSameFrame) {
  // The parent must go whether or not the walker also asks for its own removal; only the moment of
  // the walker's destruction differs.
  for (int answer : {int{PROC_END_PARENT}, PROC_END_PARENT | PROC_REMOVE}) {
    SCOPED_TRACE(answer);
    gLog.clear();
    BaseProcCl list;
    ScriptProc* p1 = add(list, 11, "p1");
    add(*p1, 15, "walker", answer);
    // Sorted behind the walker, so a "later.run" entry would show that p1 went on dispatching
    // after being ended.
    add(*p1, 16, "later");
    ScriptProc* p2 = add(list, 11, "p2");
    add(*p2, 15, "walker2");
    EXPECT_EQ(list.run(nullptr), 0);
    Log want = {"walker.run"};
    if (answer & PROC_REMOVE) want.push_back("~walker");
    // p1 does no work of its own and is destroyed with its subtree.
    Log tail = {"~p1", "~later", "walker2.run", "p2.run"};
    // A walker that didn't ask to be removed is still a child when p1 dies, so it goes after "~p1"
    // and, by child order, before "~later".
    if (!(answer & PROC_REMOVE)) tail.insert(tail.begin() + 1, "~walker");
    want.insert(want.end(), tail.begin(), tail.end());
    EXPECT_EQ(gLog, want);
    EXPECT_EQ(names(list), Log{"p2"});
  }
}

TEST_F(ProcTest, StopInRunLeavesTheLoop) {
  BaseProcCl root;
  add(root, 4, "menu", PROC_STOP);
  add(root, 9, "driver");
  add(root, 39, "flip");
  EXPECT_EQ(root.run(nullptr), PROC_STOP);
  EXPECT_EQ(gLog, Log{"menu.run"});
}

// Both bounds are inclusive: 35..36 takes exactly the two fades, while 13..32 takes only the
// walker, type 15.
TEST_F(ProcTest, KillRangeAndSetActiveRangeSelectByType) {
  struct Case {
    int low, high;
    Log left;
  } cases[] = {
      {3, 38, {"root2", "flip"}},
      {1, 1, {}},
      {1, 20, {}},  // low 1 selects everything
      {13, 32, {"root2", "menu", "driver", "fadeIn", "fadeOut", "flip"}},
      {35, 36, {"root2", "menu", "driver", "walker", "flip"}},
      {9, 1, {"root2", "menu"}},  // high 1: no upper bound
      {39, 39, {"root2", "menu", "driver", "walker", "fadeIn", "fadeOut"}},
  };
  auto build = [](BaseProcCl& root) {
    for (auto [t, n] : std::vector<std::pair<int, const char*>>{
             {2, "root2"}, {4, "menu"}, {9, "driver"}, {15, "walker"}, {35, "fadeIn"}, {36, "fadeOut"}, {39, "flip"}})
      add(root, t, n);
  };
  for (const Case& c : cases) {
    BaseProcCl root;
    build(root);
    root.killRange(c.low, c.high);
    EXPECT_EQ(names(root), c.left) << c.low << ".." << c.high;

    BaseProcCl other;
    build(other);
    // Deactivating a range must pick the same processes as killing it, so the ones still active
    // are compared with the same expected list.
    other.setActiveRange(0, c.low, c.high);
    Log stillActive;
    for (ProcNode* n = other.findChild(1); n; n = other.findChild(1, n))
      if (n->proc->active) stillActive.push_back(static_cast<ScriptProc*>(n->proc)->name);
    EXPECT_EQ(stillActive, c.left) << c.low << ".." << c.high;
  }
}

// While the parent is inactive, no event reaches a child and dead children aren't cleared away;
// both resume once it is active again.
TEST_F(ProcTest, InactiveProcessAnswersZeroAndKeepsDeadChildren) {
  BaseProcCl parent(0);
  add(parent, 10, "eater", PROC_STOP | PROC_REMOVE);
  add(parent, 10, "dead")->alive = 0;
  EXPECT_EQ(parent.mouse(MOUSE_LEFT_DOWN), 0);
  EXPECT_EQ(parent.key(27), 0);
  EXPECT_EQ(parent.draw(0, nullptr), 0);
  EXPECT_EQ(parent.run(nullptr), 0);
  EXPECT_TRUE(gLog.empty());
  EXPECT_EQ(parent.childCount(), 2);

  parent.setActive(1);
  EXPECT_EQ(parent.run(nullptr), PROC_STOP);
  EXPECT_EQ(gLog, (Log{"eater.run", "~eater"}));
  // The dead child stays: the run stopped before reaching it.
  EXPECT_EQ(names(parent), Log{"dead"});
  // The eater is gone, so this pass reaches the dead child and removes it.
  parent.run(nullptr);
  EXPECT_EQ(parent.childCount(), 0);
}

// The children sort to t1, t2, t3, s, u. A search starts behind the given node and skips other
// types, so looking for 7 after t1 passes t2 and t3 to find s.
TEST_F(ProcTest, FindChildIteratesOneType) {
  BaseProcCl parent;
  add(parent, 5, "t1");
  add(parent, 7, "s");
  add(parent, 5, "t2");
  add(parent, 9, "u");
  add(parent, 5, "t3");
  Log found;
  for (ProcNode* n = parent.findChild(5, nullptr); n; n = parent.findChild(5, n))
    found.push_back(static_cast<ScriptProc*>(n->proc)->name);
  EXPECT_EQ(found, (Log{"t1", "t2", "t3"}));
  EXPECT_EQ(static_cast<ScriptProc*>(parent.findChild(1)->proc)->name, "t1");
  EXPECT_EQ(static_cast<ScriptProc*>(parent.findChild(1, parent.findChild(7))->proc)->name, "u");
  EXPECT_EQ(static_cast<ScriptProc*>(parent.findChild(7, parent.findChild(5))->proc)->name, "s");
  EXPECT_EQ(parent.findChild(8), nullptr);
  EXPECT_EQ(parent.findChild(9, parent.findChild(9)), nullptr);
  BaseProcCl empty;
  EXPECT_EQ(empty.findChild(1), nullptr);
}

// The next node is read after the call: a sibling added behind the running
// child runs in the same pass, one added in front first runs next pass.
TEST_F(ProcTest, SiblingsAddedDuringRun) {
  BaseProcCl pibbet;
  ScriptProc* faller = add(pibbet, 14, "faller", PROC_REMOVE);
  faller->onRun = [&] { add(pibbet, 15, "walker"); };
  pibbet.run(nullptr);
  EXPECT_EQ(gLog, (Log{"faller.run", "~faller", "walker.run"}));

  gLog.clear();
  ScriptProc* walker = static_cast<ScriptProc*>(pibbet.findChild(15)->proc);
  walker->answer = PROC_REMOVE;
  // Type 14 sorts in front of the running walker, and the pass never turns back, so faller2 has to
  // wait for the next run.
  walker->onRun = [&] { add(pibbet, 14, "faller2"); };
  pibbet.run(nullptr);
  EXPECT_EQ(gLog, (Log{"walker.run", "~walker"}));
  gLog.clear();
  pibbet.run(nullptr);
  EXPECT_EQ(gLog, Log{"faller2.run"});
}

TEST_F(ProcTest, ChildMayRemoveALaterSiblingDuringDispatch) {
  BaseProcCl parent;
  ScriptProc* a = add(parent, 10, "a");
  ScriptProc* b = add(parent, 10, "b");
  add(parent, 10, "c");
  // b is deleted while a is still running. Reading the next node only after a returns makes the
  // pass continue with c instead of the freed b.
  a->onRun = [&] { EXPECT_EQ(parent.removeProcess(b), 1); };
  parent.run(nullptr);
  EXPECT_EQ(gLog, (Log{"a.run", "~b", "c.run"}));
}

TEST_F(ProcTest, RemovalAndDestruction) {
  auto* parent = new ScriptProc(11, "parent");
  ScriptProc* child = add(*parent, 15, "child");
  add(*child, 20, "grandchild");
  ScriptProc* other = add(*parent, 16, "other");
  EXPECT_EQ(parent->removeChild(nullptr), 0);
  BaseProcCl stranger;
  // A process that isn't a child gives 0 and leaves the tree unchanged.
  EXPECT_EQ(parent->removeProcess(&stranger), 0);
  EXPECT_EQ(parent->removeProcess(child), 1);
  EXPECT_EQ(gLog, (Log{"~child", "~grandchild"}));
  gLog.clear();
  EXPECT_EQ(parent->removeChild(parent->findChild(16)), 1);
  EXPECT_EQ(gLog, Log{"~other"});
  (void)other;
  add(*parent, 15, "last");
  gLog.clear();
  delete parent;
  EXPECT_EQ(gLog, (Log{"~parent", "~last"}));
}

TEST_F(ProcTest, NullProcessIsAFatalOutOfMemory) {
  char tmpl[] = "/tmp/zab_proc_XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  std::string dir = std::string(tmpl) + "/";
  HeadlessUi ui;
  ui.quiet = true;
  auto* sys = new SystemVars(dir);
  sys->writeOnExit = false;
  G.sys = sys;
  G.ui = &ui;
  // Called before and after the check, so that crashed() reflects this addChild alone and later
  // tests don't inherit the crash.
  resetCrashState();

  BaseProcCl parent;
  EXPECT_EQ(parent.addChild(nullptr), nullptr);
  EXPECT_EQ(parent.childCount(), 0);
  EXPECT_TRUE(crashed());
  EXPECT_TRUE(ui.quitRequested);
  EXPECT_EQ(ui.quitCode, 1);
  std::vector<uint8_t> logBytes;
  EXPECT_TRUE(readWholeFile(dir + "zabrun2-error.txt", logBytes));
  std::string text(logBytes.begin(), logBytes.end());
  EXPECT_NE(text.find("Out of RAM for Processes!\n"), std::string::npos) << text;

  // The globals point at a local object and at one about to be deleted, so they are cleared first.
  G.sys = nullptr;
  G.ui = nullptr;
  delete sys;
  resetCrashState();
  ::unlink((dir + "zabrun2-error.txt").c_str());
  ::rmdir(dir.c_str());
}

// Its PROC_STOP answer lets the menu swallow every key that reaches it, which is what keeps a
// second Escape from the root.
BaseProcCl* makeMenu() { return new ScriptProc(4, "menu", PROC_STOP); }

TEST_F(ProcTest, EscapeReachingTheRootOpensTheMenu) {
  BaseProcCl::setMenuFactory(makeMenu);
  BaseProcCl root;
  add(root, 39, "flip");
  EXPECT_EQ(root.key(65), 0);
  EXPECT_EQ(names(root), Log{"flip"});
  EXPECT_EQ(root.key(-27), 0);  // a release
  EXPECT_EQ(names(root), Log{"flip"});
  EXPECT_EQ(root.key(27), 0);
  // The menu's type 4 puts it in front of flip, type 39, so it receives the next key first.
  EXPECT_EQ(names(root), (Log{"menu", "flip"}));
  // Now the menu consumes Escape: no second menu.
  EXPECT_EQ(root.key(27), PROC_STOP);
  EXPECT_EQ(names(root), (Log{"menu", "flip"}));

  // Only the root (type 2) does this, and only while active.
  ScriptProc screen(5, "screen");
  EXPECT_EQ(screen.key(27), 0);
  EXPECT_EQ(screen.childCount(), 0);
  BaseProcCl inactiveRoot(0);
  EXPECT_EQ(inactiveRoot.key(27), 0);
  EXPECT_EQ(inactiveRoot.childCount(), 0);
}

}  // namespace

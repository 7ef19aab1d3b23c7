/*
 * Keeps a tree of processes in which each parent owns its children and passes events to them in
 * ascending order of type. The children form a ring around head_, which has no process of its own
 * and marks both the start and the end. A child does not delete itself during an event: it answers
 * PROC_REMOVE and the loop of its parent destroys it. Destroying a process destroys the whole tree
 * below it.
 */
#include "game/core/baseproc.h"

#include <new>

#include "game/core/crash.h"

BaseProcCl::BaseProcCl(int activeFlag) : active(activeFlag ? 1 : 0) {
  // An empty ring points at itself, so inserting and removing need no test for null neighbours.
  head_.next = &head_;
  head_.prev = &head_;
}

BaseProcCl::~BaseProcCl() { killRange(PROC_ANY, PROC_ANY); }

// On success the parent owns the process and deletes it later. The type is read once here, so a
// process whose type changed afterwards would not be moved.
ProcNode* BaseProcCl::addChild(BaseProcCl* process) {
  if (!process) {
    crashCheck("Out of RAM for Processes!", 0, 0, 1);
    return nullptr;
  }
  auto* node = new (std::nothrow) ProcNode;
  if (!node) return nullptr;
  node->proc = process;
  process->parent_ = this;
  int t = process->type();
  // Passing equal types puts the newcomer behind them: 20 added to 10, 20, 30 goes just before 30.
  ProcNode* at = head_.next;
  while (at != &head_ && at->proc->type() <= t) at = at->next;
  // Insert before `at`.
  node->next = at;
  node->prev = at->prev;
  at->prev->next = node;
  at->prev = node;
  return node;
}

// Unlinks the node before deleting the process, so the ring is whole while the destructor runs.
// The node and the process are both gone afterwards, so a caller must fetch next first.
int BaseProcCl::removeChild(ProcNode* node) {
  if (!node || node == &head_) return 0;
  node->prev->next = node->next;
  node->next->prev = node->prev;
  node->proc->parent_ = nullptr;
  delete node->proc;
  delete node;
  return 1;
}

int BaseProcCl::removeProcess(BaseProcCl* process) {
  for (ProcNode* n = head_.next; n != &head_; n = n->next)
    if (n->proc == process) return removeChild(n);
  return 0;
}

void BaseProcCl::killRange(int low, int high) {
  ProcNode* n = head_.next;
  while (n != &head_) {
    ProcNode* next = n->next;
    if (inRange(n->proc->type(), low, high)) removeChild(n);
    n = next;
  }
}

void BaseProcCl::setActiveRange(int flag, int low, int high) {
  for (ProcNode* n = head_.next; n != &head_; n = n->next)
    if (inRange(n->proc->type(), low, high)) n->proc->setActive(flag);
}

// To visit all matches, pass the node returned last as startNode; the search begins after it.
ProcNode* BaseProcCl::findChild(int type, ProcNode* startNode) {
  ProcNode* n = startNode ? startNode->next : head_.next;
  for (; n != &head_; n = n->next)
    if (type == PROC_ANY || n->proc->type() == type) return n;
  return nullptr;
}

int BaseProcCl::childCount() const {
  int c = 0;
  for (const ProcNode* n = head_.next; n != &head_; n = n->next) ++c;
  return c;
}

// Shared loop of mouse, key and draw. The first child that answers PROC_STOP ends it, and later
// children do not see the event. Only that bit is returned: PROC_REMOVE is dealt with here and
// must not reach the grandparent, which would remove this process.
template <typename Call>
int BaseProcCl::dispatch(Call call) {
  if (!active) return 0;
  int answer = 0;
  ProcNode* n = head_.next;
  while (n != &head_) {
    answer = call(n->proc);
    // Read after the call, so a child added right behind this one takes part in the same pass, and
    // before the removal, which frees n.
    ProcNode* next = n->next;
    if (answer & PROC_REMOVE) removeChild(n);
    if (answer & PROC_STOP) break;
    n = next;
  }
  return (answer & PROC_STOP) ? PROC_STOP : 0;
}

int BaseProcCl::dispatchMouse(int event) {
  return dispatch([event](BaseProcCl* p) { return p->mouse(event); });
}

int BaseProcCl::dispatchKey(int code) {
  return dispatch([code](BaseProcCl* p) { return p->key(code); });
}

int BaseProcCl::dispatchDraw(int mode) {
  return dispatch([mode, this](BaseProcCl* p) { return p->draw(mode, this); });
}

int BaseProcCl::mouse(int event) { return dispatchMouse(event); }
int BaseProcCl::key(int code) {
  int answer = dispatchKey(code);
  // Runs after the children, so a screen that consumes Escape keeps the menu closed. A null from
  // the factory is reported by addChild.
  if (active && answer == 0 && code == 27 && type() == PROC_BASE && menuFactory_) addChild(menuFactory_());
  return answer;
}
int BaseProcCl::draw(int mode, BaseProcCl*) { return dispatchDraw(mode); }
int BaseProcCl::run(BaseProcCl*) { return runChildren(); }

// The cooperative process tree. Every process owns its children, kept in a ring
// ordered by ascending type id (game/core/proctypes.h); equal types keep the
// order they were added in.
#pragma once

#include "game/core/proctypes.h"

// Result bits of mouse, key, draw and run.
enum : int {
  PROC_REMOVE = 1,      // the parent removes and destroys the answering child
  PROC_STOP = 2,        // the event is consumed
  PROC_END_PARENT = 4,  // (run only) the parent stops and asks to be removed
};

// Mouse event codes.
enum : int {
  MOUSE_LEFT_DOWN = 1,
  MOUSE_LEFT_UP = 2,
  MOUSE_RIGHT_DOWN = 3,
  MOUSE_RIGHT_UP = 4,
  MOUSE_MOVE = 5,
  MOUSE_SET_CURSOR = 6,
  MOUSE_WHEEL_UP = 7,    // one notch of the wheel away from the player
  MOUSE_WHEEL_DOWN = 8,  // one notch towards the player
};

class BaseProcCl;

struct ProcNode {
  BaseProcCl* proc = nullptr;
  ProcNode* next = nullptr;
  ProcNode* prev = nullptr;
};

class BaseProcCl {
 public:
  explicit BaseProcCl(int activeFlag = 1);
  virtual ~BaseProcCl();
  BaseProcCl(const BaseProcCl&) = delete;
  BaseProcCl& operator=(const BaseProcCl&) = delete;

  virtual int type() const { return PROC_BASE; }
  virtual int mouse(int event);
  virtual int key(int code);
  virtual int draw(int mode, BaseProcCl* parent);
  virtual int run(BaseProcCl* parent);
  virtual void setActive(int flag) { active = flag ? 1 : 0; }

  // A null process reports "Out of RAM for Processes!" and returns null.
  ProcNode* addChild(BaseProcCl* process);
  int removeChild(ProcNode* node);
  int removeProcess(BaseProcCl* process);
  // PROC_ANY (1) is the wildcard: as low it selects all, as high it sets no
  // upper bound.
  void killRange(int low, int high);
  void setActiveRange(int flag, int low, int high);
  // The first node after startNode (or from the first child when null) whose
  // process has this type; PROC_ANY matches any.
  ProcNode* findChild(int type, ProcNode* startNode = nullptr);
  ProcNode* firstChild() { return head_.next == &head_ ? nullptr : head_.next; }
  bool hasChildren() const { return head_.next != &head_; }
  int childCount() const;
  // The process whose child this one is; null while it is in no list.
  BaseProcCl* parent() const { return parent_; }
  // Iteration helpers: the node after n, or null at the end.
  ProcNode* nextChild(ProcNode* n) { return n->next == &head_ ? nullptr : n->next; }

  // When Escape (27) reaches a plain process (the root) unconsumed, it adds
  // the process this factory makes (the menu). The program installs it;
  // without one, Escape does nothing there.
  using MenuFactory = BaseProcCl* (*)();
  static void setMenuFactory(MenuFactory factory) { menuFactory_ = factory; }

  int alive = 1;
  int active = 1;

 protected:
  // The base dispatch loops; subclasses call them before their own work.
  int dispatchMouse(int event);
  int dispatchKey(int code);
  int dispatchDraw(int mode);
  int runChildren();

 private:
  static bool inRange(int t, int low, int high) {
    return low == PROC_ANY || (t >= low && (high == PROC_ANY || t <= high));
  }
  template <typename Call>
  int dispatch(Call call);

  ProcNode head_;
  BaseProcCl* parent_ = nullptr;
  static inline MenuFactory menuFactory_ = nullptr;
};

// Inline: it runs for every pibbet and again for its behaviour every tick.
inline int BaseProcCl::runChildren() {
  if (!active) return 0;
  int answer = 0;
  ProcNode* n = head_.next;
  while (n != &head_) {
    if (!n->proc->alive) {
      ProcNode* next = n->next;
      removeChild(n);
      n = next;
      continue;
    }
    answer = n->proc->run(this);
    ProcNode* next = n->next;
    if (answer & PROC_REMOVE) removeChild(n);
    if (answer & PROC_END_PARENT) return PROC_REMOVE;
    if (answer & PROC_STOP) break;
    n = next;
  }
  return (answer & PROC_STOP) ? PROC_STOP : 0;
}

// The type ids of every process of the game. A parent keeps its children in
// ascending type order, so the ids decide who runs, draws and sees input
// first: screens before the game driver, the driver's level view before its
// panel and overlays, the page flip last of all.
#pragma once

enum : int {
  PROC_ANY = 1,   // the wildcard of killRange, setActiveRange and findChild
  PROC_BASE = 2,  // a plain process; the root
  PROC_SCREEN_LOW = 3,  // from here to PROC_SCREEN_HIGH: what a return to the title ends
  PROC_MENU = 4,  // the window menu (Escape)
  PROC_TITLE = 5,
  PROC_INTRO = 6,
  PROC_GOOD_END = 7,
  PROC_BAD_END = 8,
  PROC_ADVALL = 9,    // the game driver of the level in play
  PROC_DRAWLEV = 10,  // its level view
  PROC_PIBBET = 11,
  // The behaviours of a pibbet.
  PROC_BEHAVIOUR_LOW = 13,  // range of every behaviour
  PROC_FALLER = 14,
  PROC_WALKER = 15,
  PROC_SPLATTER = 16,
  PROC_DROWNER = 17,
  PROC_FLAMER = 18,
  PROC_EXITER = 19,
  PROC_FLOATER = 20,
  PROC_WHIPPER = 21,
  PROC_CLIMBER = 22,
  PROC_HOPPER = 23,
  PROC_SCREAMER = 24,
  PROC_BOMBER = 25,
  PROC_BLOCKER = 26,
  PROC_BUILDER = 27,
  PROC_SHRUGGER = 28,
  PROC_DIGGER = 29,
  PROC_BASHER = 30,
  PROC_MINER = 31,
  PROC_BEHAVIOUR_HIGH = 32,
  PROC_DRAWBAR = 33,     // the driver's skill panel
  PROC_DRAWCURSOR = 34,  // the driver's overlays
  PROC_FADE_OPENING = 35,
  PROC_FADE_CLOSING = 36,
  PROC_SCREEN_HIGH = 38,
  PROC_PAGEFLIP = 39,  // shows the finished frame
};

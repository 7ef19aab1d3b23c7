/*
 * Runs a level to its end with no window by swapping the shared globals in G and the driver's
 * hooks for objects owned by the runner, and putting both back on destruction. load opens the
 * level and hangs a driver under the root process; from then on step applies the actions due at
 * the counter's tick and runs the root once, and run repeats that. Actions that cannot be applied
 * are kept with their reason and come out in report. The free functions at the top turn action
 * text into the tick-ordered list that step walks with a single index. Until a load has succeeded
 * there is no driver, and the run counts as ended.
 */
#include "game/app/headless_play.h"

#include <filesystem>

#include <algorithm>
#include <charconv>
#include <new>

#include "common/bytes.h"
#include "common/paths.h"
#include "common/rng.h"
#include "game/app/gameapp.h"
#include "game/app/replayfiles.h"
#include "game/app/systemvars.h"
#include "game/core/frameclock.h"
#include "game/core/ui.h"
#include "game/creatures/pibbet.h"
#include "game/creatures/playing.h"
#include "game/creatures/replay.h"
#include "game/creatures/update.h"
#include "game/data/level.h"
#include "game/data/set.h"
#include "game/data/style.h"
#include "format/names.h"
#include "game/media/graphics.h"

namespace {

// The whole text must be a number: "12x", " 12" and "+12" fail, as does a value too large for an
// int, while "-5" passes, so callers check the range themselves. out may be changed even on
// failure ("12x" leaves 12 in it).
bool parseInt(std::string_view s, int& out) {
  if (s.empty()) return false;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end;
}

// The views point into line, so its text must outlive them. Counting '\r' as a blank lets files
// with CRLF line ends parse the same way.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
    // After trailing blanks both indexes stand at the end of the line; the test keeps an empty
    // word out of the list.
    if (j > i) out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

// The absolute folder of a file, so that the program-folder rule (a file in
// Levels/ or Sets/ belongs to the folder above) also holds for relative names.
std::string folderOfPath(const std::string& path) {
  std::error_code ec;
  // The path is normalised as text only: "/a/Levels/../x.lev" gives "/a/x.lev" without asking the
  // file system.
  std::string full = std::filesystem::absolute(path, ec).lexically_normal().string();
  if (ec) full = path;
  const size_t slash = full.find_last_of('/');
  // The slash stays on the result; a bare name, possible only when absolute failed, gives the
  // current directory.
  return slash == std::string::npos ? std::string("./") : full.substr(0, slash + 1);
}

// Where a headless run keeps the mouse: on the panel between the buttons and
// the overview map, where it hovers nothing, scrolls nothing and covers no
// counter in a rendered frame.
constexpr int kParkX = 440, kParkY = 440;

}  // namespace

// The parsed actions hold their own strings, so the buffer may go on return. An empty file is no
// error and gives an empty list.
bool readActionsFile(const std::string& path, std::vector<PlayAction>& out, std::string& error) {
  std::vector<uint8_t> text;
  if (!readWholeFile(path, text, 16u << 20)) {
    error = path + ": cannot read the file";
    return false;
  }
  if (!parseActions(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

// Numbers are tried first: "7" gives 7, and "8" gives -1 without looking at the names.
int skillIndex(std::string_view name) {
  int n = 0;
  if (parseInt(name, n)) return n >= 0 && n <= 7 ? n : -1;
  for (int i = 0; i < 8; ++i) {
    std::string_view k = kSkillWords[static_cast<size_t>(i)];
    // The lengths must agree first, because equal reads as many characters from name as k has.
    // Setting bit 0x20 turns 'B' (0x42) into 'b' (0x62); only the given name is folded, so the
    // table's words must be lower case.
    if (k.size() == name.size() &&
        std::equal(k.begin(), k.end(), name.begin(), [](char a, char b) { return a == (b | 0x20); }))
      return i;
  }
  return -1;
}

const char* skillName(int skill) { return skill >= 0 && skill <= 7 ? kSkillWords[static_cast<size_t>(skill)] : "none"; }

// The names go into both the report and the trace lines, so changing one changes that output. A
// type without a case here shows up as "None".
const char* behaviourName(int type) {
  switch (type) {
    case PROC_FALLER: return "Faller";
    case PROC_WALKER: return "Walker";
    case PROC_SPLATTER: return "Splatter";
    case PROC_DROWNER: return "Drowner";
    case PROC_FLAMER: return "Flamer";
    case PROC_EXITER: return "Exiter";
    case PROC_FLOATER: return "Floater";
    case PROC_WHIPPER: return "Whipper";
    case PROC_CLIMBER: return "Climber";
    case PROC_HOPPER: return "Hopper";
    case PROC_SCREAMER: return "Screamer";
    case PROC_BOMBER: return "Bomber";
    case PROC_BLOCKER: return "Blocker";
    case PROC_BUILDER: return "Builder";
    case PROC_SHRUGGER: return "Shrugger";
    case PROC_DIGGER: return "Digger";
    case PROC_BASHER: return "Basher";
    case PROC_MINER: return "Miner";
    default: return "None";
  }
}

// out is emptied first; after a failure it holds the actions of the lines before the bad one,
// unsorted.
bool parseActions(std::string_view text, std::vector<PlayAction>& out, std::string& error) {
  out.clear();
  int lineNo = 0;
  while (!text.empty()) {
    // Counted before blank and comment lines are skipped, so the number is the one an editor
    // shows.
    ++lineNo;
    const size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const std::vector<std::string_view> w = words(line);
    if (w.empty()) continue;
    // Returns false so that a bad line can set the error and leave the function in one statement.
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(lineNo) + ": " + why;
      return false;
    };
    PlayAction a;
    a.line = lineNo;
    // The words are joined with single blanks: "10   assign 3  builder # go" is kept as "10 assign
    // 3 builder".
    for (size_t i = 0; i < w.size(); ++i) {
      if (i) a.text += ' ';
      a.text += w[i];
    }
    if (!parseInt(w[0], a.tick) || a.tick < 0) return fail("the tick must be a number from 0");
    if (w.size() < 2) return fail("an action must follow the tick");
    if (w[1] == "assign") {
      if (w.size() != 4) return fail("assign takes a pibbet id and a skill");
      a.kind = PlayAction::Assign;
      if (!parseInt(w[2], a.id) || a.id < 0) return fail("the pibbet id must be a number from 0");
      a.skill = skillIndex(w[3]);
      if (a.skill < 0) return fail("unknown skill '" + std::string(w[3]) + "'");
    } else if (w[1] == "rate") {
      if (w.size() != 3) return fail("rate takes one number");
      a.kind = PlayAction::Rate;
      // Only the syntax is checked here; the allowed range depends on the level and is tested in
      // apply.
      if (!parseInt(w[2], a.rate)) return fail("the rate must be a number");
    } else if (w[1] == "nuke") {
      if (w.size() != 2) return fail("nuke takes nothing more");
      a.kind = PlayAction::Nuke;
    } else {
      return fail("unknown action '" + std::string(w[1]) + "'");
    }
    out.push_back(std::move(a));
  }
  // step needs ascending ticks. The sort must be stable so that actions of the same tick keep
  // their order in the file, such as a rate change written before an assignment.
  std::stable_sort(out.begin(), out.end(), [](const PlayAction& a, const PlayAction& b) { return a.tick < b.tick; });
  return true;
}

// The old globals and hooks are copied before the body overwrites them. sys_ stays empty until
// load knows the program folder, so sys() must not be called before that.
HeadlessPlay::HeadlessPlay() : saved_(G), savedHooks_(driverHooks()) {
  // Nothing is drawn and no transition runs: the closing transition ends the
  // level at once (phase 4), which is where a run stops.
  driverHooks() = DriverHooks{};
  G = GameWorld{};
  ui_ = std::make_unique<HeadlessUi>();
  ui_->quiet = true;
  // G.ui is meant never to be null, so it is the first pointer set after the globals are reset.
  G.ui = ui_.get();
  gfx_ = std::make_unique<GraphicSystem>();
  gfx_->init(30);
  gfx_->setDisplayMode(640, 480, 16);
  gfx_->createPrimary(2);
  gfx_->setActive(true);
  G.gfx = gfx_.get();
  // One tick per frame, as at 60 frames per second.
  clock_ = std::make_unique<FrameClock>();
  clock_->setDivisor(1);
  G.clock = clock_.get();
  root_ = std::make_unique<BaseProcCl>(1);
  G.root = root_.get();
  set_ = std::make_unique<SetCl>();
  G.set = set_.get();
  level_ = std::make_unique<LevelCl>();
  G.level = level_.get();
  style_ = std::make_unique<StyleCl>();
  G.levelStyle = style_.get();
  counter_ = std::make_unique<CounterCl>();
  G.counter = counter_.get();
  update_ = std::make_unique<UpdateCl>();
  update_->reset();
  G.update = update_.get();
  playing_ = std::make_unique<PlayingCl>();
  playing_->musicEnabled = false;
  G.playing = playing_.get();
  replay_ = std::make_unique<ReplayCl>();
  G.replay = replay_.get();
}

// driver_ is a plain pointer into the process tree and is not deleted here.
HeadlessPlay::~HeadlessPlay() {
  // The processes first: pibbets and behaviours still use the play state and
  // the level while they go.
  root_.reset();
  G.root = nullptr;
  playing_.reset();
  G.playing = nullptr;
  replay_.reset();
  level_.reset();
  set_.reset();
  style_.reset();
  update_.reset();
  counter_.reset();
  gfx_.reset();
  clock_.reset();
  sys_.reset();
  // Restored after the objects above are gone, so whatever they look up in G while being destroyed
  // is still this run's. ui_ outlives the body, but G no longer points at it by then.
  G = saved_;
  driverHooks() = savedHooks_;
}

// A missing file or wrong extension is refused before anything is touched, so a level already in
// play goes on. Any later failure leaves driver_ null, which makes ended() true and step() do
// nothing.
bool HeadlessPlay::load(const std::string& path, int number, std::string& error, const std::string& stylesFolder) {
  if (!isRegularFile(path)) {
    error = "no such file";
    return false;
  }
  if (!endsWithNoCase(path, ".lev") && !endsWithNoCase(path, ".set")) {
    error = "not a .lev or .set file";
    return false;
  }
  // A second load is a new attempt: the old driver goes, the replay stays.
  root_->killRange(PROC_ANY, PROC_ANY);
  driver_ = nullptr;
  refused_.clear();
  // The actions themselves are kept, so setActions may come before or after load, and a second
  // load plays them again from the first.
  nextAction_ = 0;
  const std::string folder = folderOfPath(path);
  sys_ = std::make_unique<SystemVars>(folder);
  sys_->writeOnExit = false;
  if (!stylesFolder.empty()) sys_->stylesFolder = withSlash(stylesFolder);
  sys_->musicOn = 0;
  sys_->soundOn = 0;
  sys_->mouseX = kParkX;
  sys_->mouseY = kParkY;
  // Each load makes a new SystemVars, so the global pointer has to be set again.
  G.sys = sys_.get();
  set_->setFolderOverride(folder);
  {
    // Counted on a set of its own: startLevel tells a retry by the set it finds open.
    SetCl probe;
    probe.setFolderOverride(folder);
    if (!probe.openSet(baseName(path))) {
      error = "not a readable set or level file";
      return false;
    }
    // Levels count from 1; a file with no levels refuses every number.
    if (number < 1 || number > probe.levelCount()) {
      error = "no level " + std::to_string(number) + " (the file has " + std::to_string(probe.levelCount()) + ")";
      return false;
    }
  }
  if (!startLevel(baseName(path), number)) {
    error = "Invalid Level (or missing style file)";
    // Clears what a failed start may have left in the set, level, style and play state.
    set_->reset();
    level_->clear();
    style_->reset();
    playing_->clear();
    return false;
  }
  driver_ = new (std::nothrow) AdvAllProcCl;
  if (!driver_ || !root_->addChild(driver_)) {
    error = "out of memory";
    driver_ = nullptr;
    return false;
  }
  return true;
}

// Finds the level on a separate set, puts the replay in the recorder and then loads as usual.
bool HeadlessPlay::loadReplay(const ReplayFile& replay, const std::string& path, std::string& error,
                              const std::string& stylesFolder) {
  int number = 0;
  {
    SetCl probe;
    probe.setFolderOverride(folderOfPath(path));
    if (!isRegularFile(path) || !probe.openSet(baseName(path))) {
      error = "not a readable set or level file";
      return false;
    }
    auto matches = [&](int n) {
      ReplayLevel have;
      return levelIdentity(probe, n, {}, have) && have.sameLevel(replay.level);
    };
    // The recorded number gets the first try, then the file is searched from level 1. If the level
    // was number 5 and now stands at 7, the test of 5 fails and the loop stops at 7; among
    // identical levels the lowest number wins.
    if (replay.level.number <= probe.levelCount() && matches(replay.level.number)) number = replay.level.number;
    for (int n = 1; n <= probe.levelCount() && number == 0; ++n)
      if (matches(n)) number = n;
  }
  if (number == 0) {
    error = "the level \"" + replay.level.name + "\" has changed since the replay was recorded";
    return false;
  }
  // Must come before load, which starts the level with whatever the recorder holds and does not
  // empty it itself.
  putReplayInRecorder(replay, *replay_);
  if (!load(path, number, error, stylesFolder)) return false;
  // The first match was made on the probe; this one compares the level the recorder holds once the
  // game has started it.
  if (!replay_->level.sameLevel(replay.level)) {
    error = "the level \"" + replay.level.name + "\" has changed since the replay was recorded";
    return false;
  }
  return true;
}

void HeadlessPlay::seed(uint32_t s) { gameRng().seed(s); }

// The list must be in ascending tick order, as parseActions returns it. With ticks 10 and 5 in
// that order, the second is reached only at tick 10 and refused as passed.
void HeadlessPlay::setActions(std::vector<PlayAction> actions) {
  actions_ = std::move(actions);
  nextAction_ = 0;
}

bool HeadlessPlay::ended() const { return !driver_ || driver_->closingStarts > 0; }

int HeadlessPlay::ticks() const { return counter_->tick; }

void HeadlessPlay::refuse(const PlayAction& a, std::string reason) { refused_.push_back({a, std::move(reason)}); }

// Does what a player's clicks would do, or records why it could not. A nuke is never refused here.
void HeadlessPlay::apply(const PlayAction& a) {
  PlayingCl& play = *playing_;
  switch (a.kind) {
    case PlayAction::Assign: {
      // The selection changes as if the skill's button had been clicked first, and stays changed
      // even if the assignment is then refused.
      if (play.selectedSkill != a.skill) {
        play.selectSkill(a.skill);
        update_->markDirty(DIRTY_SKILLS);
      }
      // Comes before the checks below, so even a refused assignment ends a playing replay. A rate
      // change, by contrast, is refused while one plays.
      if (replay_->playing) replay_->takeOver();
      PibbetProcCl* p = play.findPibbet(a.id);
      if (!p) return refuse(a, "no pibbet " + std::to_string(a.id) + " in play");
      if (play.skillCounts[static_cast<size_t>(a.skill)] <= 0)
        return refuse(a, std::string("no ") + skillName(a.skill) + " left");
      // The tests run from the plainest cause to the least specific, so that the reason names what
      // really stood in the way; giveSkill has the last word.
      if (!p->canAssign(a.skill))
        return refuse(a, "pibbet " + std::to_string(a.id) + " cannot take " + skillName(a.skill) + " now");
      if (!play.giveSkill(*p, a.skill)) return refuse(a, "the skill was not given");
      return;
    }
    case PlayAction::Rate: {
      // The level's own release rate is the lower bound: with 50, a rate of 49 is refused and 50
      // to 99 are taken.
      const int low = level_->stats.releaseRate;
      if (replay_->playing) return refuse(a, "a replay is playing");
      if (a.rate < low || a.rate > 99)
        return refuse(a, "the rate must lie in " + std::to_string(low) + "..99");
      play.releaseRate = a.rate;
      update_->markDirty(DIRTY_RATE);
      return;
    }
    case PlayAction::Nuke:
      play.selectedSkill = SELECT_NUKE;
      play.fireNuke();
      update_->markDirty(DIRTY_SKILLS);
      return;
  }
}

// The step in which the closing starts still returns true; the next one returns false.
bool HeadlessPlay::step() {
  if (ended()) return false;
  const int now = counter_->tick;
  while (nextAction_ < actions_.size() && actions_[nextAction_].tick <= now) {
    const PlayAction& a = actions_[nextAction_++];
    // Happens when actions are set in mid-run: one for tick 3 given at tick 5 is refused, not
    // applied late.
    if (a.tick < now)
      refuse(a, "tick " + std::to_string(a.tick) + " had passed");
    else
      apply(a);
  }
  root_->run(nullptr);
  // The counter is read again, so the callback gets the tick after the frame, not the one the
  // actions were applied at.
  if (afterTick) afterTick(counter_->tick);
  return true;
}

// maxTicks is compared with the level's tick counter, not with the steps of this call: run(100) at
// tick 60 runs on to tick 100, and a second run(100) runs nothing. Without it only the end of the
// level stops the loop.
void HeadlessPlay::run(std::optional<int> maxTicks) {
  while (!ended() && (!maxTicks || counter_->tick < *maxTicks)) step();
  // This uses up the pending actions, so a later run does not apply them.
  for (; nextAction_ < actions_.size(); ++nextAction_)
    refuse(actions_[nextAction_], ended() ? "the level had ended" : "the run stopped first");
}

// May be called at any time, also in mid-run or without a driver; the closing values then stay -1.
PlayReport HeadlessPlay::report() const {
  PlayReport r;
  const PlayingCl& play = *playing_;
  r.ticks = counter_->tick;
  r.released = play.released;
  r.saved = play.saved;
  r.out = play.out;
  r.total = level_->stats.pibbetCount;
  r.toSave = level_->stats.toSave;
  // In seconds: 2 minutes and 5 seconds give 125.
  r.timeLeft = play.minutes * 60 + play.seconds;
  r.ended = ended();
  // Independent of ended: it turns true as soon as enough are saved, while the level still runs.
  r.won = play.saved >= r.toSave;
  if (driver_) {
    r.closingTick = driver_->closingTick;
    r.closingSaved = driver_->closingSaved;
  }
  r.refused = refused_;
  // Taken through playing_ because play is const and the list is walked through a non-const
  // reference. The casts below rely on the list holding nothing but pibbets.
  BaseProcCl& list = playing_->pibbets;
  for (ProcNode* n = list.firstChild(); n; n = list.nextChild(n)) {
    auto* p = static_cast<PibbetProcCl*>(n->proc);
    r.pibbets.push_back({p->id, p->x, p->y, behaviourName(p->behaviourType()), p->facingRight != 0, p->gravityDown != 0});
  }
  return r;
}

// A line such as "120 3 400 88 Walker 1 -1" is pibbet 3 at (400, 88) in tick 120, facing right
// with gravity upwards. With no pibbet in play the result is empty.
std::string HeadlessPlay::traceLines() const {
  std::string out;
  const std::string tick = std::to_string(counter_->tick) + " ";
  BaseProcCl& list = playing_->pibbets;
  for (ProcNode* n = list.firstChild(); n; n = list.nextChild(n)) {
    auto* p = static_cast<PibbetProcCl*>(n->proc);
    out += tick;
    out += std::to_string(p->id) + " " + std::to_string(p->x) + " " + std::to_string(p->y) + " ";
    out += behaviourName(p->behaviourType());
    out += p->facingRight ? " 1" : " -1";
    out += p->gravityDown ? " 1\n" : " -1\n";
  }
  return out;
}

// The temporary runner replaces the globals during the call and restores them on return. reason is
// written only on failure.
bool gameLoadsLevel(const std::string& path, std::string& reason, const std::string& stylesFolder) {
  HeadlessPlay game;
  return game.load(path, 1, reason, stylesFolder);
}

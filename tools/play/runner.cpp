/*
 * Carries out the steps of a replay on a Session and writes the report as it goes. Run walks the
 * list by index, handles until and end itself and hands the other steps to Do, whose helpers press
 * keys, run frames and read the game's global state to see what came of it. A helper that misses
 * returns false with the reason in why_; Run then prints that reason with the game's state and
 * stops. Game time advances only through Frame, so a key that was sent has no effect until a frame
 * runs.
 */
#include "tools/play/runner.h"

#include <filesystem>
#include <fstream>
#include <iomanip>
#include <string>
#include <vector>

#include "core/game.h"
#include "core/save_file.h"
#include "core/tables.h"
#include "field/field.h"
#include "framework/framework.h"
#include "menus/name_entry.h"
#include "platform/text.h"

namespace play {

namespace {

// Grid cells are numbered row by row: cell / 10 is the row, cell % 10 the column.
constexpr int kNameEntryColumns = 10;
// The cursor value of the default-name row, which lies above the grid: Down leads from it into the
// cells.
constexpr int kNameEntryDefaultRow = -1;
// Also the number of Down presses Start sends, which relies on the title menu opening on its first
// row.
constexpr int kTitleNewGameRow = 1;
// Frames a screen is given to open after the key that opens it.
constexpr int kScreenTimeout = 120;
// Frames a loaded save is given to reach its map and finish the wipe.
constexpr int kLoadTimeout = 240;

// Keeps references to the session, options and stream, so all three must outlive it.
class Runner {
 public:
  Runner(Session& s, const RunOptions& o, std::ostream& out) : s_(s), o_(o), out_(out) {}

  RunResult Run(const Replay& r) {
    RunResult result;
    // Counted up front so that a failed run can still report the checkpoints it never reached.
    for (const Step& st : r.steps)
      if (st.kind == StepKind::kCheck) ++result.checksTotal;
    out_ << "replay: seed " << r.seed << ", " << r.steps.size() << " steps\n";
    // A checkpoint inside a loop counts once, however many rounds pass it.
    std::vector<bool> met(r.steps.size(), false);
    std::vector<int> rounds(r.steps.size(), 0);  // rounds begun by each until
    for (size_t pc = 0; pc < r.steps.size();) {
      const Step& st = r.steps[pc];
      step_ = &st;
      // An old reason must not leak into this step's failure line.
      why_.clear();
      size_t next = pc + 1;
      bool ok = true;
      if (st.kind == StepKind::kUntil) {
        // Tested before the limit, so the last round still counts: "max 3" allows three rounds and
        // fails only when a fourth test does not hold.
        if (Holds(st.cond)) {
          if (o_.verbose || rounds[pc] > 0) Line("done") << st.text << ": " << Rounds(rounds[pc]) << "\n";
          // Starts the count afresh, so a loop inside another gets its full number of rounds each
          // time the outer one comes by.
          rounds[pc] = 0;
          next = size_t(st.jump) + 1;
        } else if (rounds[pc] >= st.count) {
          why_ = "still not met after " + Rounds(rounds[pc]) + "; " + Actual(st.cond);
          ok = false;
        } else {
          ++rounds[pc];
        }
      } else if (st.kind == StepKind::kEnd) {
        // Goes back to the until itself, not to the step after it, so the condition is tested
        // again.
        next = size_t(st.jump);
      } else {
        ok = Do(st);
      }
      if (ok && st.kind == StepKind::kCheck) {
        if (!met[pc]) ++result.checksMet;
        met[pc] = true;
        Line("ok  ") << st.text << "\n";
      } else if (ok && o_.verbose && st.kind != StepKind::kShot && st.kind != StepKind::kUntil &&
                 st.kind != StepKind::kEnd) {
        Line("    ") << st.text << "\n";
      }
      if (!ok) {
        Line("FAIL") << st.text << ": " << why_ << "\n";
        out_ << "state at frame " << s_.frame() << ": " << DescribeState() << "\n";
        result.failedLine = st.line;
        out_ << "result: FAIL at " << st.file << ":" << st.line << " (" << result.checksMet << " of "
             << result.checksTotal << " checkpoints met)\n";
        return result;
      }
      pc = next;
    }
    result.passed = true;
    out_ << "state at the end: " << DescribeState() << "\n";
    out_ << "result: PASS (" << result.checksMet << " of " << result.checksTotal << " checkpoints met, "
         << s_.frame() << " frames)\n";
    return result;
  }

 private:
  // Leaves the line open for the caller to finish. It reads step_, which Run must have set.
  std::ostream& Line(const char* tag) {
    return out_ << tag << " frame " << std::setw(6) << s_.frame() << "  " << step_->file << ":"
                << step_->line << "  ";
  }

  static std::string Rounds(int n) { return std::to_string(n) + (n == 1 ? " round" : " rounds"); }

  // The one place where frames are run. After the game quits this keeps returning false, which
  // ends whatever helper is waiting.
  bool Frame() {
    if (s_.RunFrame()) return true;
    why_ = "the game quit at frame " + std::to_string(s_.frame());
    return false;
  }
  bool Frames(int n) {
    for (int i = 0; i < n; ++i)
      if (!Frame()) return false;
    return true;
  }
  // Takes two frames, so that the game sees the release before a next press: "press c 3" runs six.
  bool Press(int button) {
    s_.KeyDown(button);
    if (!Frame()) return false;
    s_.KeyUp(button);
    return Frame();
  }
  // Tests before each frame and once more after the last, so a timeout of 2 gives three tests. A
  // condition that already holds costs no frame.
  bool WaitFor(const Condition& c, int timeout) {
    for (int i = 0; i < timeout; ++i) {
      if (Holds(c)) return true;
      if (!Frame()) return false;
    }
    if (Holds(c)) return true;
    why_ = "not met in " + std::to_string(timeout) + " frames; " + Actual(c);
    return false;
  }
  // Builds the condition by hand so that window waits share the timeout and failure text of
  // WaitFor.
  bool WaitForWindow(int type, int timeout) {
    Condition c;
    c.kind = CondKind::kWindow;
    c.value = type;
    return WaitFor(c, timeout);
  }
  // Can be null, and a frame may replace the window, so callers fetch and test it again after each
  // press.
  CWindow* Top() { return gGame.state.topWindow; }

  bool Do(const Step& st) {
    switch (st.kind) {
      case StepKind::kStart: return Start(st);
      case StepKind::kPress:
        for (int i = 0; i < st.count; ++i)
          if (!Press(st.button)) return false;
        return true;
      case StepKind::kHold:
        s_.KeyDown(st.button);
        if (!Frames(st.count)) return false;
        // Only queued here; it reaches the game with the next step's first frame, so the hold
        // itself lasts exactly count frames.
        s_.KeyUp(st.button);
        return true;
      case StepKind::kDown: s_.KeyDown(st.button); return true;
      case StepKind::kUp: s_.KeyUp(st.button); return true;
      case StepKind::kWait: return Frames(st.count);
      case StepKind::kAt:
        // The target is a frame number of the session, not a distance: at frame 40, "at 100" runs
        // 60 frames, and "at 40" runs none.
        if (s_.frame() > st.count) {
          why_ = "frame " + std::to_string(st.count) + " has already passed";
          return false;
        }
        return Frames(st.count - s_.frame());
      case StepKind::kWalk: return Walk(st);
      case StepKind::kNext: {
        Condition prompt;
        prompt.kind = CondKind::kPrompt;
        // Each prompt gets the full timeout anew, not a share of it.
        for (int i = 0; i < st.count; ++i) {
          if (!WaitFor(prompt, st.timeout)) {
            why_ = "prompt " + std::to_string(i + 1) + " of " + std::to_string(st.count) + ": " + why_;
            return false;
          }
          if (!Press(BTN_C)) return false;
        }
        return true;
      }
      case StepKind::kName: return TypeName(st.name);
      case StepKind::kWaitFor: return WaitFor(st.cond, st.timeout);
      case StepKind::kCheck:
        if (Holds(st.cond)) return true;
        why_ = Actual(st.cond);
        return false;
      case StepKind::kUntil:
      case StepKind::kEnd:
        return true;  // the run loop steps through them
      case StepKind::kShot: {
        // Joining with '/' lets an absolute picture path replace the output folder.
        std::string path = (std::filesystem::path(o_.outDir) / st.path).string();
        if (!WritePicture(path, s_.Picture(), 640, 480, &why_)) return false;
        Line("shot") << st.path << "\n";
        return true;
      }
    }
    return false;
  }

  bool Start(const Step& st) {
    if (!Frame()) return false;  // the title's first frame
    if (st.start == StartKind::kTitle) return true;
    if (st.start == StartKind::kSave) return StartFromSave(st);
    // A new game through the real screens: はじめから, the hero's sex, the name.
    for (int i = 0; i < kTitleNewGameRow; ++i)
      if (!Press(BTN_DOWN)) return false;
    if (!Press(BTN_C) || !WaitForWindow(WND_HERO_SEX, kScreenTimeout)) return false;
    // The first row is the male hero, so only a female one needs the extra press.
    if (!st.male && !Press(BTN_DOWN)) return false;
    if (!Press(BTN_C) || !WaitForWindow(WND_NAME_ENTRY, kScreenTimeout)) return false;
    if (!st.name.empty()) return TypeName(st.name);
    // The default name: its row, take it, end.
    while (Top() && Top()->type == WND_NAME_ENTRY && Top()->cursor != kNameEntryDefaultRow)
      if (!Press(BTN_UP)) return false;
    if (!Press(BTN_C) || !Press(BTN_C)) return false;
    return WaitForWindow(-1, kScreenTimeout);
  }

  // Puts the save file into the run folder's slot, then loads it through the game's own menus. The
  // copy must come before the key that opens the slot screen.
  bool StartFromSave(const Step& st) {
    char slotPath[32];
    SaveSlotPath(st.slot, slotPath, sizeof slotPath);
    std::string target = s_.runDir() + "/" + slotPath;
    // The game builds its paths with backslashes, which this file system would take as part of a
    // name.
    for (char& c : target)
      if (c == '\\') c = '/';
    std::error_code ec;
    std::filesystem::copy_file(st.path, target, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
      why_ = "cannot copy " + st.path + ": " + ec.message();
      return false;
    }
    // つづきから, the slot, yes.
    while (Top() && Top()->type == WND_START_MENU && Top()->cursor != 0)
      if (!Press(BTN_UP)) return false;
    if (!Press(BTN_C) || !WaitForWindow(WND_SAVE_SLOTS, kScreenTimeout)) return false;
    for (int guard = 0; Top() && Top()->type == WND_SAVE_SLOTS && Top()->cursor != st.slot; ++guard) {
      // Gives up after 17 presses, as a cursor that never stops at the slot would keep the loop
      // going for good.
      if (guard > 16) {
        why_ = "the slot screen did not reach slot " + std::to_string(st.slot);
        return false;
      }
      if (!Press(BTN_DOWN)) return false;
    }
    if (!Press(BTN_C) || !WaitForWindow(WND_SAVE_CONFIRM, kScreenTimeout)) {
      // With a window still on top, the note about the slot goes in front of the reason from
      // WaitFor.
      if (why_.empty() || Top()) why_ = "the save in slot " + std::to_string(st.slot) + " was refused; " + why_;
      return false;
    }
    if (!Press(BTN_C)) return false;
    if (!WaitForWindow(-1, kScreenTimeout)) return false;
    // The load's wipe, then the map's own start-up.
    for (int i = 0; i < kLoadTimeout && gGame.state.transitionCounter > 0; ++i)
      if (!Frame()) return false;
    // Reached when the wipe is over or its frames are used up; neither case fails the start.
    return true;
  }

  // Types a katakana name on the name-entry screen by moving its cursor with the
  // arrows, then ends the name.
  bool TypeName(const std::string& utf8) {
    if (!Top() || Top()->type != WND_NAME_ENTRY) {
      why_ = "the name-entry screen is not open; " + DescribeState();
      return false;
    }
    // The game's name grid holds CP932 text, two bytes to a character, so the name is converted
    // and then looked up pair by pair. All characters are found before the first key press, so a
    // bad name leaves the screen as it was.
    std::string sjis = plat::Utf8ToCp932(utf8);
    std::vector<int> cells;
    for (size_t i = 0; i < sjis.size(); i += 2) {
      int found = -1;
      // Stops short of the back cell, so only character cells can match. The i + 1 test covers a
      // leftover single byte.
      for (int n = 0; n < kNameEntryBackCell && found < 0 && i + 1 < sjis.size(); ++n)
        if (gNameEntryChars[n][0] == sjis[i] && gNameEntryChars[n][1] == sjis[i + 1]) found = n;
      if (found < 0) {
        why_ = "'" + utf8 + "' has a character the name grid does not hold";
        return false;
      }
      cells.push_back(found);
    }
    if (cells.empty() || cells.size() > size_t(kNameLength)) {
      why_ = "a name has 1 to " + std::to_string(kNameLength) + " characters";
      return false;
    }
    // The end cell is picked like a letter, by the same loop.
    cells.push_back(kNameEntryEndCell);
    for (int cell : cells)
      if (!MoveNameCursor(cell) || !Press(BTN_C)) return false;
    if (!WaitForWindow(-1, kScreenTimeout)) return false;
    // Reads the result back, which catches a key press that was lost or landed on another cell.
    std::string got = plat::Cp932ToUtf8(gCharacterTable[0].GetName());
    if (got != utf8) {
      why_ = "the hero is named " + got;
      return false;
    }
    return true;
  }

  bool MoveNameCursor(int cell) {
    // Each turn reads the cursor anew and presses one arrow, rows first and then columns.
    for (int guard = 0; guard < 32; ++guard) {
      CWindow* w = Top();
      if (!w || w->type != WND_NAME_ENTRY) {
        why_ = "the name-entry screen closed; " + DescribeState();
        return false;
      }
      int c = w->cursor;
      if (c == cell) return true;
      // Columns wrap, so the shorter way is taken. From cell 3 to 19: Down to 13, then (19 - 13 +
      // 10) % 10 = 6 is over 5, so Left four times through 12, 11 and 10 to 19.
      int button;
      if (c == kNameEntryDefaultRow || c / kNameEntryColumns < cell / kNameEntryColumns)
        button = BTN_DOWN;
      else if (c / kNameEntryColumns > cell / kNameEntryColumns)
        button = BTN_UP;
      else
        button = (cell - c + kNameEntryColumns) % kNameEntryColumns <= kNameEntryColumns / 2 ? BTN_RIGHT : BTN_LEFT;
      if (!Press(button)) return false;
    }
    why_ = "the name cursor did not reach its cell";
    return false;
  }

  bool Walk(const Step& st) {
    // A reference to the live character, so the tests below follow the game as it moves.
    const CMapChar& p = gGame.field.chars[kPlayerChar];
    const int map = gGame.field.mapId;
    const int x0 = p.GetTileX(), y0 = p.GetTileY();
    // Measures by the tile the player is heading for, counted positive in the walking direction.
    // The last tile thus counts once its step has begun, and the key is released before another
    // step can start.
    auto gone = [&] {
      switch (st.button) {
        case BTN_DOWN: return p.targetY - y0;
        case BTN_UP: return y0 - p.targetY;
        case BTN_LEFT: return x0 - p.targetX;
        default: return p.targetX - x0;
      }
    };
    s_.KeyDown(st.button);
    int frames = 0;
    for (; frames < st.timeout && gone() < st.count && gGame.field.mapId == map; ++frames)
      if (!Frame()) return false;
    // Released before the result is judged, so a walk that fell short does not leave the arrow
    // held.
    s_.KeyUp(st.button);
    // A change of map ends the walk as a success, even with fewer tiles gone, as tile positions no
    // longer compare.
    if (gone() < st.count && gGame.field.mapId == map) {
      why_ = "went " + std::to_string(gone()) + " of " + std::to_string(st.count) + " tiles in " +
             std::to_string(frames) + " frames";
      return false;
    }
    // The last step ends (or the new map's wipe runs on).
    for (; frames < st.timeout && !p.HasArrived() && gGame.field.mapId == map; ++frames)
      if (!Frame()) return false;
    // Both loops share one frame budget; running out while the last step finishes is not a miss.
    return true;
  }

  Session& s_;
  const RunOptions& o_;
  std::ostream& out_;
  // Points into the replay's step list, so it is good only while Run is working on that replay.
  const Step* step_ = nullptr;
  std::string why_;
};

}  // namespace

RunResult RunReplay(Session& session, const Replay& replay, const RunOptions& options, std::ostream& report) {
  Runner r(session, options, report);
  return r.Run(replay);
}

}  // namespace play

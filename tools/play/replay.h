// A replay: a readable list of steps that drive the game with keys, wait for
// conditions and check checkpoints. One step a line; '#' starts a comment.
//
//   seed 7                      random seed of the run (the command line may override it)
//   start title | new [male|female] [NAME] | save FILE [slot N]
//   press KEY [N]               N presses (down for a frame, then up for a frame)
//   hold KEY N                  down for N frames, then up
//   down KEY / up KEY           a lone key-down or key-up before the next frame
//   wait N                      N frames
//   at F                        runs until frame F
//   walk DIR N [timeout T]      holds the arrow until the player has gone N tiles
//   next [N]                    N times: waits for the "Next" prompt and presses C
//   name NAME                   types the name on the name-entry screen and ends it
//   wait_for COND [timeout T]   runs until COND holds (default 600 frames)
//   check COND                  a checkpoint: COND must hold now
//   shot FILE                   writes the last drawn frame (.png or .bmp)
//   define WORD VALUE           WORD stands for VALUE in later lines
//   include FILE                the steps of another replay (path relative to this one)
//   until COND [max N]          repeats the steps up to its `end` until COND holds; COND is
//     ...                       checked before each round, and the replay fails when it
//   end                         still does not hold after N rounds (default 100)
#pragma once
#include <string>
#include <vector>

#include "tools/play/conditions.h"

namespace play {

enum class StepKind {
  kStart, kPress, kHold, kDown, kUp, kWait, kAt, kWalk, kNext, kName, kWaitFor, kCheck, kShot, kUntil, kEnd
};

enum class StartKind { kTitle, kNewGame, kSave };

struct Step {
  StepKind kind = StepKind::kWait;
  std::string file;  // replay file the step came from
  int line = 0;
  std::string text;  // the line as written (comment removed)
  int button = -1;   // press, hold, down, up, walk (arrow button)
  int count = 1;     // presses, frames, tiles, prompts; until: most rounds
  int jump = -1;     // until: the index of its end; end: the index of its until
  int timeout = 0;   // frames for wait_for, walk, next
  Condition cond;    // wait_for, check, until
  // start
  StartKind start = StartKind::kTitle;
  bool male = true;
  int slot = 0;
  // name (UTF-8), start's save file, shot's picture file
  std::string name;
  std::string path;
};

struct Replay {
  unsigned seed = 1;
  bool seedGiven = false;
  std::vector<Step> steps;
};

constexpr int kDefaultTimeout = 600;
constexpr int kDefaultRounds = 100;

// Parses a replay file (with its includes). False, with "file:line: why" lines
// in error, on the first fault of each line.
bool LoadReplay(const std::string& path, Replay* out, std::string* error);
// Parses replay text; `name` labels errors and anchors relative paths.
bool ParseReplay(const std::string& text, const std::string& name, Replay* out, std::string* error);

// Buttons by their replay names ("c", "down", "esc"), with the key that makes them.
struct KeyName {
  const char* name;
  int button;
  unsigned virtualKey;
};
const std::vector<KeyName>& KeyNames();
const KeyName* FindKey(const std::string& name);
const char* ButtonName(int button);

}  // namespace play

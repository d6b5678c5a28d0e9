// Plays a replay on a started session and writes its report.
#pragma once
#include <ostream>
#include <string>

#include "tools/play/replay.h"
#include "tools/play/session.h"

namespace play {

struct RunOptions {
  std::string outDir = ".";  // where shot pictures go
  bool verbose = false;      // report every step, not only checkpoints and pictures
};

struct RunResult {
  bool passed = false;
  int checksMet = 0;
  int checksTotal = 0;  // checkpoints in the replay
  int failedLine = 0;   // line of the first missed step, 0 when none
};

// Runs the steps in order and stops at the first one missed (a checkpoint that
// does not hold, a wait that times out, a key sequence the screen refused).
RunResult RunReplay(Session& session, const Replay& replay, const RunOptions& options, std::ostream& report);

}  // namespace play

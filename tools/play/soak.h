// Soak mode: random buttons for a number of frames, looking for crashes, frames
// over a second, a window stack that keeps growing and saves that no longer load.
#pragma once
#include <ostream>
#include <string>

#include "tools/play/session.h"

namespace play {

struct SoakOptions {
  int frames = 20000;
  unsigned seed = 1;
  bool failSlowFrames = false;  // a frame over a second fails the soak (not only reported)
};

// Runs on a session that is already in play (after a replay's start). True when
// nothing was found.
bool RunSoak(Session& session, const SoakOptions& options, std::ostream& report);

// Whether the save file reads back into a game that writes the same file again
// and whose map exists. False with why.
bool SaveLoads(const std::string& path, std::string* why);

// Reports the frame a crash happened in (a fatal signal) unless a sanitizer
// already reports crashes.
void InstallCrashReport();
void SetCrashFrame(int frame);

}  // namespace play

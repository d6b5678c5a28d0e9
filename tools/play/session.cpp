/*
 * Sets up a folder the game can run in, starts the game there and advances it one frame at a time.
 * Start needs its order: folder, working directory, SDL variables, clock and seed must be in place
 * before the game's own start-up. Afterwards KeyDown and KeyUp only post messages, and RunFrame
 * delivers them and runs the frame.
 */
#include "tools/play/session.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "framework/dx_system.h"
#include "framework/framework.h"
#include "platform/gfx.h"
#include "platform/window.h"
#include "tools/play/replay.h"

namespace fs = std::filesystem;

namespace play {

namespace {

// save\fullscreen: windowed, then the default pad assignment of buttons 4 to 10.
const int32_t kSettingsWords[8] = {0, 4, 5, 6, 7, 8, 9, 10};

// Zero means no key; KeyDown and KeyUp then post nothing.
unsigned VirtualKeyOf(int button) {
  for (const KeyName& k : KeyNames())
    if (k.button == button) return k.virtualKey;
  return 0;
}

}  // namespace

Session::~Session() { Stop(); }

bool Session::Start(const SessionOptions& o, std::string* error) {
  std::error_code ec;
  if (!fs::is_directory(o.dataDir, ec)) {
    *error = "no data folder at " + o.dataDir;
    return false;
  }
  if (o.runDir.empty()) {
    // A writable array, because mkdtemp puts the real name in place of the X's.
    char pattern[] = "/tmp/quillon_play.XXXXXX";
    if (!mkdtemp(pattern)) {
      *error = "cannot make a run folder";
      return false;
    }
    runDir_ = pattern;
    ownRunDir_ = true;
  } else {
    // A kept run folder starts without the saves of an earlier run.
    runDir_ = fs::absolute(o.runDir).string();
    fs::remove_all(runDir_ + "/save", ec);
    fs::create_directories(runDir_, ec);
  }
  fs::create_directories(runDir_ + "/save", ec);
  fs::path link = runDir_ + "/data";
  if (!fs::exists(fs::symlink_status(link))) fs::create_directory_symlink(fs::absolute(o.dataDir), link, ec);
  if (ec) {
    *error = "cannot link the data folder: " + ec.message();
    return false;
  }
  std::string settings = runDir_ + "/save/fullscreen";
  if (!fs::exists(settings)) {
    std::ofstream f(settings, std::ios::binary);
    f.write(reinterpret_cast<const char*>(kSettingsWords), sizeof kSettingsWords);
  }

  // Remembered before the change so that Stop can go back.
  previousDir_ = fs::current_path(ec).string();
  if (chdir(runDir_.c_str()) != 0) {
    *error = "cannot enter " + runDir_;
    return false;
  }
  // SDL reads these when it is initialised, so they must be set before StartGame.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", o.audioDriver.c_str(), 1);

  plat::SetClock(&clock_);
  // The game seeded the generator with the time when it was built; the run's seed
  // replaces it before the first number is drawn (the first map's load draws one).
  std::srand(o.seed);
  OnStartup();
  if (!StartGame(nullptr, 1)) {
    plat::SetClock(nullptr);
    *error = "the game did not start";
    return false;
  }
  started_ = true;
  return true;
}

// Each part checks its own flag or path, so a second call, or one after a failed Start, repeats
// nothing.
void Session::Stop() {
  if (started_) {
    StopGame();
    started_ = false;
  }
  // The clock is a member, so the platform must not keep a pointer to it.
  plat::SetClock(nullptr);
  if (!previousDir_.empty()) {
    if (chdir(previousDir_.c_str()) != 0) {
    }
    previousDir_.clear();
  }
  // Only a folder made by Start is deleted, after the process has left it.
  if (ownRunDir_) {
    std::error_code ec;
    fs::remove_all(runDir_, ec);
    ownRunDir_ = false;
  }
}

void Session::KeyDown(int button) {
  if (unsigned vk = VirtualKeyOf(button)) plat::PostMessage(plat::MSG_KEYDOWN, vk, 0);
  // One bit per button, 0 to 15: button 4 sets 0x10.
  if (button >= 0 && button < 16) down_ |= 1u << button;
}

void Session::KeyUp(int button) {
  if (unsigned vk = VirtualKeyOf(button)) plat::PostMessage(plat::MSG_KEYUP, vk, 0);
  if (button >= 0 && button < 16) down_ &= ~(1u << button);
}

void Session::ReleaseAll() {
  for (int b = 0; b < 16; ++b)
    if (IsDown(b)) KeyUp(b);
}

bool Session::RunFrame() {
  if (!started_ || quit_) return false;
  int exitCode = 0;
  // Drained first, so keys posted since the last frame act in this one.
  if (!DrainMessages(&exitCode)) {
    quit_ = true;
    return false;
  }
  // Real time, not the virtual clock, and without the message handling.
  auto t0 = std::chrono::steady_clock::now();
  RunOneFrame();
  lastFrameMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  ++frame_;
  return true;
}

const uint32_t* Session::Picture() const {
  if (!gDx.device) return nullptr;
  return gDx.device->BackBuffer()->pixels.data();
}

}  // namespace play

// One headless run of the game as it ships: the real start-up, the real main
// loop's frames on a virtual clock, keys delivered as window messages between
// frames, SDL's dummy video and audio drivers instead of a window and a sound
// card. The game is one global object, so a process holds one session.
#pragma once
#include <cstdint>
#include <string>

#include "platform/clock.h"

namespace play {

struct SessionOptions {
  unsigned seed = 1;
  std::string dataDir;            // the built data folder
  std::string runDir;             // kept (its saves emptied first); empty: a temporary one
  std::string audioDriver = "dummy";
};

class Session {
 public:
  ~Session();
  // Lays out the run folder (data link, windowed settings file), changes into
  // it, seeds the random generator and starts the game with its title screen.
  bool Start(const SessionOptions& options, std::string* error);
  void Stop();

  // A key event delivered before the next frame, as the message queue does.
  void KeyDown(int button);
  void KeyUp(int button);
  void ReleaseAll();
  bool IsDown(int button) const { return button >= 0 && button < 16 && (down_ >> button) & 1; }

  // Delivers the queued messages and runs one frame (update and draw). False once
  // the game has quit (then nothing runs any more).
  bool RunFrame();
  // Frames run so far.
  int frame() const { return frame_; }
  bool quit() const { return quit_; }
  // Wall-clock milliseconds of the last frame's update and draw.
  double lastFrameMs() const { return lastFrameMs_; }
  // The last frame drawn, 640x480 ARGB.
  const uint32_t* Picture() const;

  const std::string& runDir() const { return runDir_; }

 private:
  plat::VirtualClock clock_;
  std::string runDir_;
  std::string previousDir_;
  bool ownRunDir_ = false;
  bool started_ = false;
  bool quit_ = false;
  int frame_ = 0;
  uint32_t down_ = 0;
  double lastFrameMs_ = 0;
};

// Writes a 640x480 ARGB picture as PNG or BMP by the file's extension.
bool WritePicture(const std::string& path, const uint32_t* argb, int width, int height,
                  std::string* error);

}  // namespace play

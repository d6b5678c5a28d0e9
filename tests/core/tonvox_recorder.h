// A recording stand-in for the seven sound-library functions the game binds.
// The test program defines them itself, so the game code calls these instead of
// the shared library's.
#pragma once
#include <string>
#include <vector>

namespace testutil {

struct SoundCall {
  enum Op { kInitialize, kDeinitialize, kLoad, kUnload, kPlay, kStop, kCallByFrame } op;
  int channel = -1;
  std::string path = {};  // kLoad
  bool flag = false;  // kLoad: streamed; kPlay: looped
  bool operator==(const SoundCall&) const = default;
};

std::vector<SoundCall>& SoundCalls();
void ClearSoundCalls();
// The channels of all kPlay calls, in order.
std::vector<int> PlayedChannels();

}  // namespace testutil

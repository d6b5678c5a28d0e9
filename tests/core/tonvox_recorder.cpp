/*
 * Logs the game's sound-library calls into one list, in call order, and reports success from each
 * function that returns a result. Tests clear the list, run game code, then compare it whole or
 * filter it for played channels. The list is shared by the whole test program, so what an earlier
 * test logged stays until it is cleared.
 */
#include "tests/core/tonvox_recorder.h"

#include <tonvox/tonvox.h>

namespace testutil {

std::vector<SoundCall>& SoundCalls() {
  static std::vector<SoundCall> calls;
  return calls;
}

void ClearSoundCalls() { SoundCalls().clear(); }

std::vector<int> PlayedChannels() {
  std::vector<int> out;
  for (const SoundCall& c : SoundCalls())
    if (c.op == SoundCall::kPlay) out.push_back(c.channel);
  return out;
}

}  // namespace testutil

using testutil::SoundCall;
using testutil::SoundCalls;

TONVOX_API bool Tonvox_Initialize(bool flag) {
  SoundCalls().push_back({SoundCall::kInitialize, -1, "", flag});
  return true;
}
TONVOX_API bool Tonvox_Deinitialize() {
  SoundCalls().push_back({SoundCall::kDeinitialize});
  return true;
}
TONVOX_API bool Tonvox_Load(int channel, const char* path, bool streamed) {
  // A null path is logged as empty, since a std::string cannot be built from null.
  SoundCalls().push_back({SoundCall::kLoad, channel, path ? path : "", streamed});
  return true;
}
TONVOX_API bool Tonvox_Unload(int channel) {
  SoundCalls().push_back({SoundCall::kUnload, channel});
  return true;
}
TONVOX_API bool Tonvox_Play(int channel, bool loop) {
  SoundCalls().push_back({SoundCall::kPlay, channel, "", loop});
  return true;
}
TONVOX_API bool Tonvox_Stop(int channel) {
  SoundCalls().push_back({SoundCall::kStop, channel});
  return true;
}
TONVOX_API void Tonvox_CallByFrame() { SoundCalls().push_back({SoundCall::kCallByFrame}); }

// The sound bridge: the game's only way to the sound library besides start,
// stop and the periodic tick. Channels 0 to 7 hold music (music n on n mod 8,
// looped); channels 8 to 39 hold the 32 sound effects, played once.
#include <cstdio>

#include <tonvox/tonvox.h>

#include "core/game_state.h"
#include "framework/dx_system.h"

namespace {
constexpr int kEffectCount = 32;
constexpr int kEffectChannelBase = 8;
constexpr int kMusicChannels = 8;
}  // namespace

bool CGameState::LoadSounds() {
  char path[32];
  for (int n = 0; n < kEffectCount; ++n) {
    std::snprintf(path, sizeof path, "data\\wave\\%02d.wav", n);
    Tonvox_Load(n + kEffectChannelBase, path, false);
  }
  return gDx.LoadTexture(&cursorTexture, "data\\cursor", 0xFF008080);
}

void CGameState::UnloadSounds() {
  for (int n = 0; n < kEffectCount; ++n) Tonvox_Unload(n + kEffectChannelBase);
  StopBgm();
}

void CGameState::PlaySe(int n) {
  if (soundOn) Tonvox_Play(n + kEffectChannelBase, false);
}

void CGameState::PlayBgm(int n) {
  if (n == currentBgm) return;
  currentBgm = n;
  if (!musicOn) return;
  StopBgm();
  if (n <= 0) return;
  int c = n % kMusicChannels;
  if (bgmCache[c] != n) {
    // Recorded before the load, so a missing file is not retried until another music uses the channel.
    bgmCache[c] = n;
    char path[32];
    std::snprintf(path, sizeof path, "data\\bgm\\%02d.ogg", n);
    Tonvox_Load(c, path, false);
  }
  Tonvox_Play(c, true);
}

void CGameState::StopBgm() {
  for (int c = 0; c < kMusicChannels; ++c) Tonvox_Stop(c);
}

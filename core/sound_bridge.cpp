// Placeholder sound bridge.
#include "core/game_state.h"

void CGameState::LoadSounds() {}
void CGameState::UnloadSounds() {}
void CGameState::PlaySe(int n) {}
void CGameState::PlayBgm(int n) {}
void CGameState::StopBgm() {}

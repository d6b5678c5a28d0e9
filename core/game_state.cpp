#include "core/game_state.h"

#include <cstring>

CGameProgress::CGameProgress() {
  std::memset(party, -1, sizeof party);
  std::memset(partyWeapon, 255, sizeof partyWeapon);
  std::memset(partyEquip, -1, sizeof partyEquip);
  std::memset(reserveParty, -1, sizeof reserveParty);
  std::memset(savedWeapon, 255, sizeof savedWeapon);
  std::memset(savedEquip, -1, sizeof savedEquip);
  std::memset(marketReserved, -1, sizeof marketReserved);
}

CGameState::CGameState() = default;
CGameState::~CGameState() = default;

void CGameState::ResetProgress() { static_cast<CGameProgress&>(*this) = CGameProgress(); }

void CGameState::BeginNewGame() {
  leaderChanged = 1;
  // The title silenced the music that the start map's script chose while it loaded.
  PlayBgm(resumeBgm);
  // Until its first restock the market holds nothing but placeholder slots.
  RestockMarket();
}

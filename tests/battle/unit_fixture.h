// Helpers for battle unit tests: bare units with chosen bases, and enemy files.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_unit.h"
#include "battle/enemy_file.h"
#include "core/game_state.h"
#include "tests/common/fixtures.h"

namespace unittest {

struct Bases {
  int hp = 100, attack = 50, defense = 10, accuracy = 100, evasion = 20, speed = 40,
      endurance = 10;
};

// A unit with the given bases, no skills, no statuses, full HP, gauge 0 and the
// id of enemy 1 (so its known flags are its own). No file is read.
inline void MakeBare(CBattleUnit& u, const Bases& b = Bases()) {
  u.Setup(-1, nullptr, 0, -1);
  u.who = 101;
  u.x = 300;
  u.y = 100;
  u.maxHpBase = b.hp;
  u.attackBase = b.attack;
  u.defenseBase = b.defense;
  u.accuracyBase = b.accuracy;
  u.evasionBase = b.evasion;
  u.speedBase = b.speed;
  u.enduranceBase = b.endurance;
  u.hp = u.MaxHp();
  u.gauge = 0;
  for (bool& k : u.known) k = false;
}

inline std::string EnemyPath(int n) {
  char p[64];
  std::snprintf(p, sizeof p, "data\\enemy\\enemy%03d.ene", n);
  return p;
}

inline EnemyFileRecord PlainEnemy() {
  EnemyFileRecord r;
  const int32_t stats[7] = {120, 30, 8, 90, 12, 30, 12};
  for (int i = 0; i < 7; ++i) r.stats[i] = stats[i];
  return r;
}

inline void WriteEnemy(const testutil::TempDir& dir, int n, const EnemyFileRecord& r) {
  dir.WriteWords(EnemyPath(n), EncodeEnemyRecord(r));
}

inline int32_t WordAt(const std::vector<uint8_t>& b, size_t offset) {
  return int32_t(uint32_t(b[offset]) | uint32_t(b[offset + 1]) << 8 |
                 uint32_t(b[offset + 2]) << 16 | uint32_t(b[offset + 3]) << 24);
}

// Gives the unit a status directly, in the first free slot, bypassing the rules of AddStatus.
inline void PutStatus(CBattleUnit& u, int kind, int turns) {
  for (int i = 0; i < kUnitStatusSlots; ++i)
    if (u.statusTurns[i] < 0) {
      u.statusKinds[i] = int8_t(kind);
      u.statusTurns[i] = int8_t(turns);
      return;
    }
}

}  // namespace unittest

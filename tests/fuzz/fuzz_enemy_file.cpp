// Untrusted bytes as an enemy file: setting up the enemy, every rule that reads what
// the file put into the unit, and the write-back stay inside the unit's arrays, and
// the write-back touches only the largest damage and the known flags.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_unit.h"
#include "battle/enemy_file.h"
#include "core/game_state.h"
#include "platform/files.h"
#include "tests/fuzz/fuzz_support.h"

namespace {


// ReadBytes uses this relative path as it stands, while the fuzz entry writes the input through
// plat::HostPath, so both must end up at the same file.
constexpr const char* kPath = "data\\enemy\\enemy001.ene";

std::vector<uint8_t> ReadBytes() {
  std::vector<uint8_t> b;
  plat::ReadWholeFile(kPath, b);
  return b;
}

// The index wraps round the input, so a short input still supplies every parameter: with 4 bytes,
// index 7 reads data[3]. Empty input gives 0 and avoids a modulo by zero.
int Byte(const uint8_t* data, size_t size, size_t i) { return size ? data[i % size] : 0; }

// Traps as soon as a slot breaks its rule. A negative level marks a slot whose id is not checked;
// level 0 is neither free nor valid, so it traps.
void CheckSlots(const CBattleUnit& u) {
  for (int i = 0; i < kUnitSkillSlots; ++i) {
    if (u.skillLevels[i] < 0) continue;
    if (u.skillIds[i] < 0 || u.skillIds[i] >= kSkillCount) __builtin_trap();
    if (u.skillLevels[i] < 1 || u.skillLevels[i] > 10) __builtin_trap();
  }
  for (int i = 0; i < kUnitAbilitySlots; ++i) {
    if (u.abilityLevels[i] < 0) continue;
    if (u.abilityIds[i] < 0 || u.abilityIds[i] >= kAbilityCount) __builtin_trap();
    if (u.abilityLevels[i] < 1 || u.abilityLevels[i] > 10) __builtin_trap();
  }
  // Zero turns still counts as occupied, so the kind must be valid then too.
  for (int i = 0; i < kUnitStatusSlots; ++i)
    if (u.statusTurns[i] >= 0 && (u.statusKinds[i] < 0 || u.statusKinds[i] >= kStatusKindCount))
      __builtin_trap();
  if (u.shownStatus < -1 || u.shownStatus >= kUnitStatusSlots) __builtin_trap();
  if (u.gauge < 0 || u.gauge > 100) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::WorkFolder folder("enemy", "data/enemy");
  folder.Enter();
  fuzz::WriteBytes(plat::HostPath(kPath), data, size);
  // Seeding from the size makes std::rand draws repeat when the same input is replayed.
  std::srand(unsigned(size));

  auto state = std::make_unique<CGameState>();
  // Ranges from -100 (byte 0) to 665 (byte 255), so negative values are tried too.
  state->freeSpaceSkill = Byte(data, size, 3) * 3 - 100;
  auto u = std::make_unique<CBattleUnit>();
  u->Setup(101, state.get(), Byte(data, size, 1) % 20, Byte(data, size, 2) % 11 - 1);
  CheckSlots(*u);

  // Everything the battle and the screens read of a unit.
  volatile int sink = 0;
  // Positions start below zero on purpose. Adding to the volatile sink keeps the calls from being
  // optimised away.
  for (int pos = -2; pos < 50; ++pos) sink = sink + u->SkillIdAt(pos) + u->SkillLevelAt(pos);
  for (int id = -2; id < 256; ++id) sink = sink + u->SkillLevel(id);
  for (int i = -2; i < 57; ++i) sink = sink + u->IsKnown(i);
  sink = sink + u->MaxHp() + u->Attack() + u->Defense() + u->Accuracy() + u->Evasion() +
         u->Speed() + u->Endurance() + int(u->TimeScale()) + u->AiState();
  for (int turn = -1; turn <= 9; ++turn) {
    bool single = false, all = false;
    // Passes up to 255, yet CheckSlots accepts only 0 to 100 afterwards.
    u->SetGauge(Byte(data, size, size_t(turn + 7)));
    u->ChooseAiAction(turn, &single, &all);
    u->SetTarget(Byte(data, size, size_t(turn + 20)) % 8);
    u->SetAction(u->GetAction(), true);
    CheckSlots(*u);
  }
  u->ChooseRandomAction();
  for (int k = 0; k < 8; ++k) {
    // Kinds run from -2 to 33, and the amount below from -4.0 to 27.875.
    int kind = Byte(data, size, size_t(40 + k)) % 36 - 2;
    u->AddStatus(kind, Byte(data, size, size_t(50 + k)) / 8.0 - 4.0);
    CheckSlots(*u);
  }
  u->TakeDamage(Byte(data, size, 60) * 4 - 200, Byte(data, size, 61) & 1, 1, 1.0,
                Byte(data, size, 62) % 100);
  u->EndTurn();
  u->CureStatuses();
  sink = sink + u->StealMoney(0.1);
  CheckSlots(*u);
  for (int s = -1; s <= kUnitStatusSlots; ++s)
    sink = sink + u->StatusIdAt(s) + u->StatusTurnsAt(s);

  // The write-back changes only the largest damage and the known flags.
  const std::vector<uint8_t> before = ReadBytes();
  // Comes after the first snapshot, with damage from 0 to 4080, so the save may have a new largest
  // damage to store.
  u->TakeDamage(Byte(data, size, 70) * 16, 0, -1, 0.0, 0);
  u->SaveEnemyRecord();
  const std::vector<uint8_t> after = ReadBytes();
  // A short file may grow up to kEnemyFileBytes; a longer one must keep its exact length.
  const size_t longest = std::max<size_t>(before.size(), kEnemyFileBytes);
  if (after.size() < before.size() || after.size() > longest) __builtin_trap();
  // The size check above keeps after[i] in range.
  for (size_t i = 0; i < before.size(); ++i)
    if (i < size_t(kEnemyOffsetLargestDamage) || i >= size_t(kEnemyFileBytes))
      if (after[i] != before[i]) __builtin_trap();

  // The rewritten file sets up again.
  u->Setup(101, state.get(), 0, -1);
  CheckSlots(*u);
  (void)sink;
  folder.Leave();
  return 0;
}

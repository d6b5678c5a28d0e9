// Battle unit set-up from a party slot or an enemy file, its sprite sheets, the
// write-back of what the player learned of an enemy, and the plain accessors.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "battle/battle_unit.h"
#include "battle/enemy_io.h"
#include "core/game_state.h"
#include "core/tables.h"
#include "framework/dx_system.h"

namespace {

constexpr uint32_t kSpriteColorKey = 0xFF008080u;
constexpr int kFirstEnemyWho = 32;  // below this a unit id is a party slot
constexpr int kSpriteOfRow1 = 229;  // a sprite number that shows character row 1's pictures

// The copy stops at 31 bytes and the last byte is set by hand, because strncpy leaves no
// terminator when the text fills its limit. GetName relies on that zero when it measures the name.
void CopyName(char (&field)[32], const char* text) {
  std::strncpy(field, text, sizeof field - 1);
  field[sizeof field - 1] = 0;
}

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

CBattleUnit::CBattleUnit() { ClearSlots(); }

CBattleUnit::~CBattleUnit() = default;  // the sheet handles drop their references

// A byte of -1 marks a free slot: SetSkill tests the level for it and AddStatus tests the turns.
// ForgetLevels belongs with the wipe, because Levels() can return its table without comparing the
// slots while levelsTrusted_ is set.
void CBattleUnit::ClearSlots() {
  std::memset(skillIds, -1, sizeof skillIds);
  std::memset(skillLevels, -1, sizeof skillLevels);
  std::memset(abilityIds, -1, sizeof abilityIds);
  std::memset(abilityLevels, -1, sizeof abilityLevels);
  std::memset(statusKinds, -1, sizeof statusKinds);
  std::memset(statusTurns, -1, sizeof statusTurns);
  ForgetLevels();
  shownStatus = -1;
}

// hp below zero makes UpdateMotion treat the unit as down. Setup also leaves who at -1 or
// kEnemyWhoBase for an empty slot, the two values for which MaxHp returns 0.
void CBattleUnit::MakeEmpty() {
  x = y = -3000;
  hp = -100;
  maxHpBase = -1000;
  attackBase = defenseBase = accuracyBase = evasionBase = speedBase = enduranceBase = 0;
  largestLoss = 0;
}

// Fills the unit for a party slot or an enemy number. The slots and known flags are wiped before
// either source is read: SetSkill keeps the higher of two levels, so a leftover skill would
// survive, and SetupEnemy loads known flags that a later wipe would lose.
void CBattleUnit::Setup(int newWho, CGameState* state, int condition, int formation) {
  who = newWho;
  vx = vy = 0;
  facing = 1;
  pose = 0;
  action = 0;
  queuedAction = -1;
  step = -10;
  charge = 0;
  knockTimer = 0;
  aiState = 7;
  held = false;
  robbedCount = 0;
  gaugeMode = 0;
  ClearSlots();
  std::memset(known, 0, sizeof known);

  if (who < 0 || who == kEnemyWhoBase) {
    MakeEmpty();
    return;
  }
  if (who < kFirstEnemyWho) {
    // Only the eight party slots hold members; a slot id beyond them, or a slot
    // whose character is not a table row (a damaged save), is an empty slot.
    int character = who < kPartySlots && state ? state->party[who] : -1;
    if (character < 0 || character >= kCharacterCount) {
      MakeEmpty();
      who = -1;
      return;
    }
    SetupPartyMember(who, state, condition, formation);
  } else if (!SetupEnemy(who - kEnemyWhoBase)) {
    // No file: the slot is empty, with nothing left of the unit it held before.
    MakeEmpty();
    who = kEnemyWhoBase;
    return;
  }

  // This grant comes before hp and the gauge are worked out, so an ability gained here already
  // counts in both. SetSkill ignores an id outside its range.
  if (SkillLevel(128) > 0 && state) SetSkill(state->freeSpaceSkill, 8);
  hp = MaxHp();
  // The cap at 100 comes before the two adjustments, so surplus endurance does not soften a
  // penalty. With endurance 30 the gauge starts at 75; level 5 of 190 makes it 105, and level 4 of
  // 189 takes off 36, leaving 69. At level 10, 189 costs nothing.
  int g = static_cast<int>(Endurance() * 2.5);
  if (g > 100) g = 100;
  g += 6 * SkillLevel(190);
  int late = SkillLevel(189);
  if (late > 0) g -= 6 * (10 - late);
  // The test on who also guards the pointer: a party unit with a null state has already returned
  // as empty, while an enemy may get here without one.
  if (condition == CONDITION_AFTER_CLIMB && who < kFirstEnemyWho && state->party[who] == 6) g = 0;
  SetGauge(g);
  UpdateGaugeMode();
}

// Adding 5 before the division rounds to the nearest level. Level 7 at aptitude 3 gives (56 + 5) /
// 10 = 6; level 2 at aptitude 9 gives 9 / 10 = 0, which the lower limit lifts to 1; level 10 at
// aptitude 0 gives 11, cut to 10.
int GrantedSkillLevel(int level, int aptitude) {
  return Clamp((level * (11 - aptitude) + 5) / 10, 1, 10);
}

// The id is checked here because it indexes the aptitude row before SetSkill makes its own check.
// The character must already be a valid row, which Setup ensures.
void CBattleUnit::GrantEquipmentSkill(int character, int id, int level) {
  if (id < 0 || id >= kSkillAndAbilityCount) return;
  SetSkill(id, GrantedSkillLevel(level, gAptitudeTable[character][id]));
}

// Needs a non-null state and a slot whose character is a table row; Setup checks both before
// calling.
void CBattleUnit::SetupPartyMember(int slot, CGameState* state, int condition, int formation) {
  const int character = state->party[slot];
  const CCharacterData& c = gCharacterTable[character];
  x = -1000;
  y = 150;
  CopyName(name, c.GetName());
  maxHpBase = c.GetHp();
  attackBase = c.GetAttack();
  defenseBase = c.GetDefense();
  accuracyBase = c.GetAccuracy();
  evasionBase = c.GetEvasion();
  speedBase = c.GetSpeed();
  enduranceBase = c.GetEndurance();

  // Read as a signed byte, a stored 255 becomes -1, which means no weapon.
  const int weaponRow = static_cast<int8_t>(state->partyWeapon[slot]);
  if (weaponRow >= 0) {
    const int32_t* mod = gWeaponTable[weaponRow].mod;
    maxHpBase += mod[MOD_HP];
    attackBase += mod[MOD_ATTACK];
    defenseBase += mod[MOD_DEFENSE];
    accuracyBase += mod[MOD_ACCURACY];
    evasionBase += mod[MOD_EVASION];
    speedBase += mod[MOD_SPEED];
    enduranceBase += mod[MOD_ENDURANCE];
  }
  // Heat comes after the weapon's modifiers and before the formation bonus, so it cuts the former
  // but not the latter. The product is truncated: a speed of 60 becomes 19, and formation 0 then
  // makes it 29.
  if (condition == CONDITION_HEAT) {
    speedBase = static_cast<int>(speedBase * 0.333333);
    enduranceBase = static_cast<int>(enduranceBase * 0.333333);
  }
  if (formation == 0) speedBase += 10;

  if (weaponRow >= 0) {
    const CWeaponData& w = gWeaponTable[weaponRow];
    for (int i = 0; i < 4; ++i)
      if (w.skill[i] >= 0) GrantEquipmentSkill(character, w.skill[i], w.level[i]);
  }
  for (int e = 0; e < 4; ++e) {
    int item = state->partyEquip[slot][e];
    // Equipment slots hold item rows; anything else (a damaged save) is no item.
    if (item < 0 || item >= kItemRowCount) continue;
    const CItemData& it = gItemTable[item];
    for (int i = 0; i < 4; ++i)
      if (it.skill[i] >= 0) GrantEquipmentSkill(character, it.skill[i], it.level[i]);
  }
  // The innate skill goes in at 10 without aptitude scaling, raising any lower level that
  // equipment gave the same id.
  SetSkill(c.GetInnateSkill(state->innateVariant[character]), 10);
  // Tested after the weapon, equipment and innate skill are in, so 134 and 141 work from whichever
  // source they came. The skills they bring skip the aptitude scaling too.
  if (SkillLevel(134) > 0) {
    SetSkill(17, 10);
    SetSkill(19, 10);
    SetSkill(22, 10);
  }
  if (SkillLevel(141) > 0)
    for (int id = 32; id <= 37; ++id) SetSkill(id, 10);
}

// False when the enemy's file is missing: the unit is then down and its set-up ends.
bool CBattleUnit::SetupEnemy(int number) {
  x = 320 + std::rand() % 256;
  y = std::rand() % 320;
  // Enemy numbers beyond the name table have no name; a negative one names no file.
  CopyName(name, number >= 0 && number < kEnemyNameCount ? gEnemyNames[number] : "");
  EnemyFileRecord rec;
  if (number < 0 || !ReadEnemyFile(number, &rec)) return false;
  maxHpBase = rec.stats[0];
  attackBase = rec.stats[1];
  defenseBase = rec.stats[2];
  accuracyBase = rec.stats[3];
  evasionBase = rec.stats[4];
  speedBase = rec.stats[5];
  enduranceBase = rec.stats[6];
  for (int i = 0; i < kEnemySkillPairs; ++i)
    if (rec.skillLevel[i] > 0) SetSkill(rec.skillId[i], rec.skillLevel[i]);
  // The file counts abilities from 0, so they are shifted to start at 127. The range is checked
  // before the shift, since -5 would otherwise become 122 and be stored as a skill.
  for (int i = 0; i < kEnemyAbilityPairs; ++i)
    if (rec.abilityLevel[i] > 0 && rec.abilityId[i] >= 0 &&
        rec.abilityId[i] < kAbilityCount)
      SetSkill(rec.abilityId[i] + kFirstAbilityId, rec.abilityLevel[i]);
  for (int r = 0; r < kEnemyAiRows; ++r)
    for (int s = 0; s < kEnemyAiSlots; ++s) {
      aiPriority[r][s] = static_cast<int8_t>(rec.aiPriority[r][s] & 0xFF);
      aiSingle[r][s] = rec.aiSingle[r][s] != 0;
      aiAll[r][s] = rec.aiAll[r][s] != 0;
    }
  largestLoss = rec.largestDamage < 0 ? 0 : rec.largestDamage;
  for (int i = 0; i < kEnemyKnownFlags; ++i) known[i] = rec.known[i] > 0;
  return true;
}

// A negative number means the unit's own who. For a party slot the character's number moves up by
// 16 for each weapon grade above 1: character 3 with grade 2 uses 19, and loads
// battlecharacter019a and battlecharacter019b.
void CBattleUnit::LoadSprites(int sprite, CGameState* state) {
  if (sprite < 0) {
    sprite = who;
    if (sprite < 0) return;
  }
  int s = sprite;
  if (sprite < kPartySlots && state) {
    int character = state->party[sprite];
    s = character;
    int weaponRow = static_cast<int8_t>(state->partyWeapon[sprite]);
    if (weaponRow >= 0 && character >= 0 && character < kCharacterCount) {
      int v = gWeaponTable[weaponRow].usable[character];
      if (v > 1) s += 16 * (v - 1);
    }
  }
  if (sprite == kSpriteOfRow1) s = 1;

  char base[64];
  // Multiples of 16 below 100 are character 0's number with its weapon steps, and their file names
  // carry an extra m or f: grade 3 gives battlecharacter032m or battlecharacter032f.
  if (s < 100 && s % 16 == 0)
    std::snprintf(base, sizeof base, "data\\battle\\battlecharacter%03d%c", s,
                  gCharacterTable[0].IsMale() ? 'm' : 'f');
  else
    std::snprintf(base, sizeof base, "data\\battle\\battlecharacter%03d", s);
  char path[72];
  std::snprintf(path, sizeof path, "%sa", base);
  gDx.LoadTexture(&sheets[0], path, kSpriteColorKey);
  std::snprintf(path, sizeof path, "%sb", base);
  gDx.LoadTexture(&sheets[1], path, kSpriteColorKey);
}

// The test skips party slots and empty enemy slots alike. An enemy whose file could not be read
// was given kEnemyWhoBase by Setup, so nothing is written for it.
void CBattleUnit::SaveEnemyRecord() {
  if (who <= kEnemyWhoBase) return;
  WriteEnemyKnowledge(who - kEnemyWhoBase, largestLoss, known);
}

void CBattleUnit::SetAiState(int s) {
  aiState = s;
  if (s == 16) NewWanderPoint();
}

// A point up to 150 pixels ahead, within a radian either side of the facing.
void CBattleUnit::NewWanderPoint() {
  // The angle runs from -1.00 to 0.99 radians and the distance from 50 to 149 pixels. The point is
  // not limited to the field; UpdateMotion ends the wander if the unit is stopped at an edge.
  double a = (std::rand() % 200) * 0.01 - 1.0;
  double d = (std::rand() % 100) + 50;
  double ahead = facing <= 1 ? d * std::cos(a) : -d * std::cos(a);
  movePointX = static_cast<int>(x + ahead);
  movePointY = static_cast<int>(y + d * std::sin(a));
}

// Sets the state directly, because SetAiState(16) would draw a random wander point.
void CBattleUnit::SetMoveTarget(int px, int py) {
  aiState = 16;
  movePointX = px;
  movePointY = py;
}

int CBattleUnit::ActionLevel() const { return Clamp(actionLevel, 0, 10); }

// For a walking action the slot number itself becomes the AI state, and the charge is cleared
// because MoveToward sets it on arrival. The action must be chosen first, since its record decides
// the branch.
void CBattleUnit::SetTarget(int slot) {
  targetSlot = slot;
  if (ActionRecord(action).walks) {
    SetAiState(slot);
    charge = 0;
  } else {
    SetAiState(7);
  }
}

void CBattleUnit::ScaleCharge(double factor) { charge = static_cast<int>(charge * factor); }

// While held, MoveToward stops at the goal without starting a charge. Turning the hold on or off
// also cancels walking and charging, but an action under way or a knock-back is left to run.
void CBattleUnit::SetHold(bool on) {
  held = on;
  if (step <= 0 && knockTimer <= 0) {
    pose = 0;
    vx = vy = 0;
    charge = 0;
  }
}

void CBattleUnit::GetName(char* out) const { std::memcpy(out, name, std::strlen(name) + 1); }

int CBattleUnit::SetGauge(int n) {
  gauge = Clamp(n, 0, 100);
  return gauge;
}

// Only the top is limited; zero or a negative value is stored as it is and means the unit is down.
int CBattleUnit::SetHp(int n) {
  int top = MaxHp();
  hp = n > top ? top : n;
  return hp;
}

// A lower maximum trims hp, but a higher one does not heal.
void CBattleUnit::AddMaxHpBase(int d) {
  maxHpBase += d;
  int top = MaxHp();
  if (hp > top) hp = top;
}

// Positions run through the skill slots and then the ability slots, as in SkillLevelAt. An ability
// comes back counted from 0, so 0 in that part stands for id 127; -1 is a free slot or a bad
// position.
int CBattleUnit::SkillIdAt(int pos) const {
  if (pos >= 0 && pos < kUnitSkillSlots) return skillIds[pos];
  if (pos >= kUnitSkillSlots && pos < kUnitSkillSlots + kUnitAbilitySlots)
    return abilityIds[pos - kUnitSkillSlots];
  return -1;
}

int CBattleUnit::StatusIdAt(int pos) const {
  return pos >= 0 && pos < kUnitStatusSlots ? statusKinds[pos] : -1;
}

int CBattleUnit::StatusTurnsAt(int pos) const {
  return pos >= 0 && pos < kUnitStatusSlots ? statusTurns[pos] : -1;
}

bool CBattleUnit::IsKnown(int i) const {
  if (who < kEnemyWhoBase) return true;
  return i >= 0 && i < kKnownFlagCount && known[i];
}

// The count goes up first, so the divisor is at least 1 and repeated thefts shrink. With hp 200
// and rate 0.5 the first yields 100 and the second 50; level 5 of 210 turns that 50 into 125. hp
// itself is unchanged.
int CBattleUnit::StealMoney(double rate) {
  robbedCount += 1;
  int m = static_cast<int>(hp * rate / robbedCount);
  return static_cast<int>(m + m * SkillLevel(210) * 0.3);
}

// CBattleUnit: one combatant of a battle, built from a party member or an enemy file.
//
// The battle holds 8 party units and 3 enemies and sets them up anew for every
// battle; unit screens build their own units to preview a character.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "battle/battle_ids.h"
#include "battle/unit_tables.h"
#include "framework/texture.h"

class CGameState;

// Number of known flags: 0 defeated, 1..6 the six stats, 7..22 skill slots, 23..54 ability slots.
constexpr int kKnownFlagCount = 55;
constexpr int kKnownDefeated = 0;
constexpr int kKnownStats = 1;
constexpr int kKnownSkills = 7;
constexpr int kKnownAbilities = 23;

constexpr int kUnitSkillSlots = 16;
constexpr int kUnitAbilitySlots = 32;
constexpr int kUnitStatusSlots = 6;
constexpr int kUnitAiRows = 8;

// Unit ids (CBattleUnit::who): 0..7 party slot, 100 + n enemy n; -1 and 100 are empty.
constexpr int kEnemyWhoBase = 100;

class CBattleUnit {
 public:
  CBattleUnit();
  ~CBattleUnit();
  CBattleUnit(const CBattleUnit&) = delete;
  CBattleUnit& operator=(const CBattleUnit&) = delete;

  // Set-up (unit_setup.cpp). Windows preview a unit with condition 0 and formation -1.
  void Setup(int who, CGameState* state, int condition, int formation);
  // Sprite -1 (or any negative) takes `who`; nothing is loaded when that is negative.
  void LoadSprites(int sprite, CGameState* state);
  // Writes an enemy's largest damage (when larger) and its learned flags into its file.
  void SaveEnemyRecord();

  // Plain accessors and setters (unit_setup.cpp).
  int GetX() const { return static_cast<int>(x); }
  int GetY() const { return static_cast<int>(y); }
  void SetPosition(int px, int py) {
    x = px;
    y = py;
  }
  int GetDir() const { return facing; }
  int AiState() const;
  void SetAiState(int s);
  void SetMoveTarget(int px, int py);
  int MovePointX() const { return movePointX; }
  int MovePointY() const { return movePointY; }
  int GetAction() const { return action; }
  int GetStep() const { return step; }
  int TargetSlot() const { return targetSlot; }
  int ActionLevel() const;
  void SetActionLevel(int n) { actionLevel = n; }
  void SetTarget(int slot);
  void SetPose(int p) { pose = p; }
  int KnockTimer() const { return knockTimer; }
  void ScaleCharge(double factor);
  void SetHold(bool on);
  bool IsHeld() const { return held; }
  void GetName(char* out) const;
  int GetHp() const { return hp; }
  int GetGauge() const { return gauge; }
  int GaugeMode() const { return gaugeMode; }
  int SetGauge(int n);
  int SetHp(int n);
  void AddMaxHpBase(int d);
  void AddAttackBase(int d) { attackBase += d; }
  void AddDefenseBase(int d) { defenseBase += d; }
  void AddAccuracyBase(int d) { accuracyBase += d; }
  void AddEvasionBase(int d) { evasionBase += d; }
  void AddSpeedBase(int d) { speedBase += d; }
  void AddEnduranceBase(int d) { enduranceBase += d; }
  // 0..15 skill ids, 16..47 abilities in stored form (id - 127); -1 elsewhere.
  int SkillIdAt(int pos) const;
  int StatusIdAt(int pos) const;
  int StatusTurnsAt(int pos) const;
  bool IsKnown(int i) const;
  int MaxDamageTaken() const { return largestLoss; }
  int StealMoney(double rate);

  // Skills, abilities and derived stats (unit_skills.cpp).
  void SetSkill(int id, int level);
  int SkillLevel(int id);
  int SkillLevelAt(int pos);
  // SkillLevel of each id in turn, read off one check of the level table
  // (battle/unit_levels.h).
  template <size_t N>
  void SkillLevels(const int (&ids)[N], int (&levels)[N]);
  // While on, the caller promises that the skill, ability and status slots change
  // only through this class's own operations (each of which lets the level table
  // go): the table is then checked against the slots once, not at every lookup.
  // The battle turns it on for the length of a tick. Switching either way lets go.
  void TrustLevels(bool on) {
    levelsTrustedWhileOn_ = on;
    levelsTrusted_ = false;
  }
  int MaxHp();
  int Attack();
  int Defense();
  int Accuracy();
  int Evasion();
  int Speed();
  int Endurance();
  double TimeScale();

  // Timed statuses (unit_status.cpp).
  int AddStatus(int kind, double turns);
  // The turns left of the first slot holding the kind, kept within 0..10 (inline below).
  int StatusTurns(int kind) const;
  bool CureStatuses();
  void EndTurn();
  void NextStatusIcon();

  // Gauge, actions, damage and the enemy's choice (unit_actions.cpp).
  void UpdateGaugeMode();
  void SlowDown(bool flag);
  void SetAction(int next, bool pay);
  void SetStep(int n);
  void ResetAction();
  int AddGauge(int amount);
  bool CanAct() const;
  bool IsDone() const;
  bool IsIdle() const;
  void TakeDamage(int amount, int mode, int direction, double knock, int roll);
  void Die();
  void Revive(int newHp);
  void ChooseAiAction(int turn, bool* single, bool* all);
  void ChooseRandomAction();

  // Motion and drawing, defined with the unit's motion and drawing code.
  void UpdateMotion(int boxX, int boxY, bool keepInside);
  double MoveSpeed(int condition);
  void MoveToward(double distance, int dx, int dy, int face, int chargePercent, int condition);
  void Retreat(int condition);
  int FaceVector(double fx, double fy, bool set);
  bool IsStopped() const;
  void Draw(int unused, int scrollX, int scrollY, CTexture* statusSheet);
  void DrawActionBox(CTexture* iconSheet, int scrollX, int scrollY);
  void DrawStatusPanel(int row, int time);

  double x = 0, y = 0;
  double vx = 0, vy = 0;
  int facing = 1;
  int aiState = 7;
  int movePointX = 0, movePointY = 0;
  int action = 0;
  int queuedAction = -1;
  int actionLevel = 0;
  int targetSlot = 0;
  int step = -10;
  int charge = 0;
  bool held = false;
  int robbedCount = 0;
  int knockTimer = 0;
  int pose = 0;
  int walkCounter = 0;
  char name[32] = {};
  int maxHpBase = 0;
  int hp = 0;
  int gauge = 0;
  int attackBase = 0, defenseBase = 0, accuracyBase = 0, evasionBase = 0, speedBase = 0,
      enduranceBase = 0;
  double baseTimeScale = 1.0;
  int gaugeMode = 0;
  int8_t skillIds[kUnitSkillSlots];
  int8_t skillLevels[kUnitSkillSlots];
  int8_t abilityIds[kUnitAbilitySlots];
  int8_t abilityLevels[kUnitAbilitySlots];
  int8_t statusKinds[kUnitStatusSlots];
  int8_t statusTurns[kUnitStatusSlots];
  int8_t shownStatus = -1;
  int8_t aiPriority[kUnitAiRows][kUnitSkillSlots] = {};
  bool aiSingle[kUnitAiRows][kUnitSkillSlots] = {};
  bool aiAll[kUnitAiRows][kUnitSkillSlots] = {};
  int largestLoss = 0;
  bool known[kKnownFlagCount] = {};
  CTexture sheets[2];
  int who = -1;

 private:
  // Effective levels by id and by slot, worked out from the skill, ability and
  // status slots and used until any of those slots differ from the copy kept
  // here: lookups cost a comparison and a read, however often they come.
  struct LevelTable {
    bool valid = false;
    int8_t slots[2 * kUnitSkillSlots + 2 * kUnitAbilitySlots + 2 * kUnitStatusSlots];
    int16_t atPos[kUnitSkillSlots + kUnitAbilitySlots];   // SkillLevelAt's answers
    int8_t posOfId[kLastAbilityId + 1];                    // first slot holding the id, or -1
    bool doubledAt[kUnitSkillSlots + kUnitAbilitySlots];  // the doubler was looked up for it
  };
  LevelTable levelTable_;
  bool levelsTrustedWhileOn_ = false;  // TrustLevels is on
  bool levelsTrusted_ = false;         // and the table was checked since the last change
  // Every operation that writes a slot calls this.
  void ForgetLevels() { levelsTrusted_ = false; }
  // Inline in battle/unit_levels.h.
  const LevelTable& Levels();
  [[gnu::noinline]] void RebuildLevels();
  // SkillLevel and SkillLevelAt on a table already brought up to date (inline).
  int LevelOf(const LevelTable& t, int id);
  int LevelAt(const LevelTable& t, int pos);
  // Speed and MoveSpeed on such a table.
  int SpeedBy(const LevelTable& t);
  double MoveSpeedBy(const LevelTable& t, int condition);
  int ComputeLevelAt(int pos, int doubler) const;

  void ClearSlots();
  void MakeEmpty();
  void SetupPartyMember(int slot, CGameState* state, int condition, int formation);
  bool SetupEnemy(int number);
  void GrantEquipmentSkill(int character, int id, int level);
  void NewWanderPoint();
  void TakeChosenSlot(int slot);
};

// Every tick asks several units for several statuses, so the six kinds are
// searched at once: the slot bytes, each XORed with the kind, leave a zero byte
// where a slot holds it, and the lowest zero byte found by the borrow test is the
// first such slot (higher bytes may be flagged falsely, the lowest never is).
inline int CBattleUnit::StatusTurns(int kind) const {
  static_assert(kUnitStatusSlots == 6, "the kinds are read as four bytes and two");
  if (kind < INT8_MIN || kind > INT8_MAX) return 0;  // no slot byte holds it
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
  constexpr uint64_t kUnusedBytes = ~uint64_t(0) << (8 * kUnitStatusSlots);  // never a match
  // Two loads straight into registers: a word assembled in memory from parts
  // would stall on reading it back.
  uint32_t low;
  uint16_t high;
  std::memcpy(&low, statusKinds, 4);
  std::memcpy(&high, statusKinds + 4, 2);
  const uint64_t kinds = low | uint64_t(high) << 32;
  const uint64_t x = (kinds ^ (kOnes * uint8_t(kind))) | kUnusedBytes;
  const uint64_t zeros = (x - kOnes) & ~x & kHighs;
  if (zeros == 0) return 0;
  const int t = statusTurns[__builtin_ctzll(zeros) / 8];
  return t < 0 ? 0 : (t > 10 ? 10 : t);
}

// Cost, charge and walk flag of an action id; ids that name no row read as an empty row.
inline const CSkillData& ActionRecord(int id) {
  static const CSkillData kNone;
  return id >= 0 && id < kSkillCount ? gSkillTable[id] : kNone;
}

// The state tests every tick asks of every unit, inline.
inline int CBattleUnit::AiState() const { return gauge < ActionRecord(action).gaugeCost ? 7 : aiState; }

inline bool CBattleUnit::CanAct() const {
  if (action <= 0 && queuedAction <= 0) return false;
  return gauge >= ActionRecord(action).gaugeCost || step > 0;
}

inline bool CBattleUnit::IsDone() const {
  if (StatusTurns(STATUS_SLEEP) > 0) return true;
  return !CanAct();
}

inline bool CBattleUnit::IsIdle() const { return charge <= 0 && step <= 0 && knockTimer <= 0 && hp > 0; }

// Level an equipped weapon or item grants for a listed level and the wearer's aptitude
// grade: (level * (11 - grade) + 5) / 10, kept within 1..10.
int GrantedSkillLevel(int level, int aptitude);

// Kinds and elements of a battle hit, and the random source behind CBattle::Roll.
#pragma once

// How CBattle::Hit treats a power: weapon hits meet the target's defence, technique
// hits only its evasion, magic its reflection; fixed hits skip all tests; a heal
// restores the amount.
enum HitKind : int {
  HIT_WEAPON = 0,
  HIT_TECHNIQUE = 1,
  HIT_MAGIC = 2,
  HIT_FIXED = 3,
  HIT_HEAL = 8,
};

// Elements in the order of the resistance (157..162) and weakness (163..168) abilities.
enum Element : int {
  ELEMENT_NONE = 0,
  ELEMENT_FIRE = 1,
  ELEMENT_ICE = 2,
  ELEMENT_WIND = 3,
  ELEMENT_EARTH = 4,
  ELEMENT_LIGHT = 5,
  ELEMENT_DARK = 6,
};

// One call of CBattle::Hit, cut into its stages in the order Run calls them. The
// fields carry the power and the roles from stage to stage; a reflection swaps the
// roles, and the amount may end with no target left to land on.
class CBattle;
class CBattleUnit;
class CHitResolver {
 public:
  CHitResolver(CBattle& battle, CBattleUnit* attacker, CBattleUnit* target, int action, double power, int kind,
               int element, int strength);
  // The whole hit: the amount dealt or healed, -1 for a miss, 0 when reflected.
  int Run();

  int Heal();             // a heal is the whole hit: capped amount, label, sound
  void WeaponDefence();   // weapon hits: the target's defence share, the brittle weapon
  void AttackerFrost();   // an attacker with ability 137 strikes with ice
  void ElementFactor();   // resistance and weakness, with their bonus counters
  void Modifiers();       // statuses, gauge mode, formation, the spread roll, dive, fury
  bool Evasion();         // weapon and technique hits may miss or be reflected; false on a miss
  void Magic();           // magic power and reflection
  bool TargetFrost();     // a target with ability 137 burns more and drinks ice; false when it healed
  void Support();         // ability 205 of the party, and guard
  int Land();             // guard or critical, the cap, the damage taken; the amount
  void CountBonuses(int n);
  void AfterEffects(int n);  // wither and stun, then the amount's label and sound

  CBattle& battle;
  CBattleUnit* attacker;
  CBattleUnit* target;
  int action, kind, element, strength;
  double p = 0;
  int sA = 0, sT = 0;  // slots, 100 when a unit stands in none
  bool stageA = false, stageT = false;
  char actorName[32] = "---";
  char targetName[32] = "";
  char amountText[64] = "";
  int dx = 0;
  int critical = 5;
  int guard = 95;
  bool reflected = false;
  bool wasFull = false;

 private:
  void Label(const char* text, int dy, double drift);
  void SwapRoles();
};

// Every battle roll draws one value 0..999 from this source (rand() % 1000 by
// default). Tests put in a scripted source to fix the rolls; nullptr restores rand.
using BattleDrawFn = int (*)();
void SetBattleDrawSource(BattleDrawFn source);
int BattleDraw();

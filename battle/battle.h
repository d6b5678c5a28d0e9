// CBattle: the battle scene. Three party units on stage against up to three enemies,
// the preparation and turn menus, real-time turns counted in ticks (240 to a second,
// at most 7200 to a turn), the prize and the way back to the field.
//
// Units stand in a 576 x 320 box whose corner is (boxX, boxY), always (0, 0); party
// units gather on the left, enemies from x 320. A world point (x, y) shows at
// (x - (int)scrollX, y - (int)scrollY).
#pragma once
#include <cstdint>

#include "battle/battle_effect.h"
#include "battle/battle_unit.h"
#include "framework/texture.h"
#include "world/name_tables.h"

class CGameState;
class CActionLabel;

// UnitSlot: how the battle names units and targets.
//   0..2 stage slot, 3..5 enemy, 6 whole party side, 7 whole enemy side (targets only),
//   8..15 bench member slot - 8, 16..23 party unit slot - 16 alive or not,
//   24..26 enemy slot - 24 alive or not.
enum : int {
  SLOT_PARTY_SIDE = 6,
  SLOT_ENEMY_SIDE = 7,
  SLOT_BENCH = 8,
  SLOT_PARTY_UNIT = 16,
  SLOT_ENEMY_UNIT = 24,
};
using UnitSlot = int;

// Battle phases (CBattle::phase).
enum : int {
  PHASE_OPENING = 0,
  PHASE_PREPARATION = 1,
  PHASE_TURN_MENU = 2,
  PHASE_PREPARATION_LOOK = 3,  // the look menu opened from phase 1 or 2 (phase + 2)
  PHASE_TURN_LOOK = 4,
  PHASE_LINEUP = 8,            // 8, 9, 10: the member for stage slot phase - 8
  PHASE_LINEUP_LAST = 10,
  PHASE_ACTIONS = 16,          // 16, 18, 20: member (phase - 16) / 2 picks an action
  PHASE_TARGETS = 17,          // 17, 19, 21: and then its target
  PHASE_ACTIONS_LAST = 20,
  PHASE_TARGETS_LAST = 21,
  PHASE_BEGIN_FIGHT = 22,
  PHASE_FIGHT = 32,
  PHASE_ENEMIES_DOWN = 64,
  PHASE_VICTORY = 65,
  PHASE_BONUS = 128,
  PHASE_PRIZE_BASE = 200,
  PHASE_PRIZE_LIST = 300,
  PHASE_PRIZE_TOTAL = 400,
  PHASE_PRIZE_PAID = 450,
  PHASE_DEFEAT = 512,
  PHASE_RETRY_OFFER = 900,
  PHASE_GAME_OVER = 1024,
};

constexpr int kTicksPerTurn = 7200;
constexpr int kActionUsedFlags = 80;

class CBattle {
 public:
  CBattle();
  ~CBattle();
  CBattle(const CBattle&) = delete;
  CBattle& operator=(const CBattle&) = delete;

  // Scene (battle.cpp, battle_start.cpp, battle_update.cpp, battle_draw.cpp, battle_camera.cpp).
  void LoadResources();
  void Start(CGameState* state);
  void Update(CGameState* state);
  void Draw();
  void DrawStatusBar();
  void ButtonDown(int button);
  void ButtonUp(int button);
  void UpdateCamera();
  void CenterOnUnits();
  // The unit a slot names, or null; a fallen stage member leaves the stage here.
  // Stage and enemy slots, asked every tick, are answered inline.
  CBattleUnit* GetUnit(int slot) {
    if (slot >= 0 && slot < 3) {
      CBattleUnit* u = stage[slot];
      if (u && u->GetHp() <= 0) u = stage[slot] = nullptr;
      return u;
    }
    if (slot >= 3 && slot < 6) {
      CBattleUnit* u = &enemies[slot - 3];
      return u->GetHp() > 0 ? u : nullptr;
    }
    return GetOtherUnit(slot);
  }
  int SlotOfUnit(const CBattleUnit* unit) const;
  void PutOnStage(CBattleUnit* unit, int index);
  void SetHighlight(int slot);
  // Offsets of stage slot 0..2's formation spot (gFormationX, gFormationY); a formation
  // number outside 0..9 (a damaged save) reads formation 0's spots.
  int SpotX(int slot) const;
  int SpotY(int slot) const;
  // Ticks one frame runs at the current speed: 1, 2, 4, 8, 16 (16 for speed 6 too).
  int TicksPerFrame() const;
  // One battle tick: kTickNormal, kTickDropFrame when the frame's remaining ticks are
  // dropped (time-up), kTickRestart when the frame's tick count starts over (speed 6).
  // The effect list is brought up to date after it.
  enum : int { kTickNormal = 0, kTickDropFrame = -1, kTickRestart = 1 };
  int RunTick();
  // Moves the effect list up to the effect clock (see battle_effect.h).
  void SyncEffects();

  // Turn flow and prize (turn_flow.cpp, prize.cpp).
  void SetPhase(int p);
  void BeginFight();
  void EndTurn();
  void SaveEnemyRecords();
  void OpeningStep();
  // The fight's per-tick tests; false when the rest of the frame's ticks are dropped.
  bool FightStep();
  void RestStep();
  void AfterTicks(int n);
  void ComputeBonuses();
  void DrawPrize();

  // Movement and targeting (movement.cpp, targeting.cpp).
  void UpdateMovement();
  void FindNearestOpponent(int* x, int* y, int* slot);
  int ChooseTarget(CBattleUnit* unit, bool partySide, bool nearestOnly, bool singles, bool wholes);

  // Screen-wide cinematics (cinematics.cpp).
  void CineExplosion();
  void CineBlizzard();
  void CineTornado();
  void CineEarthquake();
  void CineShining();
  void CineVortex();
  void CineFallingStars();

  // Hit and damage rules (hit_rules.cpp)
  int Hit(CBattleUnit* attacker, CBattleUnit* target, int action, double power, int kind, int element,
          int strength);
  int Roll(CBattleUnit* first, CBattleUnit* second);

  // Action dispatch and battle events (action_dispatch.cpp)
  // The next step of the action of the slot's unit, when it is acting (every
  // tick asks each slot; few are acting).
  void RunActionTick(int slot) {
    CBattleUnit* unit = GetUnit(slot);
    if (unit && unit->GetStep() > 0) RunActionStep(slot, unit);
  }
  void RunActionStep(int slot, CBattleUnit* unit);
  void EndAction(CBattleUnit* unit, bool resetPose);
  void ShowLabel(const char* text, const char* actor, const char* target, int action, int x, int y,
                 double drift);
  void SpawnEffect(int sprite, int x, int y, double vx, double vy, int kind, int param);
  void StartCinematic(int n);
  void EndCinematic();
  void RunCinematic();
  // The handler of an action id and its name; null for ids without a handler.
  using ActionHandler = void (CBattle::*)(int step, CBattleUnit* unit);
  static ActionHandler HandlerFor(int action);
  static const char* HandlerName(int action);

  // Action handlers (actions_basic.cpp and the other handler files)
  void ActAllPartyHeal(int step, CBattleUnit* unit);
  void ActSteal(int step, CBattleUnit* unit);
  void ActCharge(int step, CBattleUnit* unit);
  void ActRecoilStrike(int step, CBattleUnit* unit);
  void ActGuard(int step, CBattleUnit* unit);
  void ActBoard(int step, CBattleUnit* unit);
  void ActGetOff(int step, CBattleUnit* unit);
  void ActAreaCrush(int step, CBattleUnit* unit);
  void ActNormalAttack(int step, CBattleUnit* unit);
  void ActDoubleAttack(int step, CBattleUnit* unit);
  void ActHeavyAttack(int step, CBattleUnit* unit);
  void ActSimpleAttack(int step, CBattleUnit* unit);
  void ActSmash(int step, CBattleUnit* unit);
  void ActShockWave(int step, CBattleUnit* unit);
  void ActFlashStrike(int step, CBattleUnit* unit);
  void ActLifeCrush(int step, CBattleUnit* unit);
  void ActPhantomStrike(int step, CBattleUnit* unit);
  void ActSwordDance(int step, CBattleUnit* unit);
  void ActSecondStrike(int step, CBattleUnit* unit);
  // Shared pieces of the handlers.
  void LabelOn(CBattleUnit* actor, CBattleUnit* unit, int action, const char* text, int dy, double drift);
  void EffectOn(int sprite, CBattleUnit* unit);
  void Strike(int step, CBattleUnit* actor, int action, double power, int queue, bool walkOff, int followStep,
              int endStep);
  void AreaHit(CBattleUnit* actor, int action, int radius, double power, bool spark);

  // Elemental strikes, spells and heals (actions_elemental.cpp)
  void ActElementStrike(int step, CBattleUnit* unit);
  void ActElementSpell(int step, CBattleUnit* unit);
  void ActRandomElementCasts(int step, CBattleUnit* unit);
  void ActFirstAid(int step, CBattleUnit* unit);
  void ActBlessing(int step, CBattleUnit* unit);
  void ActTreatment(int step, CBattleUnit* unit);
  void ActMassage(int step, CBattleUnit* unit);

  // Statuses, buffs and enchantments (actions_status.cpp)
  void ActInflictStatus(int step, CBattleUnit* unit);
  void ActSong(int step, CBattleUnit* unit);
  void ActEnchantWeapon(int step, CBattleUnit* unit);
  void ActSleepSpores(int step, CBattleUnit* unit);
  void ActPoisonSpores(int step, CBattleUnit* unit);
  void ActDive(int step, CBattleUnit* unit);
  void ActVenomStrike(int step, CBattleUnit* unit);
  void ActRallyAllies(int step, CBattleUnit* unit);
  void ActPanicSpores(int step, CBattleUnit* unit);
  void ActInk(int step, CBattleUnit* unit);
  void ActElectricShock(int step, CBattleUnit* unit);
  void ActMixedSpores(int step, CBattleUnit* unit);

  // Special actions (actions_feats.cpp)
  void ActReviveAlly(int step, CBattleUnit* unit);
  void ActDrainWave(int step, CBattleUnit* unit);
  void ActRob(int step, CBattleUnit* unit);
  void ActVanish(int step, CBattleUnit* unit);
  void ActDrainBlood(int step, CBattleUnit* unit);
  void ActSlowTarget(int step, CBattleUnit* unit);
  void ActChargeUp(int step, CBattleUnit* unit);
  void ActRotCloud(int step, CBattleUnit* unit);
  void ActSplit(int step, CBattleUnit* unit);
  void ActResurrection(int step, CBattleUnit* unit);
  void ActGlare(int step, CBattleUnit* unit);
  void ActBenchStrike(int step, CBattleUnit* unit);
  void ActDeathTouch(int step, CBattleUnit* unit);
  void ActTurnScaledBlast(int step, CBattleUnit* unit);

  // Screen-wide blasts (actions_blast.cpp)
  void ActCataclysm(int step, CBattleUnit* unit);
  void ActPartyWideBlast(int step, CBattleUnit* unit);

  // Battle menus (battle_menus*.cpp)
  void BuildMenu(int previousPhase);
  void DrawMenu();
  void DrawMenuEntry(int row, int code);
  void MenuCursor(int button);
  void MenuConfirm();
  void MenuCancel();
  void MenuHelp();
  // Entry `row` of the open menu (the 17th is kept beside menuCodes); -1 past the end.
  int MenuCodeAt(int row) const;
  void AddMenuCode(int code);
  bool BuildLineupMenu(int previousPhase);
  bool BuildActionMenu(int previousPhase);
  void BuildTargetMenu();
  void MenuTitle(char* out, int size);
  void OpenUnitStatus(CBattleUnit* unit);
  void PlaceBackOnStage(CBattleUnit* unit, int index);

  // Fields of the scene.
  CGameState* state = nullptr;
  CSurface battlefield;
  CTexture iconTexture;
  CTexture statusTexture;
  uint32_t tint = 0;
  CBattleUnit party[kPartySlots];
  CBattleUnit enemies[kEnemyUnits];
  CBattleUnit* stage[kStageSlots] = {};
  CBattleUnit* detailUnit = nullptr;
  CBattleUnit* savedStage[kStageSlots] = {};
  // The effect list, moved lazily: change it only through SpawnEffect and
  // SyncEffects, or free it whole and set it to null.
  CBattleEffect* effects = nullptr;
  CBattleEffect* effectsTail = nullptr;  // its last node, when effects is not null
  int effectClock = 0;                   // ticks the effects have been given
  // A reference to each picture an effect of the list has used, which new effects
  // share instead of looking the file up (snow spawns one every 16 ticks); let go
  // with the last effect.
  CTexture effectPictures[kEffectSpriteCount];
  bool holdsEffectPictures = false;
  CActionLabel* labels = nullptr;
  int cinematic = 0;
  int cinematicFrame = 0;
  int resumeSlot = 0;
  int speed = 2;
  int logIndex = -1;
  int speedMessageTimer = -1;
  int condition = 0;
  int formation = 0;
  int phase = 0;
  int menuCursor = 0;
  uint8_t cameraOn = 1;
  double scrollX = 0, scrollY = 0;
  int cameraTargetX = 0, cameraTargetY = 0;
  uint8_t highlight[6] = {};
  int boxX = 0, boxY = 0;
  int menuCount = 0;
  int menuCodes[16] = {};
  int chosenAction[kStageSlots] = {};
  int chosenTarget[kStageSlots] = {};
  int turn = 1;
  int ticks = 0;
  int prizeBase = 0;
  int8_t bonus[kBonusRows] = {};
  int bonusCount = 0;
  int bonusTotal = 0;
  int prizePage = 0;
  int prizePageFirst = 0;
  uint8_t actionUsed[kActionUsedFlags] = {};
  int steals = 0;
  uint8_t partyReady = 0;

  // Fields of the hit rules and the action dispatch

 private:
  // RunTick without bringing the effects up to date.
  int Tick();
  // GetUnit for the bench, the party and enemies alive or not.
  CBattleUnit* GetOtherUnit(int slot);
  // A party member off the stage and standing: bench slot n is the n-th of them.
  bool OnBench(const CBattleUnit& u) const {
    return &u != stage[0] && &u != stage[1] && &u != stage[2] && u.GetHp() > 0;
  }

 public:

  // Fields of the battle menus
  int menuOverflowCode = 0;  // the 17th entry of an action menu with 16 filled skill slots
};

// Elemental spell power (actions_elemental.cpp): level * (level + 5).
int SpellPower(int level);

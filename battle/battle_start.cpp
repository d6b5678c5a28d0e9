// Starting a battle from the hand-over fields of the game state.
#include <cstdio>
#include <cstdlib>

#include "battle/action_label.h"
#include "battle/battle.h"
#include "battle/battle_effect.h"
#include "core/game_state.h"
#include "framework/dx_system.h"

namespace {
constexpr int kSnowflakesAtStart = 50;
// Preset bonuses, cleared later by what the party does.
constexpr int kPresetBonuses[] = {BONUS_HP_LEFT,     BONUS_NO_DAMAGE,  BONUS_ALL_SAFE,    BONUS_NO_WEAPON,
                                   BONUS_NO_MAGIC,    BONUS_NO_HEAL,    BONUS_MALE_ONLY,   BONUS_FEMALE_ONLY,
                                   BONUS_ALONE,       BONUS_HERO_ABSENT};
}  // namespace

void CBattle::Start(CGameState* s) {
  state = s;
  partyReady = 0;

  char path[64];
  std::snprintf(path, sizeof path, "data\\battlefield\\battlefield%02d.bmp", state->battlefieldId);
  gDx.LoadSurface(&battlefield, path);

  // The old lists go before anything is added: ShowLabel and SpawnEffect further down fill them
  // for this battle, and clearing later would lose the condition label and the snowflakes.
  if (effects) effects->FreeList();
  effects = nullptr;
  effectsTail = nullptr;
  if (labels) labels->FreeList();
  labels = nullptr;

  cameraOn = state->battleCamera;
  scrollX = -320;
  scrollY = 0;
  boxX = boxY = 0;
  cinematic = 0;
  cinematicFrame = 0;
  resumeSlot = 0;
  detailUnit = nullptr;
  menuCursor = 0;
  menuCount = 0;
  for (uint8_t& h : highlight) h = 0;
  phase = PHASE_OPENING;
  turn = 1;
  // One more than the setting, so a setting of 0 still gives speed 1.
  speed = state->battleSpeed + 1;
  logIndex = -1;
  speedMessageTimer = -1;
  formation = state->formation;

  // The real party is built by the start-battle menu entry; until then the slots are empty.
  for (int i = 0; i < kPartySlots; ++i) {
    party[i].Setup(-1, state, condition, formation);
    party[i].LoadSprites(i, state);
  }
  // Enemies are set up while `condition` still holds the previous battle's value.
  for (int i = 0; i < 3; ++i) {
    enemies[i].Setup(state->enemyIds[i], state, condition, formation);
    enemies[i].LoadSprites(state->enemyIds[i], state);
  }
  for (int i = 0; i < 3; ++i) {
    PutOnStage(nullptr, i);
    // Without this, cancelling the first line-up would put back the units saved in the battle
    // before.
    savedStage[i] = nullptr;
  }

  // A tenth of each living enemy's maximum HP, cut to a whole number one by one: 255 and 48 give
  // 25 + 4 = 29, not 30.
  prizeBase = 0;
  for (CBattleUnit& e : enemies)
    if (e.GetHp() > 0) prizeBase += static_cast<int>(0.1 * e.MaxHp());

  condition = state->battleCondition;
  if (condition >= 1 && condition <= 16) {
    char text[128];
    std::snprintf(text, sizeof text, "--- 特殊条件 --- \n%s", gBattleConditionNames[condition - 1].text);
    ShowLabel(text, "---", "---", 0, 320, 200, 0.0);
  }
  tint = condition == CONDITION_HEAT ? 0xB0FF4000u : condition == CONDITION_DARKNESS ? 0x40000000u : 0u;

  if (condition == CONDITION_SNOW) {
    for (int i = 0; i < kSnowflakesAtStart; ++i) {
      // A larger e also falls faster: e runs from 5 to 14, and 10 with a random 15 gives (100 +
      // 15) * 0.002 = 0.23. Flakes start spread over x -320..959 and y -200..439.
      const int e = std::rand() % 10 + 5;
      const double vy = (10 * e + std::rand() % 30) * 0.002;
      const int y = std::rand() % 640 - 200;
      const int x = std::rand() % 1280 - 320;
      SpawnEffect(SPRITE_SNOWFLAKE, x, y, 0.0, vy, EFFECT_SNOWFLAKE, e);
    }
  }

  if (condition == CONDITION_BOSS_A) {
    // The outer two are placed from the middle enemy's position, so this must follow the Setup
    // calls.
    const int x = enemies[1].GetX(), y = enemies[1].GetY();
    enemies[0].SetPosition(x + 8, y + 4);
    enemies[2].SetPosition(x - 8, y - 4);
  } else if (condition == CONDITION_BOSS_B) {
    const int x = enemies[1].GetX(), y = enemies[1].GetY(), f = enemies[1].GetDir();
    // The facing of the middle enemy decides the side: 0 puts both others at y - 2, 2 puts both at
    // y + 2, and 1 or 3 puts one on either side.
    enemies[0].SetPosition(x, (f == 0 || f == 3) ? y - 2 : y + 2);
    enemies[2].SetPosition(x, (f == 0 || f == 1) ? y - 2 : y + 2);
  }

  for (int8_t& c : bonus) c = 0;
  for (uint8_t& a : actionUsed) a = 0;
  steals = 0;
  // Has to follow the clearing loop above, which would wipe these rows again.
  for (int row : kPresetBonuses) bonus[row] = 1;
}

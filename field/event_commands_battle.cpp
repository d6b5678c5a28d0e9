// The event command that starts a battle: the enemies, the battle's kind and
// special condition, the battlefield, and the transition. The script waits in
// the queue through the battle and resumes in the first field update after it.
#include "core/battle_conditions.h"
#include "core/game_state.h"
#include "field/event_commands.h"
#include "field/field.h"

namespace {

constexpr int kEnemyFileBase = 100;  // enemy e of a script is enemy file e + 100
constexpr int kConditionsPerKind = 32;

}  // namespace

void CField::CmdBattle() {
  int enemies[3];
  for (int k = 0; k < 3; ++k) enemies[k] = WrapAdd(ArgValue(k), kEnemyFileBase);
  const int cond = ArgValue(3);
  const int field = ArgValue(4);

  for (int k = 0; k < 3; ++k) state->enemyIds[k] = enemies[k];
  state->nextMode = MODE_BATTLE;
  state->battleKind = cond / kConditionsPerKind;
  const int c = cond % kConditionsPerKind;
  if (c > 0) {
    state->battleCondition = c;
  } else {
    // Found from the field when the script names none.
    int found = CONDITION_NONE;
    if (weatherKind >= 1 && weatherKind <= 4) found = CONDITION_SNOW;
    if (spotlightRadius > 0) found = CONDITION_DARKNESS;
    switch (state->location) {
      case 14:
      case 17: found = CONDITION_SUNSHINE; break;
      case 28: found = CONDITION_MAGIC_FIELD; break;
      case 34: found = CONDITION_FROST; break;
      case 38:
        if (field == 14) found = CONDITION_GALE;
        break;
      default: break;
    }
    if (field == 12) found = CONDITION_WATERFALL;
    state->battleCondition = found;
  }
  state->battlefieldId = field;

  state->transitionKind = 1;
  state->transitionCounter = 1;
  heldDir = -1;
  state->RestockMarket();
  state->StopBgm();
  WaitThenContinue(0);
}

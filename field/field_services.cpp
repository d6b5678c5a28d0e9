#include "field/field_services.h"

#include "core/game_state.h"

// A message's help link opens the page or detail window of what it names.
void FieldOpenHelp(CGameState* state, int helpId) {
  if (state) state->OpenHelpForId(helpId);
}

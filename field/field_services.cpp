#include "field/field_services.h"

#include "core/game_state.h"

// The help pages are not part of the game yet; a message's help link to one
// opens nothing until they are.
void FieldOpenHelp(CGameState* state, int helpId) {}

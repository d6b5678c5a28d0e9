// Game-state services the field relies on that other parts of the game provide.
#pragma once

class CGameState;

// Opens the window that explains a help id.
void FieldOpenHelp(CGameState* state, int helpId);

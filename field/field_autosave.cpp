#include "core/game_state.h"
#include "field/field.h"

namespace {

// Map loads between autosaves for the settings 1 to 4; other positive settings never reach theirs.
int AutosaveThreshold(int setting) {
  switch (setting) {
    case 1: return 1;
    case 2: return 3;
    case 3: return 5;
    case 4: return 10;
    default: return 16777215;
  }
}

}  // namespace

// After a new map's first update: rewrites the slot used last once enough maps
// have been loaded, unless a script or a skill holds the player.
void CField::AutosaveAfterLoad() {
  if (eventMode != EVENT_FREE || !state || state->autoSave <= 0) return;
  if (loadsSinceAutosave < AutosaveThreshold(state->autoSave)) return;
  if (state->AutoSave()) noticeFrames = 60;
  loadsSinceAutosave = 0;
}

#include "core/game_state.h"
#include "core/save_file.h"
#include "field/field.h"

namespace {

constexpr int kNoticeFrames = 60;
constexpr int kFailedNoticeFrames = 180;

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
  // Without a slot chosen yet nothing is written. A failed autosave keeps the
  // old file; the player is told, for longer.
  if (state->lastSaveSlot >= 0 && state->lastSaveSlot < kSaveSlotCount) {
    noticeFailed = !state->AutoSave();
    noticeFrames = noticeFailed ? kFailedNoticeFrames : kNoticeFrames;
  }
  loadsSinceAutosave = 0;
}

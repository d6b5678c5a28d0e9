// The confirmation of a save or a load. Cursor 0 is "yes" (where it opens), 1 "no".
// Saving writes the slot and lets the slot screen below show it; a save that cannot
// be written (the old file stays) keeps the window open, saying so and asking
// again. Loading closes every window, reads the game and starts the transition
// into its map.
#include <cstdio>

#include "core/save_file.h"
#include "menus/save_screens.h"
#include "menus/screen_common.h"
#include "platform/files.h"

namespace {
constexpr int kYes = 0;
constexpr int kNo = 1;
}  // namespace

void CGameState::DrawSaveConfirmWindow(CWindow* w) {
  using namespace screen;
  // The failure takes one row more above the answers.
  const bool failed = w->params[kConfirmFailed] != 0;
  const int answers = failed ? 116 + kRowStep : 116;
  DrawBox(this, 80, 80, 270, answers + 44);
  if (failed) {
    DrawText("セーブできませんでした。", 84, 84);
    DrawText("もう一度しますか？", 84, 84 + kRowStep);
  } else {
    DrawText("よろしいですか？", 84, 84);
  }
  DrawYesNoAnswers(114, answers);
  DrawCursor(this, 84, answers + kRowStep * w->cursor);
}

void CGameState::InputSaveConfirmWindow(int button, CWindow* w) {
  switch (button) {
    case BTN_DOWN:
      w->cursor = kNo;
      PlaySe(SE_CURSOR);
      return;
    case BTN_UP:
      w->cursor = kYes;
      PlaySe(SE_CURSOR);
      return;
    case BTN_C:
      break;
    default:
      return;
  }

  if (w->cursor != kYes) {
    CloseWindows(-1);
    return;
  }

  int slot = w->params[kConfirmSlot];
  // Autosave writes to this slot from now on, whether or not the file then opens.
  lastSaveSlot = slot;
  if (w->mode == kSaveSlotsLoad) {
    PlaySe(SE_OPEN);
    CloseWindows(-3);
    char path[32];
    SaveSlotPath(slot, path, sizeof path);
    if (FILE* f = plat::OpenFile(path, "rb")) {
      ReadSave(f);  // also asks for the saved map, the leader's sprite and the music
      transitionCounter = 1;
      transitionKind = 0;
      nextMode = MODE_FIELD;
    }
    return;
  }

  // The slot holds either the old game or the new one, never a half-written file.
  if (!WriteSaveSlot(slot)) {
    w->params[kConfirmFailed] = 1;
    PlaySe(SE_REFUSE);
    return;
  }
  PlaySe(SE_OPEN);
  CloseWindows(-1);
  if (CWindow* slots = w->previous; slots && slots->type == WND_SAVE_SLOTS)
    slots->params[kSlotToRefresh] = slot;
}

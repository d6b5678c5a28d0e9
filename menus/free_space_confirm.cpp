// The free-space confirmation: whether an obtained skill becomes the skill that
// the free-space ability grants. Cursor 0 is yes, where the prompt opens.
#include <cstdio>

#include "menus/market_common.h"
#include "menus/screen_common.h"

namespace {

bool Obtained(const CGameState* s, int id) {
  // The range is tested before the lookup, so a negative id reads as not obtained.
  return id >= 0 && id < int(sizeof s->skillKnown) && s->skillKnown[id] != 0;
}

}  // namespace

void CGameState::DrawFreeSpaceConfirmWindow(CWindow* w) {
  using namespace screen;
  // mode is the skill offered. Without it obtained, the notice replaces the prompt, with no
  // answers or cursor.
  if (!Obtained(this, w->mode)) {
    DrawBox(this, 170, 220, 470, 260);
    DrawTextCentred("このスキルは未入手のため\n設定することが出来ません｡", 172, 468, 222);
    return;
  }
  char buf[64];
  DrawBox(this, 180, 180, 460, 330);
  DrawText("フリースペースの変更", 184, 184);
  std::snprintf(buf, sizeof buf, "変更前：%s", shop::SkillName(freeSpaceSkill));
  DrawText(buf, 184, 214);
  std::snprintf(buf, sizeof buf, "変更後：%s", shop::SkillName(w->mode));
  DrawText(buf, 184, 236);
  DrawText("変更しますか？", 184, 266);
  DrawYesNoAnswers(206, 288);
  DrawCursor(this, 186, 288 + kRowStep * w->cursor);
}

void CGameState::InputFreeSpaceConfirmWindow(int button, CWindow* w) {
  if (button == BTN_DOWN || button == BTN_UP) {
    // With two answers, up and down both just switch between them.
    w->cursor = w->cursor == 0 ? 1 : 0;
    PlaySe(SE_CURSOR);
    return;
  }
  if (button != BTN_C) return;
  // Obtained is tested again because confirming the notice also arrives here with cursor 0, and
  // would otherwise set the skill.
  if (Obtained(this, w->mode) && w->cursor == 0) {
    freeSpaceSkill = w->mode;
    PlaySe(SE_OPEN);
  }
  // Yes, no and the notice all end here.
  CloseWindows(-1);
}

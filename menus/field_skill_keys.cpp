// The field-skill keys: which field skill A, S and D use on the field, a row for
// changing the leading character, and the choice of one field skill for a key.
#include <cstdio>

#include "menus/screen_common.h"
#include "world/menu_names.h"

namespace {

constexpr int kKeys = 3;
constexpr int kRows = 4;  // A, S, D, leader change
constexpr int kLeaderRow = 3;
constexpr int kLeaderPickMode = 1;
constexpr int kFieldSkillHelpBase = 320;
constexpr int kLeaderHelpPage = 797;
const char* const kKeyLabels[kKeys] = {"Ａ(４)キー･･･%s", "Ｓ(５)キー･･･%s", "Ｄ(６)キー･･･%s"};

// A key's field skill; a number that names none (from a damaged save) reads as none.
int KeySkill(const CGameState* s, int key) {
  int n = s->fieldSkillKey[key];
  return n >= 0 && n < kFieldSkillCount ? n : 0;
}

}  // namespace

void CGameState::DrawFieldSkillKeysWindow(CWindow* w) {
  using namespace screen;
  DrawBox(this, 40, 54, 300, 146);
  char buf[64];
  for (int i = 0; i < kKeys; ++i) {
    std::snprintf(buf, sizeof buf, kKeyLabels[i], gFieldSkillNames[KeySkill(this, i)]);
    DrawText(buf, 74, 58 + kRowStep * i);
  }
  DrawText("先頭キャラの変更", 74, 58 + kRowStep * kLeaderRow);
  DrawCursor(this, 44, 58 + kRowStep * w->cursor);
}

void CGameState::InputFieldSkillKeysWindow(int button, CWindow* w) {
  using namespace screen;
  if (MoveCursorWrapped(this, w, button, kRows)) return;
  if (w->cursor < 0 || w->cursor >= kRows) return;
  if (button == BTN_C) {
    if (w->cursor == kLeaderRow) {
      OpenWindow(WND_MEMBER_LIST, 0)->mode = kLeaderPickMode;
      return;
    }
    CWindow* choice = OpenWindow(WND_FIELD_SKILL_CHOICE, 0);
    choice->mode = w->cursor;
    choice->cursor = KeySkill(this, w->cursor);
  } else if (button == BTN_X) {
    OpenHelpPage(this, w->cursor == kLeaderRow ? kLeaderHelpPage : kFieldSkillHelpBase + KeySkill(this, w->cursor));
  }
}

void CGameState::DrawFieldSkillChoiceWindow(CWindow* w) {
  using namespace screen;
  DrawBox(this, 80, 60, 240, 328);
  for (int n = 0; n < kFieldSkillCount; ++n)
    DrawText(fieldSkillLearned[n] ? gFieldSkillNames[n] : " --- ", 114, 64 + kRowStep * n);
  DrawCursor(this, 84, 64 + kRowStep * w->cursor);
}

void CGameState::InputFieldSkillChoiceWindow(int button, CWindow* w) {
  using namespace screen;
  if (MoveCursorWrapped(this, w, button, kFieldSkillCount)) return;
  int n = w->cursor;
  if (n < 0 || n >= kFieldSkillCount) return;
  if (button == BTN_C) {
    if (!fieldSkillLearned[n]) {
      PlaySe(SE_REFUSE);
      return;
    }
    if (w->mode >= 0 && w->mode < kKeys) fieldSkillKey[w->mode] = static_cast<int8_t>(n);
    PlaySe(SE_OPEN);
    CloseWindows(WND_FIELD_SKILL_KEYS);
  } else if (button == BTN_X && fieldSkillLearned[n]) {
    OpenHelpPage(this, kFieldSkillHelpBase + n);
  }
}

// The member menu: the battle-ability sheet, the aptitude list and, opened from
// the member list, the equipment screen, or, opened from the equipment screen,
// the removal of all the member's equipment.
#include "menus/member_screens.h"

namespace {

using namespace members;

constexpr int kRows = 3;
constexpr int kEquipRowParam = 0;  // params[0]: 1 the third row opens the equipment screen
constexpr int kAptitudeViewBase = 8;

int Top(const CWindow* w) { return screen::kRowStep * w->mode + 32; }
bool OffersEquipment(const CWindow* w) { return w->params[kEquipRowParam] != 0; }

}  // namespace

void CGameState::DrawMemberMenuWindow(CWindow* w) {
  using namespace screen;
  int y0 = Top(w);
  DrawBox(this, 70, y0, 260, y0 + 92);
  DrawText(MemberName(this, w->mode), 74, y0 + 4);
  const char* labels[kRows] = {"戦闘能力の確認", "素質一覧", OffersEquipment(w) ? "装備変更" : "装備をすべてはずす"};
  for (int i = 0; i < kRows; ++i) DrawText(labels[i], 104, y0 + 26 + kRowStep * i);
  DrawCursor(this, 74, y0 + 26 + kRowStep * w->cursor);
}

void CGameState::InputMemberMenuWindow(int button, CWindow* w) {
  using namespace screen;
  if (MoveCursorWrapped(this, w, button, kRows)) return;
  int slot = w->mode;
  if (CharacterOf(this, slot) < 0) return;

  if (button == BTN_X) {
    static const int kHelp[kRows] = {827, 791, 783};
    if (w->cursor < 0 || w->cursor >= kRows) return;
    OpenHelpPage(this, w->cursor == 2 && !OffersEquipment(w) ? 828 : kHelp[w->cursor]);
    return;
  }
  if (button != BTN_C) return;

  switch (w->cursor) {
    case 0:
      OpenUnitStatus(this, slot);
      break;
    case 1:
      OpenWindow(WND_SKILL_LIST, 0)->mode = kAptitudeViewBase + slot;
      break;
    case 2:
      if (OffersEquipment(w)) {
        OpenWindow(WND_EQUIPMENT, slot);
        break;
      }
      partyWeapon[slot] = kNoWeapon;
      for (int& item : partyEquip[slot]) item = -1;
      CloseWindows(-1);
      PlaySe(SE_CLOSE);
      break;
    default:
      break;
  }
}

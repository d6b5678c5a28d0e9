// The equippable list: which party members and candidates can use one weapon.
// It takes no input; the stack's own buttons close it.
#include <cstdio>

#include "menus/candidate_list.h"
#include "menus/member_screens.h"
#include "world/weapon_classes.h"

namespace {

using namespace screen;

constexpr uint32_t kUsableColor = 0xFFFF0000;
constexpr uint32_t kUnusableColor = 0xFF0000FF;

// Null when mode is outside the weapon table; the title is then left out and every row is marked
// unusable.
const CWeaponData* Weapon(const CWindow* w) {
  return w->mode >= 0 && w->mode < kWeaponRowCount ? &gWeaponTable[w->mode] : nullptr;
}

}  // namespace

void CGameState::SetupEquippableWindow(CWindow* w, int weaponRow) { SetupAptitudeWindow(w, weaponRow); }

// The character number indexes both tables unchecked, so callers must pass a real one. Zero or a
// negative usable value counts as unable.
void CGameState::DrawEquippableRow(int x, int y, int right, int character, CWindow* w) {
  DrawText(gCharacterTable[character].GetName(), x, y);
  const CWeaponData* weapon = Weapon(w);
  if (weapon && weapon->usable[character] > 0)
    DrawTextRight("○ ", right, y, kUsableColor);
  else
    DrawTextRight("× ", right, y, kUnusableColor);
}

void CGameState::DrawEquippableWindow(CWindow* w) {
  const int n = roster::CandidateCount(w);
  const int top = roster::ListTop(n);
  DrawBox(this, 80, top, 560, top + 30);
  if (const CWeaponData* weapon = Weapon(w)) {
    char buf[96];
    // Weapon rows are grouped in blocks of kWeaponClassSize, so the whole-number division gives
    // the category: rows 0 to kWeaponClassSize - 1 fall in category 0.
    std::snprintf(buf, sizeof buf, "%s・%s", gWeaponCategoryNames[w->mode / kWeaponClassSize], weapon->name);
    DrawText(buf, 84, top + 6);
  }

  DrawBox(this, 80, top + 30, 320, top + 166);
  for (int slot = 0; slot < roster::kShownSlots; ++slot) {
    const int y = top + 34 + kRowStep * slot;
    const int c = members::CharacterOf(this, slot);
    // An empty slot must not reach DrawEquippableRow, where its negative number would index the
    // tables.
    if (c < 0)
      DrawText(" --- ", 84, y);
    else
      DrawEquippableRow(84, y, 308, c, w);
  }

  // The candidate box grows with n, while the party box keeps its height; with no candidates just
  // a 4-pixel strip is left.
  DrawBox(this, 320, top + 30, 560, top + 34 + kRowStep * n);
  for (int i = 0; i < n; ++i)
    DrawEquippableRow(324, top + 34 + kRowStep * i, 548, w->params[roster::kFirstParam + i], w);
}

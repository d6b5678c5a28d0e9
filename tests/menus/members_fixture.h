// Shared by the member list, equipment, skill list and holders tests: the shop
// fixture with the member screens running for real, the detail, help and unit
// status screens replaced by recording stand-ins (the status stand-in frees the
// unit it is given in mode 1, as the real one owns it), and a party to work on.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "battle/battle_unit.h"
#include "core/tables.h"
#include "tests/menus/shop_fixture.h"

namespace membertest {

using shoptest::Shown;

constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kDisabled = 0xFFFF8080;
constexpr int kEquipSound = 6;

// Screens of this group that the shop fixture stands in for.
inline const int kRealScreens[] = {WND_SKILL_LIST, WND_MEMBER_LIST, WND_EQUIPMENT};

inline const WindowOverride kStatusStandIn = {
    [](CGameState*, CWindow* w, int argument) { titletest::OpenedScreens().push_back({w->type, argument}); },
    nullptr,
    [](CGameState*, int button, CWindow* w) {
      if (button == BTN_Z && w->mode == 1) {
        delete static_cast<CBattleUnit*>(w->buffers[0]);
        w->buffers[0] = nullptr;
      }
    }};

class MemberTest : public shoptest::ShopTest {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    for (int t : kRealScreens) SetWindowOverride(t, nullptr);
    SetWindowOverride(WND_SKILL_DETAIL, &titletest::kRecordingScreen);
    SetWindowOverride(WND_UNIT_STATUS, &kStatusStandIn);
    std::memset(s.innateVariant, 0, sizeof s.innateVariant);
    s.freeSpaceSkill = 16;
    s.leaderCharacter = 0;
    s.leaderChanged = 0;
  }
  void TearDown() override {
    ShopTest::TearDown();
    SetWindowOverride(WND_SKILL_DETAIL, nullptr);
    SetWindowOverride(WND_UNIT_STATUS, nullptr);
  }

  // Puts a character into a party slot with nothing equipped.
  void Join(int slot, int character) {
    s.party[slot] = static_cast<int8_t>(character);
    s.partyWeapon[slot] = 255;
    for (int& e : s.partyEquip[slot]) e = -1;
  }

  // Opens a window and forgets the sounds and stand-in records so far.
  CWindow* Open(int type, int argument = 0, int mode = -1) {
    CWindow* w = s.OpenWindow(type, argument);
    if (mode >= 0) w->mode = mode;
    Effects();
    TakeOpened();
    return w;
  }

  // An item detail stand-in carrying an item in the equipping context, as the
  // detail screen does while the player equips from it.
  CWindow* OpenDetailEquipping(int itemIndex) {
    CWindow* d = Open(WND_ITEM_DETAIL, itemIndex);
    d->equipItem = itemIndex;
    return d;
  }

  // Delivers the flagged windows' close notices and deletes them.
  static void Settle() { gGame.state.DrawWindows(); }

  static std::string Name(int itemIndex) { return ItemRecord(itemIndex)->name; }
  static std::string Character(int c) { return gCharacterTable[c].GetName(); }
  static std::string SkillName(int id) {
    return id < kSkillCount ? gSkillTable[id].name : gAbilityNames[id - kFirstAbilityId];
  }
  static const Shown* At(const std::vector<Shown>& shown, int x, int y) {
    for (auto it = shown.rbegin(); it != shown.rend(); ++it)
      if (it->x == x && it->y == y) return &*it;
    return nullptr;
  }
};

}  // namespace membertest

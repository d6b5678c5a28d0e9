// Event commands of the game state: items and money with their messages,
// field skills, the location, music and effects, and the screens of the market
// and the donation box.
#include <cstdio>
#include <cstdlib>

#include "core/game_state.h"
#include "core/locations.h"
#include "core/sound_effects.h"
#include "core/tables.h"
#include "field/event_commands.h"
#include "field/field.h"
#include "world/weapon_classes.h"

namespace {

constexpr int kFieldSkillCount = 12;
constexpr int kHighestMusic = 32;
// What BTN_X explains while a money message stands: help page 1081.
constexpr int kMoneyHelpLink = 3129;
constexpr int kRarityCap = 7;  // an event never raises a count above 7 - grade
constexpr int kCommonGrade = 0;

int PriceOf(int itemId) {
  const CItemData* row = ItemRecord(ItemIndexFromId(itemId));
  return row ? row->price : 0;
}

// The first lines of an item message: the class (or "equipment") and the name.
void NameLine(char* out, size_t size, int itemId) {
  if (itemId >= kWeaponIdBase) {
    const int row = itemId - kWeaponIdBase;
    std::snprintf(out, size, "%s\n  「%s」\n", gWeaponCategoryNames[row / kWeaponClassSize],
                  gWeaponTable[row].name);
  } else {
    std::snprintf(out, size, "装備品\n  「%s」\n", gItemTable[itemId].name);
  }
}

void ShowNotice(CPopupText& box, const char* text) { box.Set(text, false, ANCHOR_CENTRE, kNoticeX, kNoticeY, false); }

}  // namespace

void CField::CmdGiveItem() {
  int id = ArgValue(0);
  int n = ArgValue(1);
  const int flags = ArgWord(2);
  const bool show = flags % 2 == 0;
  const bool capped = flags / 2 == 0;

  // An id that names no item or weapon row has nothing to give or to name.
  const int index = ItemIndexFromId(id);
  if (index < 0) {
    Next();
    return;
  }

  if (capped) {
    const int owned = state->owned[index];
    const int limit = WrapSub(kRarityCap, GetRarityGrade(PriceOf(id)));
    if (int64_t(owned) + n >= limit) {
      n = WrapSub(limit, owned);
      if (n <= 0) {
        n = 1;
        int r;
        do r = std::rand() % kItemRowCount;
        while (GetRarityGrade(gItemTable[r].price) != kCommonGrade);
        id = r;
      }
    }
  }

  state->GainItem(id, n);
  state->RestockMarket();

  if (!show) {
    Next();
    return;
  }
  char name[128], text[kEventTextBufferSize];
  NameLine(name, sizeof name, id);
  if (n == 1)
    std::snprintf(text, sizeof text, "%s      を手に入れた｡", name);
  else
    std::snprintf(text, sizeof text, "%s      を%d個手に入れた｡", name, n);
  ShowNotice(popups[kNoticeBox], text);
  state->PlaySe(SE_DONE);
  helpLinkId = id;
  helpLinkSlot = kNoticeBox;
  WaitThenContinue(-1);
}

void CField::CmdChangeMoney() {
  int amount = ArgValue(0);
  const int flags = ArgWord(1);
  const bool show = flags % 2 == 0;
  if (flags >= 2) amount = WrapNeg(amount);
  state->money = WrapAdd(state->money, amount);
  if (state->money < 0) state->money = 0;
  if (!show) {
    Next();
    return;
  }
  char text[64];
  if (amount < 0) {
    std::snprintf(text, sizeof text, "%dＭＳ払った。", WrapNeg(amount));
  } else {
    std::snprintf(text, sizeof text, "%dＭＳ手に入れた", amount);
    state->PlaySe(SE_DONE);
  }
  ShowNotice(popups[kNoticeBox], text);
  helpLinkId = kMoneyHelpLink;
  helpLinkSlot = kNoticeBox;
  WaitThenContinue(-1);
}

void CField::CmdLearnFieldSkill() {
  const int n = ArgValue(0);
  if (n >= 0 && n < kFieldSkillCount) state->fieldSkillLearned[n] = 1;
  Next();
}

void CField::CmdSetLocation() {
  const int loc = ArgValue(0);
  // Only rows of the location table have a name and music.
  if (loc != state->location && loc >= 0 && loc < kLocationCount) {
    state->location = loc;
    bannerWidth = -1;
    bannerTimer = 1;
    const int m = gLocationTable[loc].music;
    state->PlayBgm(m);
    state->resumeBgm = m;
  }
  Next();
}

void CField::CmdOpenMarket() {
  state->OpenWindow(WND_MARKET, 0);
  WaitThenContinue(1);
}

void CField::CmdOpenDonation() {
  state->OpenWindow(WND_DONATE, 0);
  WaitThenContinue(1);
}

void CField::CmdSetBackground() {
  state->backgroundId = ArgValue(0);
  Next();
}

void CField::CmdPlayMusic() {
  int n = ArgValue(0);
  n = n < 0 ? 0 : n > kHighestMusic ? kHighestMusic : n;
  state->PlayBgm(n);
  state->resumeBgm = n;
  Next();
}

void CField::CmdPlaySound() {
  state->PlaySe(ArgValue(0));
  Next();
}

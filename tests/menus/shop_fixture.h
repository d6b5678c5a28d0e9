// Shared by the item list, field-skill key, market and donation tests: the menu
// screen fixture with the inventory, equipment, market and field-skill state reset,
// the detail, help and other screens these open replaced by recording stand-ins,
// and the texts of a draw with their colours.
#pragma once
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/menus/title_fixture.h"

namespace shoptest {

struct Shown {
  std::string text;
  int x, y;  // left edge, or the right edge of a right-aligned text
  bool right;
  uint32_t color;
};

// Screens outside this group, opened only to see that they open.
inline const int kStandIns[] = {WND_ITEM_DETAIL, WND_HELP, WND_SKILL_LIST, WND_MEMBER_LIST, WND_EQUIPMENT};

class ShopTest : public titletest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    for (int t : kStandIns) SetWindowOverride(t, &titletest::kRecordingScreen);
    std::memset(s.owned, 0, sizeof s.owned);
    std::memset(s.favourite, 0, sizeof s.favourite);
    std::memset(s.obtainedTime, 0, sizeof s.obtainedTime);
    std::memset(s.marketSupply, 0, sizeof s.marketSupply);
    std::memset(s.marketReserved, -1, sizeof s.marketReserved);
    std::memset(s.marketGoods, -1, sizeof s.marketGoods);
    std::memset(s.marketPrice, 0, sizeof s.marketPrice);
    std::memset(s.party, -1, sizeof s.party);
    std::memset(s.partyWeapon, 255, sizeof s.partyWeapon);
    std::memset(s.partyEquip, -1, sizeof s.partyEquip);
    std::memset(s.skillKnown, 0, sizeof s.skillKnown);
    std::memset(s.fieldSkillLearned, 0, sizeof s.fieldSkillLearned);
    s.fieldSkillLearned[0] = 1;
    std::memset(s.fieldSkillKey, 0, sizeof s.fieldSkillKey);
    s.donationTotal = 0;
    s.countDisplay = 1;
  }

  void TearDown() override {
    ScreenTest::TearDown();
    for (int t : kStandIns) SetWindowOverride(t, nullptr);
  }

  // Owns `count` copies of an ItemIndex, known to the market.
  void Own(int itemIndex, int count) {
    s.owned[itemIndex] = count;
    s.marketSupply[itemIndex] = 1;
  }

  // One drawn frame: every text with its position and colour.
  static std::vector<Shown> Draw() {
    plat::SetDrawLogging(true);
    gDx.BeginFrame();
    plat::ClearDrawLog();
    gGame.Draw();
    std::vector<Shown> out;
    for (const plat::DrawRecord& d : plat::DrawLog()) {
      if (d.kind != plat::DrawRecord::kText) continue;
      bool right = (d.format & DT_RIGHT) != 0;
      out.push_back({d.text, right ? d.dst[2] : d.dst[0], d.dst[1], right, d.color[0]});
    }
    gDx.EndFrame();
    plat::SetDrawLogging(false);
    return out;
  }

  // The text drawn last (so on the top window) with its left (or right) edge at x
  // and its top at y; "" when none.
  static std::string TextAt(const std::vector<Shown>& shown, int x, int y) {
    for (auto it = shown.rbegin(); it != shown.rend(); ++it)
      if (it->x == x && it->y == y) return it->text;
    return "";
  }
  static const Shown* Find(const std::vector<Shown>& shown, const std::string& text) {
    for (const Shown& t : shown)
      if (t.text == text) return &t;
    return nullptr;
  }

  // The screens the stand-ins recorded since the last call.
  static std::vector<titletest::Opened> TakeOpened() {
    std::vector<titletest::Opened> v = titletest::OpenedScreens();
    titletest::OpenedScreens().clear();
    return v;
  }
};

}  // namespace shoptest

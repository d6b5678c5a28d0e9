// Shared by the item detail, skill detail, aptitude and equippable tests: the
// member fixture with the detail screens and the lists they open running for
// real (the help window and the item list are recording stand-ins), help files
// written by the test, the cursor sheet, and the candidates reset.
#pragma once
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "battle/unit_tables.h"
#include "framework/dx_system.h"
#include "menus/help_file.h"
#include "menus/member_screens.h"
#include "tests/common/picture_files.h"
#include "tests/menus/help_fixture.h"
#include "tests/menus/members_fixture.h"

namespace detailtest {

using membertest::Shown;

inline const int kRealScreens[] = {WND_ITEM_DETAIL, WND_SKILL_DETAIL, WND_APT_LIST, WND_EQUIPPABLE,
                                   WND_EQUIPPED_BY, WND_SKILL_HOLDERS, WND_FREE_SPACE_CONFIRM};

class DetailTest : public membertest::MemberTest {
 protected:
  void SetUp() override {
    MemberTest::SetUp();
    for (int t : kRealScreens) SetWindowOverride(t, nullptr);
    SetWindowOverride(WND_ITEM_LIST, &titletest::kRecordingScreen);
    std::memcpy(available, s.available, sizeof available);
    std::memset(s.available, 0, sizeof s.available);
    s.available[0] = 1;
    dir.Write("data\\cursor", testutil::MakeBmp(32, 32, 24, [](int, int) { return 0xFFFFFFu; }));
    gDx.LoadTexture(&s.cursorTexture, "data\\cursor", 0xFF008080);
  }
  void TearDown() override {
    s.cursorTexture.Release();
    std::memcpy(s.available, available, sizeof available);
    SetWindowOverride(WND_ITEM_LIST, nullptr);
    MemberTest::TearDown();
  }

  // Writes the help file holding entry n of a family, every other entry numbered.
  void WriteHelp(const char* family, int n, const helptest::Entry& entry) {
    const int file = n / 32;
    const bool related = std::strcmp(family, "item") != 0;
    std::vector<helptest::Entry> entries = helptest::NumberedEntries("entry", file);
    entries[n % 32] = entry;
    char name[64];
    if (related)
      std::snprintf(name, sizeof name, "data/help/%s%d", family, file);
    else
      std::snprintf(name, sizeof name, "data/help/%s%02d", family, file);
    dir.Write(name, helptest::HelpBytes(entries, related));
  }

  static std::pair<int, int> TextSize(const std::string& text) {
    int w = 0, h = 0;
    gDx.GetStringSize(0, text.c_str(), &w, &h);
    return {w, h};
  }

  // The cursor cell's top-left corner in the last draw, (-1, -1) when not drawn.
  std::pair<int, int> CursorAt() const {
    for (const plat::DrawRecord& d : plat::DrawLog())
      if (d.kind == plat::DrawRecord::kQuad && d.texture && d.texture == s.cursorTexture.GetTexture())
        return {int(d.x[0] + 0.5f), int(d.y[0] + 0.5f)};
    return {-1, -1};
  }

  // The last drawn text equal to `text`, with its place and colour; null when none.
  static const Shown* Colored(const std::vector<Shown>& shown, const std::string& text) {
    for (auto it = shown.rbegin(); it != shown.rend(); ++it)
      if (it->text == text) return &*it;
    return nullptr;
  }

 private:
  int available[16];
};

}  // namespace detailtest

// Shared by the party change tests: the member fixture with the party change screens
// running for real, the cursor sheet loaded, every character fixed except the ones a
// test frees, the second party and the equipment memory cleared, and the cursor cells
// of a draw with their tint.
#pragma once
#include <cstring>
#include <initializer_list>
#include <vector>

#include "framework/dx_system.h"
#include "tests/common/picture_files.h"
#include "tests/menus/members_fixture.h"

namespace partytest {

using membertest::Shown;

constexpr uint32_t kCursorTint = 0xFFFFFFFF;
constexpr uint32_t kMarkerTint = 0x80FFFFFF;
constexpr int kLongsword = 256;  // weapon row 0: the hero and character 1 wield it
constexpr int kCharm = 20;       // an item worn in any of the four slots

struct Cell {
  int x, y;
  uint32_t tint;
  bool operator==(const Cell&) const = default;
};

class PartyChangeTest : public membertest::MemberTest {
 protected:
  void SetUp() override {
    MemberTest::SetUp();
    std::memcpy(available, s.available, sizeof available);
    std::memcpy(reserve, s.reserveParty, sizeof reserve);
    std::memcpy(savedWeapon, s.savedWeapon, sizeof savedWeapon);
    std::memcpy(savedEquip, s.savedEquip, sizeof savedEquip);
    std::memset(s.available, 0, sizeof s.available);
    std::memset(s.reserveParty, -1, sizeof s.reserveParty);
    std::memset(s.savedWeapon, 255, sizeof s.savedWeapon);
    std::memset(s.savedEquip, -1, sizeof s.savedEquip);
    dir.Write("data\\cursor", testutil::MakeBmp(32, 32, 24, [](int, int) { return 0xFFFFFFu; }));
    gDx.LoadTexture(&s.cursorTexture, "data\\cursor", 0xFF008080);
  }
  void TearDown() override {
    MemberTest::TearDown();
    s.cursorTexture.Release();
    std::memcpy(s.available, available, sizeof available);
    std::memcpy(s.reserveParty, reserve, sizeof reserve);
    std::memcpy(s.savedWeapon, savedWeapon, sizeof savedWeapon);
    std::memcpy(s.savedEquip, savedEquip, sizeof savedEquip);
  }

  // The hero in slot 0, then `members` from slot 1.
  void Party(std::initializer_list<int> members) {
    Join(0, 0);
    int slot = 1;
    for (int c : members) Join(slot++, c);
  }
  void Free(std::initializer_list<int> characters) {
    for (int c : characters) s.available[c] = 1;
  }

  // The list entries of a window's params: character rows, 0 for the removal entry.
  static std::vector<int> List(const CWindow* w) {
    return std::vector<int>(w->params + 1, w->params + 1 + w->params[0]);
  }

  // The cursor-sheet cells of the last draw, in drawing order (lowest window first).
  std::vector<Cell> Cells() const {
    std::vector<Cell> out;
    for (const plat::DrawRecord& d : plat::DrawLog())
      if (d.kind == plat::DrawRecord::kQuad && d.texture && d.texture == s.cursorTexture.GetTexture())
        out.push_back({int(d.x[0] + 0.5f), int(d.y[0] + 0.5f), d.color[0]});
    return out;
  }

 private:
  int available[16];
  int8_t reserve[8];
  uint8_t savedWeapon[16];
  int savedEquip[16][4];
};

}  // namespace partytest

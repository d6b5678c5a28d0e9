// Drawing a battle unit: its sprite cell by pose and facing, the status bubble above
// it, the action box with its charge bar, and its rows of the status bar.
#include <cstdio>

#include "battle/battle_unit.h"
#include "framework/dx_system.h"

namespace {

constexpr int kCell = 64;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kBoxLight = 0xFFFFFFC0;
constexpr uint32_t kBoxDark = 0xFF404020;
constexpr uint32_t kBoxEdge = 0xFF808060;
constexpr uint32_t kChargingText = 0xFFB0B0B0;
constexpr int kNoLimit = 0xFFFF;

struct Cell {
  int sheet, column, row;
};

// Rows of sheet "a" for the four walking frames: passing, step, passing, other step.
constexpr int kWalkRows[4] = {2, 1, 2, 3};

// The sheet cell a pose shows for a facing; a diving unit that stands or walks shows
// its two diving cells instead.
Cell CellOf(int pose, int facing, bool diving) {
  if (pose <= 32) {
    const int frame = pose <= 0 ? -1 : (pose - 1) / 8;  // 0..3 walking, -1 standing
    if (diving) return {1, frame == 1 || frame == 3 ? 3 : 2, 3};
    return {0, facing, frame < 0 ? 0 : kWalkRows[frame]};
  }
  if (pose < 64) return {0, facing, 0};  // no pose lives here; shown standing
  if (pose >= 96) return {1, 3, 3};
  if (pose >= 92) return {1, 2, 3};
  // 64 charge, 68 strike, 72 after the strike, 76 casting, 80 hit, 84 dodge, 88 down:
  // two poses a row, the right-hand pair of columns for the second; the column's
  // odd member faces up or right.
  const int n = (pose - 64) / 4;
  return {1, (n % 2) * 2 + (facing >= 2 ? 1 : 0), n / 2};
}

void Text(const char* text, int x, int y, uint32_t color, int width = kNoLimit) {
  gDx.DrawString(0, text, x, y, color, DT_LEFT, width, kNoLimit);
}

}  // namespace

void CBattleUnit::Draw(int /*unused*/, int scrollX, int scrollY, CTexture* statusSheet) {
  if (hp <= 0) pose = 88;
  const Cell c = CellOf(pose, facing, StatusTurns(STATUS_DIVE) > 0);
  const int px = static_cast<int>(x), py = static_cast<int>(y);
  gDx.DrawSprite(&sheets[c.sheet], c.column * kCell, c.row * kCell, kCell, kCell, px - scrollX,
                 py - scrollY, kCell, kCell, kWhite);

  if (shownStatus < 0 || shownStatus >= kUnitStatusSlots || hp <= 0 || !statusSheet) return;
  // A slot cured since the icon last moved on holds no status: nothing to show.
  const int k = statusKinds[shownStatus];
  if (k < 0) return;
  gDx.DrawSprite(statusSheet, 0, 0, 32, 32, static_cast<int>(x + 16) - scrollX,
                 static_cast<int>(y - 16) - scrollY, 32, 32, kWhite);
  gDx.DrawSprite(statusSheet, 32 + 20 * (k / 6), 20 * (k % 6), 20, 20,
                 static_cast<int>(x + 22) - scrollX, static_cast<int>(y - 13) - scrollY, 20, 20,
                 kWhite);
}

void CBattleUnit::DrawActionBox(CTexture* iconSheet, int scrollX, int scrollY) {
  if (hp <= 0 || (step <= 0 && charge <= 0)) return;
  const CSkillData& rec = ActionRecord(action);
  int w = 0;
  gDx.GetStringSize(0, rec.name, &w, nullptr);
  w += 4;
  const int px = static_cast<int>(x), py = static_cast<int>(y);
  const int y0 = py + 24 - scrollY;
  const int x0 = (facing == 3 ? px - w + 8 : px + 56) - scrollX;
  const bool charging = charge > 0;
  const uint32_t text = charging ? kChargingText : kBlack;
  const uint32_t box = charging ? kBoxDark : kBoxLight;

  gDx.FillRect(x0 - 2, y0 - 2, x0 + w + 2, y0 + 22, kBoxEdge);
  gDx.FillRect(x0, y0, x0 + w, y0 + 20, box);
  Text(rec.name, x0 + 2, y0 + 2, text);
  if (facing == 3)
    gDx.DrawSprite(iconSheet, 32, 16, 16, 16, px + 8 - scrollX, py + 24 - scrollY, 16, 16, kWhite);
  else
    gDx.DrawSprite(iconSheet, 48, 16, 16, 16, px + 40 - scrollX, py + 24 - scrollY, 16, 16, kWhite);

  if (!charging) return;
  const int total = rec.chargeTime < 1 ? 1 : rec.chargeTime;
  // A charge stretched beyond the action's own time shows an empty bar, never a reversed one.
  long long d = static_cast<long long>(total - charge) * w / total;
  if (d < 0) d = 0;
  if (d > w) d = w;
  gDx.FillRect(x0, y0, x0 + static_cast<int>(d), y0 + 20, kBoxLight);
  Text(rec.name, x0 + 2, y0 + 2, kBlack, static_cast<int>(d));
}

void CBattleUnit::DrawStatusPanel(int row, int time) {
  static const uint32_t kFullGaugeColors[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF000000};
  uint32_t color = kBlack;
  if (gaugeMode == 1 || gaugeMode == 2) color = kFullGaugeColors[((time / 5) % 4 + 4) % 4];

  const char* status = "";
  if (shownStatus >= 0 && shownStatus < kUnitStatusSlots) {
    const int k = statusKinds[shownStatus];
    if (k >= 0 && k < kStatusKindCount) status = gStatusNames[k];
  }
  char buf[64];
  if (row >= 0 && row <= 2) {
    const int y = 410 + 22 * row;
    Text(name, 244, y, color);
    Text(status, 364, y, color);
    std::snprintf(buf, sizeof buf, "%d/%d", hp, MaxHp());
    Text(buf, 444, y, color);
    std::snprintf(buf, sizeof buf, "%d％", gauge);
    Text(buf, 564, y, color);
  } else if (row >= 3 && row <= 5) {
    const int y = 410 + 22 * (row - 3);
    Text(name, 4, y, color);
    std::snprintf(buf, sizeof buf, "%d％", gauge);
    Text(buf, 164, y, color);
  } else if (row == -1) {
    const int walkRow = kWalkRows[((time / 16) % 4 + 4) % 4];
    gDx.DrawSprite(&sheets[0], kCell, walkRow * kCell, kCell, kCell, 200, 374, kCell, kCell, kWhite);
    Text(name, 4, 356, color);
    if (IsKnown(kKnownDefeated))
      std::snprintf(buf, sizeof buf, "HP  %d/%d", hp, MaxHp());
    else
      std::snprintf(buf, sizeof buf, "与えたダメージ %12d", MaxHp() - hp);
    Text(buf, 4, 378, color);
    Text(status, 4, 400, color);
    std::snprintf(buf, sizeof buf, "行動力  %d％", gauge);
    Text(buf, 4, 422, color);
  }
}

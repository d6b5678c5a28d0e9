// The skill detail: a command skill's or ability's name, gauge cost, help text and
// related topics, with four actions: search the items that carry it, search the
// members who hold it, the aptitude list, and the free-space setting.
#include <cstdio>

#include "core/tables.h"
#include "framework/dx_system.h"
#include "menus/help_file.h"
#include "menus/market_common.h"
#include "menus/screen_common.h"

namespace {

using namespace screen;

constexpr int kNameSize = 256;
constexpr int kActionCount = 4;
// The values are also the order on screen: an action's row is the related count plus its value.
enum : int { kItemSearch = 0, kHolderSearch = 1, kAptitudes = 2, kFreeSpace = 3 };
// The free-space abilities, whose row picks the skill they grant.
constexpr int kFreeSpaceAbility1 = 128;
constexpr int kFreeSpaceAbility2 = 129;
constexpr int kSkillListPickFreeSpace = 2;  // the skill list's mode that picks the free-space skill

// Drawing, layout and input all take the count from here, so they agree on the rows, and a stored
// count out of range cannot lead past kMaxRelated entries.
int RelatedCount(const CWindow* w) {
  int c = w->params[help::kRelatedCountParam];
  return c < 0 ? 0 : c > help::kMaxRelated ? help::kMaxRelated : c;
}

const char* Text(const CWindow* w) {
  const char* t = static_cast<const char*>(w->buffers[0]);
  return t ? t : "";
}

bool IsFreeSpaceAbility(int id) { return id == kFreeSpaceAbility1 || id == kFreeSpaceAbility2; }

// Command skills 16..78 and abilities 143..205 may go into the free space.
bool MayBeFreeSpace(int id) { return (id >= 16 && id <= 78) || (id >= 143 && id <= 205); }

// Layout of one drawn frame: the text's top and height and the rows' y.
struct Layout {
  int left, top, width, height;
  int textY, textH;
  int count;
  int RelatedY(int k) const { return textY + textH + 52 + kRowStep * k; }
  // Below related topics the actions start 10 px further down than the next row would. With two
  // topics those sit at 52 and 74 under the text, the first action at 106; without topics it sits
  // at 40.
  int ActionY(int a) const {
    return (count == 0 ? textY + textH + 40 : textY + textH + 62 + kRowStep * count) + kRowStep * a;
  }
  // One cursor index runs through the topics first and then the actions: with two topics, row 3 is
  // action 1, the holder search.
  int RowY(int row) const { return row < count ? RelatedY(row) : ActionY(row - count); }
};

// The height must follow the offsets in Layout. A command skill with text 44 high and two topics
// gets 44 + 44 + 180 + 22 = 290, so top is 95, textY 145, and the last action's row ends at 383, 2
// px above the bottom edge.
Layout Measure(const CWindow* w) {
  Layout l{};
  int tw = 0;
  gDx.GetStringSize(0, Text(w), &tw, &l.textH);
  l.count = RelatedCount(w);
  // Command skills need one row more, for the gauge cost between name and text.
  const bool command = w->mode >= 0 && w->mode < kSkillCount;
  l.width = tw <= 280 ? 290 : tw + 15;
  l.height = l.textH + kRowStep * l.count + 180 + (command ? kRowStep : 0) - (l.count == 0 ? kRowStep : 0);
  l.left = 320 - l.width / 2;
  l.top = 240 - l.height / 2;
  l.textY = l.top + (command ? 50 : 28);
  return l;
}

}  // namespace

void CGameState::SetupSkillDetailWindow(CWindow* w, int skill) {
  help::SetupReadingWindow(w, help::Family::kSkill, skill, true);
  // Starts on the item search, the first row after the topics; the count is read from the window,
  // so this has to follow its set-up.
  w->cursor = RelatedCount(w);
}

void CGameState::DrawSkillDetailWindow(CWindow* w) {
  const Layout l = Measure(w);
  DrawBox(this, l.left, l.top, l.left + l.width, l.top + l.height);
  const int id = w->mode;
  const int x = l.left + 6;
  char buf[kNameSize];
  if (id >= 0 && id < kSkillCount) {
    std::snprintf(buf, sizeof buf, "Ｃ．Ｓ．%s", gSkillTable[id].name);
    DrawText(buf, x, l.top + 6);
    std::snprintf(buf, sizeof buf, "消費行動力  %d％", gSkillTable[id].gaugeCost);
    DrawTextRight(buf, l.left + l.width - 2, l.top + 28);
  } else {
    std::snprintf(buf, sizeof buf, "Ａ．Ｓ．%s", shop::SkillName(id));
    DrawText(buf, x, l.top + 6);
  }
  DrawText(Text(w), x, l.textY);

  if (l.count > 0) {
    DrawText("関連項目", x, l.textY + l.textH + 30);
    for (int k = 0; k < l.count; ++k) {
      NameOfId(buf, w->params[help::kRelatedParam + k]);
      DrawText(buf, l.left + 36, l.RelatedY(k));
    }
  }

  const int rowX = l.left + 36;
  DrawText("このスキルでアイテムを検索", rowX, l.ActionY(kItemSearch));
  DrawText("このスキルでキャラクターを検索", rowX, l.ActionY(kHolderSearch));
  DrawText("素質一覧", rowX, l.ActionY(kAptitudes));
  uint32_t color = kTextColor;
  // The two free-space abilities are tested first, so they show the current setting. For other ids
  // the row is greyed exactly where choosing it is refused, except on the skill already set.
  if (IsFreeSpaceAbility(id)) {
    std::snprintf(buf, sizeof buf, "現在の設定：%s", shop::SkillName(freeSpaceSkill));
  } else if (id == freeSpaceSkill) {
    std::snprintf(buf, sizeof buf, "フリースペースに設定されています");
  } else {
    std::snprintf(buf, sizeof buf, "フリースペース：%s", shop::SkillName(freeSpaceSkill));
    if (!MayBeFreeSpace(id)) color = kDisabledColor;
  }
  DrawText(buf, rowX, l.ActionY(kFreeSpace), color);

  DrawCursor(this, l.left + 4, l.RowY(w->cursor) - 1);
}

void CGameState::InputSkillDetailWindow(int button, CWindow* w) {
  if (button == BTN_Z) {
    help::FreeText(w);
    return;
  }
  const int count = RelatedCount(w);
  if (MoveCursorWrapped(this, w, button, count + kActionCount)) return;
  if (button != BTN_C && button != BTN_X) return;
  const int id = w->mode;
  const int row = w->cursor;

  // On a topic both the confirm and the help key open its help.
  if (row >= 0 && row < count) {
    OpenHelpForId(w->params[help::kRelatedParam + row]);
    return;
  }
  const int action = row - count;
  if (button == BTN_X) {
    // Help on an action row exists only here, and explains the skill now set, not the one on
    // display.
    if (action == kFreeSpace) OpenHelpForId(freeSpaceSkill);
    return;
  }
  switch (action) {
    case kItemSearch:
      // The item list takes the id shifted by one, so skill 0 is passed as 1; the two searches
      // below take it as it is.
      OpenWindow(WND_ITEM_LIST, id + 1);
      break;
    case kHolderSearch:
      OpenWindow(WND_SKILL_HOLDERS, id);
      break;
    case kAptitudes:
      OpenWindow(WND_APT_LIST, id);
      break;
    case kFreeSpace:
      // The abilities let the player pick a skill from the list, whose mode is set once it is
      // open. Any other id offers itself: 16 opens the confirmation, 15 is refused.
      if (IsFreeSpaceAbility(id))
        OpenWindow(WND_SKILL_LIST, 0)->mode = kSkillListPickFreeSpace;
      else if (!MayBeFreeSpace(id))
        PlaySe(SE_REFUSE);
      else
        OpenWindow(WND_FREE_SPACE_CONFIRM, 0)->mode = id;
      break;
    default:
      break;
  }
}

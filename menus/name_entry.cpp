// The hero's name entry: six characters picked from a katakana grid, a row that
// takes the default name, a back cell and an end cell. Finishing the name closes
// every window, and the field behind the title starts running.
#include <cstddef>

#include "core/tables.h"
#include "menus/name_entry.h"
#include "menus/screen_common.h"

namespace name_entry_detail {
// Never constant-evaluated: a cell that is not one two-byte character stops the build.
void CellNotOneCharacter();
}  // namespace name_entry_detail

namespace {

struct NameEntryTable {
  char cell[kNameEntryCells][3];
};

// The grid row by row; "　" is a blank cell.
constexpr const char* kCellTexts[kNameEntryCells] = {
    "ア", "イ", "ウ", "エ", "オ", "ァ", "ィ", "ゥ", "ェ", "ォ",  //
    "カ", "キ", "ク", "ケ", "コ", "ガ", "ギ", "グ", "ゲ", "ゴ",  //
    "サ", "シ", "ス", "セ", "ソ", "ザ", "ジ", "ズ", "ゼ", "ゾ",  //
    "タ", "チ", "ツ", "テ", "ト", "ダ", "ヂ", "ヅ", "デ", "ド",  //
    "ナ", "ニ", "ヌ", "ネ", "ノ", "　", "　", "　", "　", "　",  //
    "ハ", "ヒ", "フ", "ヘ", "ホ", "バ", "ビ", "ブ", "ベ", "ボ",  //
    "マ", "ミ", "ム", "メ", "モ", "パ", "ピ", "プ", "ペ", "ポ",  //
    "ヤ", "　", "ユ", "　", "ヨ", "ャ", "　", "ュ", "　", "ョ",  //
    "ラ", "リ", "ル", "レ", "ロ", "ッ", "ー", "ヴ", "♪", "☆",  //
    "ワ", "　", "ヲ", "　", "ン", "　", "　", "　", "　", "　",  //
};

// Keeps the first two bytes of each text. Builds whose literals are not Shift-JIS
// (the fuzzing builds) get cut, meaningless but well-formed cells.
constexpr NameEntryTable BuildTable() {
  NameEntryTable t{};
  for (int n = 0; n < kNameEntryCells; ++n) {
    const char* s = kCellTexts[n];
    if (kShiftJisLiterals && (s[0] == 0 || s[1] == 0 || s[2] != 0))
      name_entry_detail::CellNotOneCharacter();
    t.cell[n][0] = s[0];
    t.cell[n][1] = s[0] != 0 ? s[1] : 0;
    t.cell[n][2] = 0;
  }
  return t;
}

constinit const NameEntryTable kTable = BuildTable();

const char kBlank[] = "　";
constexpr int kDefaultRow = -1;  // cursor on "デフォルト名を使う"
constexpr int kColumns = 10;
constexpr int kRows = 10;
constexpr uint32_t kMarkColor = 0x40000000;  // the box over the position filled next
// The default name, three grid cells: ハ, ル, ト.
constexpr int kDefaultName[3] = {50, 82, 34};

bool IsBlank(int cell) {
  return kTable.cell[cell][0] == kBlank[0] && kTable.cell[cell][1] == kBlank[1];
}

const char* CellText(int cell) {
  return cell >= 0 && cell < kNameEntryCells ? kTable.cell[cell] : kTable.cell[kNameEntryEmpty];
}

}  // namespace

const char (&gNameEntryChars)[kNameEntryCells][3] = kTable.cell;

void CGameState::SetupNameEntryWindow(CWindow* w) {
  w->mode = 0;
  for (int k = 0; k < kNameLength; ++k) w->params[k] = kNameEntryEmpty;
}

void CGameState::DrawNameEntryWindow(CWindow* w) {
  using namespace screen;
  DrawBox(this, 115, 115, 525, 365);
  DrawText("デフォルト名を使う", 139, 119);
  for (int n = 0; n < kNameEntryBackCell; ++n)
    DrawText(gNameEntryChars[n], 139 + 40 * (n % kColumns), 141 + kRowStep * (n / kColumns));
  DrawText("←", 459, 339);
  DrawText("終", 499, 339);

  DrawBox(this, 115, 85, 255, 115);
  for (int k = 0; k < kNameLength; ++k) {
    int x = 127 + 20 * k;
    DrawText("＿", x, 96);
    DrawText(CellText(w->params[k]), x, 92);
    if (k == w->mode) DrawText("■", x, 92, kMarkColor);
  }

  if (w->cursor == kDefaultRow)
    DrawCursor(this, 119, 119);
  else
    DrawCursor(this, 119 + 40 * (w->cursor % kColumns), 141 + kRowStep * (w->cursor / kColumns));
}

// Back: with nothing entered the entry leaves the stack for the sex choice below;
// otherwise the last character entered is taken back.
static void NameEntryBack(CGameState* s, CWindow* w) {
  s->PlaySe(SE_CLOSE);
  if (w->mode == 0) {
    s->topWindow = w->previous;
    delete w;
    return;
  }
  if (w->params[kNameLength - 1] == kNameEntryEmpty) {
    w->mode -= 1;
    w->params[w->mode] = kNameEntryEmpty;
  } else {
    w->params[kNameLength - 1] = kNameEntryEmpty;
  }
}

// The name's length: one past the last non-blank among the leading filled positions.
static int NameLength(const CWindow* w) {
  int length = 0;
  for (int k = 0; k < kNameLength && w->params[k] != kNameEntryEmpty; ++k)
    if (!IsBlank(w->params[k])) length = k + 1;
  return length;
}

void CGameState::InputNameEntryWindow(int button, CWindow* w) {
  switch (button) {
    case BTN_LEFT:
    case BTN_RIGHT:
      if (w->cursor != kDefaultRow) {
        int column = w->cursor % kColumns + (button == BTN_RIGHT ? 1 : kColumns - 1);
        w->cursor = w->cursor / kColumns * kColumns + column % kColumns;
      }
      PlaySe(SE_CURSOR);
      return;
    case BTN_DOWN:
      if (w->cursor == kDefaultRow)
        w->cursor = 0;
      else if (w->cursor / kColumns == kRows - 1)
        w->cursor = kDefaultRow;
      else
        w->cursor += kColumns;
      PlaySe(SE_CURSOR);
      return;
    case BTN_UP:
      if (w->cursor == kDefaultRow)
        w->cursor = (kRows - 1) * kColumns;
      else if (w->cursor / kColumns == 0)
        w->cursor = kDefaultRow;
      else
        w->cursor -= kColumns;
      PlaySe(SE_CURSOR);
      return;
    case BTN_Z:  // also the close notice
      NameEntryBack(this, w);
      return;
    case BTN_C:
      break;
    default:
      return;
  }

  if (w->cursor == kDefaultRow) {
    PlaySe(SE_OPEN);
    for (int k = 0; k < kNameLength; ++k) w->params[k] = k < 3 ? kDefaultName[k] : kNameEntryEmpty;
    w->mode = 3;
    w->cursor = kNameEntryEndCell;
  } else if (w->cursor == kNameEntryBackCell) {
    NameEntryBack(this, w);
  } else if (w->cursor == kNameEntryEndCell) {
    int length = NameLength(w);
    if (length == 0) {
      PlaySe(SE_REFUSE);
      return;
    }
    char name[2 * kNameLength + 1];
    for (int k = 0; k < length; ++k) {
      name[2 * k] = gNameEntryChars[w->params[k]][0];
      name[2 * k + 1] = gNameEntryChars[w->params[k]][1];
    }
    name[2 * length] = 0;
    gCharacterTable[0].SetName(name);
    CloseWindows(-3);
    playTime = 0;
    BeginNewGame();
  } else if (w->cursor >= 0 && w->cursor < kNameEntryBackCell) {
    w->params[w->mode] = w->cursor;
    PlaySe(SE_OPEN);
    if (w->mode < kNameLength - 1)
      w->mode += 1;
    else
      w->cursor = kNameEntryEndCell;
  }
}

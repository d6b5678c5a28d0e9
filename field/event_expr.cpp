// Script expressions: operand words into the game state, left-to-right
// arithmetic, the arguments of the current command and the expansion of
// message texts.
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/game_state.h"
#include "core/tables.h"
#include "field/event_commands.h"
#include "field/field.h"

namespace {

// Plain operand words.
enum : int {
  OPERAND_RAND = -10,
  OPERAND_MONEY = -20,
  OPERAND_LEADER = -30,
  OPERAND_PARTY_SIZE = -40,
  OPERAND_DONATIONS = -50,
  OPERAND_HERO_MALE = -60,
  OPERAND_FIXED_MEMBERS = -70,
};

// Indexed operand words: base | index, for words up to -65536.
enum : uint32_t {
  // The high half of a word picks the base and the low half is the index: 0xFFFC0003, which a
  // script holds as -262141, is the owned count of item 3.
  BASE_VARIABLE = 0xFFFE0000u,
  BASE_MAP_VARIABLE = 0xFFFD0000u,
  BASE_OWNED_ITEM = 0xFFFC0000u,
  BASE_OWNED_WEAPON = 0xFFFB0000u,
  BASE_CHAR_PIXEL_X = 0xFFF00000u,
  BASE_CHAR_PIXEL_Y = 0xFFEF0000u,
  BASE_CHAR_DIR = 0xFFEE0000u,
  BASE_CHAR_TILE_X = 0xFFED0000u,
  BASE_CHAR_TILE_Y = 0xFFEC0000u,
  BASE_CHAR_STEP_X = 0xFFEB0000u,
  BASE_CHAR_STEP_Y = 0xFFEA0000u,
  BASE_IN_PARTY = 0xFFE90000u,
  BASE_INNATE_VARIANT = 0xFFE80000u,
  BASE_AVAILABLE = 0xFFE70000u,
  BASE_CHAR_ARRIVED = 0xFFE60000u,
  BASE_CHAR_SPRITE = 0xFFE50000u,
  BASE_RESERVE = 0xFFE40000u,
};

constexpr int kVariableCount = 1024;
constexpr int kExpandedTextLimit = 500;
constexpr int kMaxInsertedBytes = 32;  // a name or a number inserted into a message
constexpr int kMaxVariableDigits = 32;

bool HoldsCharacter(int8_t slot) { return slot >= 0; }

}  // namespace

// Answers the address of the stored value where the game keeps the operand as an int, so a write
// through it changes the game. A computed value is put into *operand and that address answered
// instead. Callers must therefore pass a scratch copy, never the word inside an expression node.
int* CField::ResolveOperand(int* operand) {
  const int v = *operand;
  if (v >= 0) return operand;
  if (v > -65536) {
    switch (v) {
      case OPERAND_RAND:
        *operand = std::rand();
        return operand;
      case OPERAND_MONEY:
        return &state->money;
      case OPERAND_LEADER:
        return &state->leaderCharacter;
      case OPERAND_PARTY_SIZE: {
        int n = 0;
        for (int s = 0; s < kPartySlots; ++s) n += HoldsCharacter(state->party[s]);
        *operand = n;
        return operand;
      }
      case OPERAND_DONATIONS:
        return &state->donationTotal;
      case OPERAND_HERO_MALE:
        *operand = gCharacterTable[0].IsMale() ? 1 : 0;
        return operand;
      // Slot 0 counts without a look at it; the other slots count only when their character's
      // available entry is 0.
      case OPERAND_FIXED_MEMBERS: {
        int n = 1;
        for (int s = 1; s < kPartySlots; ++s) {
          const int c = state->party[s];
          if (c >= 0 && c < kCharacterCount && state->available[c] == 0) ++n;
        }
        *operand = n;
        return operand;
      }
      // Other small negative words read as 0, so -5 is no literal; a script has to write 0 - 5.
      default:
        *operand = 0;
        return operand;
    }
  }

  // The word -65536 also comes here, matches no base and reads as 0.
  const uint32_t base = uint32_t(v) & 0xFFFF0000u;
  const int i = int(uint32_t(v) & 0xFFFFu);
  const CMapChar* c = i < kMapCharCount ? &chars[i] : nullptr;
  const bool isRow = i < kCharacterCount;
  // Stays 0 for an unknown base or an index outside its table, and lands in the caller's scratch
  // word, so such an operand neither reads nor writes past an array.
  int value = 0;
  switch (base) {
    case BASE_VARIABLE:
      if (i < kVariableCount) return &state->variables[i];
      break;
    case BASE_MAP_VARIABLE:
      if (i < kMapVarCount) return &mapVars[i];
      break;
    case BASE_OWNED_ITEM:
      if (i < kItemRowCount) return &state->owned[i];
      break;
    case BASE_OWNED_WEAPON:
      if (i < kWeaponRowCount) return &state->owned[kWeaponIndexBase + i];
      break;
    case BASE_CHAR_PIXEL_X:
      if (c) value = c->GetPixelX();
      break;
    case BASE_CHAR_PIXEL_Y:
      if (c) value = c->GetPixelY();
      break;
    case BASE_CHAR_DIR:
      if (c) value = c->GetDir();
      break;
    case BASE_CHAR_TILE_X:
      if (c) value = c->GetTileX();
      break;
    case BASE_CHAR_TILE_Y:
      if (c) value = c->GetTileY();
      break;
    case BASE_CHAR_STEP_X:
      if (c) value = c->GetDir() == 1 ? -1 : c->GetDir() == 3 ? 1 : 0;
      break;
    case BASE_CHAR_STEP_Y:
      if (c) value = c->GetDir() == 0 ? 1 : c->GetDir() == 2 ? -1 : 0;
      break;
    case BASE_IN_PARTY:
      if (isRow)
        for (int s = 0; s < kPartySlots; ++s)
          if (state->party[s] == i) value = 1;
      break;
    case BASE_INNATE_VARIANT:
      if (isRow) return &state->innateVariant[i];
      break;
    case BASE_AVAILABLE:
      if (isRow) return &state->available[i];
      break;
    case BASE_CHAR_ARRIVED:
      if (c) value = c->HasArrived() ? 1 : 0;
      break;
    case BASE_CHAR_SPRITE:
      if (c) value = c->GetSpriteId();
      break;
    case BASE_RESERVE:
      // A copy is answered here, unlike for variables or money, so writing to this operand leaves
      // the reserve as it is.
      if (i < kPartySlots) value = state->reserveParty[i];
      break;
    default:
      break;
  }
  *operand = value;
  return operand;
}

// Works strictly from left to right without precedence: 2 + 3 * 4 gives 20. Each node holds the
// operator that stands after its operand, and a missing expression counts as 0.
int CField::EvalExpression(const CPairNode* t) {
  if (!t) return 0;
  // Resolving may overwrite the word, so a copy goes in; otherwise a random operand would turn
  // into its first result for good.
  int copy = t->a;
  int v = *ResolveOperand(&copy);
  while (IsEventOperator(t->b) && t->next) {
    const CPairNode* u = t->next;
    int w = u->a;
    w = *ResolveOperand(&w);
    v = ApplyEventOperator(t->b, v, w);
    t = u;
  }
  return v;
}

// Slot i must be of the expression kind in the command's signature. Arguments have to be read
// before WaitThenContinue or StopScript, which clear current and make this answer 0.
int CField::ArgValue(int i) {
  return current ? EvalExpression(current->args[i].expr) : 0;
}

// Clamps instead of failing, so the answer can index chars directly: -3 becomes 0 and too large a
// number the last character.
int CField::ArgChar(int i) {
  const int c = ArgValue(i);
  return c <= 0 ? 0 : c >= kMapCharCount ? kMapCharCount - 1 : c;
}

int CField::ArgBox(int i) {
  const int b = ArgValue(i);
  return b <= 0 ? 0 : b >= kPopupCount ? kPopupCount - 1 : b;
}

int CField::ArgWord(int i) const { return current ? current->args[i].value : 0; }

const char* CField::ArgText(int i) const {
  const char* t = current ? current->args[i].text : nullptr;
  return t ? t : "";
}

// Rewrites the message in place from a copy, since an insertion can be longer than its code and
// would overrun the text still to be read. The buffer must have room for 501 bytes, however short
// the message is.
void CField::ExpandText(char* text) {
  char work[kEventTextBufferSize];
  const size_t len = strnlen(text, sizeof work - 1);
  std::memcpy(work, text, len);
  work[len] = 0;

  int i = 0, o = 0;
  auto put = [&](const char* s, size_t n) {
    for (size_t k = 0; k < n && o < kExpandedTextLimit; ++k) text[o++] = s[k];
  };
  while (o < kExpandedTextLimit && work[i] != 0) {
    if (work[i] != '$') {
      text[o++] = work[i++];
      continue;
    }
    const char kind = work[i + 1];
    if (kind == 'n') {
      const char* name = gCharacterTable[0].GetName();
      put(name, strnlen(name, kTableTextSize));
      i += 2;
      continue;
    }
    // "$f" and a variable number; any other letter (or none) inserts 0.
    int j = kind != 0 ? i + 2 : i + 1;
    uint32_t n = 0;
    for (int digits = 0; digits < kMaxVariableDigits && work[j] >= '0' && work[j] <= '9'; ++digits, ++j)
      n = n * 10u + uint32_t(work[j] - '0');
    int value = 0;
    if (kind == 'f') {
      // Builds the variable operand word: for "$f12", 12 - 131072 is -131060, or 0xFFFE000C,
      // variable 12.
      int operand = int(n - 131072u);
      value = *ResolveOperand(&operand);
    }
    char number[kMaxInsertedBytes + 1];
    const int w = std::snprintf(number, sizeof number, "%d", value);
    put(number, size_t(w));
    i = j;
  }
  text[o] = 0;
}

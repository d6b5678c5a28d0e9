// The demo world's aptitude grades: how well each character takes to each skill and
// ability. Grade 0 keeps a granted level whole (and raises it a little), 6 cuts it
// roughly in half, 9 means unsuited; most ids stay at 9.
#include "battle/unit_tables.h"

namespace {

struct Rule {
  int character;  // -1 for every character
  int first, last;
  int8_t grade;
};

// clang-format off
constexpr Rule kRules[] = {
  // What every character learns passably: the plain attack and its follow-up, the
  // stat abilities, and the resistances.
  {-1,  16,  16, 2}, {-1, 112, 112, 2}, {-1, 143, 149, 4}, {-1, 150, 156, 5},
  {-1, 157, 162, 5}, {-1, 169, 175, 5},
  // 0 the hero: a little of everything, best with the blade.
  { 0,  16,  16, 0}, { 0,  17,  25, 3}, { 0,  26,  31, 4}, { 0,  32,  43, 5},
  { 0,  44,  50, 6}, { 0, 143, 149, 2}, { 0, 176, 212, 6},
  // 1 the swordsman.
  { 1,  16,  16, 0}, { 1,  17,  25, 1}, { 1,  26,  31, 3}, { 1, 144, 145, 1},
  { 1, 179, 180, 2},
  // 2 the scholar: spells.
  { 2,  16,  16, 5}, { 2,   5,   5, 1}, { 2,  32,  39, 0}, { 2,  40,  43, 3},
  { 2, 146, 146, 3}, { 2, 181, 181, 0}, { 2, 182, 182, 1},
  // 3 the captain: guarding and heavy blows.
  { 3,   8,   8, 0}, { 3,  12,  12, 2}, { 3,  16,  16, 1}, { 3,  18,  18, 1},
  { 3,  20,  20, 2}, { 3, 143, 143, 0}, { 3, 145, 145, 0}, { 3, 193, 193, 2},
  { 3, 212, 212, 1},
  // 4 the mercenary.
  { 4,   6,   6, 1}, { 4,  16,  16, 0}, { 4,  17,  25, 2}, { 4,  18,  18, 1},
  { 4, 144, 144, 1}, { 4, 180, 180, 1}, { 4, 199, 199, 2},
  // 5 the herbalist: healing, needles and songs.
  { 5,   2,   2, 2}, { 5,  40,  43, 0}, { 5,  44,  50, 2}, { 5,  52,  55, 3},
  { 5, 169, 175, 2}, { 5, 187, 187, 0},
  // 6 the tinkerer and his machine.
  { 6,  10,  11, 0}, { 6, 146, 146, 1}, { 6, 148, 148, 2}, { 6, 197, 197, 3},
  // 7 the prodigy: fair at everything, and her own gift.
  { 7,  16,  61, 4}, { 7, 138, 138, 0}, { 7, 143, 149, 3},
  // 8 the spirit of the frozen lake: ice.
  { 8,  27,  27, 0}, { 8,  32,  39, 3}, { 8,  33,  33, 0}, { 8,  42,  42, 2},
  { 8, 158, 158, 0}, { 8, 192, 192, 2},
  // 9 the merchant: money.
  { 9,   4,   4, 0}, { 9,  32,  39, 2}, { 9, 143, 149, 5}, { 9, 183, 183, 0},
  { 9, 198, 198, 0}, { 9, 210, 210, 3},
  // 10 the stone-breaker: earth and endurance.
  {10,  12,  12, 0}, {10,  18,  18, 0}, {10,  29,  29, 0}, {10,  35,  35, 3},
  {10, 143, 143, 0}, {10, 148, 148, 6}, {10, 160, 160, 1}, {10, 176, 176, 0},
  // 11 the dancer: wind and speed.
  {11,  22,  22, 1}, {11,  24,  24, 1}, {11,  25,  25, 0}, {11,  28,  28, 1},
  {11,  52,  55, 2}, {11, 147, 148, 0}, {11, 194, 194, 0},
  // 12 the thief.
  {12,   4,   4, 0}, {12,  19,  19, 0}, {12,  22,  22, 0}, {12,  44,  46, 1},
  {12, 146, 146, 1}, {12, 147, 147, 0}, {12, 195, 195, 0},
  // 13 the priestess: light and healing.
  {13,   2,   2, 0}, {13,  30,  30, 1}, {13,  36,  36, 0}, {13,  40,  43, 0},
  {13,  52,  55, 1}, {13, 161, 161, 0}, {13, 177, 177, 1}, {13, 205, 205, 0},
  // 14 the black knight: darkness and crushing blows.
  {14,  16,  16, 0}, {14,  18,  18, 0}, {14,  23,  23, 1}, {14,  31,  31, 0},
  {14,  37,  37, 2}, {14, 144, 144, 0}, {14, 162, 162, 0}, {14, 209, 209, 0},
  // 15 the scout: quick strikes and keen eyes.
  {15,  16,  16, 1}, {15,  19,  19, 1}, {15,  22,  22, 0}, {15, 139, 139, 2},
  {15, 146, 146, 0}, {15, 148, 148, 0}, {15, 184, 184, 1}, {15, 208, 208, 0},
};
// clang-format on

constexpr std::array<std::array<int8_t, kSkillAndAbilityCount>, kCharacterCount> Build() {
  std::array<std::array<int8_t, kSkillAndAbilityCount>, kCharacterCount> t{};
  for (auto& row : t)
    for (auto& g : row) g = 9;
  for (const Rule& r : kRules)
    for (int c = 0; c < kCharacterCount; ++c)
      if (r.character < 0 || r.character == c)
        for (int id = r.first; id <= r.last; ++id) t[c][id] = r.grade;
  return t;
}

}  // namespace

constinit const std::array<std::array<int8_t, kSkillAndAbilityCount>, kCharacterCount>
    gAptitudeTable = Build();

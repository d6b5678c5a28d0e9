// Operand words, expression arithmetic and the expansion of message texts.
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/tables.h"
#include "tests/field/event_fixture.h"

namespace {

using eventtest::EventTest;
using eventtest::T;
using eventtest::U8;
using eventtest::VarWord;

// Checks how script words turn into values. ResolveOperand maps one word to game state or to a
// copy held by the caller, EvalExpression folds a list of such words from left to right, and
// ExpandText puts the hero's name and variables into a message. Eval and Expand wrap the last two
// so that cases can be written as plain vectors and strings. The hero's name and sex sit in a
// global table that the tests change, so SetUp keeps them and TearDown puts them back.
class ExprTest : public EventTest {
 protected:
  void SetUp() override {
    EventTest::SetUp();
    w.Load(1, 5, 5);
    heroMale = gCharacterTable[0].IsMale();
    std::strcpy(heroName, gCharacterTable[0].name);
  }
  void TearDown() override {
    gCharacterTable[0].SetMale(heroMale);
    gCharacterTable[0].SetName(heroName);
    EventTest::TearDown();
  }
  // An expression from (operand, operator, operand, ...) words.
  int Eval(const std::vector<int>& words) {
    // A node holds an operand in `a` and the operator that leads to the next node in `b`: {2,
    // kAdd, 3} becomes (2, kAdd), (3, 0). An operator without an operand behind it would be
    // dropped by the loop.
    CPairNode* head = new CPairNode;
    head->a = words[0];
    CPairNode* t = head;
    for (size_t i = 1; i + 1 < words.size(); i += 2) {
      t->b = words[i];
      t = t->Append(words[i + 1], 0);
    }
    const int v = f.EvalExpression(head);
    // Evaluation leaves the list intact, so whoever built it has to free it.
    head->FreeList();
    return v;
  }
  std::string Expand(const std::string& text) {
    char buffer[kEventTextBufferSize] = {};
    std::snprintf(buffer, sizeof buffer, "%s", text.c_str());
    // The text is expanded in place, so the buffer needs the full event text size and not just the
    // length of the input.
    f.ExpandText(buffer);
    return buffer;
  }

  bool heroMale = false;
  char heroName[kTableTextSize] = {};
};

// The upper half of the word names the kind of operand and the lower half is the index. The work
// is done unsigned because the bases do not fit a positive int32_t.
constexpr int32_t Op(uint32_t base, int index) { return int32_t(base | uint32_t(index)); }

TEST_F(ExprTest, OperandsNameTheGameStateOrHoldAComputedValue) {
  s.party[0] = 0;
  s.party[1] = 2;
  s.party[2] = 5;
  s.available[2] = 0;
  s.available[5] = 1;
  s.reserveParty[2] = 5;
  gCharacterTable[0].SetMale(true);
  f.chars[3].Init(4, 6, 1, 21, true, 1, 0, 2);
  f.chars[4].Init(8, 2, 2, 22, true, 1, 0, 2);
  // Character 4 stands on (8, 2) with a target on (9, 2), so it counts as walking, while character
  // 3 is at rest.
  f.chars[4].SetTarget(9, 2);
  f.chars[5].Init(1, 1, 3, 23, true, 1, 0, 2);
  f.chars[6].Init(1, 2, 0, 24, true, 1, 0, 2);

  struct Case {
    int32_t word;
    int* storage;  // null: the operand's own copy, holding value
    int value;
  };
  // Several kinds appear with their last valid index and the first one past it, such as variables
  // 1023 and 1024. Past the end the operand is a copy holding 0, so a script writing there reaches
  // no neighbouring data. Pixel operands give tile times 32: 4 is 128 and 6 is 192. Direction
  // steps come as x and y: facing left is -1, 0 and facing up has y -1.
  const Case cases[] = {
      {0, nullptr, 0},
      {12345, nullptr, 12345},
      {-20, &s.money, 0},
      {-30, &s.leaderCharacter, 0},
      {-40, nullptr, 3},  // three party slots hold a character
      {-50, &s.donationTotal, 0},
      {-60, nullptr, 1},
      {-70, nullptr, 2},  // 1 + character 2, who may not change
      {-1, nullptr, 0},
      {-65535, nullptr, 0},
      {Op(0xFFFE0000, 0), &s.variables[0], 0},
      {Op(0xFFFE0000, 1023), &s.variables[1023], 0},
      {Op(0xFFFE0000, 1024), nullptr, 0},
      {Op(0xFFFD0000, 31), &f.mapVars[31], 0},
      {Op(0xFFFD0000, 32), nullptr, 0},
      {Op(0xFFFC0000, 255), &s.owned[255], 0},
      {Op(0xFFFC0000, 256), nullptr, 0},
      {Op(0xFFFB0000, 0), &s.owned[256], 0},
      {Op(0xFFFB0000, 127), &s.owned[383], 0},
      {Op(0xFFFB0000, 128), nullptr, 0},
      {Op(0xFFF00000, 3), nullptr, 128},
      {Op(0xFFEF0000, 3), nullptr, 192},
      {Op(0xFFEE0000, 3), nullptr, 1},
      {Op(0xFFED0000, 3), nullptr, 4},
      {Op(0xFFEC0000, 3), nullptr, 6},
      {Op(0xFFEB0000, 3), nullptr, -1},
      {Op(0xFFEB0000, 5), nullptr, 1},
      {Op(0xFFEB0000, 6), nullptr, 0},
      {Op(0xFFEA0000, 3), nullptr, 0},
      {Op(0xFFEA0000, 4), nullptr, -1},
      {Op(0xFFEA0000, 6), nullptr, 1},
      {Op(0xFFF00000, 100), nullptr, 0},
      {Op(0xFFE90000, 2), nullptr, 1},
      {Op(0xFFE90000, 3), nullptr, 0},
      {Op(0xFFE90000, 16), nullptr, 0},
      {Op(0xFFE80000, 15), &s.innateVariant[15], 0},
      {Op(0xFFE80000, 16), nullptr, 0},
      {Op(0xFFE70000, 0), &s.available[0], 1},
      {Op(0xFFE70000, 16), nullptr, 0},
      {Op(0xFFE60000, 3), nullptr, 1},
      {Op(0xFFE60000, 4), nullptr, 0},
      {Op(0xFFE50000, 3), nullptr, 21},
      {Op(0xFFE50000, 99), nullptr, 0},
      {Op(0xFFE40000, 2), nullptr, 5},
      {Op(0xFFE40000, 7), nullptr, -1},
      {Op(0xFFE40000, 8), nullptr, 0},
      {Op(0xFFF10000, 1), nullptr, 0},
      {INT_MIN, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.word);
    int operand = c.word;
    // The word is passed by address because ResolveOperand may overwrite it with the computed
    // value and return that same address.
    int* p = f.ResolveOperand(&operand);
    if (c.storage) {
      EXPECT_EQ(p, c.storage);
    } else {
      EXPECT_EQ(p, &operand) << "a copy, so writes change nothing";
      EXPECT_EQ(*p, c.value);
    }
  }

  // The same seed is used twice, so the operand has to return exactly the first draw of std::rand.
  std::srand(77);
  const int expected = std::rand();
  std::srand(77);
  int operand = -10;
  EXPECT_EQ(*f.ResolveOperand(&operand), expected);
}

TEST_F(ExprTest, ArithmeticRunsLeftToRightIn32Bits) {
  using eventtest::kAdd;
  using eventtest::kDiv;
  using eventtest::kMod;
  using eventtest::kMul;
  using eventtest::kSub;
  // Negative values come from variables, since a negative word in the list would be looked up as
  // an operand.
  s.variables[1] = -7;
  s.variables[2] = INT_MIN;
  s.variables[3] = INT_MAX;
  s.variables[4] = -1;
  s.party[0] = 0;
  s.party[1] = 3;
  s.party[4] = 6;
  struct Case {
    std::vector<int> words;
    int value;
  };
  // There is no precedence: 2 + 3 * 4 is 20. Division truncates towards zero, so -7 / 2 is -3 and
  // -7 % 3 is -1. Dividing by 0 keeps the left value, and overflow wraps: INT_MAX + 1 and INT_MIN
  // / -1 both give INT_MIN.
  const Case cases[] = {
      {{2, kAdd, 3, kMul, 4}, 20},
      {{10, kSub, 4, kSub, 3}, 3},
      {{7, kDiv, 2}, 3},
      {{VarWord(1), kDiv, 2}, -3},
      {{VarWord(1), kMod, 3}, -1},
      {{7, kMod, VarWord(1)}, 0},
      {{9, kDiv, 0}, 9},
      {{9, kMod, 0}, 9},
      {{9, kDiv, 0, kAdd, 1}, 10},
      {{VarWord(3), kAdd, 1}, INT_MIN},
      {{VarWord(2), kDiv, VarWord(4)}, INT_MIN},
      {{VarWord(2), kMod, VarWord(4)}, 0},
      {{VarWord(2), kMul, VarWord(4)}, INT_MIN},
      {{5, INT_MIN, 8}, 5},  // operators 0x80000000..3 change nothing
      {{5, INT_MIN + 3, 8, kAdd, 1}, 6},
      {{-40, kAdd, 0}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.words));
    EXPECT_EQ(Eval(c.words), c.value);
  }

  // A term without a next one ends the expression; so does a null list.
  CPairNode lone;
  lone.Set(4, kAdd);
  EXPECT_EQ(f.EvalExpression(&lone), 4);
  EXPECT_EQ(f.EvalExpression(nullptr), 0);

  // The operand after a do-nothing operator is still resolved (rand is drawn).
  std::srand(5);
  // The first draw is thrown away here because the evaluation spends it on the operand it ignores;
  // the second one is added to 3.
  std::rand();
  const int second = std::rand();
  std::srand(5);
  EXPECT_EQ(Eval({3, INT_MIN + 1, -10, kAdd, -10, kSub, 0}), 3 + second);

  for (int k = 0; k < 50; ++k) {
    const int v = Eval({-10, kMod, 100});
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 100);
  }
}

TEST_F(ExprTest, AssignmentsWriteTheGameStateThroughTheirTarget) {
  // set_indexed reads the variable whose number is the base plus the offset: var[10] with offset 3
  // is variable 13, so 44 is stored. In the map variable's line, 44 - 41 gives the same 3.
  s.variables[13] = 44;
  Run(U8(u8R"(
on load start
start:
  set money, 500
  set owned_weapon[3], 2
  set owned_item[7], owned_item[7] + 4
  set var[152], 0 - 4
  set var[153], 0 - 4
  set_indexed var[20], var[10], 3
  set_indexed mapvar[2], var[10], var[13] - 41
  set mapvar[31], 8
  end
)"));
  EXPECT_EQ(s.money, 500);
  EXPECT_EQ(s.owned[256 + 3], 2);
  EXPECT_EQ(s.owned[7], 4);
  EXPECT_EQ(Var(152), -4);
  EXPECT_EQ(Var(153), 0) << "variable 153 is never left negative";
  EXPECT_EQ(Var(20), 44);
  EXPECT_EQ(f.mapVars[2], 44);
  EXPECT_EQ(f.mapVars[31], 8);
}

TEST_F(ExprTest, MessageTextExpandsTheHeroAndVariables) {
  gCharacterTable[0].SetName("Rin");
  s.variables[0] = 5;
  s.variables[12] = 34;
  s.variables[1023] = -8;
  struct Case {
    const char* text;
    const char* expanded;
  };
  // `$f` takes the digits behind it as a variable number, so leading zeros do not matter, and no
  // digits at all mean variable 0. Numbers past the last variable insert 0.
  const Case cases[] = {
      {"plain", "plain"},
      {"$n!", "Rin!"},
      {"a$f12b", "a34b"},
      {"$f", "5"},
      {"$fx", "5x"},
      {"$f1023", "-8"},
      {"$f5000", "0"},
      {"$f0012", "34"},
      {"$n and $n", "Rin and Rin"},
      {"$q12z", "0z"},  // any other letter and its digits insert 0
      {"end$", "end0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Expand(c.text), c.expanded);
  }

  // The result is cut at 500 bytes, also inside an inserted name or number.
  const std::string fill(498, 'x');
  EXPECT_EQ(Expand(fill + "$n"), fill + "Ri");
  EXPECT_EQ(Expand(fill + "$f12$f12"), fill + "34");
  EXPECT_EQ(Expand(std::string(511, '7')).size(), 500u);
  // Digits beyond 32 are not part of the number.
  EXPECT_EQ(Expand("$f" + std::string(32, '0') + "12"), "512");
}

}  // namespace

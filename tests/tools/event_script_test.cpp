/*
 * Checks that event script source, the words of an event file and the disassembled script agree
 * with each other. Good sources go through MustCompile, and the words it returns are compared with
 * words worked out by hand, read back by the game's reader in Opcodes, or disassembled and
 * compiled a second time. The signature table of the field code is held against the command table
 * of the compiler, since a difference in argument kinds would make the two divide a record
 * differently. Sources and files that must be refused are checked for the problems they report.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/packed_text.h"
#include "field/event_file.h"
#include "field/event_signatures.h"
#include "platform/text.h"
#include "tools/event_script.h"
#include "tools/tool_io.h"

namespace {

// Test sources are UTF-8 whatever the execution character set.
std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// The word of var[0], which is -131072 as a signed number. Other variables follow by index, so
// var[5] is kVar + 5 = -131067.
constexpr int32_t kVar = int32_t(0xFFFE0000u);

// Compiles a source that has to be accepted. A failure is recorded with all its messages but does
// not stop the caller, which then goes on with empty words.
std::vector<int32_t> MustCompile(const std::string& src) {
  std::vector<int32_t> words;
  std::vector<std::string> errors;
  bool ok = content::CompileEventScript(src, "t.txt", &words, &errors);
  std::string all;
  for (const std::string& e : errors) all += e + "\n";
  EXPECT_TRUE(ok) << all;
  return words;
}

// Opcodes of the records of a compiled file, in order.
std::vector<int> Opcodes(const std::vector<int32_t>& words) {
  // The stream reads from this vector's memory, so the vector has to stay alive and unchanged
  // until fclose.
  std::vector<uint8_t> bytes = content::WordsToBytes(words);
  FILE* f = fmemopen(bytes.data(), bytes.size(), "rb");
  CPairNode* triggers = nullptr;
  CEventCommand* commands = nullptr;
  ReadEventStream(f, &triggers, &commands);
  std::fclose(f);
  std::vector<int> ops;
  for (CEventCommand* c = commands; c; c = c->next) ops.push_back(c->opcode);
  // Either list can be absent, as in a file without triggers, and FreeList needs a first node to
  // be called on.
  if (triggers) triggers->FreeList();
  if (commands) commands->FreeList();
  return ops;
}

// Every command of the language, with every kind of operand and text escape.
const char8_t kEveryCommand[] = u8R"(# every command once
define HERO_FLAG var[10]
define GUIDE 7
on load start
on frame idle
on interval idle
on step idle
on touch 3 idle
on examine idle
on examine GUIDE talk
on ignite idle
on freeze 2 idle
on wind idle
on bomb 98 idle

start:
  goto talk
idle: end
talk:
  wait key
  wait 61
  set HERO_FLAG, -5
  set money, money + -20 * 3 - rand % 100
  set mapvar[31], party_size / 2 + donations - hero_male + fixed_members
  set owned_item[255], owned_weapon[127] + in_party[15] + innate[0] + available[15]
  set leader, char_px[99] + char_py[0] + char_dir[1] + char_tx[2] + char_ty[3] + char_dx[4] + char_dy[5]
  set innate[3], arrived[6] + sprite_of[7] + reserve[7] + operand(-12345) + 0x7FFFFFFF
  jump_if talk, var[1], 3, lt, true
  jump_if idle, 0 - var[2], -4, eq, false
  jump_if_in_rect idle, GUIDE, 0, 0, 255, 255, true
  choice idle, char_px[0] + 40, char_py[0] - 52, "はい", "いいえ", first
  set_indexed var[0], var[100], mapvar[0] + 1
  fork idle
  give_item item(12), 2, quiet|uncapped
  give_item weapon(127), 1, 0
  money 500, pay
  money 20, quiet
  join 3, 0, 1, 2, 0, 256
  learn_field_skill 11
  location 63
  market
  leave 15
  camera 0 - 64, 32, now
  get_cell var[9], 255, 0
  set_cell 768, char_tx[0], char_ty[0] + 1
  background 16
  member_change
  donation
  split_party
  end_split
  change_map 9999, 10, 4
  battle 1, 2, 134, boss + 5, 99
  fade out
  fade in
  music 32
  sound 31
  darkness narrow
  tint 255, 0, 128, 64
  weather 4
  char_init GUIDE, 12, 6, left, 100, 2, 5, solid, sky
  char_reset GUIDE
  char_warp GUIDE, 1, 2
  char_face GUIDE, char_dir[0] + 2 % 4
  char_sprite GUIDE, 1030
  char_walk_to GUIDE, 3, 4
  char_walk player, up, 0 - 2
  char_touch 98, off
  lock frozen
  text 7, center, 320, 400, screen|now, "「$n」は\t$f12個と$f1023個。\n\"\\\"" "続き"
  close_text 7
  show_money
  help_link topic(57), 7
  help_link page(775), 0
  help_link item(3), 1
  help_link weapon(0), 2
  help_link skill(200), 3
  help_link location(4), 4
  help_link enemy(1), 5
  help_link help(612), 6
  title
  end
)";

// Compares words, not source text: compile, disassemble, compile the result, and the two word
// lists must be equal. An argument that the disassembler shows wrongly, or a command it drops,
// changes the second list.
TEST(EventScript, EveryCommandSurvivesDisassemblyAndRecompilation) {
  std::vector<int32_t> first = MustCompile(U8(kEveryCommand));
  ASSERT_FALSE(first.empty());

  // The fixture really holds every opcode the language knows.
  std::set<int> used;
  // Opcodes that occur several times, such as that of help_link, collapse in the set; the loop
  // below asks just for presence. A command added to the language fails here until the fixture
  // uses it.
  for (int op : Opcodes(first)) used.insert(op);
  for (const content::EventCommandInfo& c : content::EventCommandTable())
    EXPECT_TRUE(used.count(c.opcode)) << c.name;

  std::string script;
  std::vector<std::string> problems;
  EXPECT_TRUE(content::DisassembleEventFile(content::WordsToBytes(first), "e.eve", &script, &problems))
      << (problems.empty() ? "" : problems[0]);
  std::vector<int32_t> second = MustCompile(script);
  EXPECT_EQ(first, second) << script;
}

TEST(EventScript, SignatureTableAndLanguageAgree) {
  // One command per signature row 0..45, with the row's argument kinds; the
  // rows after them hold nothing.
  std::vector<content::EventCommandInfo> table = content::EventCommandTable();
  EXPECT_EQ(table.size(), 46u);
  std::set<int> rows;
  for (const content::EventCommandInfo& c : table) {
    // An opcode without a row also yields row 0, so the number returned proves nothing by itself.
    // Comparing the row's first column with the opcode shows that the row really belongs to this
    // command.
    int row = FindCommandSignature(c.opcode);
    EXPECT_EQ(gEventCommandSignatures[row][0], c.opcode) << c.name;
    rows.insert(row);
    // A row holds the opcode in column 0, the argument kinds from column 1 and then the end mark;
    // with three arguments the mark is in column 4. The count has to match before the kinds are
    // compared one by one.
    ASSERT_EQ(CountSignatureArgs(row), c.argCount) << c.name;
    for (int i = 0; i < c.argCount; ++i) EXPECT_EQ(gEventCommandSignatures[row][1 + i], c.kinds[i]) << c.name;
    EXPECT_EQ(gEventCommandSignatures[row][1 + c.argCount], EVENT_ARG_END) << c.name;
  }
  EXPECT_EQ(rows.size(), 46u);
  // 46 different rows with 45 as the highest leave no gap: the commands fill rows 0 to 45 exactly,
  // and no two of them share a row.
  EXPECT_EQ(*rows.rbegin(), 45);
  for (int r = 46; r < kEventSignatureRows; ++r)
    for (int k = 0; k < kEventSignatureColumns; ++k) ASSERT_EQ(gEventCommandSignatures[r][k], 0);
  // An opcode without a row reads as row 0: no arguments.
  EXPECT_EQ(FindCommandSignature(8), 0);
  EXPECT_EQ(FindCommandSignature(-1), 0);
}

TEST(EventScript, HandWorkedFile) {
  // Labels become command indexes, counted from 0 in source order: a is 0 and b is 1. The triggers
  // name both labels before they are defined, so forward references have to work.
  std::vector<int32_t> words = MustCompile(
      "on load a\n"
      "on examine 3 b\n"
      "a: set var[5], -3 + money * 2\n"
      "b:\n"
      "  text 1, top_left, 2, 3, screen, \"abc\"\n"
      "  wait key\n"
      "  goto a\n");
  // The trigger pairs come first, each a trigger number and a command index, closed by a
  // terminator. Each command follows as its opcode, its arguments and its own terminator. The word
  // -20 is money, and the final 1, 0 is the goto back to command 0.
  std::vector<int32_t> expected = {
      0, 0, 203, 1, kEventTerminator,
      // set: the ref word, then 0 - 3 + money * 2
      3, kVar + 5, 0, kEventOpSub, 3, kEventOpAdd, -20, kEventOpMul, 2, kEventTerminator,
      96, 1, 0, 2, 3, 1, 0x0E3388E1, 0x08020080, kEventTerminator,
      2, 0, kEventTerminator,
      1, 0, kEventTerminator,
  };
  EXPECT_EQ(words, expected);
}

// A negative word already has other meanings, such as -20 for money, so a negative literal cannot
// be stored as it is. A leading minus becomes 0 - x, and a minus after + or - merges into the
// operator: var[1] - -2 turns into var[1] + 2. After % the sign is dropped, because the remainder
// takes its sign from the left operand: 7 % -3 and 7 % 3 are both 1.
TEST(EventScript, NegativeLiteralsBecomeWhatTheFormatHolds) {
  struct Case {
    const char* expr;
    std::vector<int32_t> words;
  } cases[] = {
      {"-5", {0, kEventOpSub, 5}},
      {"-money", {0, kEventOpSub, -20}},
      {"money + -5", {-20, kEventOpSub, 5}},
      {"var[1] - -2", {kVar + 1, kEventOpAdd, 2}},
      {"7 % -3", {7, kEventOpMod, 3}},
      {"-0", {0, kEventOpSub, 0}},
  };
  for (const Case& c : cases) {
    std::vector<int32_t> words = MustCompile(std::string("set var[0], ") + c.expr + "\n");
    // Without triggers the file begins with the terminator of the empty table. Then come opcode 3
    // and the destination var[0], and the words of the expression follow.
    std::vector<int32_t> expected = {kEventTerminator, 3, kVar};
    expected.insert(expected.end(), c.words.begin(), c.words.end());
    expected.push_back(kEventTerminator);
    EXPECT_EQ(words, expected) << c.expr;
  }
}

TEST(EventScript, TextsBecomeShiftJis) {
  // The backslashes are doubled for C++, so the script compiler itself receives \n and \" and has
  // to resolve them. The two quoted pieces must join into one text, and $n must pass through
  // untouched.
  std::vector<int32_t> words = MustCompile(U8(u8"text 0, 0, 0, 0, 0, \"勇者$nよ\\n\\\"進め\\\"\" \"！\"\n"));
  // Terminator, opcode 96, five integer and expression words, then the text.
  ASSERT_GT(words.size(), 7u);
  std::vector<int32_t> packed(words.begin() + 7, words.end() - 1);
  size_t pos = 0;
  char text[512];
  UnpackText(packed, &pos, text, sizeof text);
  EXPECT_EQ(std::string(text), plat::Utf8ToCp932(U8(u8"勇者$nよ\n\"進め\"！")));
  // The unpacker has to end exactly where the packed words end; a stray word after the text would
  // leave pos short of the size.
  EXPECT_EQ(pos, packed.size());
}

TEST(EventScript, BadSourcesReportEveryErrorAndWriteNothing) {
  // The two lengths sit on either side of the limit: 501 bytes are refused in the table below, and
  // 500 must compile at the end of the test.
  std::string longText(501, 'a');
  std::string justFits(500, 'a');
  struct Case {
    std::string source;
    int line;
    const char* message;
  } cases[] = {
      {"jump var[1]\n", 1, "unknown command 'jump'"},
      {"end\nwait\n", 2, "'wait' takes 1 argument, got 0"},
      {"text 0, 0, 0, 0, 0\n", 1, "'text' takes 6 arguments, got 5"},
      {"music \"one\"\n", 1, "a text is not allowed here"},
      {"text 0, 0, 0, 0, 0, 12\n", 1, "expected a text in double quotes"},
      {"goto var[1]\n", 1, "expected a label name"},
      {"fade var[1]\n", 1, "expected an integer for fade"},
      {"set 5, 1\n", 1, "'5' cannot be written"},
      {"set rand, 1\n", 1, "'rand' cannot be written"},
      {"goto nowhere\n", 1, "missing label 'nowhere'"},
      {"on load start\nend\n", 1, "missing label 'start'"},
      {"a: end\na: end\n", 2, "label 'a' defined twice"},
      {"end\ntail:\n", 2, "label 'tail' marks no command"},
      {"a: end\non load a\non load a\n", 3, "trigger bound twice"},
      {"a: end\non sneeze a\n", 2, "unknown trigger 'sneeze'"},
      {"a: end\non touch 100 a\n", 2, "out of range for trigger 'touch'"},
      {"a: end\non touch a\n", 2, "trigger 'touch' needs a character"},
      {"text 0, 0, 0, 0, 0, \"" + longText + "\"\n", 1, "text too long: 501 bytes"},
      {"close_text 8\n", 1, "value 8 is out of range for pop-up box (0..7)"},
      {"close_text 3 + 5\n", 1, "value 8 is out of range for pop-up box"},
      {"char_reset 100\n", 1, "out of range for character (0..99)"},
      {"music 33\n", 1, "out of range for music (0..32)"},
      {"fade 4\n", 1, "value 4 is out of range for fade (0..3)"},
      {"give_item 300, 1, 0\n", 1, "out of range for item id"},
      {"help_link 2000, 0\n", 1, "out of range for help link"},
      {"battle 1, 0, 0, 20, 0\n", 1, "out of range for condition"},
      {"set var[1024], 1\n", 1, "index 1024 is out of range for var (0..1023)"},
      {"set var[1], mapvar[32]\n", 1, "index 32 is out of range for mapvar"},
      {"set var[1], weapon(128)\n", 1, "out of range for weapon()"},
      {"set var[1], 3 * -2\n", 1, "a negated operand after '*' cannot be stored"},
      {"set var[1], var[2] / -money\n", 1, "a negated operand after '/'"},
      {"set var[1], 3 +\n", 1, "expression ends with an operator"},
      {"set var[1], (3)\n", 1, "expected an operand"},
      {"set var[1], cheese\n", 1, "unknown name 'cheese'"},
      {"set var[1], var\n", 1, "needs an index"},
      {"set var[1], 2147483648\n", 1, "too large number"},
      {"set var[1], operand(-2147483647)\n", 1, "not an operator"},
      {"fade in|out\n", 1, "expected a single integer"},
      {"text 0, 0, 0, 0, 0, \"cost $5\"\n", 1, "'$' in a message must be followed by n"},
      {"text 0, 0, 0, 0, 0, \"$f5000\"\n", 1, "beyond the 1024 variables"},
      {U8(u8"text 0, 0, 0, 0, 0, \"smile 😀\"\n"), 1, "has no Shift-JIS form"},
      {"text 0, 0, 0, 0, 0, \"a\\qb\"\n", 1, "unknown escape '\\q'"},
      {"text 0, 0, 0, 0, 0, \"open\n", 1, "text without its closing quote"},
      {"define money 3\n", 1, "'money' is a built-in name"},
  };
  for (const Case& c : cases) {
    // The output starts with old content, so finding it empty afterwards proves that a failed
    // compile clears it and does not merely leave it alone.
    std::vector<int32_t> words = {1, 2, 3};
    std::vector<std::string> errors;
    EXPECT_FALSE(content::CompileEventScript(c.source, "bad.txt", &words, &errors)) << c.source;
    EXPECT_TRUE(words.empty()) << c.source;
    std::string prefix = "bad.txt:" + std::to_string(c.line) + ": ";
    bool found = false;
    for (const std::string& e : errors)
      if (e.rfind(prefix, 0) == 0 && e.find(c.message) != std::string::npos) found = true;
    std::string all;
    for (const std::string& e : errors) all += "\n  " + e;
    EXPECT_TRUE(found) << c.source << "expected " << prefix << c.message << ", got:" << all;
  }

  // A text of exactly 500 bytes is what the reader still takes whole.
  MustCompile("text 0, 0, 0, 0, 0, \"" + justFits + "\"\n");

  // Every bad line is reported, not just the first.
  std::vector<int32_t> words;
  std::vector<std::string> errors;
  EXPECT_FALSE(content::CompileEventScript("wobble\nend\nmusic 99\ngoto x\n", "m.txt", &words, &errors));
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0].rfind("m.txt:1: ", 0), 0u);
  EXPECT_EQ(errors[1].rfind("m.txt:3: ", 0), 0u);
  EXPECT_EQ(errors[2].rfind("m.txt:4: ", 0), 0u);
}

// Each word list holds something a script could not reproduce, so the disassembler has to return
// false and name a problem instead of writing a script that loses it. For instance, the trigger 0,
// 5 points at command 5 in a file with a single command.
TEST(EventScript, DisassemblerReportsWhatSourceCannotShow) {
  struct Case {
    const char* what;
    std::vector<int32_t> words;
  } cases[] = {
      // Words after a record's arguments are skipped by the reader and would be lost.
      {"trailing words", {kEventTerminator, 1, 0, 55, kEventTerminator}},
      {"no opcode 8", {kEventTerminator, 8, kEventTerminator}},
      {"target beyond the list", {0, 5, kEventTerminator, 0, kEventTerminator}},
      {"do-nothing operator", {kEventTerminator, 2, 1, INT32_MIN + 1, 2, kEventTerminator}},
      {"no terminator", {0, 0}},
  };
  for (const Case& c : cases) {
    std::string script;
    std::vector<std::string> problems;
    EXPECT_FALSE(content::DisassembleEventFile(content::WordsToBytes(c.words), "x.eve", &script, &problems))
        << c.what;
    EXPECT_FALSE(problems.empty()) << c.what;
  }
}

}  // namespace

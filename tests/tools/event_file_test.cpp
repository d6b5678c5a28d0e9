#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/packed_text.h"
#include "field/event_file.h"
#include "tests/common/fixtures.h"
#include "tools/tool_io.h"

namespace {

constexpr int32_t T = kEventTerminator;

// The game's reader over an in-memory file.
struct Loaded {
  CPairNode* list = nullptr;
  CEventCommand* commands = nullptr;
  std::vector<std::pair<int, int>> triggers;
  explicit Loaded(const std::vector<int32_t>& words) {
    std::vector<uint8_t> bytes = content::WordsToBytes(words);
    FILE* f = fmemopen(bytes.data(), bytes.size(), "rb");
    ReadEventStream(f, &list, &commands);
    std::fclose(f);
    for (CPairNode* p = list; p; p = p->next) triggers.push_back({p->a, p->b});
  }
  ~Loaded() {
    if (list) list->FreeList();
    if (commands) commands->FreeList();
  }
  std::vector<int> Opcodes() const {
    std::vector<int> ops;
    for (CEventCommand* c = commands; c; c = c->next) ops.push_back(c->opcode);
    return ops;
  }
  CEventCommand* At(int n) const {
    CEventCommand* c = commands;
    while (c && n-- > 0) c = c->next;
    return c;
  }
};

std::vector<int32_t> Terms(const CPairNode* t) {
  std::vector<int32_t> w;
  for (; t; t = t->next) {
    w.push_back(t->a);
    if (t->next) w.push_back(t->b);
  }
  return w;
}

TEST(EventFile, ReaderFollowsTheRecordLayout) {
  {
    Loaded only({T});
    EXPECT_TRUE(only.triggers.empty());
    EXPECT_EQ(only.commands, nullptr);
  }
  {
    // A trigger table without its terminator ends the file: no commands.
    Loaded l({0, 1, 200, 2});
    EXPECT_EQ(l.triggers, (std::vector<std::pair<int, int>>{{0, 1}, {200, 2}}));
    EXPECT_EQ(l.commands, nullptr);
  }
  {
    // Opcode 8 has no row: no arguments, its words up to the terminator skipped.
    Loaded l({T, 8, 1, 2, 3, T, 1, 4, T});
    EXPECT_EQ(l.Opcodes(), (std::vector<int>{8, 1}));
    EXPECT_EQ(l.At(1)->args[0].value, 4);
  }
  {
    // An expression followed directly by the terminator ends before it.
    Loaded l({T, 2, 5, kEventOpMul, 3, T, 22, T});
    EXPECT_EQ(l.Opcodes(), (std::vector<int>{2, 22}));
    EXPECT_EQ(Terms(l.At(0)->args[0].expr), (std::vector<int32_t>{5, kEventOpMul, 3}));
  }
  {
    // A terminator taken as an integer argument is no record end: the skip runs on.
    Loaded l({T, 1, T, 99, T, 16, 0, T});
    EXPECT_EQ(l.Opcodes(), (std::vector<int>{1, 16}));
    EXPECT_EQ(l.At(0)->args[0].value, T);
  }
  {
    // The expression's next word is no operator, so it belongs to the next argument.
    Loaded l({T, 3, -131072, -20, kEventOpAdd, 7, T});
    EXPECT_EQ(l.At(0)->args[0].value, -131072);
    EXPECT_EQ(Terms(l.At(0)->args[1].expr), (std::vector<int32_t>{-20, kEventOpAdd, 7}));
  }
  {
    // A record cut by the end of the file keeps what was read; -1 past the end.
    Loaded l({T, 4, 9, 1});
    ASSERT_EQ(l.Opcodes(), (std::vector<int>{4}));
    EXPECT_EQ(l.At(0)->args[0].value, 9);
    EXPECT_EQ(Terms(l.At(0)->args[1].expr), (std::vector<int32_t>{1}));
    EXPECT_EQ(Terms(l.At(0)->args[2].expr), (std::vector<int32_t>{-1}));
    EXPECT_EQ(l.At(0)->args[3].value, -1);
  }
}

TEST(EventFile, TextWithoutTerminatorStopsAtTheBuffer) {
  // Choice: two texts of 167 words of "xxx" with no terminating field, then the
  // integer argument. Each text stops at 501 characters after exactly 167 words.
  std::vector<int32_t> words = {T, 6, 0, 0, 0};
  int32_t xxx = PackText("xxx")[0];
  for (int i = 0; i < 2 * kPackedTextMaxReadWords; ++i) words.push_back(xxx);
  words.push_back(42);
  words.push_back(T);
  Loaded l(words);
  ASSERT_NE(l.At(0), nullptr);
  EXPECT_EQ(std::string(l.At(0)->args[3].text), std::string(501, 'x'));
  EXPECT_EQ(std::string(l.At(0)->args[4].text), std::string(501, 'x'));
  EXPECT_EQ(l.At(0)->args[5].value, 42);
}

TEST(EventFile, WriterAndReaderAgree) {
  CPairNode* triggers = new CPairNode;
  triggers->Set(0, 1);
  triggers->Append(205, 0);
  CEventCommand* cmd = new CEventCommand(96);
  for (int i = 0; i < 4; ++i) {
    cmd->args[i].expr = new CPairNode;
    cmd->args[i].expr->Set(i * 10, kEventOpAdd);
    cmd->args[i].expr->Append(i, 0);
  }
  cmd->args[4].value = 3;
  cmd->args[5].text = new char[kEventTextBufferSize];
  std::snprintf(cmd->args[5].text, kEventTextBufferSize, "hello");
  cmd->next = new CEventCommand(100);

  std::vector<int32_t> words = EncodeEventFile(triggers, cmd);
  Loaded l(words);
  EXPECT_EQ(l.triggers, (std::vector<std::pair<int, int>>{{0, 1}, {205, 0}}));
  ASSERT_EQ(l.Opcodes(), (std::vector<int>{96, 100}));
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(Terms(l.At(0)->args[i].expr), (std::vector<int32_t>{i * 10, kEventOpAdd, i}));
  EXPECT_EQ(l.At(0)->args[4].value, 3);
  EXPECT_STREQ(l.At(0)->args[5].text, "hello");
  EXPECT_EQ(EncodeEventFile(l.list, l.commands), words);
  triggers->FreeList();
  cmd->FreeList();
}

TEST(EventFile, ReadsTheFileByItsGamePath) {
  testutil::TempDir dir;
  CPairNode* triggers = nullptr;
  CEventCommand* commands = nullptr;
  EXPECT_FALSE(ReadEventFile("data\\event\\event0001.eve", &triggers, &commands));
  dir.WriteWords("data/event/event0001.eve", {0, 0, T, 22, T});
  ASSERT_TRUE(ReadEventFile("data\\event\\event0001.eve", &triggers, &commands));
  ASSERT_NE(triggers, nullptr);
  ASSERT_NE(commands, nullptr);
  EXPECT_EQ(commands->opcode, 22);
  triggers->FreeList();
  commands->FreeList();
}

TEST(EventFile, PairNodeRemoveAt) {
  struct Case {
    int n;
    std::vector<int> left;
  } cases[] = {
      {0, {1, 2}}, {1, {0, 2}}, {2, {0, 1}}, {3, {0, 1, 2}}, {-1, {0, 1}},
  };
  for (const Case& c : cases) {
    CPairNode* head = new CPairNode;
    head->Set(0, 0);
    head->Append(1, 0);
    head->Append(2, 0);
    head = head->RemoveAt(c.n);
    std::vector<int> left;
    for (CPairNode* p = head; p; p = p->next) left.push_back(p->a);
    EXPECT_EQ(left, c.left) << c.n;
    if (head) head->FreeList();
  }
  CPairNode* single = new CPairNode;
  EXPECT_EQ(single->RemoveAt(-1), nullptr);
}

}  // namespace

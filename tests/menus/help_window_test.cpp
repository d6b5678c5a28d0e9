// The help window: its box around the page's text, the title and related topics,
// the cursor over the related rows, following a related id, and the close notice.
#include "framework/dx_system.h"
#include "menus/help_file.h"
#include "tests/menus/help_fixture.h"

namespace {

using helptest::Entry;
using helptest::HelpBytes;
using titletest::Text;

class HelpWindowTest : public titletest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // Page 775 ("行動力") relates to pages 774 and 798 and to skill 3; page 776 has no list.
    std::vector<Entry> entries = helptest::NumberedEntries("page", 24);
    entries[7] = {"gauge", "1030,1054,3"};
    entries[8] = {"bench", ""};
    dir.Write("data/help/help24", HelpBytes(entries, true));
    dir.Write("data\\cursor", testutil::MakeBmp(32, 32, 24, [](int, int) { return 0xFFFFFFu; }));
    gDx.LoadTexture(&s.cursorTexture, "data\\cursor", 0xFF008080);
  }
  void TearDown() override {
    SetWindowOverride(WND_SKILL_DETAIL, nullptr);
    s.cursorTexture.Release();
    ScreenTest::TearDown();
  }

  static int TextHeight(const char* text) {
    int w = 0, h = 0;
    gDx.GetStringSize(0, text, &w, &h);
    return h;
  }

  // The cursor cell's top-left corner in the last draw.
  std::pair<int, int> CursorAt() {
    for (const plat::DrawRecord& d : plat::DrawLog())
      if (d.kind == plat::DrawRecord::kQuad && d.texture == s.cursorTexture.GetTexture())
        return {int(d.x[0] + 0.5f), int(d.y[0] + 0.5f)};
    return {-1, -1};
  }
};

TEST_F(HelpWindowTest, PageWithRelatedTopics) {
  s.OpenWindow(WND_HELP, 775);
  EXPECT_EQ(Top()->mode, 775);
  EXPECT_EQ(Top()->cursor, 0);
  const int h = TextHeight("gauge");
  // A narrow text gives the 240 px box; its height holds the three related rows.
  const int height = h + 22 * 3 + 85;
  const int left = 320 - 120, top = 240 - height / 2;
  std::vector<Text> texts = DrawFrame();
  const int heading = top + 28 + h + 30;
  EXPECT_TRUE(Contains(texts, {"行動力", left + 6, top + 6, false}));
  EXPECT_TRUE(Contains(texts, {"gauge", left + 6, top + 28, false}));
  EXPECT_TRUE(Contains(texts, {"関連項目", left + 6, heading, false}));
  EXPECT_TRUE(Contains(texts, {"持久力", left + 36, heading + 22, false}));
  EXPECT_TRUE(Contains(texts, {"音楽の再生", left + 36, heading + 44, false}));
  char skill[256];
  s.NameOfId(skill, 3);
  EXPECT_TRUE(Contains(texts, {skill, left + 36, heading + 66, false}));
  EXPECT_EQ(CursorAt(), std::make_pair(left + 4, heading + 22 - 3));

  // The cursor wraps over the three rows.
  Effects();
  Press(BTN_UP);
  EXPECT_EQ(Top()->cursor, 2);
  Press(BTN_DOWN);
  EXPECT_EQ(Top()->cursor, 0);
  Press(BTN_DOWN);
  DrawFrame();
  EXPECT_EQ(CursorAt(), std::make_pair(left + 4, heading + 44 - 3));
  EXPECT_EQ(Effects(), (std::vector<int>{2, 2, 2}));
}

TEST_F(HelpWindowTest, FollowingRelatedIdsStacksWindows) {
  SetWindowOverride(WND_SKILL_DETAIL, &titletest::kRecordingScreen);
  CWindow* first = s.OpenWindow(WND_HELP, 775);
  Press(BTN_DOWN);
  Press(BTN_C);  // 1054: titled topic 30, page 798
  ASSERT_EQ(TopType(), WND_HELP);
  EXPECT_NE(Top(), first);
  EXPECT_EQ(Top()->mode, 798);
  EXPECT_EQ(Top()->previous, first);
  std::vector<Text> texts = DrawFrame();
  EXPECT_TRUE(Contains(texts, {"音楽の再生", 206, 240 - (TextHeight("page798") + 63) / 2 + 6, false}));
  EXPECT_TRUE(Contains(texts, {"page798", 206, 240 - (TextHeight("page798") + 63) / 2 + 28, false}));
  Press(BTN_Z);
  DrawFrame();
  EXPECT_EQ(Top(), first);

  // The help key follows a related id too: skill 3 opens its skill detail.
  Press(BTN_DOWN);
  Press(BTN_X);
  ASSERT_EQ(titletest::OpenedScreens().size(), 1u);
  EXPECT_EQ(titletest::OpenedScreens()[0].type, WND_SKILL_DETAIL);
  EXPECT_EQ(titletest::OpenedScreens()[0].argument, 3);
}

TEST_F(HelpWindowTest, PageWithoutRelatedIdsIgnoresTheCursorAndConfirm) {
  s.OpenWindow(WND_HELP, 776);
  EXPECT_EQ(Top()->params[1], 0);
  const int h = TextHeight("bench");
  std::vector<Text> texts = DrawFrame();
  EXPECT_TRUE(Contains(texts, {"bench", 206, 240 - (h + 63) / 2 + 28, false}));
  for (const Text& t : texts) EXPECT_NE(t.text, "関連項目");
  EXPECT_EQ(CursorAt(), std::make_pair(-1, -1));
  Effects();
  CWindow* w = Top();
  for (int b : {BTN_DOWN, BTN_UP, BTN_C, BTN_X}) Press(b);
  EXPECT_EQ(Top(), w);
  EXPECT_EQ(w->cursor, 0);
  EXPECT_TRUE(Effects().empty());
}

TEST_F(HelpWindowTest, WideAndMissingTexts) {
  // A wide text widens the box to its width + 15.
  std::vector<Entry> entries = helptest::NumberedEntries("p", 0);
  const std::string wide(40, 'W');
  entries[5] = {wide, ""};
  dir.Write("data/help/help00", HelpBytes(entries, true));
  int w = 0, h = 0;
  gDx.GetStringSize(0, wide.c_str(), &w, &h);
  ASSERT_GT(w, 230);
  s.OpenWindow(WND_HELP, 5);
  EXPECT_TRUE(Contains(DrawFrame(), {wide, 320 - (w + 15) / 2 + 6, 240 - (h + 63) / 2 + 28, false}));
  CloseAll();

  s.OpenWindow(WND_HELP, 900);  // help28 does not exist
  EXPECT_STREQ(static_cast<char*>(Top()->buffers[0]), help::kMissingText);
  DrawFrame();
}

TEST_F(HelpWindowTest, TheOnlyWindowFreesItsTextOnceOnCancel) {
  CWindow* w = s.OpenWindow(WND_HELP, 775);
  ASSERT_NE(w->buffers[0], nullptr);
  Press(BTN_Z);  // the bottom window gets the notice at the press and again when deleted
  EXPECT_EQ(w->buffers[0], nullptr);
  DrawFrame();
  EXPECT_EQ(Top(), nullptr);
}

}  // namespace

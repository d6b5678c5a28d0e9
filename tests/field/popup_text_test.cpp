// Pop-up text boxes: where a box lies at each open fraction, how it opens and
// closes, and what it draws, on the screen or following the map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "field/popup_text.h"
#include "tests/field/field_fixture.h"

namespace {

using fieldtest::Box;
using fieldtest::Logged;
using fieldtest::LoggedTexts;
using fieldtest::QuadBox;

// The default of 20 x 15 cells is exactly one screen. The 40 x 30 cases below are held 10 pixels
// inside 1280 x 960, which makes a cell 32 pixels and this default 640 x 480.
Box RectOf(const CPopupText& p, int mapW = 20, int mapH = 15) {
  Box b{};
  p.ComputeRect(&b.left, &b.top, &b.right, &b.bottom, mapW, mapH);
  return b;
}

// The open fraction is (10 - |state|) / 10 and scales width and height before the anchor places
// the box. At state -8, 200 x 60 shrinks to 40 x 12, and hanging that from the bottom-right anchor
// (400, 300) puts its top-left at (360, 288). States -5 and 5 therefore give the same rectangle.
TEST(PopupTextTest, RectangleByAnchorOpenFractionAndArea) {
  struct Case {
    const char* what;
    int anchor, x, y, width, height, state;
    bool followsMap;
    int mapW, mapH;
    Box rect;
  };
  // A box is shifted whole to stay 10 pixels inside its area, the left edge first and the right
  // edge last, so the right edge wins. The 700 wide box at x 0 moves to 10..710, then back by 80
  // to -70..630; the other order would end at 10..710.
  const Case cases[] = {
      {"centred, open", 4, 320, 240, 200, 60, 0, false, 20, 15, {220, 210, 420, 270}},
      {"centred, half open", 4, 320, 240, 200, 60, -5, false, 20, 15, {270, 225, 370, 255}},
      {"centred, half closed", 4, 320, 240, 200, 60, 5, false, 20, 15, {270, 225, 370, 255}},
      {"top-left", 0, 100, 50, 200, 60, 0, false, 20, 15, {100, 50, 300, 110}},
      {"top-right", 1, 400, 50, 200, 60, 0, false, 20, 15, {200, 50, 400, 110}},
      {"bottom-left", 2, 100, 300, 200, 60, 0, false, 20, 15, {100, 240, 300, 300}},
      {"bottom-right", 3, 400, 300, 200, 60, -8, false, 20, 15, {360, 288, 400, 300}},
      {"just opening", 0, 100, 50, 200, 60, -10, false, 20, 15, {100, 50, 100, 50}},
      {"pushed back onto the screen", 0, 630, 470, 200, 60, 0, false, 20, 15, {430, 410, 630, 470}},
      {"pushed off the top-left edge", 3, 50, 40, 200, 60, 0, false, 20, 15, {10, 10, 210, 70}},
      {"on the map, near its top-left", 3, 50, 40, 200, 60, 0, true, 20, 15, {10, 10, 210, 70}},
      {"on the map, near its far corner", 0, 1000, 900, 200, 60, 0, true, 40, 30, {1000, 890, 1200, 950}},
      {"on the map, past its far corner", 0, 1200, 940, 200, 60, 0, true, 40, 30, {1070, 890, 1270, 950}},
      {"wider than the screen keeps its right edge in", 0, 0, 0, 700, 60, 0, false, 20, 15, {-70, 10, 630, 70}},
      {"no anchor: no extent", -1, 300, 200, 200, 60, 0, false, 20, 15, {300, 200, 300, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CPopupText p;
    p.Set("x", c.followsMap, c.anchor, c.x, c.y, true);
    // Size and state are written after Set because Set resets them: it forgets the measured size,
    // and its last argument, when true, makes the box fully open.
    p.width = c.width;
    p.height = c.height;
    p.state = c.state;
    EXPECT_EQ(RectOf(p, c.mapW, c.mapH), c.rect);
  }
  // Outputs may be left out.
  CPopupText p;
  p.Set("x", false, 0, 100, 50, true);
  p.width = 10;
  p.height = 10;
  int right = 0;
  // Null pointers have to be skipped, not written through. The one edge asked for is 100 + 10 =
  // 110.
  p.ComputeRect(nullptr, nullptr, &right, nullptr, 20, 15);
  EXPECT_EQ(right, 110);
}

TEST(PopupTextTest, AnchorIsTakenModFive) {
  // The C++ remainder keeps the sign of the dividend, so -6 gives -1 and not 4. It ends up as the
  // same value as the "no anchor" case above.
  const int cases[][2] = {{0, 0}, {4, 4}, {5, 0}, {7, 2}, {-1, -1}, {-6, -1}};
  for (const auto& c : cases) {
    CPopupText p;
    p.Set("x", false, c[0], 0, 0, true);
    EXPECT_EQ(p.anchor, c[1]) << c[0];
  }
}

TEST(PopupTextTest, OpensInTenUpdatesAndClosesInNine) {
  CPopupText p;
  EXPECT_EQ(p.state, POPUP_HIDDEN);
  p.Close(false);
  EXPECT_EQ(p.state, POPUP_HIDDEN) << "a hidden box stays hidden";

  p.Set("msg", false, 0, 10, 10, false);
  std::vector<int> states;
  // Opening counts up from -10 and the state is recorded after each update, so the tenth entry is
  // the first 0. The eleventh update checks that an open box rests at 0 and does not run on into
  // the closing states.
  for (int i = 0; i < 11; ++i) {
    p.Update();
    states.push_back(p.state);
  }
  EXPECT_EQ(states, (std::vector<int>{-9, -8, -7, -6, -5, -4, -3, -2, -1, 0, 0}));
  // Close itself moves the state to 1, before any update. That is why the next loop records first
  // and updates second, and why closing needs one update fewer than opening.
  p.Close(false);
  states.clear();
  for (int i = 0; i < 9; ++i) {
    states.push_back(p.state);
    p.Update();
  }
  EXPECT_EQ(states, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(p.state, POPUP_HIDDEN);

  // Set on a closing box opens it again; an immediate close hides at once.
  p.Set("msg", false, 0, 10, 10, true);
  // The update after this takes the closing box to 2. Set then has to restart from the beginning,
  // not from the fraction still showing.
  p.Close(false);
  p.Update();
  p.Set("again", false, 0, 10, 10, false);
  EXPECT_EQ(p.state, POPUP_OPENING);
  p.Close(true);
  EXPECT_EQ(p.state, POPUP_HIDDEN);
}

TEST(PopupTextTest, SetKeepsAtMost511Bytes) {
  std::string longText(600, 'a');
  CPopupText p;
  p.Set(longText.c_str(), false, 0, 0, 0, true);
  EXPECT_EQ(std::string(p.text), longText.substr(0, 511));
  // -1 stands for a size not measured yet; a Draw replaces it with the real one.
  EXPECT_EQ(p.width, -1);
}

class PopupDrawTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { fieldtest::InitGraphics(); }
};

TEST_F(PopupDrawTest, TextOnlyWhenOpen) {
  const char* text = "宝箱を開けた。\n中は空っぽだ。";
  int tw = 0, th = 0;
  gDx.GetStringSize(0, text, &tw, &th);
  CPopupText p;
  p.Set(text, false, ANCHOR_TOP_LEFT, 100, 80, true);
  auto log = Logged([&] { p.Draw(0, 0, 20, 15); });
  // The + 4 is a margin of 2 pixels on either side of the text, which is also why the text starts
  // at (102, 82).
  EXPECT_EQ(p.width, tw + 4);
  EXPECT_EQ(p.height, th + 4);
  ASSERT_EQ(log.size(), 3u);
  // Records come back to front: outline, face, text. The outline reaches 2 pixels past the face on
  // each side, from 100 - 2 to 100 + (tw + 4) + 2.
  EXPECT_EQ(QuadBox(log[0]), (Box{98, 78, 100 + tw + 6, 80 + th + 6}));
  EXPECT_EQ(log[0].color[0], 0xFF808060u);
  EXPECT_EQ(QuadBox(log[1]), (Box{100, 80, 100 + tw + 4, 80 + th + 4}));
  EXPECT_EQ(log[1].color[0], 0xFFFFFFC0u);
  EXPECT_EQ(log[2].text, text);
  EXPECT_EQ(log[2].dst[0], 102);
  EXPECT_EQ(log[2].dst[1], 82);
  EXPECT_EQ(log[2].color[0], 0xFF000000u);

  // Closing before it was ever open: frames only, never the text.
  p.Set(text, false, ANCHOR_CENTRE, 320, 240, false);
  p.Update();
  p.Update();
  p.Close(false);
  int drawn = 0, texts = 0;
  while (p.state != POPUP_HIDDEN) {
    auto l = Logged([&] { p.Draw(0, 0, 20, 15); });
    drawn += !l.empty();
    texts += int(LoggedTexts(l).size());
    p.Update();
  }
  // The two updates had only reached -8, yet Close starts from 1 however far the box had opened,
  // so states 1 to 9 are drawn. Counting back from 8 would give two.
  EXPECT_EQ(drawn, 9);
  EXPECT_EQ(texts, 0);
  EXPECT_TRUE(Logged([&] { p.Draw(0, 0, 20, 15); }).empty());
}

TEST_F(PopupDrawTest, MapBoxFollowsTheCameraScreenBoxStays) {
  for (bool follows : {true, false}) {
    SCOPED_TRACE(follows);
    CPopupText p;
    p.Set("看板", follows, ANCHOR_TOP_LEFT, 400, 300, true);
    std::vector<int> lefts;
    for (int camX : {0, 50, 100}) {
      auto log = Logged([&] { p.Draw(camX, 20, 40, 30); });
      ASSERT_EQ(log.size(), 3u);
      // Quad corners lie half a pixel up and left of the pixel they start at, so 0.5 is added
      // before truncating: 399.5 becomes 400.
      lefts.push_back(int(log[1].x[0] + 0.5f));
      EXPECT_EQ(int(log[1].y[0] + 0.5f), follows ? 280 : 300);
    }
    EXPECT_EQ(lefts, follows ? (std::vector<int>{400, 350, 300}) : (std::vector<int>{400, 400, 400}));
  }
}

TEST_F(PopupDrawTest, FieldUpdatesAndHidesItsBoxes) {
  fieldtest::FieldWorld w;
  w.state->autoSave = 0;
  w.WriteMap(1, 20, 15);
  w.Load(1, 5, 5);
  CField& f = *w.field;
  f.popups[0].Set("a", false, 0, 10, 10, false);
  f.popups[7].Set("b", true, 4, 300, 200, false);
  // Ten updates are just enough to go from -10 to 0, so the field must step these boxes once per
  // update.
  w.Updates(10);
  EXPECT_EQ(f.popups[0].state, POPUP_OPEN);
  EXPECT_EQ(f.popups[7].state, POPUP_OPEN);
  auto texts = LoggedTexts(Logged([&] { f.Draw(); }));
  EXPECT_EQ(texts, (std::vector<std::string>{"a", "b"}));
  f.popups[0].Close(false);
  w.state->hiSpeedRate = 2;
  f.hiSpeed = true;
  f.Update();  // 8 iterations
  // Eight iterations bring the state from 1 to 9, still visible. The first iteration of the next
  // update hides the box, and the other seven must leave it hidden.
  EXPECT_EQ(f.popups[0].state, 9);
  f.Update();
  EXPECT_EQ(f.popups[0].state, POPUP_HIDDEN);
  w.Load(1, 5, 5);
  EXPECT_EQ(f.popups[7].state, POPUP_HIDDEN) << "a map load hides every box at once";
}

}  // namespace

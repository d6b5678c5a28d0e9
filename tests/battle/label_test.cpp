// Pop-up labels and the action log: the jump, bounces and drift of a label, its
// fading and return to its starting place, the edges of the band it stays in,
// what it draws, the log's detail box, and the queries the camera and the
// confirm mode make.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "battle/action_label.h"
#include "core/tables.h"
#include "framework/dx_system.h"
#include "platform/draw_log.h"

namespace {

std::vector<plat::DrawRecord> Logged(const std::function<void()>& draw) {
  plat::SetDrawLogging(true);
  plat::ClearDrawLog();
  draw();
  std::vector<plat::DrawRecord> out = plat::DrawLog();
  plat::ClearDrawLog();
  plat::SetDrawLogging(false);
  return out;
}

// A filled rectangle as the caller gave it (the near edges sit half a pixel out).
struct Rect {
  int left, top, right, bottom;
  uint32_t color;
  bool operator==(const Rect&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Rect& r) {
  return o << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ") " << std::hex << r.color
           << std::dec;
}
Rect RectOf(const plat::DrawRecord& r) {
  return Rect{int(std::lround(r.x[0] + 0.5)), int(std::lround(r.y[0] + 0.5)), int(std::lround(r.x[3])),
              int(std::lround(r.y[3])), r.color[0]};
}

class LabelTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!gDx.initialised) gDx.Init(nullptr, nullptr);
    if (!gDx.fonts[0]) gDx.CreateTextFont(0, 15, " ");
  }
  void SetUp() override { gDx.BeginFrame(); }
  void TearDown() override {
    if (head) head->FreeList();
  }
  CActionLabel* Add(const char* text, int action, int x, int y, double drift = 0.0, int tick = 0) {
    return CActionLabel::Show(&head, text, "actor", "target", action, x, y, drift, tick);
  }
  CActionLabel* head = nullptr;
};

TEST_F(LabelTest, JumpsAndBouncesOnItsStartingHeightUntilTheBouncesStop) {
  // Frame 36 brings it back exactly to its floor in exact arithmetic, so rounding
  // decides whether that frame counts as the landing; from height 100 the sum of the
  // steps comes out a hair past the floor, as it should.
  CActionLabel* l = Add("12", 0, 300, 100);
  struct Bounce {
    int frame;
    double vy;
  };
  std::vector<Bounce> bounces;
  double highest = 100;
  for (int frame = 1; frame <= 127; ++frame) {
    const double before = l->vy;
    head->UpdateAll(0, 0);
    highest = std::min(highest, l->y);
    EXPECT_LE(l->y, 100.0) << frame;  // never below its floor
    // Contacts up to the one that stops it; after that it rests on the floor.
    const bool stopped = !bounces.empty() && bounces.back().vy == 0;
    if (before > 0 && l->vy <= 0 && !stopped) {
      EXPECT_EQ(l->y, 100.0) << frame;
      bounces.push_back({frame, l->vy});
    }
    if (stopped) EXPECT_EQ(l->y, 100.0) << frame;
  }
  // Falling at 3.7 px a frame it comes back in frame 36; each bounce keeps 80 % and
  // half a pixel, and one that would start slower than 0.8 px a frame stops.
  const std::vector<Bounce> want = {{36, -2.46}, {62, -1.692}, {80, -1.0264}, {92, 0.0}};
  ASSERT_EQ(bounces.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(bounces[i].frame, want[i].frame) << i;
    EXPECT_NEAR(bounces[i].vy, want[i].vy, 1e-9) << i;
  }
  // The jump peaks 3.5 + 3.3 + ... + 0.1 = 32.4 px up.
  EXPECT_NEAR(highest, 100 - 32.4, 1e-6);
  EXPECT_EQ(l->y, 100.0);
}

TEST_F(LabelTest, MovesForItsLifeThenFadesAndReturnsToItsPlace) {
  CActionLabel* l = Add("Miss!", 0, 300, 200, 2.0);
  EXPECT_EQ(l->life, 128);
  double x = 300, vx = 2.0;
  for (int frame = 1; frame <= 127; ++frame) {
    head->UpdateAll(0, 0);
    x += vx;
    vx *= 0.995;
  }
  EXPECT_EQ(l->life, 1);
  EXPECT_NEAR(l->x, x, 1e-9);
  EXPECT_NEAR(l->vx, vx, 1e-12);
  const double stopX = l->x, stopY = l->y;
  // From life 0 it stands still while it fades (the log keeps it there) ...
  for (int frame = 128; frame <= 160; ++frame) {
    head->UpdateAll(0, 0);
    EXPECT_EQ(l->x, stopX) << frame;
    EXPECT_EQ(l->y, stopY) << frame;
  }
  EXPECT_EQ(l->life, -32);
  // ... and once hidden it goes back to where it was made.
  head->UpdateAll(0, 0);
  EXPECT_EQ(l->life, -33);
  EXPECT_EQ(l->x, 300.0);
  EXPECT_EQ(l->y, 200.0);
}

TEST_F(LabelTest, MeasuredLabelsStayInsideTheBandFromTheLeftEdge) {
  struct Case {
    const char* what;
    int x, width, left;
    double drift;
    int measured;  // -1: not yet drawn
    // After two frames.
    double x2, vx2;
  };
  const double vx1 = 3.0 * 0.995;
  const Case cases[] = {
      // Frame 1 moves to 601; frame 2 finds 601 + 40 past 640 and pushes it back first.
      {"right edge", 598, 40, 0, 3.0, 40, 600 - vx1 * 0.5, -vx1 * 0.5 * 0.995},
      {"left edge", 2, 40, 0, -3.0, 40, 0 + vx1 * 0.5, vx1 * 0.5 * 0.995},
      {"band moved with the box", 700, 40, 100, 3.0, 40, 700 - vx1 * 0.5, -vx1 * 0.5 * 0.995},
      {"not measured: no edges", 598, 40, 0, 3.0, -1, 598 + 3.0 + vx1, vx1 * 0.995},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CActionLabel l;
    l.Set("x", "a", "t", 0, c.x, 200, c.drift, 0);
    l.textWidth = c.measured;
    l.UpdateAll(c.left, 0);
    l.UpdateAll(c.left, 0);
    EXPECT_NEAR(l.x, c.x2, 1e-9);
    EXPECT_NEAR(l.vx, c.vx2, 1e-9);
  }
  // The edges hold on labels that no longer move, too.
  CActionLabel l;
  l.Set("x", "a", "t", 0, 630, 200, 0, 0);
  l.life = 0;
  l.textWidth = 40;
  l.UpdateAll(0, 0);
  EXPECT_EQ(l.x, 600.0);
}

TEST_F(LabelTest, DrawsFramedBoxAndCentredTextFadingWithLife) {
  struct Case {
    int life;
    int alpha;  // -1: not drawn
  };
  const Case cases[] = {{128, 0xFF}, {0, 0xFF}, {-1, 0xF7}, {-31, 0x07}, {-32, -1}, {-200, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.life);
    CActionLabel l;
    l.Set("Critical !", "a", "t", 0, 200, 150, 0, 0);
    l.x = 210.8;
    l.y = -40.6;
    l.life = c.life;
    auto log = Logged([&] { l.DrawAll(-20, 30); });
    int w = 0, h = 0;
    ASSERT_TRUE(gDx.GetStringSize(0, "Critical !", &w, &h));
    EXPECT_EQ(l.textWidth, w + 1);  // measured on the first draw, hidden or not
    EXPECT_EQ(l.textHeight, h);
    if (c.alpha < 0) {
      EXPECT_TRUE(log.empty());
      continue;
    }
    ASSERT_EQ(log.size(), 3u);
    const int hw = (w + 1) / 2, hh = h / 2, X = 230, Y = -70;
    const uint32_t a = uint32_t(c.alpha) << 24;
    EXPECT_EQ(RectOf(log[0]), (Rect{X - hw - 6, Y - hh - 2, X + hw + 6, Y + hh + 2, a | 0x808060}));
    EXPECT_EQ(RectOf(log[1]), (Rect{X - hw - 4, Y - hh, X + hw + 4, Y + hh, a | 0xFFFFC0}));
    ASSERT_EQ(log[2].kind, plat::DrawRecord::kText);
    EXPECT_EQ(log[2].text, "Critical !");
    EXPECT_EQ(log[2].color[0], a);
    EXPECT_EQ(log[2].format, uint32_t(DT_CENTER));
    EXPECT_EQ(log[2].dst[0], X - hw);
    EXPECT_EQ(log[2].dst[1], Y - hh);
    EXPECT_EQ(log[2].dst[2], X + hw);
  }
}

TEST_F(LabelTest, MeasuredSizeIsKeptAfterTheFirstDraw) {
  CActionLabel* l = Add("99", 0, 100, 100);
  l->textWidth = 50;  // any measured size stays
  l->textHeight = 20;
  auto log = Logged([&] { head->DrawAll(0, 0); });
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(RectOf(log[0]), (Rect{100 - 25 - 6, 100 - 10 - 2, 100 + 25 + 6, 100 + 10 + 2, 0xFF808060}));
}

TEST_F(LabelTest, DetailBoxTellsWhoDidWhatToWhomAndWhen) {
  struct Case {
    int action, tick;
    std::string actionName, time;
  };
  const Case cases[] = {
      {2, 1000, gSkillTable[2].name, "4\"166"},
      {0, 0, gSkillTable[0].name, "0\"000"},
      {-1, 239, "---", "0\"995"},
      {127, 7200, "---", "30\"000"},
      {500, 241, "---", "1\"004"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    if (head) head->FreeList();
    head = nullptr;
    Add("first", 0, 10, 10);
    CActionLabel* l = CActionLabel::Show(&head, "Heal 30", "勇者", "スライム", c.action, 300, 200, 0, c.tick);
    l->y = 180.9;
    auto log = Logged([&] { EXPECT_TRUE(head->DrawDetail(1, 40, -20)); });
    ASSERT_EQ(log.size(), 3u);
    const std::string text = "Heal 30\n\n 実行者： 勇者 \n 対象： スライム \n 行動内容： " + c.actionName +
                             " \n 実行時刻： " + c.time + " \n";
    EXPECT_EQ(log[2].text, text);
    int w = 0, h = 0;
    gDx.GetStringSize(0, text.c_str(), &w, &h);
    const int hw = w / 2 + 1, hh = h / 2, X = 260, Y = 200;
    EXPECT_EQ(RectOf(log[0]), (Rect{X - hw - 6, Y - hh - 2, X + hw + 6, Y + hh + 2, 0xFF808060}));
    EXPECT_EQ(RectOf(log[1]), (Rect{X - hw - 4, Y - hh, X + hw + 4, Y + hh, 0xFFFFFFC0}));
    EXPECT_EQ(log[2].color[0], 0xFF000000u);
    EXPECT_EQ(log[2].dst[0], X - hw);
    EXPECT_EQ(log[2].dst[1], Y - hh);
    EXPECT_EQ(log[2].dst[2], X + hw);
  }
  // No entry there: nothing drawn.
  EXPECT_TRUE(Logged([&] {
                EXPECT_FALSE(head->DrawDetail(2, 0, 0));
                EXPECT_FALSE(head->DrawDetail(-1, 0, 0));
              }).empty());
}

TEST_F(LabelTest, LogAnswersByEntryInCreationOrder) {
  CActionLabel* a = Add("a", 7, 100, 200, 0, 10);
  EXPECT_EQ(head, a);
  EXPECT_EQ(head->Count(), 0);  // the index of the last entry
  Add("b", -1, 150, 300, 0, 20);
  CActionLabel* c = Add("c", 44, 250, 100, 0, 30);
  EXPECT_EQ(head->Count(), 2);
  EXPECT_EQ(c->Count(), 0);

  const int actions[] = {7, -1, 44, -1, -1};
  for (int n = 0; n < 5; ++n) EXPECT_EQ(head->ActionAt(n), actions[n]) << n;
  EXPECT_EQ(head->ActionAt(-1), -1);

  // Half-way between the floor and the current height, truncated once.
  c->x = -50.9;
  c->y = 21.75;
  int x = 0, y = 0;
  ASSERT_TRUE(head->PositionAt(2, &x, &y));
  EXPECT_EQ(x, -50);
  EXPECT_EQ(y, 60);  // trunc(121.75) / 2
  ASSERT_TRUE(head->PositionAt(0, &x, &y));
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 200);
  x = y = 12345;
  EXPECT_FALSE(head->PositionAt(3, &x, &y));
  EXPECT_FALSE(head->PositionAt(-1, &x, &y));
  EXPECT_EQ(x, 12345);
  EXPECT_EQ(y, 12345);
}

TEST_F(LabelTest, CameraGetsTheMovingLabelsAtMostThirtyTwo) {
  for (int i = 0; i < 40; ++i) Add("n", 0, i, 100 + i);
  CActionLabel* l = head;
  for (int i = 0; i < 40; ++i, l = l->next) {
    l->y = 50.5;  // in the air: the camera takes the floor
    if (i % 4 == 1) l->life = 0;  // done moving
  }
  int xs[48], ys[48];
  for (int i = 0; i < 48; ++i) xs[i] = ys[i] = -7;
  int count = 2;  // appended after what the caller has
  head->CollectPositions(xs, ys, &count);
  EXPECT_EQ(count, kLabelPositionsMax);
  std::vector<int> wantX;
  for (int i = 0; i < 40 && int(wantX.size()) < kLabelPositionsMax - 2; ++i)
    if (i % 4 != 1) wantX.push_back(i);
  for (int k = 0; k < kLabelPositionsMax - 2; ++k) {
    EXPECT_EQ(xs[2 + k], wantX[k]) << k;
    EXPECT_EQ(ys[2 + k], 100 + wantX[k]) << k;
  }
  EXPECT_EQ(xs[0], -7);
  for (int i = kLabelPositionsMax; i < 48; ++i) {
    EXPECT_EQ(xs[i], -7) << i;  // nothing written past the last place
    EXPECT_EQ(ys[i], -7) << i;
  }

  // Labels no longer moving give nothing.
  for (l = head; l; l = l->next) l->life = 0;
  count = 0;
  head->CollectPositions(xs, ys, &count);
  EXPECT_EQ(count, 0);
}

TEST_F(LabelTest, ShowDropsFarLabelsLimitsDriftAndCutsLongTexts) {
  struct Case {
    int x;
    double drift;
    bool shown;
    double vx;
  };
  const Case cases[] = {{-160, 0, false, 0},  {-159, -3.5, true, -3.0}, {799, 3.01, true, 3.0},
                        {800, 0, false, 0},   {320, 1.25, true, 1.25}};
  std::vector<CActionLabel*> shown;
  for (const Case& c : cases) {
    CActionLabel* l = Add("x", 0, c.x, 200, c.drift, 77);
    EXPECT_EQ(l != nullptr, c.shown) << c.x;
    if (!l) continue;
    shown.push_back(l);
    EXPECT_EQ(l->vx, c.vx);
    EXPECT_EQ(l->vy, -3.5);
    EXPECT_EQ(l->tick, 77);
    EXPECT_EQ(l->baseX, c.x);
    EXPECT_EQ(l->baseY, 200);
    EXPECT_EQ(l->textWidth, -1);
  }
  std::vector<CActionLabel*> list;
  for (CActionLabel* l = head; l; l = l->next) list.push_back(l);
  EXPECT_EQ(list, shown);

  const std::string longText(300, 'a'), longName(50, 'b');
  CActionLabel* l = CActionLabel::Show(&head, longText.c_str(), longName.c_str(), "---", 3, 0, 0, 0, 0);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(std::string(l->text), longText.substr(0, 127));
  EXPECT_EQ(std::string(l->actorName), longName.substr(0, 31));
  EXPECT_STREQ(l->targetName, "---");
}

}  // namespace

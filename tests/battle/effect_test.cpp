// Battle effects: each kind's motion and end over ticks, the list keeping its
// order while ended nodes go, the spawn range, and what each kind draws (picture,
// cell, place, size, colour, turn).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "battle/battle_effect.h"
#include "framework/dx_system.h"
#include "platform/draw_log.h"
#include "platform/surface.h"
#include "tests/common/fixtures.h"
#include "tests/common/picture_files.h"

namespace {

constexpr int kSheet = 5;    // a 128 × 128 sheet
constexpr int kFlake = 27;   // a 64 × 64 picture
constexpr int kMissing = 42; // no file

std::vector<const CBattleEffect*> ListOf(const CBattleEffect* head) {
  std::vector<const CBattleEffect*> out;
  for (const CBattleEffect* e = head; e; e = e->next) out.push_back(e);
  return out;
}

std::vector<plat::DrawRecord> Logged(const std::function<void()>& draw) {
  plat::SetDrawLogging(true);
  plat::ClearDrawLog();
  draw();
  std::vector<plat::DrawRecord> out = plat::DrawLog();
  plat::ClearDrawLog();
  plat::SetDrawLogging(false);
  return out;
}

// A sprite quad as the caller gave it: destination, source in texels of a side-wide
// sheet, colour.
struct SpriteQuad {
  int dx, dy, dw, dh;
  int sx, sy, sw, sh;
  uint32_t color;
  bool operator==(const SpriteQuad&) const = default;
};
std::ostream& operator<<(std::ostream& o, const SpriteQuad& q) {
  return o << "dst(" << q.dx << "," << q.dy << " " << q.dw << "x" << q.dh << ") src(" << q.sx << "," << q.sy << " "
           << q.sw << "x" << q.sh << ") colour " << std::hex << q.color << std::dec;
}

// An unrotated quad: corners top-left, top-right, bottom-left, bottom-right, the near
// edges half a pixel out.
SpriteQuad Unrotated(const plat::DrawRecord& r, int side) {
  return SpriteQuad{int(std::lround(r.x[0] + 0.5)), int(std::lround(r.y[0] + 0.5)),
                    int(std::lround(r.x[1] - r.x[0] - 0.5)), int(std::lround(r.y[2] - r.y[0] - 0.5)),
                    int(std::lround(r.u[0] * side)),       int(std::lround(r.v[0] * side)),
                    int(std::lround((r.u[1] - r.u[0]) * side)), int(std::lround((r.v[2] - r.v[0]) * side)),
                    r.color[0]};
}

class EffectTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!gDx.initialised) gDx.Init(nullptr, nullptr);
  }
  void SetUp() override {
    gDx.BeginFrame();
    auto grey = [](int x, int y) { return uint32_t(0x400000 + x * 256 + y); };
    dir.Write("data/battle/battleobject05", testutil::MakeBmp(128, 128, 24, grey));
    dir.Write("data/battle/battleobject27", testutil::MakeBmp(64, 64, 24, grey));
  }
  void TearDown() override {
    if (head) head->FreeList();
    head = nullptr;
    FreeTextureCache();
  }
  CBattleEffect* Add(int sprite, int x, int y, double vx, double vy, int kind, int param) {
    return CBattleEffect::Spawn(&head, sprite, x, y, vx, vy, kind, param);
  }
  // Ticks until the list is empty, at most `limit`.
  int TicksToEnd(int limit) {
    int n = 0;
    while (head && n < limit) {
      head = head->UpdateAll();
      ++n;
    }
    return n;
  }

  testutil::TempDir dir;
  CBattleEffect* head = nullptr;
};

TEST_F(EffectTest, EachKindEndsInTheTickItsAgePassesItsLimit) {
  struct Case {
    int kind;
    int lastAge;  // the last age at which it is still in the list
  };
  const Case cases[] = {{0, 128}, {1, 255}, {2, 128}, {3, 432}, {4, 432},  {5, 510},
                        {6, 255}, {8, 1020}, {9, 64}, {10, 2040}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Add(kSheet, 100, 200, 0.0, 0.0, c.kind, 4 * 10);
    for (int t = 0; t < c.lastAge; ++t) head = head->UpdateAll();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->age, c.lastAge);
    head = head->UpdateAll();
    EXPECT_EQ(head, nullptr);
  }
}

TEST_F(EffectTest, UpdraftEndsOnlyAboveTheTopWhateverItsAge) {
  // Rising one pixel a tick from y 100: still there at y 0, gone at y -1.
  Add(kSheet, 320, 100, 0.0, -1.0, EFFECT_UPDRAFT, 0);
  EXPECT_EQ(TicksToEnd(100000), 101);

  // Never rising, it outlives every other kind.
  Add(kSheet, 320, 100, 0.0, 0.0, EFFECT_UPDRAFT, 0);
  EXPECT_EQ(TicksToEnd(5000), 5000);
  EXPECT_NE(head, nullptr);
}

TEST_F(EffectTest, UnknownKindsStayWithoutMotionOfTheirOwnAndDrawNothing) {
  for (int kind : {11, -1, 1000}) {
    SCOPED_TRACE(kind);
    Add(kSheet, 300, 100, 0.25, -0.5, kind, 123);
    for (int t = 0; t < 4000; ++t) head = head->UpdateAll();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->age, 4000);
    EXPECT_DOUBLE_EQ(head->x, 300 + 0.25 * 4000);
    EXPECT_DOUBLE_EQ(head->y, 100 - 0.5 * 4000);
    EXPECT_TRUE(Logged([&] { head->DrawAll(0, 0); }).empty());
    head->FreeList();
    head = nullptr;
  }
}

TEST_F(EffectTest, MotionByKind) {
  // Straight kinds add their velocity each tick.
  CBattleEffect* e = Add(kSheet, 10, 20, 1.5, -0.25, EFFECT_FRAMES, 0);
  for (int t = 0; t < 8; ++t) head = head->UpdateAll();
  EXPECT_DOUBLE_EQ(e->x, 22.0);
  EXPECT_DOUBLE_EQ(e->y, 18.0);
  head->FreeList();
  head = nullptr;

  // The sway of kind 4 uses the age after the tick's increment, the whole-number
  // phase param / 1024 and the size (param / 4) mod 256.
  const int param = 300 * 1024 + 4 * 12 + 3;  // phase 300, size 12, cell 3
  e = Add(kSheet, 500, 0, -2.0, 0.0, EFFECT_SWAY, param);
  double x = 500;
  for (int age = 1; age <= 5; ++age) {
    head = head->UpdateAll();
    x += -2.0;
    x += std::sin((300 + age) / 256.0 - 1.0) * 12 * 0.2;
    EXPECT_DOUBLE_EQ(e->x, x) << age;
  }
  head->FreeList();
  head = nullptr;

  // Kind 7 is pulled toward x 320 after its move, with 3 % drag.
  e = Add(kSheet, 420, 300, 0.0, -1.0, EFFECT_UPDRAFT, 0);
  head = head->UpdateAll();
  EXPECT_DOUBLE_EQ(e->x, 420.0);
  EXPECT_DOUBLE_EQ(e->vx, (100 * -0.01) * 0.97);
  head = head->UpdateAll();
  EXPECT_DOUBLE_EQ(e->x, 420.0 - 0.97);
  EXPECT_DOUBLE_EQ(e->vx, (-0.97 + (100 - 0.97) * -0.01) * 0.97);
  EXPECT_DOUBLE_EQ(e->y, 298.0);
}

TEST_F(EffectTest, EndedNodesLeaveAndTheOthersKeepTheirOrder) {
  CBattleEffect* ring1 = Add(kSheet, 0, 0, 0, 0, EFFECT_RING_OUT, 10);  // ends after age 64
  CBattleEffect* frames = Add(kSheet, 1, 0, 0, 0, EFFECT_FRAMES, 0);    // 128
  CBattleEffect* ring2 = Add(kSheet, 2, 0, 0, 0, EFFECT_RING_OUT, 10);
  CBattleEffect* pillar = Add(kSheet, 3, 0, 0, 0, EFFECT_PILLAR, 10);   // 255
  CBattleEffect* ring3 = Add(kSheet, 4, 0, 0, 0, EFFECT_RING_OUT, 10);
  EXPECT_EQ(ListOf(head), (std::vector<const CBattleEffect*>{ring1, frames, ring2, pillar, ring3}));

  for (int t = 0; t < 64; ++t) head = head->UpdateAll();
  EXPECT_EQ(ListOf(head).size(), 5u);
  head = head->UpdateAll();  // the head and two others go in the same tick
  EXPECT_EQ(ListOf(head), (std::vector<const CBattleEffect*>{frames, pillar}));
  EXPECT_EQ(pillar->next, nullptr);

  // A node added now goes behind the survivors.
  CBattleEffect* late = Add(kSheet, 5, 0, 0, 0, EFFECT_FRAMES, 0);
  EXPECT_EQ(ListOf(head), (std::vector<const CBattleEffect*>{frames, pillar, late}));
  for (int t = 65; t < 129; ++t) head = head->UpdateAll();
  EXPECT_EQ(ListOf(head), (std::vector<const CBattleEffect*>{pillar, late}));
  EXPECT_EQ(TicksToEnd(1000), 255 - 129 + 1);
}

TEST_F(EffectTest, CatchingUpManyTicksAtOnceMatchesTickingOneByOne) {
  // Two lists of the same effects: one ticked one by one, the other brought up to a
  // clock now and then, in uneven steps, effects joining both along the way (after
  // the tail the catch-up answers). Every kind, with motion that rounds (thirds),
  // the sway's sine and the updraft's pull.
  struct Spawned {
    int at;  // the tick after which it joins
    int x, y;
    double vx, vy;
    int kind, param;
  };
  const Spawned spawns[] = {
      {0, 10, 20, 1.0 / 3, -0.1, EFFECT_FRAMES, 0},         {0, 500, 0, -2.0, 0.7, EFFECT_SWAY, 300 * 1024 + 51},
      {0, 420, 300, 0.0, -1.0 / 3, EFFECT_UPDRAFT, 1},       {0, 7, 7, 0.01, 0.03, EFFECT_SNOWFLAKE, 9},
      {5, 100, 100, 0.0, 0.0, EFFECT_RING_OUT, 20},          {5, 0, 0, 0.2, 0.1, 77, 0},
      {40, 300, -200, 0.0, 0.146, EFFECT_SNOWFLAKE, 12},     {64, 30, 40, -0.7, 0.9, EFFECT_SPIN, 44},
      {64, 200, 200, 0.0, 0.0, EFFECT_PILLAR, 16},           {130, 50, 60, 0.3, 0.3, EFFECT_STAR, 2},
      {300, 320, 192, 0.0, 0.0, EFFECT_RING_IN, 0},          {301, 320, 192, 0.0, 0.0, EFFECT_BURST, 0},
      {700, -100, 480, 0.05, -0.9, EFFECT_UPDRAFT, 3},       {900, 0, 250, 0.0, 0.0, EFFECT_BAND, 0x00FF0000},
  };
  const int syncs[] = {1, 2, 3, 40, 41, 64, 129, 130, 300, 301, 302, 500, 700, 1500, 2100, 2600};
  CBattleEffect* lazy = nullptr;
  CBattleEffect* tail = nullptr;
  size_t next = 0;
  int clock = 0;
  auto join = [&](int tick) {
    for (; next < std::size(spawns) && spawns[next].at == tick; ++next) {
      const Spawned& e = spawns[next];
      Add(kSheet, e.x, e.y, e.vx, e.vy, e.kind, e.param);
      CBattleEffect* made =
          CBattleEffect::Spawn(&lazy, kSheet, e.x, e.y, e.vx, e.vy, e.kind, e.param, clock, tail);
      ASSERT_NE(made, nullptr);
      tail = made;
    }
  };
  join(0);
  for (int sync : syncs) {
    while (clock < sync) {
      ++clock;
      if (head) head = head->UpdateAll();
      join(clock);  // after this tick: both lists get it moved to the current clock
    }
    SCOPED_TRACE(sync);
    if (lazy) lazy = lazy->CatchUpAll(clock, &tail);
    std::vector<const CBattleEffect*> ticked = ListOf(head), caught = ListOf(lazy);
    ASSERT_EQ(caught.size(), ticked.size());
    EXPECT_EQ(tail, caught.empty() ? nullptr : caught.back());
    for (size_t i = 0; i < ticked.size(); ++i) {
      EXPECT_EQ(caught[i]->kind, ticked[i]->kind);
      EXPECT_EQ(caught[i]->age, ticked[i]->age);
      EXPECT_EQ(caught[i]->x, ticked[i]->x);  // bit for bit, not nearly
      EXPECT_EQ(caught[i]->y, ticked[i]->y);
      EXPECT_EQ(caught[i]->vx, ticked[i]->vx);
    }
  }
  // By the end the updrafts have risen above the top, inside a catch-up, and only
  // the kind that never ends is left.
  ASSERT_EQ(ListOf(lazy).size(), 1u);
  EXPECT_EQ(lazy->kind, 77);
  lazy->FreeList();
}

TEST_F(EffectTest, SpawnDropsEffectsOutsideTheFieldAndAppendsTheRest) {
  struct Case {
    int x;
    bool made;
  };
  const Case cases[] = {{-160, false}, {-159, true}, {0, true}, {799, true}, {800, false}, {100000, false}};
  std::vector<int> made;
  for (const Case& c : cases) {
    CBattleEffect* e = Add(kSheet, c.x, 7, 0.5, 0.25, EFFECT_FRAMES, 9);
    EXPECT_EQ(e != nullptr, c.made) << c.x;
    if (c.made) made.push_back(c.x);
  }
  std::vector<int> xs;
  for (const CBattleEffect* e : ListOf(head)) {
    xs.push_back(int(e->x));
    EXPECT_EQ(e->y, 7);
    EXPECT_EQ(e->vx, 0.5);
    EXPECT_EQ(e->vy, 0.25);
    EXPECT_EQ(e->age, 0);
    EXPECT_EQ(e->param, 9);
  }
  EXPECT_EQ(xs, made);
}

TEST_F(EffectTest, OneNumberSharesOneTextureAndFreeingDropsTheReferences) {
  CBattleEffect* a = Add(kSheet, 0, 0, 0, 0, EFFECT_FRAMES, 0);
  CBattleEffect* b = Add(kSheet, 0, 0, 0, 0, EFFECT_SPIN, 0);
  CBattleEffect* c = Add(kFlake, 0, 0, 0, 0, EFFECT_SNOWFLAKE, 8);
  CBattleEffect* none = Add(kMissing, 0, 0, 0, 0, EFFECT_FRAMES, 0);
  ASSERT_NE(a->sprite.Entry(), nullptr);
  EXPECT_EQ(a->sprite.Entry(), b->sprite.Entry());
  EXPECT_EQ(a->sprite.Entry()->refCount, 2);
  EXPECT_NE(c->sprite.Entry(), a->sprite.Entry());
  EXPECT_STREQ(a->sprite.Entry()->name, "data\\battle\\battleobject05");
  EXPECT_EQ(none->sprite.Entry(), nullptr);
  EXPECT_TRUE(Logged([&] { none->DrawAll(0, 0); }).empty());

  CTextureEntry* sheet = a->sprite.Entry();
  CTextureEntry* flake = c->sprite.Entry();
  head->FreeList();
  head = nullptr;
  EXPECT_EQ(sheet->refCount, 0);
  EXPECT_EQ(flake->refCount, 0);
}

TEST_F(EffectTest, SpritesDrawnByKind) {
  struct Case {
    const char* what;
    int sprite, kind, param, age;
    int side;  // the picture's side, for texture coordinates
    std::vector<SpriteQuad> quads;
  };
  // The anchor (200.9, -20.9) with the scroll (-30, 10) lands on (230, -30).
  const Case cases[] = {
      {"frames: first", kSheet, 0, 0, 0, 128, {{230, -30, 64, 64, 0, 0, 64, 64, 0xFFFFFFFF}}},
      {"frames: second", kSheet, 0, 0, 32, 128, {{230, -30, 64, 64, 64, 0, 64, 64, 0xFFFFFFFF}}},
      {"frames: third", kSheet, 0, 0, 95, 128, {{230, -30, 64, 64, 0, 64, 64, 64, 0xFFFFFFFF}}},
      {"frames: fourth", kSheet, 0, 0, 127, 128, {{230, -30, 64, 64, 64, 64, 64, 64, 0xFFFFFFFF}}},
      {"pillar: foot, then the column above",
       kSheet,
       1,
       12,
       55,
       128,
       {{218, -42, 24, 12, 0, 64, 128, 64, 0xC8FFFFFF}, {218, -522, 24, 480, 0, 0, 128, 64, 0xC8FFFFFF}}},
      {"ring closing in", kSheet, 5, 0, 500, 128, {{206, -54, 48, 48, 0, 0, 128, 128, 0xFAFFFFFF}}},
      {"burst, alpha growing", kSheet, 6, 0, 10, 128, {{190, -70, 80, 80, 0, 0, 128, 128, 0x8AFF4000}}},
      {"burst, alpha capped", kSheet, 6, 0, 200, 128, {{-570, -830, 1600, 1600, 0, 0, 128, 128, 0xFFFF4000}}},
      {"updraft piece", kSheet, 7, 4 * 9 + 2, 3, 128, {{230, -30, 16, 16, 0, 64, 64, 64, 0xFF80FF00}}},
      {"ring growing to its radius", kSheet, 9, 100, 32, 128, {{180, -80, 100, 100, 0, 0, 128, 128, 0x80FFFFFF}}},
      {"snowflake", kFlake, 10, 11, 800, 64, {{230, -30, 11, 11, 0, 0, 64, 64, 0x9BFFFFFF}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CBattleEffect e;
    e.Set(c.sprite, 0, 0, 0, 0, c.kind, c.param);
    e.x = 200.9;
    e.y = -20.9;
    e.age = c.age;
    auto log = Logged([&] { e.DrawAll(-30, 10); });
    ASSERT_EQ(log.size(), c.quads.size());
    for (size_t i = 0; i < log.size(); ++i) {
      EXPECT_EQ(log[i].texture, e.sprite.GetTexture());
      EXPECT_EQ(Unrotated(log[i], c.side), c.quads[i]) << i;
    }
  }
}

TEST_F(EffectTest, TurningPiecesByKind) {
  struct Case {
    const char* what;
    int kind, param, age;
    int cellX, cellY, cell;  // source corner and size
    int size;
    uint32_t color;
    double angle;
  };
  const Case cases[] = {
      {"spin, cell 1, steady alpha", 3, 4 * 20 + 1, 256, 64, 0, 64, 20, 0xB0FFFFFF, 4.0},
      {"spin, fading after 256", 3, 4 * 20 + 1, 257, 64, 0, 64, 20, 0xAFFFFFFF, 257 / 64.0},
      {"spin, size taken mod 256", 3, 4 * (256 + 40) + 2, 100, 0, 64, 64, 40, 0xB0FFFFFF, 100 / 64.0},
      {"sway, cell 3", 4, 77 * 1024 + 4 * 16 + 3, 400, 64, 64, 64, 16, 0x20FFFFFF, 400 / 64.0},
      {"star, 32-pixel cell 3", 8, 3, 400, 32, 32, 32, 32, 0x9BFFFFFF, 400 / 32.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CBattleEffect e;
    e.Set(kSheet, 150, 90, 0, 0, c.kind, c.param);
    e.age = c.age;
    auto log = Logged([&] { e.DrawAll(50, -10); });
    ASSERT_EQ(log.size(), 1u);
    const plat::DrawRecord& r = log[0];
    EXPECT_EQ(r.texture, e.sprite.GetTexture());
    EXPECT_EQ(r.color[0], c.color);
    // Source cell.
    EXPECT_NEAR(r.u[0] * 128, c.cellX, 1e-3);
    EXPECT_NEAR(r.v[0] * 128, c.cellY, 1e-3);
    EXPECT_NEAR((r.u[3] - r.u[0]) * 128, c.cell, 1e-3);
    EXPECT_NEAR((r.v[3] - r.v[0]) * 128, c.cell, 1e-3);
    // Turned about the centre of the size × size square at (100, 100).
    const double cx = (r.x[0] + r.x[3]) / 2, cy = (r.y[0] + r.y[3]) / 2;
    EXPECT_NEAR(cx, 100 + c.size / 2.0 - 0.5, 1e-3);
    EXPECT_NEAR(cy, 100 + c.size / 2.0 - 0.5, 1e-3);
    EXPECT_NEAR(std::hypot(r.x[1] - r.x[0], r.y[1] - r.y[0]), c.size, 1e-3);
    const double turned = std::atan2(-(r.y[1] - r.y[0]), r.x[1] - r.x[0]);
    EXPECT_NEAR(std::remainder(turned - c.angle, 2 * M_PI), 0.0, 1e-4);
  }
}

TEST_F(EffectTest, BandIsOpaqueAtItsLineAndClearAtItsEdgesWithoutAPicture) {
  CBattleEffect e;
  e.Set(-1, 0, 300, 0, 0, EFFECT_BAND, 0xFFFFE0);
  EXPECT_EQ(e.sprite.Entry(), nullptr);
  e.age = 120;  // half height 64
  auto log = Logged([&] { e.DrawAll(-50, 20); });
  ASSERT_EQ(log.size(), 2u);
  struct Expect {
    float top, bottom;
    uint32_t upper, lower;
  };
  // Line at screen y 280; the near edges sit half a pixel out.
  const Expect want[2] = {{215.5f, 280.f, 0x00FFFFE0, 0xFFFFFFE0}, {279.5f, 344.f, 0xFFFFFFE0, 0x00FFFFE0}};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(log[i].texture, nullptr);
    EXPECT_FLOAT_EQ(log[i].x[0], -0.5f);
    EXPECT_FLOAT_EQ(log[i].x[1], 640.f);
    EXPECT_FLOAT_EQ(log[i].y[0], want[i].top);
    EXPECT_FLOAT_EQ(log[i].y[2], want[i].bottom);
    EXPECT_EQ(log[i].color[0], want[i].upper);
    EXPECT_EQ(log[i].color[1], want[i].upper);
    EXPECT_EQ(log[i].color[2], want[i].lower);
    EXPECT_EQ(log[i].color[3], want[i].lower);
  }

  // On the screen: the line's own row is opaque yellow, the rows at the edges all but clear.
  gDx.BeginFrame();
  e.DrawAll(-50, 20);
  const plat::Surface& back = *gDx.backBuffer.surface;
  auto px = [&](int x, int y) { return back.pixels[size_t(y) * 640 + x]; };
  const uint32_t line = px(320, 280);
  EXPECT_GE(line >> 24, 0xF0u);
  EXPECT_GE((line >> 16) & 255, 0xF0u);
  EXPECT_GE((line >> 8) & 255, 0xF0u);
  EXPECT_NEAR(double(line & 255), 0xE0 * (line >> 24) / 255.0, 2.0);
  EXPECT_LT(px(320, 216) >> 24, 8u);
  EXPECT_LT(px(320, 343) >> 24, 8u);
  EXPECT_EQ(px(320, 214), 0u);
  EXPECT_EQ(px(320, 345), 0u);
}

TEST_F(EffectTest, ListDrawsInOrderAndScreenPositionsTruncateTowardZero) {
  // -10.7 truncates to -10 (not -11), then the scroll is taken off.
  Add(kSheet, 0, 0, 0, 0, EFFECT_FRAMES, 0)->x = -10.7;
  Add(kSheet, 0, 0, 0, 0, EFFECT_UPDRAFT, 0)->y = 40.99;
  Add(kSheet, 0, 0, 0, 0, 11, 0);
  Add(kFlake, 0, 0, 0, 0, EFFECT_SNOWFLAKE, 6);
  auto log = Logged([&] { head->DrawAll(3, -2); });
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(Unrotated(log[0], 128).dx, -13);
  EXPECT_EQ(Unrotated(log[0], 128).dw, 64);
  EXPECT_EQ(Unrotated(log[1], 128).dy, 42);
  EXPECT_EQ(Unrotated(log[1], 128).dw, 16);
  EXPECT_EQ(Unrotated(log[2], 64).dw, 6);
}

}  // namespace

// Weather particles: the spawners' fill and top-up, screen-bound movement
// against the camera, wrapping and removal, drawing, and the field's list.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "field/weather.h"
#include "tests/field/field_fixture.h"

namespace {

using fieldtest::FieldWorld;
using fieldtest::Logged;

// Collects the particles in list order; a null head gives an empty vector. The pointers are
// borrowed, so those of particles removed by a later move must not be followed.
std::vector<const CWeatherParticle*> ListOf(const CWeatherParticle* head) {
  std::vector<const CWeatherParticle*> out;
  for (const CWeatherParticle* p = head; p; p = p->next) out.push_back(p);
  return out;
}

class WeatherTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { fieldtest::InitGraphics(); }
  void SetUp() override {
    w.state->autoSave = 0;
    w.WriteMap(1, 40, 30);
    w.Load(1, 20, 15);  // camera (336, 256)
  }
  FieldWorld w;
  // Must stay declared after w, since members are initialised in declaration order and this binds
  // to w's field. It also relies on Load in SetUp keeping the same CField object.
  CField& f = *w.field;
};

TEST_F(WeatherTest, FirstCallFillsTheScreenThenOneAtATime) {
  struct Case {
    int kind, count;
    // Speed factors for the first fill and for later single particles; they differ for kind 3
    // alone, so the two paths need separate expectations.
    double fill, topUp;
  };
  const Case cases[] = {{1, 50, 0.01, 0.01}, {2, 80, 0.013, 0.013}, {3, 100, 0.018, 0.016}, {4, 150, 0.02, 0.02}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    if (f.particles) f.particles->FreeList();
    // An empty list is what triggers the full fill, and the pointer would otherwise still lead to
    // the freed particles of the previous case.
    f.particles = nullptr;
    f.weatherKind = c.kind;
    const int frames = f.weatherFrames;

    // The random numbers of the first particle: size, fall, y, x.
    std::srand(77);
    // Each draw is its own statement because the order in which rand() is called decides which
    // number goes where. The size is 5 to 14. With size 10, a second draw of 15 and factor 0.01,
    // the fall is (100 + 15) * 0.01 = 1.15 per step.
    const int size = std::rand() % 10 + 5;
    const double vy = (size * 10 + std::rand() % 30) * c.fill;
    const int y = std::rand() % 480 + 256;
    const int x = std::rand() % 640;
    // Seeding again with the same value replays the sequence, so the spawner receives the numbers
    // just computed.
    std::srand(77);
    f.UpdateWeather();
    EXPECT_EQ(f.weatherFrames, frames + 1);
    auto list = ListOf(f.particles);
    ASSERT_EQ(int(list.size()), c.count);
    EXPECT_EQ(list[0]->size, size);
    EXPECT_DOUBLE_EQ(list[0]->vy, vy);
    EXPECT_EQ(list[0]->x, x);
    EXPECT_EQ(list[0]->y, y);
    for (const CWeatherParticle* p : list) {
      EXPECT_EQ(p->kind, c.kind);
      EXPECT_GE(p->size, 5);
      EXPECT_LE(p->size, 14);
      EXPECT_GE(p->y, 256);
      EXPECT_LT(p->y, 256 + 480);
      EXPECT_EQ(p->vx, 0);
    }

    f.UpdateWeather();
    EXPECT_EQ(ListOf(f.particles).size(), list.size()) << "full: nothing added";

    // One missing: one new particle at the top of the view.
    CWeatherParticle* last = f.particles;
    while (last->next->next) last = last->next;
    // The walk stops at the second-last particle, so this deletes the tail. It needs at least two
    // particles in the list, and the smallest count is 50. The link must then be cleared, or the
    // spawner would walk into freed memory.
    delete last->next;
    last->next = nullptr;
    std::srand(5);
    const int s2 = std::rand() % 10 + 5;
    const double vy2 = (s2 * 10 + std::rand() % 30) * c.topUp;
    // No y is drawn here: a topped-up particle starts at the camera's top edge, 256. An extra
    // rand() call for y would shift x to the wrong number.
    const int x2 = std::rand() % 640;
    std::srand(5);
    f.UpdateWeather();
    list = ListOf(f.particles);
    ASSERT_EQ(int(list.size()), c.count);
    EXPECT_EQ(list.back()->y, 256);
    EXPECT_EQ(list.back()->x, x2);
    EXPECT_DOUBLE_EQ(list.back()->vy, vy2);
  }
}

TEST_F(WeatherTest, NewKindTopsUpCountingTheOldParticles) {
  f.weatherKind = 1;
  f.UpdateWeather();
  f.weatherKind = 2;
  // The list is not empty, so there is no second fill although kind 2 wants 80: the 50 old
  // particles count towards that, and one call adds one. Kind 0 afterwards neither adds nor
  // removes any here.
  f.UpdateWeather();
  auto list = ListOf(f.particles);
  ASSERT_EQ(list.size(), 51u);
  EXPECT_EQ(list[49]->kind, 1);
  EXPECT_EQ(list[50]->kind, 2);
  f.weatherKind = 0;
  f.UpdateWeather();
  EXPECT_EQ(ListOf(f.particles).size(), 51u);
}

TEST(WeatherParticleTest, MovesAgainstTheCameraWrapsAndFallsOut) {
  struct Case {
    int size;
    double x, y, vx, vy;
    int camFromX, camFromY, camX, camY;
    double toX, toY;  // NAN: removed
  };
  // Wrapping uses a period of screen size plus particle size, 650 across and 490 down for size 10.
  // So -11 becomes 639, -700 needs two periods to reach 600, and 651.7 is cut to 651 and leaves 1.
  // Going up past the top, -15 comes back at 475.
  const Case cases[] = {
      {10, 100, 100, 0, 0, 50, 0, 54, 0, 96, 100},     // the camera moved right by 4
      {10, 100, 100, 0, 1.5, 50, 40, 50, 30, 100, 111.5},
      {10, -10, 100, -1, 0, 0, 0, 0, 0, 639, 100},     // left past -size: back in at the right
      {10, -700, 100, 0, 0, 0, 0, 0, 0, 600, 100},
      {10, 640, 100, 11.7, 0, 0, 0, 0, 0, 1, 100},     // right past 650: wrapped by truncation
      {10, 100, -15, 0, 0, 0, 0, 0, 0, 100, 475},
      {14, 100, 491, 0, 1, 0, 0, 0, 0, 100, 492},      // 492 stays under the limit 494
      {10, 100, 491, 0, 1, 0, 0, 0, 0, 100, NAN},      // and passes 490
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " size " << c.size);
    CWeatherParticle* head = nullptr;
    CWeatherParticle* p = CWeatherParticle::Append(&head, 0, 0, 0, c.vx, c.vy, 1, c.size);
    p->x = c.x;
    p->y = c.y;
    // A particle moves by the difference between the camera it last saw and the current one, so
    // the old camera is planted by hand: 50 to 54 moves it 4 to the left.
    p->lastCamX = c.camFromX;
    p->lastCamY = c.camFromY;
    // The result must be stored, because the head itself may be removed; when the last particle
    // goes, it is null.
    head = head->UpdateAll(0, c.camX, c.camY);
    if (std::isnan(c.toY)) {
      EXPECT_EQ(head, nullptr);
      continue;
    }
    ASSERT_EQ(head, p);
    EXPECT_DOUBLE_EQ(p->x, c.toX);
    EXPECT_DOUBLE_EQ(p->y, c.toY);
    EXPECT_EQ(p->age, 1);
    EXPECT_EQ(p->lastCamX, c.camX);
    head->FreeList();
  }
}

TEST(WeatherParticleTest, SwayIsJitterPlusACommonWave) {
  const int frame = 300;
  for (int kind = 1; kind <= 4; ++kind) {
    SCOPED_TRACE(kind);
    CWeatherParticle* head = nullptr;
    CWeatherParticle::Append(&head, 0, 100, 100, 0, 0, kind, 12);
    std::srand(3);
    // The jitter runs from -0.5 to 0.49 per particle, while the sine depends on the frame alone
    // and so pushes particles of one kind the same way. At frame 300 it is sin(2.5), about 0.6;
    // for kind 4 that gives 0.6 * 8 * 1.2, about 5.7, against a jitter of at most 0.6.
    const double expected = ((std::rand() % 100) * 0.01 - 0.5 + std::sin(frame / 120.0) * WeatherSway(kind)) * 12 * 0.1;
    std::srand(3);
    head = head->UpdateAll(frame, 0, 0);
    EXPECT_DOUBLE_EQ(head->vx, expected);
    head->FreeList();
  }
  // The loop takes its factor from this same function and would follow a changed value, so these
  // literals are what fix it.
  EXPECT_EQ(WeatherSway(1), 1);
  EXPECT_EQ(WeatherSway(2), 2);
  EXPECT_EQ(WeatherSway(3), 6);
  EXPECT_EQ(WeatherSway(4), 8);
}

TEST(WeatherParticleTest, RemovalKeepsTheRestOfTheListInOrder) {
  CWeatherParticle* head = nullptr;
  std::vector<CWeatherParticle*> made;
  // Odd entries start at y 600, beyond the limit of 480 + 10, so two separate particles leave from
  // the middle of the list in one pass.
  for (int i = 0; i < 5; ++i) made.push_back(CWeatherParticle::Append(&head, 0, 10 * i, i % 2 ? 600 : 100, 0, 0, 1, 10));
  made.push_back(CWeatherParticle::Append(&head, 0, 60, 600, 0, 0, 0, 10));  // another kind never leaves
  head = head->UpdateAll(0, 0, 0);
  auto list = ListOf(head);
  EXPECT_EQ(list, (std::vector<const CWeatherParticle*>{made[0], made[2], made[4], made[5]}));
  EXPECT_EQ(head->Count(), 4);
  head->FreeList();
}

TEST(WeatherParticleTest, DrawsScaledAndTranslucent) {
  fieldtest::InitGraphics();
  testutil::TempDir dir;
  // Emptied so that the picture written next is loaded, not an entry cached earlier under the same
  // name. The file has to exist before Append, which already gives the particle its texture.
  FreeTextureCache();
  dir.Write("data\\character\\mapeffect000", testutil::MakeBmp(64, 64, 24, [](int, int) { return 0xFFFFFF; }));
  CWeatherParticle* head = nullptr;
  CWeatherParticle* a = CWeatherParticle::Append(&head, 0, 0, 0, 0, 0, 3, 9);
  a->x = 12.9;
  a->y = -3.5;
  CWeatherParticle::Append(&head, 0, 50, 60, 0, 0, 0, 9);  // not a falling kind: not drawn
  CWeatherParticle::Append(&head, 0, 70, 80, 0, 0, 4, 14);
  ASSERT_NE(a->texture.Entry(), nullptr);
  EXPECT_STREQ(a->texture.Entry()->name, "data\\character\\mapeffect000");
  auto log = Logged([&] { head->DrawAll(); });
  ASSERT_EQ(log.size(), 2u);
  // Positions are truncated toward zero, so 12.9 becomes 12 and -3.5 becomes -3, not -4. The 64
  // pixel picture is scaled to the particle's size, here 9.
  EXPECT_EQ(fieldtest::QuadBox(log[0]), (fieldtest::Box{12, -3, 21, 6}));
  EXPECT_EQ(fieldtest::QuadBox(log[1]), (fieldtest::Box{70, 80, 84, 94}));
  EXPECT_EQ(log[0].color[0], 0xB0FFFFFFu);
  EXPECT_FLOAT_EQ(log[0].u[3], 1.0f);
  head->FreeList();
}

TEST_F(WeatherTest, FieldMovesItsParticlesAndEmptiesTheListWhenTheWeatherStops) {
  f.weatherKind = 1;
  // A single update both spawns and moves: y starts between 256 and 735, and taking off the
  // camera's 256 brings it to 0 to 479 before the fall.
  f.Update();
  ASSERT_EQ(ListOf(f.particles).size(), 50u);
  for (const CWeatherParticle* p : ListOf(f.particles)) {
    EXPECT_LT(p->y, 480 + p->size + 2.0) << "turned into screen positions by the first move";
    EXPECT_EQ(p->lastCamY, 256);
  }
  f.weatherKind = 0;
  f.hiSpeed = true;
  // The slowest particle falls 5 * 10 * 0.01 = 0.5 per step and may need about 970 steps to pass
  // 485. That is more than the 500 updates allowed below, so several iterations per update are
  // needed.
  w.state->hiSpeedRate = 2;
  int frames = 0;
  while (f.particles && frames < 500) {
    f.Update();
    ++frames;
  }
  EXPECT_EQ(f.particles, nullptr);
  // Stopping the weather must not clear the screen at once; the particles already there fall out
  // on their own.
  EXPECT_GT(frames, 10);
}

}  // namespace

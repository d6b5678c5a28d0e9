// The window stack with fixture screens standing in for the real ones: opening,
// the close codes, the close notice and deletion in the draw pass, protected
// windows, press routing, and the dimming layer under the top window.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/game.h"
#include "core/sound_effects.h"
#include "core/window_dispatch.h"
#include "framework/dx_system.h"
#include "platform/draw_log.h"
#include "platform/surface.h"
#include "tests/core/tonvox_recorder.h"

namespace {

// Window types the fixture screens replace. Their names only matter for the
// protected ones (the stack protects by type).
constexpr int kA = WND_MEMBER_LIST;
constexpr int kB = WND_ITEM_LIST;
constexpr int kC = WND_CONFIG;
constexpr int kMain = WND_MAIN_MENU;
constexpr int kTitle = WND_START_MENU;   // protected
constexpr int kPad = WND_PAD_CONFIG;     // protected, takes itself off on BTN_C
constexpr int kFilter = WND_ITEM_FILTER; // shown before its set-up runs
// SetUp and TearDown install and remove the fixture for these types only. A type opened without
// being listed here runs without it, as type 30 does below.
const int kFixtureTypes[] = {kA, kB, kC, kMain, kTitle, kPad, kFilter};

// One call of a screen's input routine. The flag tells a cancel press handed to an unflagged
// window (BTN_Z, false) from the close notice of the draw pass (BTN_Z, true).
struct Delivery {
  int type;
  int button;
  bool closing;  // the window's flag when the button arrived
  bool operator==(const Delivery&) const = default;
};

// Global because the fixture routines receive just the state, the window and a number. liveBuffers
// rises in set-up and falls on each delete, so it must be back at 0 when the stack is empty.
struct Recorder {
  std::vector<Delivery> inputs;
  std::vector<int> draws;  // types, in drawing order
  int setupArgument = 0;
  bool visibleDuringSetup = false;
  int liveBuffers = 0;
  int freedBuffers = 0;
  bool closeOnConfirm = false;  // BTN_C makes the screen close itself with -1
} rec;

// A fixture screen owning one heap buffer, freed on button 5 as every screen must.
void FixtureSetup(CGameState*, CWindow* w, int argument) {
  rec.setupArgument = argument;
  // Read here because OpenWindow shows the window either before or after set-up, depending on the
  // type.
  rec.visibleDuringSetup = w->visible != 0;
  w->buffers[0] = new int(w->type);
  ++rec.liveBuffers;
}

void FixtureDraw(CGameState*, CWindow* w) {
  rec.draws.push_back(w->type);
  // A quad in a colour of its own, to find it in the draw log.
  gDx.FillRect(100, 100, 110, 110, 0xFF000000u | uint32_t(w->type + 1));
}

void FixtureInput(CGameState* s, int button, CWindow* w) {
  rec.inputs.push_back({w->type, button, w->closing != 0});
  if (button == BTN_Z && w->buffers[0]) {
    delete static_cast<int*>(w->buffers[0]);
    // BTN_Z can arrive twice for one window, as a press and as the close notice. Clearing the
    // pointer makes the second one do nothing.
    w->buffers[0] = nullptr;
    --rec.liveBuffers;
    ++rec.freedBuffers;
  }
  if (button == BTN_C && rec.closeOnConfirm) s->CloseWindows(-1);
  // The gamepad screen leaves by unlinking itself and freeing its own record.
  if (button == BTN_C && w->type == kPad && s->topWindow == w) {
    // Unlinked before the delete, so topWindow never points at a freed record. After the delete
    // neither this routine nor its caller may touch w.
    s->topWindow = w->previous;
    if (w->buffers[0]) {
      delete static_cast<int*>(w->buffers[0]);
      --rec.liveBuffers;
    }
    delete w;
  }
}

const WindowOverride kFixture = {FixtureSetup, FixtureDraw, FixtureInput};

class WindowStackTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { gDx.Init(nullptr, nullptr); }
  void SetUp() override {
    rec = Recorder{};
    for (int t : kFixtureTypes) SetWindowOverride(t, &kFixture);
    testutil::ClearSoundCalls();
  }
  void TearDown() override {
    // The stack is emptied while the fixture is still installed, because FixtureInput frees the
    // buffers when the close notice arrives.
    Reset();
    for (int t : kFixtureTypes) SetWindowOverride(t, nullptr);
    plat::SetDrawLogging(false);
    plat::ClearDrawLog();
  }
  // Empties the stack (checking that every screen buffer was freed once) and the records.
  void Reset() {
    // -3 flags protected windows as well, and the draw pass then delivers BTN_Z to each and
    // removes it. The balance is checked before rec is replaced, which wipes the count.
    state->CloseWindows(-3);
    state->DrawWindows();
    EXPECT_EQ(rec.liveBuffers, 0) << "a screen buffer leaked or was freed twice";
    rec = Recorder{};
    testutil::ClearSoundCalls();
  }

  // Opens the types bottom first.
  void Open(const std::vector<int>& types) {
    for (int t : types) state->OpenWindow(t, 0);
  }
  // Types from the bottom up, and which are flagged.
  std::vector<int> Types() const {
    std::vector<int> out;
    for (CWindow* w = state->topWindow; w; w = w->previous) out.insert(out.begin(), w->type);
    return out;
  }
  std::vector<int> Flagged() const {
    std::vector<int> out;
    for (CWindow* w = state->topWindow; w; w = w->previous)
      if (w->closing) out.insert(out.begin(), w->type);
    return out;
  }
  CWindow* Below(int n) const {
    CWindow* w = state->topWindow;
    while (w && n-- > 0) w = w->previous;
    return w;
  }
  // Leaves the buffer counts and closeOnConfirm alone. Zeroing liveBuffers with windows open would
  // drive it negative at the next close and fail the check in Reset.
  void ClearRecords() {
    rec.inputs.clear();
    rec.draws.clear();
    testutil::ClearSoundCalls();
  }

  std::unique_ptr<CGameState> state = std::make_unique<CGameState>();
};

constexpr int kOpenSe = SE_OPEN + 8;    // channels of the effects
constexpr int kCloseSe = SE_CLOSE + 8;

TEST_F(WindowStackTest, OpenLinksInitialisesAndShowsTheNewWindow) {
  CWindow* bottom = state->OpenWindow(kA, 0);
  // These values differ from what a new window starts with, so the checks below tell inherited
  // fields from fresh ones.
  bottom->cursor = 3;
  bottom->mode = 4;
  bottom->params[18] = 9;
  bottom->memberSlot = 2;
  bottom->equipSlot = 1;
  bottom->equipItem = 77;
  testutil::ClearSoundCalls();

  CWindow* top = state->OpenWindow(kB, 42);
  EXPECT_EQ(state->topWindow, top);
  EXPECT_EQ(top->previous, bottom);
  EXPECT_EQ(top->type, kB);
  EXPECT_EQ(top->cursor, 0);
  EXPECT_EQ(top->mode, 0);
  EXPECT_TRUE(std::all_of(std::begin(top->params), std::end(top->params), [](int p) { return p == 0; }));
  EXPECT_EQ(top->memberSlot, 2);  // the equipping context is inherited
  EXPECT_EQ(top->equipSlot, 1);
  EXPECT_EQ(top->equipItem, 77);
  EXPECT_EQ(rec.setupArgument, 42);
  EXPECT_FALSE(rec.visibleDuringSetup);
  EXPECT_TRUE(top->visible);
  EXPECT_FALSE(top->closing);
  EXPECT_EQ(testutil::PlayedChannels(), std::vector<int>{kOpenSe});

  // The bottom window has no context to inherit; the filter is shown before its set-up.
  EXPECT_EQ(bottom->memberSlot, 2);
  state->OpenWindow(kFilter, 1);
  EXPECT_TRUE(rec.visibleDuringSetup);
  // A separate state has an empty stack, so its first window has nothing to inherit and gets -1 in
  // all three fields.
  auto fresh = std::make_unique<CGameState>();
  CWindow* alone = fresh->OpenWindow(kC, 0);
  EXPECT_EQ(alone->memberSlot, -1);
  EXPECT_EQ(alone->equipSlot, -1);
  EXPECT_EQ(alone->equipItem, -1);
  // TearDown empties just the fixture's own state, so this window must be closed here or its
  // buffer would still count as live.
  fresh->CloseWindows(-3);
  fresh->DrawWindows();
}

// CloseWindows only sets flags; removal waits for a draw pass. That is why Flagged can still walk
// the whole stack afterwards, and why each case ends in Reset.
TEST_F(WindowStackTest, CloseCodesFlagTheRightWindows) {
  struct Case {
    const char* name;
    std::vector<int> stack;  // bottom first
    int code;
    std::vector<int> flagged;
    int returnsDepth;  // depth from the top of the returned window, -1 for null
  } cases[] = {
      {"-1 flags the top and returns the one below", {kA, kB, kC}, -1, {kC}, 1},
      {"-1 on the bottom window returns null", {kA}, -1, {kA}, -1},
      {"-1 on a protected top flags nothing", {kA, kTitle}, -1, {}, -1},
      {"-2 flags every window", {kA, kB, kC}, -2, {kA, kB, kC}, -1},
      {"-2 stops at a protected window", {kA, kTitle, kB, kC}, -2, {kB, kC}, -1},
      {"-3 flags protected windows too", {kA, kTitle, kB, kPad}, -3, {kA, kTitle, kB, kPad}, -1},
      {"a type flags what lies above its nearest window", {kMain, kA, kMain, kB, kC}, kMain, {kB, kC}, -1},
      {"a type on top flags nothing", {kA, kMain}, kMain, {}, -1},
      {"a type stops at a protected window", {kMain, kTitle, kA, kB}, kMain, {kA, kB}, -1},
      {"a type not on the stack flags everything", {kA, kB}, kMain, {kA, kB}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.stack);
    CWindow* expected = c.returnsDepth < 0 ? nullptr : Below(c.returnsDepth);
    EXPECT_EQ(state->CloseWindows(c.code), expected);
    EXPECT_EQ(Flagged(), c.flagged);
    Reset();
  }
  EXPECT_EQ(state->CloseWindows(-1), nullptr);  // an empty stack
}

// With another window below, the stack handles the cancel itself: it flags the top and plays the
// close sound. The screen first hears of it in the draw pass, as BTN_Z with its flag set, and is
// then deleted.
TEST_F(WindowStackTest, CancelOnAWindowAboveAnother) {
  Open({kA, kB});
  ClearRecords();

  state->WindowButtonDown(BTN_Z);
  EXPECT_EQ(testutil::PlayedChannels(), std::vector<int>{kCloseSe});
  EXPECT_TRUE(rec.inputs.empty()) << "the flagged window does not see the press";
  EXPECT_EQ(Flagged(), std::vector<int>{kB});

  state->DrawWindows();
  EXPECT_EQ(rec.inputs, (std::vector<Delivery>{{kB, BTN_Z, true}}));
  EXPECT_EQ(rec.draws, std::vector<int>{kA}) << "closed in this pass, so not drawn";
  EXPECT_EQ(Types(), std::vector<int>{kA});
  EXPECT_EQ(rec.freedBuffers, 1);

  ClearRecords();
  state->DrawWindows();
  EXPECT_TRUE(rec.inputs.empty()) << "the notice is delivered once";
}

// A lone window takes a different path: it is flagged first and still handed the press, then the
// draw pass sends the usual notice. Its clean-up must therefore bear a second BTN_Z.
TEST_F(WindowStackTest, CancelOnTheOnlyWindowReachesItTwiceAndFreesOnce) {
  Open({kA});
  ClearRecords();
  state->WindowButtonDown(BTN_Z);
  EXPECT_EQ(rec.inputs, (std::vector<Delivery>{{kA, BTN_Z, true}}));
  EXPECT_TRUE(testutil::PlayedChannels().empty()) << "no close sound from the stack";
  EXPECT_EQ(rec.freedBuffers, 1);

  state->DrawWindows();
  EXPECT_EQ(rec.inputs, (std::vector<Delivery>{{kA, BTN_Z, true}, {kA, BTN_Z, true}}));
  EXPECT_EQ(rec.freedBuffers, 1) << "the second 5 frees nothing";
  EXPECT_EQ(state->topWindow, nullptr);
  EXPECT_TRUE(rec.draws.empty());
}

// The top window gets the press with its flag still clear; flagging follows. One close sound
// covers all three windows, and the draw pass notifies them from the top down.
TEST_F(WindowStackTest, SpaceClosesAllClosableWindowsAfterTheTopSeesIt) {
  Open({kA, kB, kC});
  ClearRecords();
  state->WindowButtonDown(BTN_SPACE);
  EXPECT_EQ(rec.inputs, (std::vector<Delivery>{{kC, BTN_SPACE, false}}));
  EXPECT_EQ(Flagged(), (std::vector<int>{kA, kB, kC}));
  EXPECT_EQ(testutil::PlayedChannels(), std::vector<int>{kCloseSe});

  rec.inputs.clear();
  state->DrawWindows();
  EXPECT_EQ(rec.inputs, (std::vector<Delivery>{{kC, BTN_Z, true}, {kB, BTN_Z, true}, {kA, BTN_Z, true}}));
  EXPECT_EQ(state->topWindow, nullptr);
  EXPECT_EQ(rec.freedBuffers, 3);
}

// The close sound does not prove that something was flagged: with kPad over kA it plays and no
// flag is set, while the title alone stays silent.
TEST_F(WindowStackTest, SpaceAndCancelOnProtectedWindows) {
  struct Case {
    const char* name;
    std::vector<int> stack;
    int button;
    std::vector<Delivery> inputs;
    std::vector<int> flagged;
    std::vector<int> sounds;
  } cases[] = {
      {"space on the title reaches only the title", {kTitle}, BTN_SPACE, {{kTitle, BTN_SPACE, false}}, {}, {}},
      {"space on a protected top flags nothing but sounds", {kA, kPad}, BTN_SPACE,
       {{kPad, BTN_SPACE, false}}, {}, {kCloseSe}},
      {"space stops at a protected window", {kTitle, kA, kB}, BTN_SPACE, {{kB, BTN_SPACE, false}},
       {kA, kB}, {kCloseSe}},
      {"cancel on a protected top goes to the window", {kA, kPad}, BTN_Z, {{kPad, BTN_Z, false}}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.stack);
    ClearRecords();
    state->WindowButtonDown(c.button);
    EXPECT_EQ(rec.inputs, c.inputs);
    EXPECT_EQ(Flagged(), c.flagged);
    EXPECT_EQ(testutil::PlayedChannels(), c.sounds);
    Reset();
  }
}

TEST_F(WindowStackTest, ProtectedWindowSurvivesClosingAndTakesItselfOff) {
  Open({kA, kPad});
  state->CloseWindows(-2);
  // kMain is not on the stack, which would otherwise flag everything, but the protected window on
  // top stops the walk at once, so kA is spared too.
  state->CloseWindows(kMain);
  state->DrawWindows();
  EXPECT_EQ(Types(), (std::vector<int>{kA, kPad}));

  ClearRecords();
  state->WindowButtonDown(BTN_C);  // the gamepad screen unlinks and frees itself
  EXPECT_EQ(Types(), std::vector<int>{kA});
  state->DrawWindows();
  EXPECT_EQ(rec.draws, std::vector<int>{kA});
  EXPECT_EQ(Types(), std::vector<int>{kA});
}

TEST_F(WindowStackTest, PressesReachOnlyTheTopWindowEvenAfterItFlaggedItself) {
  Open({kA, kB});
  // Set after Open and kept by ClearRecords. The first BTN_C flags kB from inside its own input
  // routine; kB stays on top until a draw pass, so the second press still reaches it, now with the
  // flag set.
  rec.closeOnConfirm = true;
  ClearRecords();
  state->WindowButtonDown(BTN_C);
  state->WindowButtonDown(BTN_C);
  EXPECT_EQ(rec.inputs, (std::vector<Delivery>{{kB, BTN_C, false}, {kB, BTN_C, true}}));
  state->DrawWindows();
  EXPECT_EQ(Types(), std::vector<int>{kA});
}

// The draw pass removes flagged windows from the top and stops at the first unflagged one. kC
// shields the flagged kB; once kC is flagged too, one pass removes both, top first.
TEST_F(WindowStackTest, WindowOpenedOverAClosingOneKeepsItUntilItselfCloses) {
  Open({kA, kB});
  state->CloseWindows(-1);  // flags B
  state->OpenWindow(kC, 0);
  ClearRecords();
  state->DrawWindows();
  EXPECT_EQ(Types(), (std::vector<int>{kA, kB, kC}));
  EXPECT_EQ(rec.draws, (std::vector<int>{kA, kB, kC})) << "a flagged window below is still drawn";

  state->WindowButtonDown(BTN_Z);
  ClearRecords();
  state->DrawWindows();
  EXPECT_EQ(rec.inputs, (std::vector<Delivery>{{kC, BTN_Z, true}, {kB, BTN_Z, true}}));
  EXPECT_EQ(Types(), std::vector<int>{kA});
}

TEST_F(WindowStackTest, HiddenWindowsAreNotDrawn) {
  Open({kA, kB, kC});
  Below(1)->visible = 0;
  ClearRecords();
  state->DrawWindows();
  EXPECT_EQ(rec.draws, (std::vector<int>{kA, kC}));
}

// Quads of the draw log as (colour of the first vertex, left, top, right, bottom).
struct Quad {
  uint32_t color;
  float l, t, r, b;
  bool operator==(const Quad&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Quad& q) {
  return o << std::hex << "0x" << q.color << std::dec << " (" << q.l << "," << q.t << ")-(" << q.r << ","
           << q.b << ")";
}
// Vertex 0 is the left top corner and vertex 3 the right bottom one. Records of other kinds are
// skipped.
std::vector<Quad> LoggedQuads() {
  std::vector<Quad> out;
  for (const plat::DrawRecord& d : plat::DrawLog())
    if (d.kind == plat::DrawRecord::kQuad) out.push_back({d.color[0], d.x[0], d.y[0], d.x[3], d.y[3]});
  return out;
}
const Quad kDim = {0x80202000, -0.5f, -0.5f, 640, 480};
// Left and top are logged half a pixel less than asked for, right and bottom unchanged: 100 to 110
// becomes 99.5 to 110.
Quad FixtureQuad(int type) { return {0xFF000000u | uint32_t(type + 1), 99.5f, 99.5f, 110, 110}; }

TEST_F(WindowStackTest, DimmingLayerLiesUnderTheTopWindowOnly) {
  Open({kA, kB, kC});
  state->CloseWindows(-1);
  plat::SetDrawLogging(true);
  gDx.BeginFrame();
  plat::ClearDrawLog();
  state->DrawWindows();  // C closes; A and B remain
  // Quads are in drawing order: kA lies under the layer and is dimmed, while kB is drawn over it.
  EXPECT_EQ(LoggedQuads(), (std::vector<Quad>{FixtureQuad(kA), kDim, FixtureQuad(kB)}));

  state->CloseWindows(-1);
  plat::ClearDrawLog();
  state->DrawWindows();
  EXPECT_EQ(LoggedQuads(), (std::vector<Quad>{kDim, FixtureQuad(kA)}));

  state->CloseWindows(-1);
  plat::ClearDrawLog();
  state->DrawWindows();
  EXPECT_TRUE(LoggedQuads().empty()) << "no window left: not even the dimming layer";
  gDx.EndFrame();
}

TEST_F(WindowStackTest, FrameFillsOuterAndInnerAndLeavesTheInnerRectangle) {
  plat::SetDrawLogging(true);
  gDx.BeginFrame();
  plat::ClearDrawLog();
  Rect r{10, 20, 50, 40};
  state->DrawFrame(&r);
  // DrawFrame changes the rectangle it is given, moving each side in by 2: left 10 becomes 12 and
  // right 50 becomes 48.
  EXPECT_EQ(r.left, 12);
  EXPECT_EQ(r.top, 22);
  EXPECT_EQ(r.right, 48);
  EXPECT_EQ(r.bottom, 38);
  // The outer colour fills the full area first and the inner one goes over it, so the border is
  // what stays uncovered.
  EXPECT_EQ(LoggedQuads(), (std::vector<Quad>{{0xFF808060, 9.5f, 19.5f, 50, 40}, {0xFFFFFFC0, 11.5f, 21.5f, 48, 38}}));

  // What the player sees: a 2 px border around the light inside.
  plat::Surface* fb = gDx.backBuffer.Get();
  ASSERT_NE(fb, nullptr);
  // Right and bottom are exclusive: x 47 is the last inner column, 48 and 49 are border, and 50 is
  // outside, where the pixel must still be 0.
  struct Pixel {
    int x, y;
    uint32_t argb;
  } pixels[] = {{10, 20, 0xFF808060}, {11, 30, 0xFF808060}, {12, 22, 0xFFFFFFC0}, {47, 37, 0xFFFFFFC0},
                {48, 37, 0xFF808060}, {49, 39, 0xFF808060}, {50, 30, 0x00000000}, {30, 40, 0x00000000}};
  for (const Pixel& p : pixels) {
    SCOPED_TRACE(testing::Message() << "pixel " << p.x << "," << p.y);
    EXPECT_EQ(fb->Row(p.y)[p.x], p.argb);
  }
  gDx.EndFrame();
}

TEST_F(WindowStackTest, UnknownTypeDrawsNothingIgnoresInputAndCloses) {
  Open({kA});
  // Type 30 has no fixture behind it. The stack still links it and, on BTN_Z, flags and removes it
  // like the rest, since kA lies below.
  CWindow* w = state->OpenWindow(30, 5);
  EXPECT_EQ(w->type, 30);
  ClearRecords();
  state->WindowButtonDown(BTN_C);
  state->DrawWindows();
  EXPECT_EQ(rec.draws, std::vector<int>{kA});
  EXPECT_TRUE(rec.inputs.empty());
  state->WindowButtonDown(BTN_Z);
  state->DrawWindows();
  EXPECT_EQ(Types(), std::vector<int>{kA});
}

TEST(WindowTableTest, FortySixTypesFourProtectedTwoWithoutInput) {
  int types = 0;
  std::vector<int> protectedTypes, withoutInput;
  // The range includes negative and large numbers, for which the lookup must answer null rather
  // than read out of bounds.
  for (int type = -4; type < 200; ++type) {
    const WindowRoutines* r = FindWindowRoutines(type);
    if (!r) continue;
    ++types;
    EXPECT_NE(r->draw, nullptr) << r->name;
    if (r->isProtected) protectedTypes.push_back(type);
    // A null input routine is allowed for the two types listed below, so it has to be checked
    // before a call; draw must be set for each type found.
    if (!r->input) withoutInput.push_back(type);
  }
  EXPECT_EQ(types, 46);
  EXPECT_EQ(protectedTypes, (std::vector<int>{WND_START_MENU, WND_JOIN_REPLACE, WND_NAME_ENTRY, WND_PAD_CONFIG}));
  EXPECT_EQ(withoutInput, (std::vector<int>{WND_EQUIPPABLE, WND_SLOT_INFO}));
}

// Through the game object: a window freezes the scene until the draw pass has
// removed it, and presses go to the window instead of the scene.
TEST(GameWindowTest, ClosedWindowStaysOnTopUntilTheNextDraw) {
  gDx.Init(nullptr, nullptr);
  CGameState& s = gGame.state;
  std::vector<int> seen;
  // The lambda captures nothing and reaches seen through this static pointer, which must be set
  // before the window gets input.
  static std::vector<int>* sink = nullptr;
  sink = &seen;
  static const WindowOverride kSeen = {nullptr, nullptr,
                                       [](CGameState*, int button, CWindow*) { sink->push_back(button); }};
  SetWindowOverride(kA, &kSeen);

  s.OpenWindow(kA, 0);
  gGame.ButtonDown(BTN_C);
  EXPECT_EQ(seen, std::vector<int>{BTN_C});
  gGame.ButtonDown(BTN_Z);  // the only window: flagged, and sees the cancel
  gGame.Update();
  ASSERT_NE(s.topWindow, nullptr) << "flagged, not gone: the scene stays frozen this frame";
  EXPECT_TRUE(s.topWindow->closing);
  gDx.BeginFrame();
  gGame.Draw();
  gDx.EndFrame();
  EXPECT_EQ(s.topWindow, nullptr);
  // BTN_Z twice: the press, since this is the only window, and the notice from the draw pass.
  EXPECT_EQ(seen, (std::vector<int>{BTN_C, BTN_Z, BTN_Z}));
  // Must come before the test returns: sink points at the local seen, which is gone afterwards.
  SetWindowOverride(kA, nullptr);
}

}  // namespace

// Hold counters of the keyboard, the mouse and the controller, fed by a fake
// device state, and the controller path through SDL's virtual joysticks.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "framework/dx_system.h"
#include "platform/input.h"

namespace {

// The counters live in the global gDx and outlast a single test, so both fixtures zero them here
// when they open the devices and again in TearDown. The arrays are cleared whole, which leaves no
// hold or pending release for the next run to count on from.
void ClearCounters() {
  std::memset(gDx.keyCount, 0, sizeof gDx.keyCount);
  std::memset(gDx.mouseCount, 0, sizeof gDx.mouseCount);
  std::memset(gDx.padCount, 0, sizeof gDx.padCount);
}

// Puts gDx's input on a fake device state; restores what was there afterwards.
class Input : public ::testing::Test {
 protected:
  // The fake state goes in before Reopen, because InitInput has to find it when it opens the
  // devices. The previous device and active state are noted first so that TearDown can put them
  // back.
  void SetUp() override {
    hadInput_ = gDx.dinput != nullptr;
    wasActive_ = gDx.active;
    std::memset(&fake, 0, sizeof fake);
    fake.joystickAttached = true;
    plat::SetFakeInput(&fake);
    Reopen();
  }
  // The devices are closed while the fake state is still installed. Only then is it removed, and
  // InitInput reopens input without it if input was open before the test.
  void TearDown() override {
    gDx.ReleaseInput();
    plat::SetFakeInput(nullptr);
    ClearCounters();
    if (hadInput_) gDx.InitInput(nullptr, nullptr);
    gDx.active = wasActive_;
  }
  // Opens the devices again, as start-up does, with every input released.
  void Reopen() {
    ReleaseAll();
    gDx.ReleaseInput();
    ClearCounters();
    gDx.InitInput(nullptr, nullptr);
    gDx.active = 1;
  }
  // Zeroing the whole struct would also unplug the joystick, so the attached flag is carried
  // across.
  void ReleaseAll() {
    bool attached = fake.joystickAttached;
    std::memset(&fake, 0, sizeof fake);
    fake.joystickAttached = attached;
  }

  plat::FakeInput fake;

 private:
  bool hadInput_ = false;
  uint8_t wasActive_ = 0;
};

// One input of each table, with the device state that holds it.
struct InputCase {
  const char* name;
  // Captureless lambdas convert to plain function pointers. They cannot capture the fixture's
  // state, so hold gets it as an argument, while read reaches the global gDx.
  void (*hold)(plat::FakeInput& f);
  int (*read)();
};
// Pad inputs 0 to 3 are the stick directions and button n is input 4 + n, so button 31 is read at
// 35. Keys are read by set-1 scan code, where the up arrow's 0xC8 is 0x48 plus 0x80.
const InputCase kInputs[] = {
    {"key Z", [](plat::FakeInput& f) { f.keys[SDL_SCANCODE_Z] = 1; }, [] { return gDx.GetKey(0x2C); }},
    {"key up arrow", [](plat::FakeInput& f) { f.keys[SDL_SCANCODE_UP] = 1; }, [] { return gDx.GetKey(0xC8); }},
    {"keypad 1", [](plat::FakeInput& f) { f.keys[SDL_SCANCODE_KP_1] = 1; }, [] { return gDx.GetKey(0x4F); }},
    {"mouse left", [](plat::FakeInput& f) { f.mouseButtons = SDL_BUTTON_LMASK; },
     [] { return gDx.GetMouseButton(0); }},
    {"mouse right", [](plat::FakeInput& f) { f.mouseButtons = SDL_BUTTON_RMASK; },
     [] { return gDx.GetMouseButton(1); }},
    {"mouse middle", [](plat::FakeInput& f) { f.mouseButtons = SDL_BUTTON_MMASK; },
     [] { return gDx.GetMouseButton(2); }},
    {"mouse fourth", [](plat::FakeInput& f) { f.mouseButtons = SDL_BUTTON_X1MASK; },
     [] { return gDx.GetMouseButton(3); }},
    {"stick left", [](plat::FakeInput& f) { f.axes[0] = -32768; }, [] { return gDx.GetPad(0); }},
    {"stick up", [](plat::FakeInput& f) { f.axes[1] = -32768; }, [] { return gDx.GetPad(1); }},
    {"stick right", [](plat::FakeInput& f) { f.axes[0] = 32767; }, [] { return gDx.GetPad(2); }},
    {"stick down", [](plat::FakeInput& f) { f.axes[1] = 32767; }, [] { return gDx.GetPad(3); }},
    {"pad button 0", [](plat::FakeInput& f) { f.buttons[0] = 1; }, [] { return gDx.GetPad(4); }},
    {"pad button 31", [](plat::FakeInput& f) { f.buttons[31] = 1; }, [] { return gDx.GetPad(35); }},
};

// A counter gives the number of polls an input has been held, -1 for the one poll after its
// release, then 0. A press on the poll after the -1 only lifts the counter to 0. If still held it
// reads 1 on the next poll; if let go it stays at 0, with no -1, as no press was reported.
TEST_F(Input, HoldCountersFollowPressesAndReleases) {
  struct Pattern {
    const char* name;
    std::vector<bool> held;  // per frame
    std::vector<int> counts;
  } patterns[] = {
      {"held three frames", {1, 1, 1, 0, 0}, {1, 2, 3, -1, 0}},
      // A press in the frame right after a release is reported one frame late.
      {"pressed again after a release", {1, 0, 1, 1, 0}, {1, -1, 0, 1, -1}},
      // Released again in the frame after: never reported at all.
      {"tapped right after a release", {1, 0, 1, 0, 0}, {1, -1, 0, 0, 0}},
  };
  for (const InputCase& in : kInputs) {
    for (const Pattern& p : patterns) {
      // Counters carry over between polls. The second pattern ends at -1, so without a fresh start
      // the third would begin with 0 instead of 1.
      Reopen();
      std::vector<int> counts;
      for (bool h : p.held) {
        // The state is rebuilt for each frame, so a frame marked as not held really has the input
        // up.
        ReleaseAll();
        if (h) in.hold(fake);
        gDx.PollInput();
        counts.push_back(in.read());
      }
      EXPECT_EQ(counts, p.counts) << in.name << ", " << p.name;
    }
  }
}

// Reads the full range of codes after two polls, so a press that leaked into a neighbouring entry
// would show. C is code 0x2E and button 2 is pad input 4 + 2 = 6; both must read 2.
TEST_F(Input, OnlyTheHeldInputCounts) {
  fake.keys[SDL_SCANCODE_C] = 1;
  fake.buttons[2] = 1;
  for (int f = 0; f < 2; ++f) gDx.PollInput();
  for (int i = 0; i < 256; ++i) EXPECT_EQ(gDx.GetKey(i), i == 0x2E ? 2 : 0) << "scan code " << i;
  for (int i = 0; i < 36; ++i) EXPECT_EQ(gDx.GetPad(i), i == 6 ? 2 : 0) << "pad input " << i;
  for (int b = 0; b < 4; ++b) EXPECT_EQ(gDx.GetMouseButton(b), 0);
}

TEST_F(Input, IndexesOutsideTheTablesAnswerZero) {
  for (int sc = 0; sc < plat::kSdlScancodes; ++sc) fake.keys[sc] = 1;
  // Sets all the button bits, including those beyond the four buttons that can be read.
  fake.mouseButtons = ~0u;
  fake.axes[0] = -32768;
  fake.axes[1] = -32768;
  std::memset(fake.buttons, 1, sizeof fake.buttons);
  for (int f = 0; f < 3; ++f) gDx.PollInput();

  // These valid indexes, among them the last pad input and the last mouse button, must count to 3.
  // That shows the zeros below come from the index and not from idle devices.
  EXPECT_EQ(gDx.GetPad(35), 3);
  EXPECT_EQ(gDx.GetPad(0), 3);
  EXPECT_EQ(gDx.GetKey(0x01), 3);
  EXPECT_EQ(gDx.GetMouseButton(3), 3);
  for (int i : {-1, 36, 37, -1000}) EXPECT_EQ(gDx.GetPad(i), 0) << i;
  for (int i : {-1, 256}) EXPECT_EQ(gDx.GetKey(i), 0) << i;
  for (int i : {-1, 4}) EXPECT_EQ(gDx.GetMouseButton(i), 0) << i;
}

// Losing the window drops counters straight to 0, without the -1 that would look like the player
// letting go.
TEST_F(Input, InactiveWindowReadsIdleWithoutReleases) {
  struct Case {
    const char* name;
    bool heldAfterReturn;
    int countAfterReturn;
  } cases[] = {
      {"still held when the window returns", true, 1},
      {"let go while away", false, 0},
  };
  for (const Case& c : cases) {
    Reopen();
    fake.keys[SDL_SCANCODE_X] = 1;
    fake.mouseButtons = SDL_BUTTON_LMASK;
    fake.buttons[0] = 1;
    gDx.PollInput();
    gDx.PollInput();

    // The counters stand at 2 here and the inputs stay down in the fake state, so the zeros below
    // depend on the active flag alone.
    gDx.active = 0;
    for (int f = 0; f < 2; ++f) {
      gDx.PollInput();
      EXPECT_EQ(gDx.GetKey(0x2D), 0) << c.name;
      EXPECT_EQ(gDx.GetMouseButton(0), 0) << c.name;
      EXPECT_EQ(gDx.GetPad(4), 0) << c.name;
    }

    if (!c.heldAfterReturn) ReleaseAll();
    gDx.active = 1;
    // An input still held starts over at 1 and does not go on to 3. One let go while away reads 0,
    // not -1.
    gDx.PollInput();
    EXPECT_EQ(gDx.GetKey(0x2D), c.countAfterReturn) << c.name;
    EXPECT_EQ(gDx.GetMouseButton(0), c.countAfterReturn) << c.name;
    EXPECT_EQ(gDx.GetPad(4), c.countAfterReturn) << c.name;
  }
}

// Lowest raw reading that the default axis range turns into `scaled`.
int RawFor(int scaled) {
  // An int counter is needed: a 16-bit one could not pass 32767 to end the loop. Scanning upwards
  // makes the first match the lowest reading.
  for (int raw = -32768; raw <= 32767; ++raw)
    if (plat::ScaleAxis(raw, -1000, 1000) == scaled) return raw;
  // The failure is recorded but does not stop the test, which goes on with a centred stick.
  ADD_FAILURE() << "no raw reading gives " << scaled;
  return 0;
}

// The limit itself does not count as held: at 100 of 1000 the stick is idle, at 101 it is held.
// Each row also checks that the other three directions stay at 0.
TEST_F(Input, StickHeldOnlyBeyondATenthOfItsTravel) {
  struct Case {
    int axis;
    int value;
    int held[4];  // pad inputs 0 left, 1 up, 2 right, 3 down
  } cases[] = {
      {0, -150, {1, 0, 0, 0}}, {0, -101, {1, 0, 0, 0}}, {0, -100, {0, 0, 0, 0}},
      {0, 100, {0, 0, 0, 0}},  {0, 101, {0, 0, 1, 0}},  {0, 1000, {0, 0, 1, 0}},
      {1, -150, {0, 1, 0, 0}}, {1, -100, {0, 0, 0, 0}}, {1, 100, {0, 0, 0, 0}},
      {1, 150, {0, 0, 0, 1}},  {0, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // Starts from zeroed counters; otherwise a direction held in the row before would read -1 or 2
    // here.
    Reopen();
    // RawFor returns values from -32768 to 32767, so the cast loses nothing.
    fake.axes[c.axis] = int16_t(RawFor(c.value));
    gDx.PollInput();
    for (int p = 0; p < 4; ++p)
      EXPECT_EQ(gDx.GetPad(p), c.held[p]) << "axis " << c.axis << " at " << c.value << ", pad input " << p;
  }
}

// Both raw ends must land exactly on the ends of the range, and results between them go to the
// nearest integer. Raw -1 lies 32767 * 2000 / 65535 = 999.98 above -1000, so it gives 0, where
// cutting off the fraction would give -1.
TEST(InputScaling, AxesSpanTheSetRange) {
  struct Case {
    int raw, min, max, scaled;
  } cases[] = {
      {-32768, -1000, 1000, -1000}, {32767, -1000, 1000, 1000}, {0, -1000, 1000, 0},
      {-1, -1000, 1000, 0},         {-16384, -1000, 1000, -500}, {-32768, 0, 65535, 0},
      {32767, 0, 65535, 65535},     {0, 0, 65535, 32768},
  };
  for (const Case& c : cases)
    EXPECT_EQ(plat::ScaleAxis(c.raw, c.min, c.max), c.scaled) << c.raw << " onto " << c.min << ".." << c.max;
}

// Extended keys have 0x80 added to the code they share with another key: left Ctrl is 0x1D and
// right Ctrl 0x9D, keypad 7 is 0x47 and Home 0xC7. The rows with -1 and kSdlScancodes check the
// first values outside the table at either end.
TEST(InputScanCodes, SdlScancodesMapToSetOneCodes) {
  struct Case {
    int sdl;
    int code;
  } cases[] = {
      {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_1, 0x02},      {SDL_SCANCODE_0, 0x0B},
      {SDL_SCANCODE_Q, 0x10},      {SDL_SCANCODE_A, 0x1E},      {SDL_SCANCODE_S, 0x1F},
      {SDL_SCANCODE_D, 0x20},      {SDL_SCANCODE_F, 0x21},      {SDL_SCANCODE_G, 0x22},
      {SDL_SCANCODE_Z, 0x2C},      {SDL_SCANCODE_X, 0x2D},      {SDL_SCANCODE_C, 0x2E},
      {SDL_SCANCODE_M, 0x32},      {SDL_SCANCODE_RETURN, 0x1C}, {SDL_SCANCODE_SPACE, 0x39},
      {SDL_SCANCODE_LSHIFT, 0x2A}, {SDL_SCANCODE_RSHIFT, 0x36}, {SDL_SCANCODE_LCTRL, 0x1D},
      {SDL_SCANCODE_RCTRL, 0x9D},  {SDL_SCANCODE_LALT, 0x38},   {SDL_SCANCODE_RALT, 0xB8},
      {SDL_SCANCODE_F1, 0x3B},     {SDL_SCANCODE_F10, 0x44},    {SDL_SCANCODE_F11, 0x57},
      {SDL_SCANCODE_F12, 0x58},    {SDL_SCANCODE_KP_7, 0x47},   {SDL_SCANCODE_KP_1, 0x4F},
      {SDL_SCANCODE_KP_0, 0x52},   {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_KP_DIVIDE, 0xB5},
      {SDL_SCANCODE_UP, 0xC8},     {SDL_SCANCODE_LEFT, 0xCB},   {SDL_SCANCODE_RIGHT, 0xCD},
      {SDL_SCANCODE_DOWN, 0xD0},   {SDL_SCANCODE_HOME, 0xC7},   {SDL_SCANCODE_DELETE, 0xD3},
      {SDL_SCANCODE_INTERNATIONAL3, 0x7D},
      // No set-1 code: ignored.
      {SDL_SCANCODE_UNKNOWN, 0},   {SDL_SCANCODE_F24, 0},       {-1, 0},
      {plat::kSdlScancodes, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::ScanCodeFromSdl(c.sdl), c.code) << "SDL scancode " << c.sdl;
}

TEST_F(Input, LostControllerReadsReleasedUntilItReturns) {
  fake.buttons[0] = 1;
  fake.keys[SDL_SCANCODE_A] = 1;
  gDx.PollInput();
  gDx.PollInput();
  ASSERT_EQ(gDx.GetPad(4), 2);

  // The button stays set in the fake state, so the -1 below comes from the lost device and not
  // from a change of the button.
  fake.joystickAttached = false;  // unplugged with the button down
  gDx.PollInput();
  EXPECT_EQ(gDx.GetPad(4), -1);
  EXPECT_EQ(gDx.GetKey(0x1E), 3);  // the keyboard goes on
  gDx.PollInput();
  EXPECT_EQ(gDx.GetPad(4), 0);
  // The device object survives the loss, unlike a controller absent at start-up, which leaves the
  // pointer null.
  EXPECT_NE(gDx.joystick, nullptr);

  fake.joystickAttached = true;  // plugged in again: re-acquired on the next poll
  gDx.PollInput();
  EXPECT_EQ(gDx.GetPad(4), 1);
  gDx.PollInput();
  EXPECT_EQ(gDx.GetPad(4), 2);
}

TEST_F(Input, ControllerPluggedInAfterStartUpIsIgnored) {
  // Cleared before Reopen, which keeps the flag while it zeroes the rest, so InitInput finds no
  // controller.
  fake.joystickAttached = false;
  Reopen();
  EXPECT_EQ(gDx.joystick, nullptr);
  ASSERT_NE(gDx.keyboard, nullptr);

  fake.joystickAttached = true;
  fake.buttons[0] = 1;
  fake.axes[0] = -32768;
  fake.keys[SDL_SCANCODE_Z] = 1;
  for (int f = 0; f < 3; ++f) gDx.PollInput();
  for (int i = 0; i < 36; ++i) EXPECT_EQ(gDx.GetPad(i), 0) << i;
  // The keyboard's count of 3 proves that the polls ran, so the idle pad is not just a missing
  // poll.
  EXPECT_EQ(gDx.GetKey(0x2C), 3);
}

TEST_F(Input, ReleaseClosesEveryDevice) {
  // Without an open joystick to begin with, the null check after the release would prove nothing.
  ASSERT_NE(gDx.joystick, nullptr);
  gDx.ReleaseInput();
  EXPECT_EQ(gDx.dinput, nullptr);
  EXPECT_EQ(gDx.keyboard, nullptr);
  EXPECT_EQ(gDx.mouse, nullptr);
  EXPECT_EQ(gDx.joystick, nullptr);
  // Polling without devices keeps every counter idle; a second release does nothing.
  fake.buttons[0] = 1;
  fake.keys[SDL_SCANCODE_Z] = 1;
  gDx.PollInput();
  EXPECT_EQ(gDx.GetPad(4), 0);
  EXPECT_EQ(gDx.GetKey(0x2C), 0);
  gDx.ReleaseInput();
}

// The real controller path: SDL's joystick subsystem with a virtual joystick.
class InputVirtualJoystick : public ::testing::Test {
 protected:
  void SetUp() override {
    hadInput_ = gDx.dinput != nullptr;
    wasActive_ = gDx.active;
    plat::SetFakeInput(nullptr);
    // SDL counts the starts of a subsystem. TearDown runs even when this assertion fails, so
    // subsystem_ records whether there is a start to undo.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    subsystem_ = true;
    // The tests rely on an empty device list: one detaches index 0 as its own controller and
    // another expects no joystick at all. TearDown still runs after a skip.
    if (SDL_NumJoysticks() != 0) GTEST_SKIP() << "a controller is attached to this machine";
  }
  // Handles are closed before their devices are detached, and the subsystem is quit after that.
  // gDx's input is reopened only once the virtual controllers are gone.
  void TearDown() override {
    gDx.ReleaseInput();
    for (SDL_Joystick* h : handles_) SDL_JoystickClose(h);
    // Detaching a device moves the later ones down an index, so the loop runs from the end to skip
    // none.
    for (int i = SDL_NumJoysticks() - 1; i >= 0; --i)
      if (SDL_JoystickIsVirtual(i)) SDL_JoystickDetachVirtual(i);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    ClearCounters();
    if (hadInput_) gDx.InitInput(nullptr, nullptr);
    gDx.active = wasActive_;
  }
  // Attaches a virtual controller and opens the test's own handle to drive it.
  SDL_Joystick* Attach() {
    // Two axes, 32 buttons and no hats, enough to drive all 36 pad inputs.
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 32, 0);
    EXPECT_GE(index, 0) << SDL_GetError();
    // SDL counts the opens of a joystick, so closing this handle does not close the one gDx holds.
    SDL_Joystick* h = SDL_JoystickOpen(index);
    EXPECT_NE(h, nullptr) << SDL_GetError();
    handles_.push_back(h);
    return h;
  }
  // Has to come after Attach when a test needs a controller, since one plugged in after InitInput
  // is ignored.
  void Open() {
    gDx.ReleaseInput();
    ClearCounters();
    gDx.InitInput(nullptr, nullptr);
    gDx.active = 1;
  }

  std::vector<SDL_Joystick*> handles_;

 private:
  bool subsystem_ = false;
  bool hadInput_ = false;
  uint8_t wasActive_ = 0;
};

TEST_F(InputVirtualJoystick, AxesAndButtonsCountThroughSdl) {
  SDL_Joystick* pad = Attach();
  ASSERT_NE(pad, nullptr);
  Open();
  ASSERT_NE(gDx.joystick, nullptr);

  // SDL applies virtual values at its next joystick update. The test makes no such call, so the
  // values reach the counters through PollInput.
  SDL_JoystickSetVirtualAxis(pad, 0, -32768);
  SDL_JoystickSetVirtualAxis(pad, 1, 32767);
  SDL_JoystickSetVirtualButton(pad, 0, SDL_PRESSED);
  SDL_JoystickSetVirtualButton(pad, 31, SDL_PRESSED);
  gDx.PollInput();
  gDx.PollInput();
  int expected[36] = {};
  // Left, down, button 0 and button 31, each held for two polls.
  expected[0] = expected[3] = expected[4] = expected[35] = 2;
  for (int i = 0; i < 36; ++i) EXPECT_EQ(gDx.GetPad(i), expected[i]) << "pad input " << i;

  // Just inside the dead zone: about a twentieth of the travel.
  SDL_JoystickSetVirtualAxis(pad, 0, -1600);
  SDL_JoystickSetVirtualAxis(pad, 1, 1600);
  SDL_JoystickSetVirtualButton(pad, 0, SDL_RELEASED);
  gDx.PollInput();
  // Raw -1600 scales to about -49 of 1000, within the limit of 100, so the direction counts as
  // released.
  EXPECT_EQ(gDx.GetPad(0), -1);
  EXPECT_EQ(gDx.GetPad(3), -1);
  EXPECT_EQ(gDx.GetPad(4), -1);
  EXPECT_EQ(gDx.GetPad(35), 3);
}

TEST_F(InputVirtualJoystick, UnpluggedControllerIsTakenBackWhenPluggedInAgain) {
  SDL_Joystick* pad = Attach();
  ASSERT_NE(pad, nullptr);
  Open();
  SDL_JoystickSetVirtualButton(pad, 2, SDL_PRESSED);
  gDx.PollInput();
  ASSERT_EQ(gDx.GetPad(6), 1);

  SDL_JoystickClose(pad);
  // The handle is already closed, so it is dropped from the list to keep TearDown from closing it
  // twice.
  handles_.clear();
  SDL_JoystickDetachVirtual(0);
  gDx.PollInput();
  EXPECT_EQ(gDx.GetPad(6), -1);
  gDx.PollInput();
  EXPECT_EQ(gDx.GetPad(6), 0);

  SDL_Joystick* again = Attach();
  ASSERT_NE(again, nullptr);
  // The new controller has its own state with its buttons up, so the press must be set again.
  SDL_JoystickSetVirtualButton(again, 2, SDL_PRESSED);
  // A single poll both takes the controller back and reads it, so the count is 1 at once.
  gDx.PollInput();
  EXPECT_EQ(gDx.GetPad(6), 1);
}

TEST_F(InputVirtualJoystick, NoControllerLeavesThePadIdle) {
  Open();
  EXPECT_EQ(gDx.joystick, nullptr);
  gDx.PollInput();
  for (int i = 0; i < 36; ++i) EXPECT_EQ(gDx.GetPad(i), 0);
}

}  // namespace

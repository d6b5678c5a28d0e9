/*
 * Presents SDL's keyboard, mouse and joysticks, or a FakeInput standing in for them, as devices
 * that must be acquired before their state can be read. InputSystem::Create picks the source once,
 * and the devices it creates keep to it. Keys are translated from SDL scancodes to PC scan codes
 * through a table, and joystick axes are scaled to a range set per axis. JoystickDevice holds the
 * shared acquisition and scaling logic, while its two subclasses supply raw readings. Systems and
 * devices are destroyed through Release, which deletes the object.
 */
#include "platform/input.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace plat {
namespace {

static_assert(SDL_NUM_SCANCODES == kSdlScancodes, "FakeInput::keys is indexed by SDL scancode");

// Not owned here. InputSystem::Create copies the pointer and the devices copy it from there, so
// the object must outlive them, and a later SetFakeInput affects only systems created afterwards.
FakeInput* gFake = nullptr;

// SDL scancode (USB usage) to PC set-1 scan code; extended (E0) keys at 0x80 + code.
struct ScanPair {
  SDL_Scancode sdl;
  uint8_t code;
};
// Each code is an index into the key state array, so it must stay below kKeyStateSize. Right Ctrl,
// for example, is E0 1D and becomes 0x80 + 0x1D = 0x9D. Two keys may share a code, as both
// backslash and non-US hash do with 0x2B; either one then sets that byte.
constexpr ScanPair kScanCodes[] = {
    {SDL_SCANCODE_ESCAPE, 0x01},
    {SDL_SCANCODE_1, 0x02}, {SDL_SCANCODE_2, 0x03}, {SDL_SCANCODE_3, 0x04}, {SDL_SCANCODE_4, 0x05},
    {SDL_SCANCODE_5, 0x06}, {SDL_SCANCODE_6, 0x07}, {SDL_SCANCODE_7, 0x08}, {SDL_SCANCODE_8, 0x09},
    {SDL_SCANCODE_9, 0x0A}, {SDL_SCANCODE_0, 0x0B},
    {SDL_SCANCODE_MINUS, 0x0C}, {SDL_SCANCODE_EQUALS, 0x0D}, {SDL_SCANCODE_BACKSPACE, 0x0E},
    {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10}, {SDL_SCANCODE_W, 0x11}, {SDL_SCANCODE_E, 0x12}, {SDL_SCANCODE_R, 0x13},
    {SDL_SCANCODE_T, 0x14}, {SDL_SCANCODE_Y, 0x15}, {SDL_SCANCODE_U, 0x16}, {SDL_SCANCODE_I, 0x17},
    {SDL_SCANCODE_O, 0x18}, {SDL_SCANCODE_P, 0x19},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A}, {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
    {SDL_SCANCODE_RETURN, 0x1C}, {SDL_SCANCODE_LCTRL, 0x1D},
    {SDL_SCANCODE_A, 0x1E}, {SDL_SCANCODE_S, 0x1F}, {SDL_SCANCODE_D, 0x20}, {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22}, {SDL_SCANCODE_H, 0x23}, {SDL_SCANCODE_J, 0x24}, {SDL_SCANCODE_K, 0x25},
    {SDL_SCANCODE_L, 0x26},
    {SDL_SCANCODE_SEMICOLON, 0x27}, {SDL_SCANCODE_APOSTROPHE, 0x28}, {SDL_SCANCODE_GRAVE, 0x29},
    {SDL_SCANCODE_LSHIFT, 0x2A}, {SDL_SCANCODE_BACKSLASH, 0x2B}, {SDL_SCANCODE_NONUSHASH, 0x2B},
    {SDL_SCANCODE_Z, 0x2C}, {SDL_SCANCODE_X, 0x2D}, {SDL_SCANCODE_C, 0x2E}, {SDL_SCANCODE_V, 0x2F},
    {SDL_SCANCODE_B, 0x30}, {SDL_SCANCODE_N, 0x31}, {SDL_SCANCODE_M, 0x32},
    {SDL_SCANCODE_COMMA, 0x33}, {SDL_SCANCODE_PERIOD, 0x34}, {SDL_SCANCODE_SLASH, 0x35},
    {SDL_SCANCODE_RSHIFT, 0x36}, {SDL_SCANCODE_KP_MULTIPLY, 0x37}, {SDL_SCANCODE_LALT, 0x38},
    {SDL_SCANCODE_SPACE, 0x39}, {SDL_SCANCODE_CAPSLOCK, 0x3A},
    {SDL_SCANCODE_F1, 0x3B}, {SDL_SCANCODE_F2, 0x3C}, {SDL_SCANCODE_F3, 0x3D}, {SDL_SCANCODE_F4, 0x3E},
    {SDL_SCANCODE_F5, 0x3F}, {SDL_SCANCODE_F6, 0x40}, {SDL_SCANCODE_F7, 0x41}, {SDL_SCANCODE_F8, 0x42},
    {SDL_SCANCODE_F9, 0x43}, {SDL_SCANCODE_F10, 0x44},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45}, {SDL_SCANCODE_SCROLLLOCK, 0x46},
    {SDL_SCANCODE_KP_7, 0x47}, {SDL_SCANCODE_KP_8, 0x48}, {SDL_SCANCODE_KP_9, 0x49},
    {SDL_SCANCODE_KP_MINUS, 0x4A},
    {SDL_SCANCODE_KP_4, 0x4B}, {SDL_SCANCODE_KP_5, 0x4C}, {SDL_SCANCODE_KP_6, 0x4D},
    {SDL_SCANCODE_KP_PLUS, 0x4E},
    {SDL_SCANCODE_KP_1, 0x4F}, {SDL_SCANCODE_KP_2, 0x50}, {SDL_SCANCODE_KP_3, 0x51},
    {SDL_SCANCODE_KP_0, 0x52}, {SDL_SCANCODE_KP_PERIOD, 0x53},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56}, {SDL_SCANCODE_F11, 0x57}, {SDL_SCANCODE_F12, 0x58},
    {SDL_SCANCODE_F13, 0x64}, {SDL_SCANCODE_F14, 0x65}, {SDL_SCANCODE_F15, 0x66},
    // Japanese keyboard keys.
    {SDL_SCANCODE_INTERNATIONAL2, 0x70},  // katakana/hiragana
    {SDL_SCANCODE_INTERNATIONAL1, 0x73},  // ro
    {SDL_SCANCODE_INTERNATIONAL4, 0x79},  // henkan
    {SDL_SCANCODE_INTERNATIONAL5, 0x7B},  // muhenkan
    {SDL_SCANCODE_INTERNATIONAL3, 0x7D},  // yen
    {SDL_SCANCODE_KP_EQUALS, 0x8D},
    // Extended keys.
    {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_RCTRL, 0x9D}, {SDL_SCANCODE_MUTE, 0xA0},
    {SDL_SCANCODE_VOLUMEDOWN, 0xAE}, {SDL_SCANCODE_VOLUMEUP, 0xB0}, {SDL_SCANCODE_KP_COMMA, 0xB3},
    {SDL_SCANCODE_KP_DIVIDE, 0xB5}, {SDL_SCANCODE_PRINTSCREEN, 0xB7}, {SDL_SCANCODE_RALT, 0xB8},
    {SDL_SCANCODE_PAUSE, 0xC5}, {SDL_SCANCODE_HOME, 0xC7}, {SDL_SCANCODE_UP, 0xC8},
    {SDL_SCANCODE_PAGEUP, 0xC9}, {SDL_SCANCODE_LEFT, 0xCB}, {SDL_SCANCODE_RIGHT, 0xCD},
    {SDL_SCANCODE_END, 0xCF}, {SDL_SCANCODE_DOWN, 0xD0}, {SDL_SCANCODE_PAGEDOWN, 0xD1},
    {SDL_SCANCODE_INSERT, 0xD2}, {SDL_SCANCODE_DELETE, 0xD3}, {SDL_SCANCODE_LGUI, 0xDB},
    {SDL_SCANCODE_RGUI, 0xDC}, {SDL_SCANCODE_APPLICATION, 0xDD}, {SDL_SCANCODE_POWER, 0xDE},
};

// Turns the pair list into an array indexed by SDL scancode, built at compile time, so a lookup
// needs no search. Keys missing from the list keep 0, which readers take as "no code".
struct ScanTable {
  uint8_t code[SDL_NUM_SCANCODES] = {};
  constexpr ScanTable() {
    for (const ScanPair& p : kScanCodes) code[p.sdl] = p.code;
  }
};
constexpr ScanTable kScanTable;

// Key state bytes by scan code from an array of SDL key flags.
void FillKeyState(const uint8_t* sdlKeys, int count, uint8_t state[kKeyStateSize]) {
  // Only held keys are written below, so the clearing is what makes all the others read as
  // released.
  std::memset(state, 0, kKeyStateSize);
  // SDL reports its own array length; the clamp keeps the index inside kScanTable.
  count = std::min(count, int(SDL_NUM_SCANCODES));
  for (int sc = 0; sc < count; ++sc)
    if (sdlKeys[sc]) {
      uint8_t code = kScanTable.code[sc];
      // Without this test every unmapped key would set byte 0.
      if (code) state[code] = 0x80;
    }
}

// Mouse button bytes (left, right, middle, fourth) from an SDL button mask.
void FillMouseButtons(uint32_t mask, uint8_t buttons[kMouseButtons]) {
  // SDL numbers the middle button 2 and the right one 3, so the table reorders them. SDL_BUTTON
  // turns a number into its mask bit: right is 1 << 2 = 4.
  static constexpr int kSdlButton[kMouseButtons] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT,
                                                    SDL_BUTTON_MIDDLE, SDL_BUTTON_X1};
  for (int b = 0; b < kMouseButtons; ++b) buttons[b] = (mask & SDL_BUTTON(kSdlButton[b])) ? 0x80 : 0;
}

// Keyboard and mouse are always attached; acquisition only gates reading.
class KeyboardDevice : public InputDevice {
 public:
  explicit KeyboardDevice(FakeInput* fake) : fake_(fake) {}
  DeviceKind Kind() const override { return DeviceKind::Keyboard; }
  InputResult Acquire() override {
    acquired_ = true;
    return INPUT_OK;
  }
  InputResult Unacquire() override {
    acquired_ = false;
    return INPUT_OK;
  }
  InputResult GetKeyboardState(uint8_t state[kKeyStateSize]) override {
    if (!acquired_) return INPUT_NOT_ACQUIRED;
    if (fake_) {
      FillKeyState(fake_->keys, kSdlScancodes, state);
    } else {
      int count = 0;
      // The array belongs to SDL and changes as events are pumped, so the caller's event loop has
      // to run for new key presses to appear here.
      const Uint8* keys = SDL_GetKeyboardState(&count);
      FillKeyState(keys, count, state);
    }
    return INPUT_OK;
  }

 private:
  FakeInput* fake_;
  bool acquired_ = false;
};

// Follows the same acquire-then-read rule as the keyboard. The caller's record is written only on
// success.
class MouseDevice : public InputDevice {
 public:
  explicit MouseDevice(FakeInput* fake) : fake_(fake) {}
  DeviceKind Kind() const override { return DeviceKind::Mouse; }
  InputResult Acquire() override {
    acquired_ = true;
    return INPUT_OK;
  }
  InputResult Unacquire() override {
    acquired_ = false;
    return INPUT_OK;
  }
  InputResult GetMouseState(MouseState* state) override {
    if (!acquired_) return INPUT_NOT_ACQUIRED;
    if (!state) return INPUT_INVALID;
    MouseState s{};
    if (fake_) {
      // A fake supplies buttons only; the movement stays zero.
      FillMouseButtons(fake_->mouseButtons, s.buttons);
    } else {
      int dx = 0, dy = 0;
      // SDL returns the motion since the previous call and resets it, so each read consumes the
      // movement. Two readers would split it between them.
      uint32_t mask = SDL_GetRelativeMouseState(&dx, &dy);
      s.x = dx;
      s.y = dy;
      FillMouseButtons(mask, s.buttons);
    }
    *state = s;
    return INPUT_OK;
  }

 private:
  FakeInput* fake_;
  bool acquired_ = false;
};

// A controller: acquisition, axis ranges and the state record; the source of
// raw readings is SDL or a FakeInput.
class JoystickDevice : public InputDevice {
 public:
  // Until SetAxisRange is called, each axis reports -1000..1000, with the raw centre 0 landing on
  // 0.
  JoystickDevice() {
    std::fill(std::begin(min_), std::end(min_), -1000);
    std::fill(std::begin(max_), std::end(max_), 1000);
  }
  DeviceKind Kind() const override { return DeviceKind::Joystick; }

  // Reopening is tried only when the controller is gone. This is also the way back after
  // INPUT_LOST, since that result drops the acquisition.
  InputResult Acquire() override {
    if (!Attached() && !Reattach()) return INPUT_UNPLUGGED;
    acquired_ = true;
    return INPUT_OK;
  }
  InputResult Unacquire() override {
    acquired_ = false;
    return INPUT_OK;
  }
  // Refreshes before testing the connection, so an unplugging is noticed in this same call. The
  // loss is reported once as INPUT_LOST; later calls return INPUT_NOT_ACQUIRED until Acquire
  // succeeds.
  InputResult Poll() override {
    if (!acquired_) return INPUT_NOT_ACQUIRED;
    Refresh();
    if (!Attached()) {
      acquired_ = false;
      return INPUT_LOST;
    }
    return INPUT_OK;
  }
  // Does not refresh by itself: with SDL, the values are those of the last Poll or other joystick
  // update.
  InputResult GetJoystickState(JoystickState* state) override {
    if (!acquired_) return INPUT_NOT_ACQUIRED;
    if (!state) return INPUT_INVALID;
    if (!Attached()) {
      acquired_ = false;
      return INPUT_LOST;
    }
    JoystickState s{};
    // Limits the loop to the room in the record. Axes and buttons the controller lacks keep their
    // initial value, and a count of -1 runs no iterations.
    int axes = std::min(AxisCount(), kJoystickAxes);
    for (int i = 0; i < axes; ++i) s.axes[i] = ScaleAxis(RawAxis(i), min_[i], max_[i]);
    int buttons = std::min(ButtonCount(), kJoystickButtons);
    for (int i = 0; i < buttons; ++i) s.buttons[i] = Button(i) ? 0x80 : 0;
    *state = s;
    return INPUT_OK;
  }
  InputResult GetCapabilities(JoystickCaps* caps) override {
    if (!caps) return INPUT_INVALID;
    // Counts are the controller's own, not capped to the record's size. A negative one means the
    // handle is gone or SDL failed, and caps is then left untouched.
    JoystickCaps c{AxisCount(), ButtonCount(), HatCount()};
    if (c.axes < 0 || c.buttons < 0 || c.hats < 0) return INPUT_INVALID;
    *caps = c;
    return INPUT_OK;
  }
  // The callback returns false to stop. The cap matches the one in SetAxisRange, so a reported
  // index is accepted there while the controller stays open.
  void EnumAxes(bool (*callback)(int axis, void* context), void* context) override {
    if (!callback) return;
    int axes = std::min(AxisCount(), kJoystickAxes);
    for (int i = 0; i < axes; ++i)
      if (!callback(i, context)) return;
  }
  InputResult SetAxisRange(int axis, int min, int max) override {
    // An empty or reversed range is refused, because ScaleAxis relies on a positive span. With no
    // open controller the count is -1 and every axis is refused. Acquisition is not required.
    if (axis < 0 || axis >= std::min(AxisCount(), kJoystickAxes) || min >= max) return INPUT_INVALID;
    min_[axis] = min;
    max_[axis] = max;
    return INPUT_OK;
  }

 protected:
  virtual bool Attached() = 0;
  // Tries to reopen the same controller after it was unplugged and plugged in again.
  virtual bool Reattach() = 0;
  // Called from Poll only, ahead of its connection test.
  virtual void Refresh() = 0;
  // The counts may be -1 when there is no controller handle; callers here handle that.
  virtual int AxisCount() = 0;
  virtual int ButtonCount() = 0;
  virtual int HatCount() = 0;
  // Expected in SDL's signed 16-bit range; ScaleAxis clamps anything beyond it. Both this and
  // Button are called with indexes below the reported counts.
  virtual int RawAxis(int i) = 0;
  virtual bool Button(int i) = 0;

 private:
  bool acquired_ = false;
  int min_[kJoystickAxes];
  int max_[kJoystickAxes];
};

// Owns the open handle it is given, which must not be null at construction. Reattach may later
// swap it for a new one.
class SdlJoystick : public JoystickDevice {
 public:
  explicit SdlJoystick(SDL_Joystick* joy)
      : joy_(joy), guid_(SDL_JoystickGetGUID(joy)), id_(SDL_JoystickInstanceID(joy)) {}
  ~SdlJoystick() override { Close(); }

 protected:
  bool Attached() override { return joy_ && SDL_JoystickGetAttached(joy_); }
  bool Reattach() override {
    if (!SDL_WasInit(SDL_INIT_JOYSTICK)) return false;
    SDL_JoystickUpdate();  // notices devices plugged in since the last update
    for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i) {
      SDL_JoystickGUID g = SDL_JoystickGetDeviceGUID(i);
      // The GUID is compared because the device index and the instance id can both change when a
      // controller is plugged in again.
      if (std::memcmp(&g, &guid_, sizeof g) != 0) continue;
      SDL_Joystick* joy = SDL_JoystickOpen(i);
      // A device that will not open is skipped, and the old handle stays in place while the search
      // goes on.
      if (!joy) continue;
      if (joy == joy_) {  // our own handle: opening it again only counted a reference
        SDL_JoystickClose(joy);
        return Attached();
      }
      // The old handle is released only now that its replacement is open. The id must change along
      // with the handle, since Close looks the handle up by it.
      Close();
      joy_ = joy;
      id_ = SDL_JoystickInstanceID(joy);
      return SDL_JoystickGetAttached(joy_);
    }
    return false;
  }
  void Refresh() override {
    if (SDL_WasInit(SDL_INIT_JOYSTICK)) SDL_JoystickUpdate();
  }
  int AxisCount() override { return joy_ ? SDL_JoystickNumAxes(joy_) : -1; }
  int ButtonCount() override { return joy_ ? SDL_JoystickNumButtons(joy_) : -1; }
  int HatCount() override { return joy_ ? SDL_JoystickNumHats(joy_) : -1; }
  int RawAxis(int i) override { return SDL_JoystickGetAxis(joy_, i); }
  bool Button(int i) override { return SDL_JoystickGetButton(joy_, i) != 0; }

 private:
  // Closes the handle unless SDL has already shut the joysticks down (and freed it).
  void Close() {
    // The lookup uses the saved id and only compares pointers, so a handle SDL has already freed
    // is never passed to it.
    if (joy_ && SDL_WasInit(SDL_INIT_JOYSTICK) && SDL_JoystickFromInstanceID(id_) == joy_)
      SDL_JoystickClose(joy_);
    joy_ = nullptr;
  }

  SDL_Joystick* joy_;
  SDL_JoystickGUID guid_;
  SDL_JoystickID id_;
};

// Reads the FakeInput directly on each call, so its changes show at once and Refresh has nothing
// to do. The counts are the record's full sizes, whether or not it is attached. The pointer must
// not be null.
class FakeJoystick : public JoystickDevice {
 public:
  explicit FakeJoystick(FakeInput* fake) : fake_(fake) {}

 protected:
  bool Attached() override { return fake_->joystickAttached; }
  bool Reattach() override { return fake_->joystickAttached; }
  void Refresh() override {}
  int AxisCount() override { return kJoystickAxes; }
  int ButtonCount() override { return kJoystickButtons; }
  int HatCount() override { return 0; }
  int RawAxis(int i) override { return fake_->axes[i]; }
  bool Button(int i) override { return fake_->buttons[i] != 0; }

 private:
  FakeInput* fake_;
};

}  // namespace

// The device must have been allocated with new, as the Create functions do. The pointer is dead
// after this call.
void InputDevice::Release() {
  Unacquire();
  delete this;
}

InputSystem* InputSystem::Create() {
  auto* system = new InputSystem;
  system->fake_ = gFake;
  if (!system->fake_) {
    // The devices keep delivering state while the window is in the background.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Failure is not fatal: keyboard and mouse still work, while joystick enumeration finds
    // nothing and CreateJoystick returns null. The flag also records whether Release has an
    // initialisation to undo.
    system->joystickSubsystem_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
  }
  return system;
}

void InputSystem::Release() {
  // SDL counts initialisations per subsystem, so this undoes only the one made in Create, and is
  // skipped if SDL was already shut down. Devices are not released here; an SdlJoystick released
  // later checks for the shutdown in its Close.
  if (joystickSubsystem_ && SDL_WasInit(SDL_INIT_JOYSTICK)) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  delete this;
}

// The caller owns the returned device and ends it with Release.
InputDevice* InputSystem::CreateKeyboard() { return new KeyboardDevice(fake_); }
InputDevice* InputSystem::CreateMouse() { return new MouseDevice(fake_); }

// Passes the indexes that CreateJoystick takes. They are SDL device indexes, which can shift when
// controllers come or go, so open the chosen one promptly. Returning false from the callback ends
// the enumeration.
void InputSystem::EnumJoysticks(bool (*callback)(int deviceIndex, void* context), void* context) {
  if (!callback) return;
  if (fake_) {
    if (fake_->joystickAttached) callback(0, context);
    return;
  }
  if (!joystickSubsystem_ || !SDL_WasInit(SDL_INIT_JOYSTICK)) return;
  for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i)
    if (!callback(i, context)) return;
}

InputDevice* InputSystem::CreateJoystick(int deviceIndex) {
  // A fake offers a single controller, at index 0.
  if (fake_) return fake_->joystickAttached && deviceIndex == 0 ? new FakeJoystick(fake_) : nullptr;
  if (!joystickSubsystem_ || !SDL_WasInit(SDL_INIT_JOYSTICK)) return nullptr;
  SDL_Joystick* joy = SDL_JoystickOpen(deviceIndex);
  // The new device takes over the handle and closes it when destroyed.
  return joy ? new SdlJoystick(joy) : nullptr;
}

// Returns 0 both for a value out of range and for a key without a PC scan code.
int ScanCodeFromSdl(int sdlScancode) {
  if (sdlScancode < 0 || sdlScancode >= SDL_NUM_SCANCODES) return 0;
  return kScanTable.code[sdlScancode];
}

// Maps -32768..32767 linearly onto min..max, rounded to nearest by adding half the divisor. With
// -1000..1000, raw 16384 gives r = 49152, then (49152 * 2000 + 32767) / 65535 = 1500, so the
// result is 500. The 64-bit arithmetic holds even the widest int range. Callers must keep min
// below max.
int ScaleAxis(int raw, int min, int max) {
  int64_t r = std::clamp(raw, -32768, 32767) + 32768;
  int64_t span = int64_t(max) - min;
  return int(min + (r * span + 32767) / 65535);
}

// Call this before InputSystem::Create for it to take effect there; null selects SDL again for
// later systems.
void SetFakeInput(FakeInput* fake) { gFake = fake; }
FakeInput* GetFakeInput() { return gFake; }

}  // namespace plat

// Input devices on SDL: the keyboard, the mouse and game controllers.
//
// The framework opens an InputSystem once, creates a keyboard, a mouse and at
// most one controller from it, and reads their states once per frame:
//   - the keyboard as 256 state bytes indexed by PC set-1 scan codes (extended
//     keys at 0x80 + code), bit 0x80 set while the key is down;
//   - the mouse as four button bytes (left, right, middle, fourth), bit 0x80;
//   - a controller (a raw SDL joystick, so button numbers stay the device's)
//     as eight axes scaled to the range set for each (default -1000..1000)
//     and 32 button bytes, bit 0x80.
// Calls answer an InputResult; only INPUT_OK is success.
//
// A test can replace every device with a FakeInput (see SetFakeInput).
#pragma once
#include <cstdint>

namespace plat {

struct FakeInput;

enum InputResult : int {
  INPUT_OK = 0,
  INPUT_LOST = 1,          // the device went away; acquire it again
  INPUT_NOT_ACQUIRED = 2,  // read or poll before acquiring
  INPUT_UNPLUGGED = 3,     // acquire failed: the device is not attached
  INPUT_INVALID = 4,       // a call the device does not support, or a bad argument
};

enum class DeviceKind { Keyboard, Mouse, Joystick };

constexpr int kKeyStateSize = 256;
constexpr int kMouseButtons = 4;
constexpr int kJoystickAxes = 8;
constexpr int kJoystickButtons = 32;
constexpr int kSdlScancodes = 512;  // size of SDL's keyboard state array

struct MouseState {
  int32_t x, y, z;  // motion since the previous read (z: wheel), unused by the game
  uint8_t buttons[kMouseButtons];
};

struct JoystickState {
  int32_t axes[kJoystickAxes];  // 0 x, 1 y, then the device's further axes
  uint8_t buttons[kJoystickButtons];
};

struct JoystickCaps {
  int axes;
  int buttons;
  int hats;
};

class InputDevice {
 public:
  virtual ~InputDevice() = default;
  virtual DeviceKind Kind() const = 0;

  virtual InputResult Acquire() = 0;
  virtual InputResult Unacquire() = 0;
  // Refreshes a controller's state; INPUT_LOST once it has been unplugged.
  virtual InputResult Poll() { return INPUT_OK; }

  // Each reader fills its record only on INPUT_OK and leaves it untouched otherwise.
  virtual InputResult GetKeyboardState(uint8_t state[kKeyStateSize]) { return INPUT_INVALID; }
  virtual InputResult GetMouseState(MouseState* state) { return INPUT_INVALID; }
  virtual InputResult GetJoystickState(JoystickState* state) { return INPUT_INVALID; }

  virtual InputResult GetCapabilities(JoystickCaps* caps) { return INPUT_INVALID; }
  // Calls back with each axis index (0 to the axis count - 1, at most 8) until
  // the callback answers false.
  virtual void EnumAxes(bool (*callback)(int axis, void* context), void* context) {}
  // Range the axis's readings are scaled to; refused when min >= max.
  virtual InputResult SetAxisRange(int axis, int min, int max) { return INPUT_INVALID; }

  // Unacquires and destroys the device.
  void Release();
};

class InputSystem {
 public:
  // Opens SDL's joystick subsystem (a failure leaves a system without
  // controllers). Never null.
  static InputSystem* Create();
  // Closes what Create opened and destroys the system. Devices created from
  // it must be released first.
  void Release();

  InputDevice* CreateKeyboard();
  InputDevice* CreateMouse();
  // Calls back with the index of each attached controller until the callback
  // answers false. Controllers attached later are seen by later enumerations only.
  void EnumJoysticks(bool (*callback)(int deviceIndex, void* context), void* context);
  // Opens controller deviceIndex of the enumeration; null when it cannot be opened.
  InputDevice* CreateJoystick(int deviceIndex);

  bool HasJoystickSubsystem() const { return joystickSubsystem_; }

 private:
  InputSystem() = default;
  ~InputSystem() = default;
  bool joystickSubsystem_ = false;
  FakeInput* fake_ = nullptr;
};

// PC set-1 scan code (extended keys 0x80 + code) of an SDL scancode; 0 for
// keys without one.
int ScanCodeFromSdl(int sdlScancode);

// Scales a raw SDL axis reading (-32768..32767) linearly onto min..max, rounding to nearest.
int ScaleAxis(int raw, int min, int max);

// Test seam: while set, systems created by InputSystem::Create read this
// record instead of SDL. One controller is attached while joystickAttached is
// set; unplugging it (clearing the flag) makes its poll answer INPUT_LOST until
// it is attached again.
struct FakeInput {
  uint8_t keys[kSdlScancodes];  // by SDL scancode; non-zero while down
  uint32_t mouseButtons;        // SDL button mask: bit n - 1 for SDL button n
  bool joystickAttached;
  int16_t axes[kJoystickAxes];  // raw SDL readings
  uint8_t buttons[kJoystickButtons];  // non-zero while down
};
void SetFakeInput(FakeInput* fake);  // null returns to the real devices
FakeInput* GetFakeInput();

}  // namespace plat

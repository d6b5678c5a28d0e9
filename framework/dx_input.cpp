// CDxSystem input: keyboard, mouse and the first game controller, polled once
// per frame into hold counters.
//
// A hold counter is the number of frames an input has been held (1 on the
// frame it goes down), -1 on the frame it is released, 0 while idle.
#include <cstring>

#include "framework/dx_system.h"
#include "platform/input.h"
#include "platform/window.h"

namespace {

constexpr int kAxisMin = -1000;
constexpr int kAxisMax = 1000;
constexpr int kStickThreshold = 100;  // a tenth of the travel
constexpr int kPadInputs = 36;
constexpr int kFirstPadButton = 4;

void CountHold(int& counter, bool held) {
  if (held)
    counter += 1;
  else
    counter = counter > 0 ? -1 : 0;
}

// Acquires a controller, again while it answers that its input was lost.
void AcquireJoystick(plat::InputDevice* joystick) {
  while (joystick->Acquire() == plat::INPUT_LOST) {
  }
}

}  // namespace

void CDxSystem::GetInputPointers(plat::InputSystem*** dinputField, plat::InputDevice*** joystickField) {
  if (dinputField) *dinputField = &dinput;
  if (joystickField) *joystickField = &joystick;
}

// Takes the first controller that opens and answers its capabilities.
bool CDxSystem::EnumJoystickCallback(int deviceIndex, void* context) {
  plat::InputSystem** system = nullptr;
  plat::InputDevice** device = nullptr;
  static_cast<CDxSystem*>(context)->GetInputPointers(&system, &device);
  *device = (*system)->CreateJoystick(deviceIndex);
  if (!*device) return true;
  plat::JoystickCaps caps{};
  if ((*device)->GetCapabilities(&caps) != plat::INPUT_OK) {
    (*device)->Release();
    *device = nullptr;
    return true;
  }
  return false;
}

// Sets each axis's range; stops at the first axis that refuses.
bool CDxSystem::EnumAxesCallback(int axisIndex, void* context) {
  plat::InputDevice** device = nullptr;
  static_cast<CDxSystem*>(context)->GetInputPointers(nullptr, &device);
  return (*device)->SetAxisRange(axisIndex, kAxisMin, kAxisMax) == plat::INPUT_OK;
}

void CDxSystem::InitInput(WindowHandle, InstanceHandle) {
  ReleaseInput();  // a second start-up replaces the devices of the first
  dinput = plat::InputSystem::Create();
  if (!dinput) return;

  keyboard = dinput->CreateKeyboard();
  if (keyboard) keyboard->Acquire();

  mouse = dinput->CreateMouse();
  if (mouse) mouse->Acquire();

  // Controllers are enumerated once: one plugged in later is not picked up.
  dinput->EnumJoysticks(&CDxSystem::EnumJoystickCallback, this);
  if (joystick) {
    joystick->EnumAxes(&CDxSystem::EnumAxesCallback, this);
    if (joystick->Poll() != plat::INPUT_OK) AcquireJoystick(joystick);
  }
}

void CDxSystem::PollInput() {
  if (!active) {
    // An inactive window reads idle, without reporting releases.
    std::memset(keyCount, 0, sizeof keyCount);
    std::memset(mouseCount, 0, sizeof mouseCount);
    std::memset(padCount, 0, sizeof padCount);
    return;
  }

  if (keyboard) {
    uint8_t state[plat::kKeyStateSize] = {};
    keyboard->GetKeyboardState(state);
    for (int i = 0; i < 256; ++i) CountHold(keyCount[i], (state[i] & 0x80) != 0);
  }

  if (mouse) {
    plat::MouseState state{};
    mouse->GetMouseState(&state);
    for (int b = 0; b < 4; ++b) CountHold(mouseCount[b], (state.buttons[b] & 0x80) != 0);
  }

  if (joystick) {
    if (joystick->Poll() != plat::INPUT_OK) AcquireJoystick(joystick);
    plat::JoystickState state{};
    joystick->GetJoystickState(&state);  // a failed read leaves everything released
    int x = state.axes[0], y = state.axes[1];
    CountHold(padCount[0], x < -kStickThreshold);
    CountHold(padCount[1], y < -kStickThreshold);
    CountHold(padCount[2], x > kStickThreshold);
    CountHold(padCount[3], y > kStickThreshold);
    for (int i = kFirstPadButton; i < kPadInputs; ++i)
      CountHold(padCount[i], (state.buttons[i - kFirstPadButton] & 0x80) != 0);
  }
}

int CDxSystem::GetPad(int index) const { return index >= 0 && index < kPadInputs ? padCount[index] : 0; }

int CDxSystem::GetKey(int scanCode) const { return scanCode >= 0 && scanCode < 256 ? keyCount[scanCode] : 0; }

int CDxSystem::GetMouseButton(int button) const { return button >= 0 && button < 4 ? mouseCount[button] : 0; }

void CDxSystem::GetMousePos(int* x, int* y) const {
  int mx = 0, my = 0;
  plat::GetMouseInWindow(&mx, &my);
  if (x) *x = mx;
  if (y) *y = my;
}

void CDxSystem::ReleaseInput() {
  for (plat::InputDevice** device : {&joystick, &mouse, &keyboard}) {
    if (*device) (*device)->Release();  // unacquires, then destroys
    *device = nullptr;
  }
  if (dinput) dinput->Release();
  dinput = nullptr;
}

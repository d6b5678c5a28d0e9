// Placeholder input: every input reads idle.
#include "framework/dx_system.h"

void CDxSystem::InitInput(WindowHandle, InstanceHandle) {}
void CDxSystem::PollInput() {}
int CDxSystem::GetPad(int index) const { return index >= 0 && index < 36 ? padCount[index] : 0; }
int CDxSystem::GetKey(int code) const { return code >= 0 && code < 256 ? keyCount[code] : 0; }
int CDxSystem::GetMouseButton(int b) const { return b >= 0 && b < 4 ? mouseCount[b] : 0; }
void CDxSystem::GetMousePos(int* x, int* y) const {
  if (x) *x = 0;
  if (y) *y = 0;
}
void CDxSystem::GetInputPointers(plat::InputSystem*** d, plat::InputDevice*** j) {
  if (d) *d = &dinput;
  if (j) *j = &joystick;
}
bool CDxSystem::EnumJoystickCallback(int, void*) { return false; }
bool CDxSystem::EnumAxesCallback(int, void*) { return false; }
void CDxSystem::ReleaseInput() {}

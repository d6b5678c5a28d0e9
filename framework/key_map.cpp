// Keyboard keys (Windows virtual-key codes) to game buttons.
#include "framework/framework.h"

namespace {

GameButton MapKey(uint32_t vk, bool down) {
  switch (vk) {
    case 0x28: return BTN_DOWN;
    case 0x25: return BTN_LEFT;
    case 0x26: return BTN_UP;
    case 0x27: return BTN_RIGHT;
    case 0x43: case 0x61: return BTN_C;   // C, keypad 1
    case 0x5A: case 0x63: return BTN_Z;   // Z, keypad 3
    case 0x58: case 0x62: return BTN_X;   // X, keypad 2
    case 0x41: case 0x64: return BTN_A;   // A, keypad 4
    case 0x53: case 0x65: return BTN_S;   // S, keypad 5
    case 0x44: case 0x66: return BTN_D;   // D, keypad 6
    case 0x20: return BTN_SPACE;
    // Esc, F and G exist only as presses; their releases map to nothing.
    case 0x1B: return down ? BTN_ESC : BTN_NONE;
    case 0x46: return down ? BTN_F : BTN_NONE;
    case 0x47: return down ? BTN_G : BTN_NONE;
    default: return BTN_NONE;
  }
}

}  // namespace

GameButton KeyDownButton(uint32_t vk) { return MapKey(vk, true); }
GameButton KeyUpButton(uint32_t vk) { return MapKey(vk, false); }

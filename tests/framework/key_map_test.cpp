#include <gtest/gtest.h>

#include <SDL.h>

#include <utility>
#include <vector>

#include "core/game.h"
#include "framework/framework.h"
#include "platform/window.h"

namespace {

TEST(KeyMap, EveryMappedKeyDownAndUp) {
  struct Case {
    uint32_t vk;
    int down;
    int up;
  } cases[] = {
      {0x28, BTN_DOWN, BTN_DOWN}, {0x25, BTN_LEFT, BTN_LEFT}, {0x26, BTN_UP, BTN_UP},
      {0x27, BTN_RIGHT, BTN_RIGHT}, {0x43, BTN_C, BTN_C}, {0x5A, BTN_Z, BTN_Z},
      {0x58, BTN_X, BTN_X}, {0x41, BTN_A, BTN_A}, {0x53, BTN_S, BTN_S},
      {0x44, BTN_D, BTN_D}, {0x20, BTN_SPACE, BTN_SPACE},
      // Keypad 1, 3, 2, 4, 5, 6 act as C, Z, X, A, S, D.
      {0x61, BTN_C, BTN_C}, {0x63, BTN_Z, BTN_Z}, {0x62, BTN_X, BTN_X},
      {0x64, BTN_A, BTN_A}, {0x65, BTN_S, BTN_S}, {0x66, BTN_D, BTN_D},
      // Esc, F and G are presses only: their releases map to nothing.
      {0x1B, BTN_ESC, BTN_NONE}, {0x46, BTN_F, BTN_NONE}, {0x47, BTN_G, BTN_NONE},
      // Unmapped keys: Enter, keypad 0 and 7, a letter, a function key.
      {0x0D, BTN_NONE, BTN_NONE}, {0x60, BTN_NONE, BTN_NONE}, {0x67, BTN_NONE, BTN_NONE},
      {0x51, BTN_NONE, BTN_NONE}, {0x70, BTN_NONE, BTN_NONE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyDownButton(c.vk), c.down) << std::hex << c.vk;
    EXPECT_EQ(KeyUpButton(c.vk), c.up) << std::hex << c.vk;
  }
}

TEST(KeyMap, PlatformGivesVirtualKeysAndKeypadByScancode) {
  struct Case {
    SDL_Scancode sc;
    SDL_Keycode sym;
    uint32_t vk;
  } cases[] = {
      {SDL_SCANCODE_DOWN, SDLK_DOWN, 0x28},   {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0x1B},
      {SDL_SCANCODE_SPACE, SDLK_SPACE, 0x20}, {SDL_SCANCODE_Z, SDLK_z, 0x5A},
      // Keypad keys keep their numbers whatever Num Lock makes of them.
      {SDL_SCANCODE_KP_1, SDLK_END, 0x61}, {SDL_SCANCODE_KP_6, SDLK_KP_6, 0x66},
      {SDL_SCANCODE_RETURN, SDLK_RETURN, 0x0D},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::VirtualKeyFor(c.sc, c.sym), c.vk) << c.sc;
}

std::vector<std::pair<int, bool>> gSeen;
void Record(int b, bool down) { gSeen.emplace_back(b, down); }

TEST(KeyMap, MessagesReachTheGameInOrder) {
  gSeen.clear();
  gButtonObserver = Record;
  // Held C repeats as further key-downs; Esc's release is -1; Enter maps to nothing.
  plat::PostMessage(plat::MSG_KEYDOWN, 0x43);
  plat::PostMessage(plat::MSG_KEYDOWN, 0x43);
  plat::PostMessage(plat::MSG_KEYUP, 0x43);
  plat::PostMessage(plat::MSG_KEYDOWN, 0x0D);
  plat::PostMessage(plat::MSG_KEYUP, 0x0D);
  plat::PostMessage(plat::MSG_KEYUP, 0x1B);
  plat::PostMessage(plat::MSG_SYSKEYDOWN, 0x43);  // an Alt combination never reaches the game
  int code = -5;
  EXPECT_TRUE(DrainMessages(&code));
  gButtonObserver = nullptr;
  std::vector<std::pair<int, bool>> want = {{BTN_C, true},    {BTN_C, true},     {BTN_C, false},
                                            {BTN_NONE, true}, {BTN_NONE, false}, {BTN_NONE, false}};
  EXPECT_EQ(gSeen, want);
  EXPECT_EQ(code, -5);
}

}  // namespace

/*
 * Turns the shared look and key habits into small calls that keep no state between them: positions
 * come from the caller, the cursor lives in the caller's window, and sounds and windows go through
 * the game state passed in.
 */
#include "menus/screen_common.h"

#include <cstdio>

#include "framework/dx_system.h"

namespace screen {

const char kEmptyEntry[] = " - - - ";

namespace {
constexpr int kFramesPerSecond = 58;
}  // namespace

Rect DrawBox(CGameState* state, int left, int top, int right, int bottom) {
  Rect r{left, top, right, bottom};
  state->DrawFrame(&r);
  return r;
}

void DrawSkillLevel(int level, int innerRight, int y) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "SLv.%d ", level);
  DrawTextRight(buf, innerRight, y);
}

void DrawCursor(CGameState* state, int x, int y) {
  gDx.DrawSprite(&state->cursorTexture, 0, 0, kCursorSize, kCursorSize, x, y, kCursorSize, kCursorSize,
                 kCursorColor);
}

bool MoveCursorWrapped(CGameState* state, CWindow* window, int button, int rows) {
  if (button != BTN_DOWN && button != BTN_UP) return false;
  // With no rows the key still counts as handled, but the cursor stays put and no sound plays.
  if (rows <= 0) return true;
  int c = window->cursor + (button == BTN_DOWN ? 1 : -1);
  if (c >= rows) c = 0;
  if (c < 0) c = rows - 1;
  window->cursor = c;
  state->PlaySe(SE_CURSOR);
  return true;
}

void OpenHelpPage(CGameState* state, int page) {
  if (page != kNoHelp) state->OpenWindow(WND_HELP, page);
}

void FormatPlayTime(char* out, int size, int frames) {
  // Whole units only, the rest is dropped: 212338 frames are 3661 seconds at 58 a second, giving
  // 1：01：01. Hours are not wrapped.
  int hours = frames / (kFramesPerSecond * 3600);
  int minutes = (frames / (kFramesPerSecond * 60)) % 60;
  int seconds = (frames / kFramesPerSecond) % 60;
  std::snprintf(out, size_t(size), "%d：%02d：%02d", hours, minutes, seconds);
}

void DrawYesNoAnswers(int x, int y) {
  DrawText("はい", x, y);
  DrawText("いいえ", x, y + kRowStep);
}

}  // namespace screen

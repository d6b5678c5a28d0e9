// The look and button habits every menu screen shares: boxes, rows 22 px apart,
// black text (core/screen_text.h), the disabled colour, the cursor cell, cursor
// moves and the help key.
#pragma once
#include <cstdint>

#include "core/game_state.h"
#include "core/screen_text.h"
#include "core/sound_effects.h"
#include "framework/framework.h"

namespace screen {

constexpr int kRowStep = 22;                 // rows of menus and lists
constexpr uint32_t kDisabledColor = 0xFFFF8080;
constexpr uint32_t kCursorColor = 0xFFFFFFFF;  // the cursor cell untinted
constexpr int kCursorSize = 16;
constexpr int kNoHelp = -1;                  // a row without an explanation
extern const char kEmptyEntry[];             // an empty weapon, item or skill slot

// A box drawn with the common frame; answers the inner rectangle (2 px in).
Rect DrawBox(CGameState* state, int left, int top, int right, int bottom);

// A skill level, "SLv.%d ", right-aligned at the box's inner right edge.
void DrawSkillLevel(int level, int innerRight, int y);

// The 16x16 cursor cell at (0, 0) of the cursor sheet, top-left at (x, y).
void DrawCursor(CGameState* state, int x, int y);

// BTN_DOWN / BTN_UP move the cursor over rows 0 to rows - 1, wrapping, with the
// cursor sound. True when the button was a cursor move.
bool MoveCursorWrapped(CGameState* state, CWindow* window, int button, int rows);

// Opens the help page, unless it is kNoHelp. The window's open sound is the only sound.
void OpenHelpPage(CGameState* state, int page);

// Play time in frames as "h：mm：ss", counting 58 frames as a second.
void FormatPlayTime(char* out, int size, int frames);

// The two answers of a yes-or-no prompt, "はい" at (x, y) and "いいえ" a row lower.
void DrawYesNoAnswers(int x, int y);

}  // namespace screen

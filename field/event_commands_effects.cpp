// Event commands of the screen effects: fades and wipes, darkness, tint and weather.
#include "core/game_state.h"
#include "field/event_commands.h"
#include "field/field.h"

namespace {

enum : int { FADE_OUT = 0, FADE_BLACK = 1, FADE_WIPE = 2 };
// One counter serves both directions: fading out starts at 1, black is 120, and fading in starts
// at 121.
constexpr int kFadeOutStart = 1;
constexpr int kFadeHoldBlack = 120;
constexpr int kFadeInStart = 121;
constexpr int kFadeFrames = 120;

enum : int { DARK_WIDE = 0, DARK_NARROW = 1 };
constexpr double kWideRadius = 300.0;
constexpr double kNarrowRadius = 16.0;

// Keeps a value within one byte, so that 300 becomes 255 and cannot spill into the neighbouring
// channel of the packed tint.
int Channel(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

}  // namespace

void CField::CmdFade() {
  switch (ArgWord(0)) {
    case FADE_OUT:
      fade = kFadeOutStart;
      WaitThenContinue(kFadeFrames);
      break;
    case FADE_BLACK:
      fade = kFadeHoldBlack;
      Next();
      break;
    case FADE_WIPE:
      // A wipe in place: the switch step keeps the field (or starts a battle asked for).
      state->transitionKind = 0;
      state->transitionCounter = 1;
      WaitThenContinue(0);
      break;
    // Any other word fades in.
    default:
      fade = kFadeInStart;
      WaitThenContinue(kFadeFrames);
      break;
  }
}

void CField::CmdDarkness() {
  switch (ArgWord(0)) {
    case DARK_WIDE:
      // A radius already above 300 is kept; the -1 of no darkness is below it and becomes 300.
      if (spotlightRadius <= kWideRadius) spotlightRadius = kWideRadius;
      break;
    case DARK_NARROW:
      spotlightRadius = kNarrowRadius;
      break;
    default:
      // CmdBattle takes a radius above 0 for darkness, so the value for none must not be positive.
      spotlightRadius = -1.0;
      break;
  }
  Next();
}

void CField::CmdTint() {
  const int a = Channel(ArgValue(0)), r = Channel(ArgValue(1)), g = Channel(ArgValue(2)), b = Channel(ArgValue(3));
  // Packed as alpha, red, green, blue: 128, 16, 32, 48 give 0x80102030.
  tint = (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
  Next();
}

void CField::CmdWeather() {
  weatherKind = ArgWord(0);
  UpdateWeather();
  Next();
}

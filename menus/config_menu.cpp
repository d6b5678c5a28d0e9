// The settings screen: the seven settings saved with the game, the display mode
// kept in the settings file, and a row that opens the gamepad screen.
#include <cstdio>

#include "core/settings_file.h"
#include "menus/screen_common.h"

namespace {

enum : int {
  kRowMusic = 0,
  kRowSound = 1,
  kRowBattleSpeed = 2,
  kRowCamera = 3,
  kRowHiSpeed = 4,
  kRowAutoSave = 5,
  kRowCountDisplay = 6,
  kRowFullScreen = 7,
  kRowPad = 8,
  kRowCount = 9,
};

// Window params: the display mode as read at opening, and as edited.
constexpr int kReadDisplayMode = 13;
constexpr int kEditedDisplayMode = 14;

const char* const kLabels[kRowCount] = {
    "音楽の再生", "効果音の再生",       "戦闘スピード", "戦闘中のカメラ移動", "ハイスピードモードの速さ",
    "オートセーブ", "所持数の表示", "フルスクリーン", "ゲームパッドの設定",
};
const char* const kBattleSpeeds[5] = {"とてもおそい", "おそい", "ふつう", "はやい", "とてもはやい"};
const char* const kAutoSaves[5] = {"しない", "１マップごと", "３マップごと", "５マップごと", "１０マップごと"};
constexpr int kHelpFirstRow = 798;
constexpr int kHelpPadRow = 830;

const char* OnOff(int flag) { return flag ? "する" : "しない"; }

// A ranged setting one step lower (BTN_LEFT) or higher, kept within 0..count-1.
int Step(int value, int button, int count) {
  value += button == BTN_LEFT ? -1 : 1;
  if (value < 0) value = 0;
  if (value > count - 1) value = count - 1;
  return value;
}

}  // namespace

void CGameState::SetupSettingsWindow(CWindow* w) {
  int displayMode = 0;  // a missing settings file reads as a window
  ReadDisplayMode(&displayMode);
  w->params[kReadDisplayMode] = displayMode;
  w->params[kEditedDisplayMode] = displayMode;
}

void CGameState::DrawSettingsWindow(CWindow* w) {
  using namespace screen;
  DrawBox(this, 80, 60, 480, 262);
  char buf[32];
  for (int r = 0; r < kRowCount; ++r) {
    int y = 64 + kRowStep * r;
    DrawText(kLabels[r], 114, y);
    const char* value = nullptr;
    switch (r) {
      case kRowMusic: value = OnOff(musicOn); break;
      case kRowSound: value = OnOff(soundOn); break;
      case kRowBattleSpeed:
        if (battleSpeed >= 0 && battleSpeed < 5) value = kBattleSpeeds[battleSpeed];
        break;
      case kRowCamera: value = OnOff(battleCamera); break;
      case kRowHiSpeed:
        if (hiSpeedRate >= 0 && hiSpeedRate < kHiSpeedRateCount) {
          std::snprintf(buf, sizeof buf, "×%d", 2 << hiSpeedRate);
          value = buf;
        }
        break;
      case kRowAutoSave:
        if (autoSave >= 0 && autoSave < 5) value = kAutoSaves[autoSave];
        break;
      case kRowCountDisplay: value = countDisplay ? "装備可能な数／総数" : "装備中の数／総数"; break;
      case kRowFullScreen: value = OnOff(w->params[kEditedDisplayMode]); break;
      default: break;
    }
    if (value) DrawTextRight(value, 446, y);
  }
  DrawCursor(this, 84, 64 + kRowStep * w->cursor);
}

void CGameState::InputSettingsWindow(int button, CWindow* w) {
  using namespace screen;
  if (MoveCursorWrapped(this, w, button, kRowCount)) return;

  if (button == BTN_X) {
    if (w->cursor >= 0 && w->cursor < kRowPad) OpenHelpPage(this, kHelpFirstRow + w->cursor);
    if (w->cursor == kRowPad) OpenHelpPage(this, kHelpPadRow);
    return;
  }

  if (button == BTN_Z) {  // close notice: the display mode goes into the settings file
    if (w->params[kEditedDisplayMode] != w->params[kReadDisplayMode]) {
      // Rewritten in place, never created; it applies at the next start.
      WriteDisplayMode(w->params[kEditedDisplayMode]);
      // A second notice writes nothing again.
      w->params[kReadDisplayMode] = w->params[kEditedDisplayMode];
    }
    return;
  }

  if (button != BTN_LEFT && button != BTN_RIGHT && button != BTN_C) return;
  switch (w->cursor) {
    case kRowMusic:
      musicOn = !musicOn;
      if (musicOn) {
        // Ask again for the music that was playing; forget it first so the request is not skipped.
        int music = currentBgm;
        currentBgm = -1;
        PlayBgm(music);
      } else {
        StopBgm();
      }
      break;
    case kRowSound: soundOn = !soundOn; break;
    case kRowBattleSpeed: battleSpeed = Step(battleSpeed, button, 5); break;
    case kRowCamera: battleCamera = !battleCamera; break;
    case kRowHiSpeed: hiSpeedRate = Step(hiSpeedRate, button, kHiSpeedRateCount); break;
    case kRowAutoSave: autoSave = Step(autoSave, button, 5); break;
    case kRowCountDisplay: countDisplay = !countDisplay; break;
    case kRowFullScreen: w->params[kEditedDisplayMode] = !w->params[kEditedDisplayMode]; break;
    case kRowPad:
      OpenWindow(WND_PAD_CONFIG, 0);
      return;
    default:
      return;
  }
  PlaySe(SE_CURSOR);
}

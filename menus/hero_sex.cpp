// The hero's sex for a new game, each choice shown with the hero's map sprite.
#include "core/tables.h"
#include "framework/dx_system.h"
#include "menus/screen_common.h"

namespace {

// The values serve as cursor position, buffers index and sprite path index at once, so the three
// orders must stay the same.
enum : int { kMale = 0, kFemale = 1 };
constexpr uint32_t kColorKey = 0xFF008080;
constexpr uint32_t kUntinted = 0xFFFFFFFF;
const char* const kSpritePaths[2] = {"data\\character\\mapcharacter00m", "data\\character\\mapcharacter00f"};

CTexture* Sprite(CWindow* w, int which) { return static_cast<CTexture*>(w->buffers[which]); }

}  // namespace

// The window owns both textures from here until the close notice deletes them.
void CGameState::SetupHeroSexWindow(CWindow* w) {
  for (int i = 0; i < 2; ++i) {
    CTexture* t = new CTexture;
    gDx.LoadTexture(t, kSpritePaths[i], kColorKey);
    w->buffers[i] = t;
  }
}

void CGameState::DrawHeroSexWindow(CWindow* w) {
  using namespace screen;
  DrawBox(this, 40, 30, 120, 104);
  DrawText("男", 72, 44);
  gDx.DrawSprite(Sprite(w, kMale), 0, 0, 128, 32, 120, 34, 128, 32, kUntinted);
  DrawText("女", 72, 77);
  gDx.DrawSprite(Sprite(w, kFemale), 0, 0, 128, 32, 120, 69, 128, 32, kUntinted);
  // The rows are 35 pixels apart, as the labels and sprites nearly are: cursor 0 gives y 42,
  // cursor 1 gives y 77.
  DrawCursor(this, 44, 42 + 35 * w->cursor);
}

void CGameState::InputHeroSexWindow(int button, CWindow* w) {
  switch (button) {
    case BTN_DOWN:
    case BTN_UP:
      // With two choices, up and down both just swap them, which also covers the wrap.
      w->cursor = w->cursor == kMale ? kFemale : kMale;
      PlaySe(SE_CURSOR);
      break;
    case BTN_C:
      // Stored before the name entry opens, so that window already finds the chosen sex.
      gCharacterTable[0].SetMale(w->cursor == kMale);
      OpenWindow(WND_NAME_ENTRY, 0);
      break;
    case BTN_Z:  // close notice: drop both sprites
      for (int i = 0; i < 2; ++i) {
        delete Sprite(w, i);
        w->buffers[i] = nullptr;
      }
      break;
    default:
      break;
  }
}

// The world map: one location with its name, the map picture with the location's
// icon and the player's own icon at the current location, the location's
// description and its linked locations, each of which opens its own map on top.
#include "core/locations.h"
#include "core/tables.h"
#include "framework/dx_system.h"
#include "menus/help_file.h"
#include "menus/screen_common.h"

namespace {

constexpr uint32_t kUntinted = 0xFFFFFFFF;
constexpr int kMapTop = 80;
constexpr int kMapScale = 2;  // the 160x160 picture is shown at 320x320

// The shown record, or null for a number outside the table.
const CLocationData* Shown(const CWindow* w) {
  return w->mode >= 0 && w->mode < kLocationCount ? &gLocationTable[w->mode] : nullptr;
}

int LinkCount(const CLocationData* l) {
  if (!l || l->linkCount < 0) return 0;
  return l->linkCount > 8 ? 8 : l->linkCount;
}

}  // namespace

void CGameState::SetupWorldMapWindow(CWindow* w, int shown) {
  if (shown >= 0 && shown < kLocationCount) {
    help::SetupReadingWindow(w, help::Family::kPage, shown, false);
  } else {
    // No location yet (a new game): the map alone, without a record to show.
    w->mode = shown;
    char* text = new char[help::kTextBufferSize];
    text[0] = 0;
    w->buffers[0] = text;
  }
  w->cursor = 0;
}

void CGameState::DrawWorldMapWindow(CWindow* w) {
  using namespace screen;
  const CLocationData* shown = Shown(w);
  const char* text = w->buffers[0] ? static_cast<const char*>(w->buffers[0]) : "";
  int tw = 0, th = 0;
  gDx.GetStringSize(0, text, &tw, &th);
  if (tw < 240) tw = 240;
  const int width = tw + 340;
  const int left = 320 - width / 2;
  const int links = LinkCount(shown);

  DrawBox(this, left, 48, left + width, 78);
  if (shown) DrawText(shown->name, left + 6, 54);

  DrawBox(this, left, 78, left + 324, 402);
  const int mapLeft = left + 2;
  gDx.DrawSprite(&cursorTexture, 96, 0, 160, 160, mapLeft, kMapTop, 320, 320, kUntinted);
  if (shown) {
    const int sx = mapLeft + kMapScale * shown->x, sy = kMapTop + kMapScale * shown->y;
    gDx.DrawSprite(&cursorTexture, 65, 0, 30, 32, sx - 15, sy - 24, 30, 32, kUntinted);
  }
  if (location >= 0 && location < kLocationCount) {
    const CLocationData& here = gLocationTable[location];
    int icon = leaderCharacter + 1;
    if (leaderCharacter == 0 && gCharacterTable[0].IsMale()) icon = 0;
    const int px = mapLeft + kMapScale * here.x, py = kMapTop + kMapScale * here.y;
    gDx.DrawSprite(&cursorTexture, (icon % 6) * 16, (icon / 6) * 16 + 64, 16, 16, px - 8, py - 8, 16, 16,
                   kUntinted);
  }

  DrawBox(this, left + 324, 78, left + width, 78 + th + kRowStep * links + 30);
  DrawText(text, left + 336, 80);
  for (int k = 0; k < links; ++k)
    if (const char* name = LocationName(shown->links[k])) DrawText(name, left + 356, 105 + th + kRowStep * k);
  if (links > 0) DrawCursor(this, left + 336, 105 + th + kRowStep * w->cursor);
}

void CGameState::InputWorldMapWindow(int button, CWindow* w) {
  using namespace screen;
  if (button == BTN_Z) {
    help::FreeText(w);
    return;
  }
  const CLocationData* shown = Shown(w);
  const int links = LinkCount(shown);
  // A location without links has nothing to follow.
  if (links == 0) return;
  if (MoveCursorWrapped(this, w, button, links)) return;
  if ((button == BTN_C || button == BTN_X) && w->cursor >= 0 && w->cursor < links)
    OpenWindow(WND_WORLD_MAP, shown->links[w->cursor]);
}

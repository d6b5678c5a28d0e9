// The help window: one help page with its title, its text and the related topics,
// each of which opens its own explanation on top.
#include "framework/dx_system.h"
#include "menus/help_file.h"
#include "menus/id_names.h"
#include "menus/screen_common.h"

namespace {

constexpr int kNameSize = 256;

// Clamps the stored count to 0..8, so a loop over it stays within params 7 to 14, whatever the
// window holds.
int RelatedCount(const CWindow* w) {
  int c = w->params[help::kRelatedCountParam];
  if (c < 0) return 0;
  return c > help::kMaxRelated ? help::kMaxRelated : c;
}

// Falls back to an empty string, so a window without a text buffer can still be measured and
// drawn.
const char* Text(const CWindow* w) {
  const char* t = static_cast<const char*>(w->buffers[0]);
  return t ? t : "";
}

}  // namespace

void CGameState::SetupHelpWindow(CWindow* w, int page) {
  help::SetupReadingWindow(w, help::Family::kPage, page, true);
  w->cursor = 0;
}

void CGameState::DrawHelpWindow(CWindow* w) {
  using namespace screen;
  const char* text = Text(w);
  int tw = 0, th = 0;
  gDx.GetStringSize(0, text, &tw, &th);
  const int count = RelatedCount(w);
  const int width = tw <= 230 ? 240 : tw + 15;
  // The last topic's y is 58 + th + kRowStep * count below the top, so 85 leaves 27 pixels for
  // that row and the margin.
  const int height = count > 0 ? th + kRowStep * count + 85 : th + 63;
  const int left = 320 - width / 2;
  const int top = 240 - height / 2;
  DrawBox(this, left, top, left + width, top + height);

  char name[kNameSize];
  // The mode is a page number but names go by HelpId: page 775 becomes id 1031, which is title row
  // 7.
  NameOfId(name, w->mode + helpid::kPageBase);
  DrawText(name, left + 6, top + 6);
  DrawText(text, left + 6, top + 28);
  if (count == 0) return;

  const int heading = top + 28 + th + 30;
  DrawText("関連項目", left + 6, heading);
  for (int k = 0; k < count; ++k) {
    NameOfId(name, w->params[help::kRelatedParam + k]);
    DrawText(name, left + 36, heading + kRowStep * (k + 1));
  }
  DrawCursor(this, left + 4, heading + kRowStep * (w->cursor + 1) - 3);
}

void CGameState::InputHelpWindow(int button, CWindow* w) {
  using namespace screen;
  const int count = RelatedCount(w);
  if (button == BTN_Z) {
    help::FreeText(w);
    return;
  }
  // With no topics there is no row to move to or open, so every button but BTN_Z ends here.
  if (count == 0) return;
  if (MoveCursorWrapped(this, w, button, count)) return;
  // The range test protects the params index, since the cursor is stored apart from the count.
  if ((button == BTN_C || button == BTN_X) && w->cursor >= 0 && w->cursor < count)
    OpenHelpForId(w->params[help::kRelatedParam + w->cursor]);
}

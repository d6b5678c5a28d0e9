// The save-slot screen of saving (mode 0) and loading (mode 1): the six slots with
// the hero's name, location and play time from the head of each file. Choosing a
// slot opens the confirmation; the help key shows the slot's details.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/locations.h"
#include "core/save_file.h"
#include "core/tables.h"
#include "menus/save_screens.h"
#include "menus/screen_common.h"
#include "platform/files.h"

namespace {

constexpr int kNameSize = 32;  // bytes of each hero-name entry
constexpr int kNoFile = -1;    // a slot's location when the slot has no file
constexpr int kJapanOffset = 9 * 3600;  // file times are shown 9 hours ahead of UTC

int& SlotLocation(CWindow* w, int slot) { return w->params[3 + 2 * slot]; }
int& SlotPlayTime(CWindow* w, int slot) { return w->params[4 + 2 * slot]; }
char* SlotName(CWindow* w, int slot) {
  char* names = static_cast<char*>(w->buffers[0]);
  return names ? names + kNameSize * slot : nullptr;
}

// A slot holding a game saved before any location was set keeps the stored byte,
// so it still counts as a slot with data (and shows no location name).
int ShownLocation(int location) { return location < 0 ? kSaveNoLocation : location; }

void CopySlotName(char* out, const char* name) {
  std::strncpy(out, name, kNameSize - 1);
  out[kNameSize - 1] = 0;
}

}  // namespace

void CGameState::SetupSaveSlotsWindow(CWindow* w, int argument) {
  w->mode = argument;
  char* names = new char[kNameSize * kSaveSlotCount]();
  w->buffers[0] = names;
  for (int s = 0; s < kSaveSlotCount; ++s) {
    SaveSlotHeader header;
    if (ReadSaveSlotHeader(s, &header)) {
      SlotLocation(w, s) = ShownLocation(header.location);
      SlotPlayTime(w, s) = header.playTime;
      CopySlotName(SlotName(w, s), header.name);
    } else {
      SlotLocation(w, s) = kNoFile;
    }
  }
  w->params[kSlotToRefresh] = -1;
}

void CGameState::DrawSaveSlotsWindow(CWindow* w) {
  using namespace screen;
  int refresh = w->params[kSlotToRefresh];
  if (refresh >= 0 && refresh < kSaveSlotCount && SlotName(w, refresh)) {
    // The slot just written shows the live game without reading the file again.
    SlotLocation(w, refresh) = ShownLocation(location);
    SlotPlayTime(w, refresh) = playTime;
    CopySlotName(SlotName(w, refresh), gCharacterTable[0].GetName());
  }
  w->params[kSlotToRefresh] = -1;

  DrawBox(this, 30, 20, 290, 330);
  DrawText(w->mode == kSaveSlotsSave ? "セーブ" : "ロード", 34, 27);
  char time[48];
  for (int s = 0; s < kSaveSlotCount; ++s) {
    DrawBox(this, 60, 50 + 50 * s, 320, 100 + 50 * s);
    int y = 54 + 50 * s;
    if (SlotLocation(w, s) == kNoFile) {
      DrawText("-- データがありません --", 64, y);
      continue;
    }
    if (const char* name = SlotName(w, s)) DrawText(name, 64, y);
    if (const char* place = LocationName(SlotLocation(w, s))) DrawText(place, 64, y + kRowStep);
    screen::FormatPlayTime(time, sizeof time - 1, SlotPlayTime(w, s));
    std::strcat(time, " ");
    DrawTextRight(time, 308, y + kRowStep);
  }
  DrawCursor(this, 34, 54 + 50 * w->cursor);
}

void CGameState::InputSaveSlotsWindow(int button, CWindow* w) {
  if (screen::MoveCursorWrapped(this, w, button, kSaveSlotCount)) return;
  int slot = w->cursor;
  if (slot < 0 || slot >= kSaveSlotCount) return;

  switch (button) {
    case BTN_C: {
      if (w->mode == kSaveSlotsLoad && SlotLocation(w, slot) == kNoFile) {
        PlaySe(SE_REFUSE);
        return;
      }
      CWindow* confirm = OpenWindow(WND_SAVE_CONFIRM, 0);
      confirm->mode = w->mode;
      confirm->params[kConfirmSlot] = slot;
      return;
    }
    case BTN_X: {
      char path[32];
      SaveSlotPath(slot, path, sizeof path);
      int64_t written = 0;
      if (plat::GetFileWriteTime(path, &written)) {
        std::time_t shown = std::time_t(written + kJapanOffset);
        std::tm t{};
        gmtime_r(&shown, &t);
        int location = SlotLocation(w, slot);
        int frames = SlotPlayTime(w, slot);
        CWindow* info = OpenWindow(WND_SLOT_INFO, 0);
        info->mode = location;
        info->params[kInfoPlayTime] = frames;
        info->params[kInfoYear] = t.tm_year + 1900;
        info->params[kInfoMonth] = t.tm_mon + 1;
        info->params[kInfoDay] = t.tm_mday;
        info->params[kInfoHour] = t.tm_hour;
        info->params[kInfoMinute] = t.tm_min;
      } else if (LocationName(SlotLocation(w, slot))) {
        // The file is gone, but the slot still names a place: its description.
        OpenWindow(WND_HELP, SlotLocation(w, slot));
      }
      return;
    }
    case BTN_Z:  // close notice
      delete[] static_cast<char*>(w->buffers[0]);
      w->buffers[0] = nullptr;
      return;
    default:
      return;
  }
}

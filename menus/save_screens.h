// What the save-slot screen, its confirmation and the slot details keep in their
// windows and hand to each other.
#pragma once

// Save-slot screen: its mode, and the param naming the slot to show from the live
// game at the next draw (-1 none).
enum : int { kSaveSlotsSave = 0, kSaveSlotsLoad = 1 };
constexpr int kSlotToRefresh = 0;

// Confirmation: its mode is the slot screen's; these params hold the slot and
// whether the last save from it could not be written (the window then says so
// and asks again).
constexpr int kConfirmSlot = 1;
constexpr int kConfirmFailed = 2;

// Slot details: the mode holds the location; these params the play time in frames
// and the file's last write.
constexpr int kInfoPlayTime = 0;
constexpr int kInfoYear = 1;
constexpr int kInfoMonth = 2;
constexpr int kInfoDay = 3;
constexpr int kInfoHour = 4;
constexpr int kInfoMinute = 5;

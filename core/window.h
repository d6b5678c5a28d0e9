// One open menu screen, and the numbers of the screens.
#pragma once
#include <cstdint>

using WindowType = int;
// The numbers have gaps, for example from 28 to 32, so routines are found by comparing types and
// not by using the number as an index. None is negative, which keeps them apart from the codes -1,
// -2 and -3 of CloseWindows.
enum : int {
  WND_MAIN_MENU = 0,
  WND_MEMBER_LIST = 1,
  WND_EQUIPMENT = 2,
  WND_ITEM_LIST = 3,
  WND_FIELD_SKILL_KEYS = 4,
  WND_FIELD_SKILL_CHOICE = 5,
  WND_CONFIG = 6,
  WND_ITEM_FILTER = 7,
  WND_SKILL_LIST = 8,
  WND_SAVE_SLOTS = 9,
  WND_START_MENU = 10,
  WND_MEMBER_MENU = 11,
  WND_SAVE_CONFIRM = 12,
  WND_LINEUP = 13,
  WND_FREE_SPACE_CONFIRM = 14,
  WND_RETRY = 15,
  WND_UNIT_STATUS = 16,
  WND_ITEM_DETAIL = 17,
  WND_SKILL_DETAIL = 18,
  WND_HELP = 19,
  WND_APT_LIST = 20,
  WND_EQUIPPABLE = 21,
  WND_SLOT_INFO = 22,
  WND_MAP_COORDS = 23,
  WND_SYSTEM_MENU = 24,
  WND_QUIT_CONFIRM = 25,
  WND_EQUIPPED_BY = 26,
  WND_SKILL_HOLDERS = 27,
  WND_SORT_MENU = 28,
  WND_MARKET = 32,
  WND_MARKET_GOODS = 33,
  WND_CONSIGN = 34,
  WND_MARKET_CONFIRM = 35,
  WND_RESERVE = 36,
  WND_RESERVE_CANCEL = 37,
  WND_DONATE = 40,
  WND_DONATE_THANKS = 41,
  WND_MEMBER_CHANGE = 48,
  WND_MEMBER_CANDIDATE = 49,
  WND_JOIN_REPLACE = 50,
  WND_DUAL_PARTY = 51,
  WND_TWO_PARTY_CANDIDATE = 52,
  WND_HERO_SEX = 64,
  WND_NAME_ENTRY = 65,
  WND_WORLD_MAP = 80,
  WND_PAD_CONFIG = 81,
};

// OpenWindow links each new record to the one below it through previous, and the draw pass deletes
// it.
class CWindow {
 public:
  CWindow();
  void Init(WindowType type, CWindow* previous);

  int type = 0;
  int cursor = 0;
  int mode = 0;
  int params[19] = {};
  void* buffers[4] = {};
  uint8_t visible = 0;
  // Set by CloseWindows; the record stays on the stack until it is on top in a draw pass.
  uint8_t closing = 0;
  CWindow* previous = nullptr;
  // Init copies these three from the window below; on an empty stack they stay -1.
  int memberSlot = -1;
  int equipSlot = -1;
  int equipItem = -1;
};

// The window types and their set-up, draw and input routines.
//
// A type whose screen is not built yet runs the empty screen (a framed box with
// the type's name, closed with the cancel button), so every type can be opened
// and closed safely.
#include "core/window_dispatch.h"

#include <iterator>

namespace {

using S = CGameState;

#define WINDOW(type, prot, setup, setupArg, draw, input) \
  { type, #type, prot, setup, setupArg, draw, input }
// A screen still to be built: drawn and closed by the empty screen.
#define EMPTY(type, prot) \
  WINDOW(type, prot, nullptr, nullptr, &S::DrawEmptyScreenWindow, &S::InputEmptyScreenWindow)
// The same for the two information screens, which take no input.
#define EMPTY_NO_INPUT(type) WINDOW(type, false, nullptr, nullptr, &S::DrawEmptyScreenWindow, nullptr)

const WindowRoutines kWindowTable[] = {
    WINDOW(WND_MAIN_MENU, false, nullptr, nullptr, &S::DrawMainMenuWindow, &S::InputMainMenuWindow),
    EMPTY(WND_MEMBER_LIST, false),         // set-up
    EMPTY(WND_EQUIPMENT, false),           // set-up with argument
    EMPTY(WND_ITEM_LIST, false),           // set-up with argument
    EMPTY(WND_FIELD_SKILL_KEYS, false),
    EMPTY(WND_FIELD_SKILL_CHOICE, false),
    WINDOW(WND_CONFIG, false, &S::SetupSettingsWindow, nullptr, &S::DrawSettingsWindow,
           &S::InputSettingsWindow),
    EMPTY(WND_ITEM_FILTER, false),         // set-up with argument
    EMPTY(WND_SKILL_LIST, false),          // set-up with argument
    WINDOW(WND_SAVE_SLOTS, false, nullptr, &S::SetupSaveSlotsWindow, &S::DrawSaveSlotsWindow,
           &S::InputSaveSlotsWindow),
    WINDOW(WND_START_MENU, true, nullptr, nullptr, &S::DrawTitleWindow, &S::InputTitleWindow),
    EMPTY(WND_MEMBER_MENU, false),
    WINDOW(WND_SAVE_CONFIRM, false, nullptr, nullptr, &S::DrawSaveConfirmWindow, &S::InputSaveConfirmWindow),
    EMPTY(WND_LINEUP, false),              // set-up with argument
    EMPTY(WND_FREE_SPACE_CONFIRM, false),
    EMPTY(WND_RETRY, false),
    EMPTY(WND_UNIT_STATUS, false),
    EMPTY(WND_ITEM_DETAIL, false),         // set-up with argument
    EMPTY(WND_SKILL_DETAIL, false),        // set-up with argument
    EMPTY(WND_HELP, false),                // set-up with argument
    EMPTY(WND_APT_LIST, false),            // set-up with argument
    EMPTY_NO_INPUT(WND_EQUIPPABLE),        // set-up with argument
    WINDOW(WND_SLOT_INFO, false, nullptr, nullptr, &S::DrawSlotInfoWindow, nullptr),
    EMPTY(WND_MAP_COORDS, false),
    WINDOW(WND_SYSTEM_MENU, false, nullptr, nullptr, &S::DrawSystemMenuWindow, &S::InputSystemMenuWindow),
    WINDOW(WND_QUIT_CONFIRM, false, nullptr, nullptr, &S::DrawQuitConfirmWindow,
           &S::InputQuitConfirmWindow),
    EMPTY(WND_EQUIPPED_BY, false),         // set-up with argument
    EMPTY(WND_SKILL_HOLDERS, false),       // set-up with argument
    EMPTY(WND_SORT_MENU, false),           // set-up with argument
    EMPTY(WND_MARKET, false),
    EMPTY(WND_MARKET_GOODS, false),
    EMPTY(WND_CONSIGN, false),
    EMPTY(WND_MARKET_CONFIRM, false),
    EMPTY(WND_RESERVE, false),
    EMPTY(WND_RESERVE_CANCEL, false),
    EMPTY(WND_DONATE, false),
    EMPTY(WND_DONATE_THANKS, false),
    EMPTY(WND_MEMBER_CHANGE, false),       // set-up
    EMPTY(WND_MEMBER_CANDIDATE, false),
    EMPTY(WND_JOIN_REPLACE, true),         // set-up with argument
    EMPTY(WND_DUAL_PARTY, false),          // set-up
    EMPTY(WND_TWO_PARTY_CANDIDATE, false),
    WINDOW(WND_HERO_SEX, false, &S::SetupHeroSexWindow, nullptr, &S::DrawHeroSexWindow, &S::InputHeroSexWindow),
    WINDOW(WND_NAME_ENTRY, true, &S::SetupNameEntryWindow, nullptr, &S::DrawNameEntryWindow,
           &S::InputNameEntryWindow),
    EMPTY(WND_WORLD_MAP, false),           // set-up with argument
    WINDOW(WND_PAD_CONFIG, true, nullptr, nullptr, &S::DrawPadConfigWindow, &S::InputPadConfigWindow),
};
static_assert(std::size(kWindowTable) == 46, "46 window types");

#undef EMPTY_NO_INPUT
#undef EMPTY
#undef WINDOW

constexpr int kOverridableTypes = 128;
const WindowOverride* gOverrides[kOverridableTypes] = {};

}  // namespace

const WindowRoutines* FindWindowRoutines(WindowType type) {
  for (const WindowRoutines& r : kWindowTable)
    if (r.type == type) return &r;
  return nullptr;
}

bool IsProtectedWindow(WindowType type) {
  const WindowRoutines* r = FindWindowRoutines(type);
  return r && r->isProtected;
}

void SetWindowOverride(WindowType type, const WindowOverride* routines) {
  if (type >= 0 && type < kOverridableTypes) gOverrides[type] = routines;
}

const WindowOverride* FindWindowOverride(WindowType type) {
  return type >= 0 && type < kOverridableTypes ? gOverrides[type] : nullptr;
}

// The window types and their set-up, draw and input routines. The window stack
// (core) runs what this table hands it; every program that links the screens
// compiles this file itself, so the table is in place before main.
#include "core/window_dispatch.h"

#include <iterator>

namespace {

using S = CGameState;

// Builds one table row by position, so the order here has to follow the members of WindowRoutines.
// #type turns the enumerator itself into the row's name string: WND_HELP gives "WND_HELP", and the
// two cannot drift apart. Set-up has two places because the routines differ in signature: those
// taking the opener's int, such as SetupSortMenuWindow(CWindow*, int), go in setupArg, the others
// in setup. No row fills both.
#define WINDOW(type, prot, setup, setupArg, draw, input) \
  { type, #type, prot, setup, setupArg, draw, input }

// Type and routine names don't always match (WND_START_MENU runs the title routines, WND_LINEUP
// the formation ones), so look a screen up here. With both set-up places null, the opener fills
// the window itself, as the skill-holders list does with mode and buffers[0] of WND_UNIT_STATUS.
// Every row has a draw routine, but WND_EQUIPPABLE and WND_SLOT_INFO have no input routine.
// Windows that own memory need one: the unit status and world map screens free theirs when their
// input routine receives BTN_Z.
const WindowRoutines kWindowTable[] = {
    WINDOW(WND_MAIN_MENU, false, nullptr, nullptr, &S::DrawMainMenuWindow, &S::InputMainMenuWindow),
    WINDOW(WND_MEMBER_LIST, false, &S::SetupMemberListWindow, nullptr, &S::DrawMemberListWindow,
           &S::InputMemberListWindow),
    WINDOW(WND_EQUIPMENT, false, nullptr, &S::SetupEquipmentWindow, &S::DrawEquipmentWindow,
           &S::InputEquipmentWindow),
    WINDOW(WND_ITEM_LIST, false, nullptr, &S::SetupItemListWindow, &S::DrawItemListWindow,
           &S::InputItemListWindow),
    WINDOW(WND_FIELD_SKILL_KEYS, false, nullptr, nullptr, &S::DrawFieldSkillKeysWindow,
           &S::InputFieldSkillKeysWindow),
    WINDOW(WND_FIELD_SKILL_CHOICE, false, nullptr, nullptr, &S::DrawFieldSkillChoiceWindow,
           &S::InputFieldSkillChoiceWindow),
    WINDOW(WND_CONFIG, false, &S::SetupSettingsWindow, nullptr, &S::DrawSettingsWindow,
           &S::InputSettingsWindow),
    WINDOW(WND_ITEM_FILTER, false, nullptr, &S::SetupItemFilterWindow, &S::DrawItemFilterWindow,
           &S::InputItemFilterWindow),
    WINDOW(WND_SKILL_LIST, false, nullptr, &S::SetupSkillListWindow, &S::DrawSkillListWindow,
           &S::InputSkillListWindow),
    WINDOW(WND_SAVE_SLOTS, false, nullptr, &S::SetupSaveSlotsWindow, &S::DrawSaveSlotsWindow,
           &S::InputSaveSlotsWindow),
    WINDOW(WND_START_MENU, true, nullptr, nullptr, &S::DrawTitleWindow, &S::InputTitleWindow),
    WINDOW(WND_MEMBER_MENU, false, nullptr, nullptr, &S::DrawMemberMenuWindow, &S::InputMemberMenuWindow),
    WINDOW(WND_SAVE_CONFIRM, false, nullptr, nullptr, &S::DrawSaveConfirmWindow, &S::InputSaveConfirmWindow),
    WINDOW(WND_LINEUP, false, nullptr, &S::SetupFormationWindow, &S::DrawFormationWindow,
           &S::InputFormationWindow),
    WINDOW(WND_FREE_SPACE_CONFIRM, false, nullptr, nullptr, &S::DrawFreeSpaceConfirmWindow,
           &S::InputFreeSpaceConfirmWindow),
    WINDOW(WND_RETRY, false, nullptr, nullptr, &S::DrawRetryWindow, &S::InputRetryWindow),
    WINDOW(WND_UNIT_STATUS, false, nullptr, nullptr, &S::DrawUnitStatusWindow,
           &S::InputUnitStatusWindow),
    WINDOW(WND_ITEM_DETAIL, false, nullptr, &S::SetupItemDetailWindow, &S::DrawItemDetailWindow,
           &S::InputItemDetailWindow),
    WINDOW(WND_SKILL_DETAIL, false, nullptr, &S::SetupSkillDetailWindow, &S::DrawSkillDetailWindow,
           &S::InputSkillDetailWindow),
    WINDOW(WND_HELP, false, nullptr, &S::SetupHelpWindow, &S::DrawHelpWindow, &S::InputHelpWindow),
    WINDOW(WND_APT_LIST, false, nullptr, &S::SetupAptitudeWindow, &S::DrawAptitudeWindow,
           &S::InputAptitudeWindow),
    WINDOW(WND_EQUIPPABLE, false, nullptr, &S::SetupEquippableWindow, &S::DrawEquippableWindow, nullptr),
    WINDOW(WND_SLOT_INFO, false, nullptr, nullptr, &S::DrawSlotInfoWindow, nullptr),
    WINDOW(WND_MAP_COORDS, false, nullptr, nullptr, &S::DrawPositionWindow, &S::InputPositionWindow),
    WINDOW(WND_SYSTEM_MENU, false, nullptr, nullptr, &S::DrawSystemMenuWindow, &S::InputSystemMenuWindow),
    WINDOW(WND_QUIT_CONFIRM, false, nullptr, nullptr, &S::DrawQuitConfirmWindow,
           &S::InputQuitConfirmWindow),
    WINDOW(WND_EQUIPPED_BY, false, nullptr, &S::SetupEquippedByWindow, &S::DrawEquippedByWindow,
           &S::InputEquippedByWindow),
    WINDOW(WND_SKILL_HOLDERS, false, nullptr, &S::SetupSkillHoldersWindow, &S::DrawSkillHoldersWindow,
           &S::InputSkillHoldersWindow),
    WINDOW(WND_SORT_MENU, false, nullptr, &S::SetupSortMenuWindow, &S::DrawSortMenuWindow,
           &S::InputSortMenuWindow),
    WINDOW(WND_MARKET, false, nullptr, nullptr, &S::DrawMarketWindow, &S::InputMarketWindow),
    WINDOW(WND_MARKET_GOODS, false, nullptr, nullptr, &S::DrawMarketGoodsWindow, &S::InputMarketGoodsWindow),
    WINDOW(WND_CONSIGN, false, nullptr, nullptr, &S::DrawConsignWindow, &S::InputConsignWindow),
    WINDOW(WND_MARKET_CONFIRM, false, nullptr, nullptr, &S::DrawMarketConfirmWindow,
           &S::InputMarketConfirmWindow),
    WINDOW(WND_RESERVE, false, nullptr, nullptr, &S::DrawReserveWindow, &S::InputReserveWindow),
    WINDOW(WND_RESERVE_CANCEL, false, nullptr, nullptr, &S::DrawReserveCancelWindow,
           &S::InputReserveCancelWindow),
    WINDOW(WND_DONATE, false, nullptr, nullptr, &S::DrawDonationWindow, &S::InputDonationWindow),
    WINDOW(WND_DONATE_THANKS, false, nullptr, nullptr, &S::DrawDonationThanksWindow,
           &S::InputDonationThanksWindow),
    WINDOW(WND_MEMBER_CHANGE, false, &S::SetupMemberChangeWindow, nullptr, &S::DrawMemberChangeWindow,
           &S::InputMemberChangeWindow),
    WINDOW(WND_MEMBER_CANDIDATE, false, nullptr, nullptr, &S::DrawMemberCandidateWindow,
           &S::InputMemberCandidateWindow),
    WINDOW(WND_JOIN_REPLACE, true, nullptr, &S::SetupJoinReplaceWindow, &S::DrawJoinReplaceWindow,
           &S::InputJoinReplaceWindow),
    WINDOW(WND_DUAL_PARTY, false, &S::SetupTwoPartiesWindow, nullptr, &S::DrawTwoPartiesWindow,
           &S::InputTwoPartiesWindow),
    WINDOW(WND_TWO_PARTY_CANDIDATE, false, nullptr, nullptr, &S::DrawTwoPartyCandidateWindow,
           &S::InputTwoPartyCandidateWindow),
    WINDOW(WND_HERO_SEX, false, &S::SetupHeroSexWindow, nullptr, &S::DrawHeroSexWindow, &S::InputHeroSexWindow),
    WINDOW(WND_NAME_ENTRY, true, &S::SetupNameEntryWindow, nullptr, &S::DrawNameEntryWindow,
           &S::InputNameEntryWindow),
    WINDOW(WND_WORLD_MAP, false, nullptr, &S::SetupWorldMapWindow, &S::DrawWorldMapWindow,
           &S::InputWorldMapWindow),
    WINDOW(WND_PAD_CONFIG, true, nullptr, nullptr, &S::DrawPadConfigWindow, &S::InputPadConfigWindow),
};
// Stops the build when a row is added or dropped without changing this number, so a new window
// type means a new row and a new count together. It checks only the total: one type listed twice
// in place of another would still give 46.
static_assert(std::size(kWindowTable) == 46, "46 window types");

#undef WINDOW

// Registers the table during static initialisation. The comma operator runs SetWindowTable,
// discards its result and yields true, which only gives the call a variable to initialise; nothing
// reads it, hence maybe_unused. It must stay below kWindowTable, since objects in one source file
// are initialised in order of definition. The order between source files is not fixed, so another
// file's static initialiser can't count on the table yet. Nothing outside refers to this file's
// names, so a linker could leave it out of a static library; that is why programs compile it
// directly.
[[maybe_unused]] const bool kTableSet = (SetWindowTable(kWindowTable, int(std::size(kWindowTable))), true);
}  // namespace

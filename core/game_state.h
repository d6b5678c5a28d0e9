// CGameState: everything a game in progress consists of, and the hand-over
// fields through which scenes, event commands and screens pass work on.
#pragma once
#include <cstdint>
#include <cstdio>

#include "core/party_slots.h"
#include "core/window.h"
#include "framework/texture.h"

class CBattle;
struct Rect {
  int left, top, right, bottom;
};

enum : int { MODE_FIELD = 0, MODE_BATTLE = 1 };

// High-speed rates the settings offer: rate r runs the field 2^(r + 1) times per frame.
constexpr int kHiSpeedRateCount = 3;
using GameMode = int;

// Everything a game in progress consists of: what a new game starts from and what a
// return to the title puts back (CGameState::ResetProgress). The settings, the music and
// the scene hand-over live in CGameState itself.
struct CGameProgress {
  CGameProgress();

  int leaderCharacter = 0;
  int lastSaveSlot = -1;

  // Next battle.
  int battleCondition = 0;
  int battleKind = 0;
  int battlefieldId = 0;
  int enemyIds[3] = {};

  // Party.
  int available[16] = {1};
  int8_t party[kPartySlots];
  uint8_t partyWeapon[kPartySlots];
  int partyEquip[kPartySlots][4];
  int8_t reserveParty[kPartySlots];
  uint8_t savedWeapon[16];
  int savedEquip[16][4];

  // Inventory and market.
  int owned[384] = {};
  uint8_t favourite[384] = {};
  int obtainedTime[384] = {};
  int marketSupply[384] = {};
  int marketReserved[8];
  int marketGoods[16] = {};
  int marketPrice[16] = {};

  // Skills.
  uint8_t skillKnown[254] = {};
  uint8_t fieldSkillLearned[12] = {1};
  int8_t fieldSkillKey[3] = {};
  int freeSpaceSkill = 16;
  int innateVariant[16] = {};

  // Position and progress.
  int backgroundId = 0;
  int formation = 0;
  int startTileX = 10;
  int startTileY = 4;
  int otherTileX = 0;
  int otherTileY = 0;
  int otherMap = 0;
  int location = -1;
  int money = 0;
  int playTime = 0;
  int donationTotal = 0;
  int variables[1024] = {};
};

class CGameState : public CGameProgress {
 public:
  CGameState();
  ~CGameState();
  CGameState(const CGameState&) = delete;
  CGameState& operator=(const CGameState&) = delete;

  // Window stack (window_stack.cpp).
  CWindow* OpenWindow(WindowType type, int argument);
  CWindow* CloseWindows(int code);
  void DrawWindows();
  void DrawWindowChain(CWindow* window);
  void DrawWindow(CWindow* window);
  void WindowInput(int button, CWindow* window);
  void WindowButtonDown(int button);
  void DrawFrame(Rect* rect);

  // Sound bridge (sound_bridge.cpp).
  bool LoadSounds();
  void UnloadSounds();
  void PlaySe(int n);
  void PlayBgm(int n);
  void StopBgm();

  // Save files (save_file.cpp). WriteSave and ReadSave take an open file and close it;
  // WriteSaveSlot writes "save\save%d" beside the old file and renames it into place.
  bool WriteSave(FILE* file);
  void ReadSave(FILE* file);
  bool WriteSaveSlot(int slot);
  bool AutoSave();

  // Inventory, equipment and market (inventory.cpp, market.cpp).
  void BuildItemList(CWindow* window, int key, int filter);
  void PageSkillList(CWindow* window, int direction);
  int Equip(int partySlot, int equipSlot, int item, uint8_t sound);
  int EquipFromWindow(CWindow* window);
  void GainItem(int itemId, int count);
  int CountEquipped(int item);
  void RestockMarket();
  // The start of a new game on the map loaded behind the title (game_state.cpp): the player
  // walks as the hero, the map's music plays and the market is stocked.
  void BeginNewGame();
  // Puts the game in progress away for a new one; the settings stay (game_state.cpp).
  void ResetProgress();

  // Party membership (party.cpp).
  void JoinParty(int character, int weapon, const int* items);
  void LeaveParty(int partySlot, uint8_t compact);

  // Screens (menus/): Setup, Draw and Input routines by window type, dispatched by
  // core/window_dispatch.cpp.
  void DrawMainMenuWindow(CWindow* window);
  void InputMainMenuWindow(int button, CWindow* window);
  void DrawSystemMenuWindow(CWindow* window);
  void InputSystemMenuWindow(int button, CWindow* window);
  void DrawQuitConfirmWindow(CWindow* window);
  void InputQuitConfirmWindow(int button, CWindow* window);
  void DrawTitleWindow(CWindow* window);
  void InputTitleWindow(int button, CWindow* window);
  void SetupHeroSexWindow(CWindow* window);
  void DrawHeroSexWindow(CWindow* window);
  void InputHeroSexWindow(int button, CWindow* window);
  void SetupNameEntryWindow(CWindow* window);
  void DrawNameEntryWindow(CWindow* window);
  void InputNameEntryWindow(int button, CWindow* window);
  void SetupSaveSlotsWindow(CWindow* window, int mode);
  void DrawSaveSlotsWindow(CWindow* window);
  void InputSaveSlotsWindow(int button, CWindow* window);
  void DrawSaveConfirmWindow(CWindow* window);
  void InputSaveConfirmWindow(int button, CWindow* window);
  void DrawSlotInfoWindow(CWindow* window);
  void SetupSettingsWindow(CWindow* window);
  void DrawSettingsWindow(CWindow* window);
  void InputSettingsWindow(int button, CWindow* window);
  void DrawPadConfigWindow(CWindow* window);
  void InputPadConfigWindow(int button, CWindow* window);
  // Id names, help pages, world map and position (id_names.cpp, help_window.cpp,
  // world_map.cpp, map_coords.cpp; OpenHelpForId in core/help_link.cpp). NameOfId
  // writes into a 256-byte buffer.
  void NameOfId(char* out, int id);
  void OpenHelpForId(int id);
  void SetupHelpWindow(CWindow* window, int page);
  void DrawHelpWindow(CWindow* window);
  void InputHelpWindow(int button, CWindow* window);
  void SetupWorldMapWindow(CWindow* window, int location);
  void DrawWorldMapWindow(CWindow* window);
  void InputWorldMapWindow(int button, CWindow* window);
  void DrawPositionWindow(CWindow* window);
  void InputPositionWindow(int button, CWindow* window);
  // Equipment comparison panels (compare_panels.cpp), drawn from the calling
  // screen's two snapshot units in buffers entries 0 (now) and 1 (with the item).
  void DrawStatCompare(int x, int y, CWindow* window);
  void DrawSkillCompare(int x, int y, CWindow* window, int item, int partySlot, int equipSlot);
  // The item list's after-snapshot of its member wearing `item` (or nothing for -1)
  // in the window's equipment slot (menus/item_list.cpp).
  void PreviewEquip(int item, CWindow* window);
  void SetupItemListWindow(CWindow* window, int flags);
  void DrawItemListWindow(CWindow* window);
  void InputItemListWindow(int button, CWindow* window);
  void SetupItemFilterWindow(CWindow* window, int filter);
  void DrawItemFilterWindow(CWindow* window);
  void InputItemFilterWindow(int button, CWindow* window);
  void SetupSortMenuWindow(CWindow* window, int argument);
  void DrawSortMenuWindow(CWindow* window);
  void InputSortMenuWindow(int button, CWindow* window);
  void DrawFieldSkillKeysWindow(CWindow* window);
  void InputFieldSkillKeysWindow(int button, CWindow* window);
  void DrawFieldSkillChoiceWindow(CWindow* window);
  void InputFieldSkillChoiceWindow(int button, CWindow* window);
  void DrawMarketWindow(CWindow* window);
  void InputMarketWindow(int button, CWindow* window);
  void DrawMarketGoodsWindow(CWindow* window);
  void InputMarketGoodsWindow(int button, CWindow* window);
  void DrawConsignWindow(CWindow* window);
  void InputConsignWindow(int button, CWindow* window);
  void DrawMarketConfirmWindow(CWindow* window);
  void InputMarketConfirmWindow(int button, CWindow* window);
  void DrawReservationList(CWindow* window);
  void DrawReserveWindow(CWindow* window);
  void InputReserveWindow(int button, CWindow* window);
  void DrawReserveCancelWindow(CWindow* window);
  void InputReserveCancelWindow(int button, CWindow* window);
  void DrawDonationWindow(CWindow* window);
  void InputDonationWindow(int button, CWindow* window);
  void DrawDonationThanksWindow(CWindow* window);
  void InputDonationThanksWindow(int button, CWindow* window);
  // Formation choice and retry prompt (lineup.cpp, retry.cpp).
  void SetupFormationWindow(CWindow* window, int argument);
  void DrawFormationWindow(CWindow* window);
  void InputFormationWindow(int button, CWindow* window);
  void DrawRetryWindow(CWindow* window);
  void InputRetryWindow(int button, CWindow* window);
  // Member list and menu, equipment, skill list, free-space prompt, who-equips and
  // skill holders (member_list.cpp, member_menu.cpp, equipment.cpp, skill_list.cpp,
  // free_space_confirm.cpp, equipped_by.cpp, skill_holders.cpp).
  void SetupMemberListWindow(CWindow* window);
  void DrawMemberListWindow(CWindow* window);
  void InputMemberListWindow(int button, CWindow* window);
  void DrawMemberMenuWindow(CWindow* window);
  void InputMemberMenuWindow(int button, CWindow* window);
  void SetupEquipmentWindow(CWindow* window, int partySlot);
  void DrawEquipmentWindow(CWindow* window);
  void InputEquipmentWindow(int button, CWindow* window);
  void SetupSkillListWindow(CWindow* window, int argument);
  void DrawSkillListWindow(CWindow* window);
  void InputSkillListWindow(int button, CWindow* window);
  void DrawFreeSpaceConfirmWindow(CWindow* window);
  void InputFreeSpaceConfirmWindow(int button, CWindow* window);
  void SetupEquippedByWindow(CWindow* window, int item);
  void DrawEquippedByWindow(CWindow* window);
  void InputEquippedByWindow(int button, CWindow* window);
  void SetupSkillHoldersWindow(CWindow* window, int skill);
  void DrawSkillHoldersWindow(CWindow* window);
  void InputSkillHoldersWindow(int button, CWindow* window);
  // Unit status sheet (unit_status.cpp): the CBattleUnit in buffers entry 0, owned
  // and freed by the window when its mode is 1.
  void DrawUnitStatusWindow(CWindow* window);
  void InputUnitStatusWindow(int button, CWindow* window);
  // Item and skill details, aptitude and equippable lists (item_detail.cpp,
  // skill_detail.cpp, aptitude_list.cpp, equippable_list.cpp). The row routines
  // draw one character from (x, y), right-aligned at `right`.
  void SetupItemDetailWindow(CWindow* window, int item);
  void DrawItemDetailWindow(CWindow* window);
  void InputItemDetailWindow(int button, CWindow* window);
  void SetupSkillDetailWindow(CWindow* window, int skill);
  void DrawSkillDetailWindow(CWindow* window);
  void InputSkillDetailWindow(int button, CWindow* window);
  void SetupAptitudeWindow(CWindow* window, int skill);
  void DrawAptitudeWindow(CWindow* window);
  void DrawAptitudeRow(int x, int y, int right, int character, CWindow* window);
  void InputAptitudeWindow(int button, CWindow* window);
  void SetupEquippableWindow(CWindow* window, int weaponRow);
  void DrawEquippableWindow(CWindow* window);
  void DrawEquippableRow(int x, int y, int right, int character, CWindow* window);
  // Party change screens (member_change.cpp, join_replace.cpp, dual_party.cpp):
  // DrawPartyPanels' selector is -1 for a member change, -2 for two parties, or the
  // joining character.
  void DrawPartyPanels(CWindow* window, int selector);
  void SetupMemberChangeWindow(CWindow* window);
  void DrawMemberChangeWindow(CWindow* window);
  void InputMemberChangeWindow(int button, CWindow* window);
  void DrawMemberCandidateWindow(CWindow* window);
  void InputMemberCandidateWindow(int button, CWindow* window);
  void SetupJoinReplaceWindow(CWindow* window, int character);
  void DrawJoinReplaceWindow(CWindow* window);
  void InputJoinReplaceWindow(int button, CWindow* window);
  void SetupTwoPartiesWindow(CWindow* window);
  void DrawTwoPartiesWindow(CWindow* window);
  void InputTwoPartiesWindow(int button, CWindow* window);
  void DrawTwoPartyCandidateWindow(CWindow* window);
  void InputTwoPartyCandidateWindow(int button, CWindow* window);

  // Scene hand-over.
  int8_t nextMode = 0;
  CBattle* battle = nullptr;
  int nextMap = 0;
  uint8_t mapLoadPending = 0;
  uint8_t leaderChanged = 0;
  uint8_t titlePending = 0;  // the switch step puts the game away and shows the title

  // Transition and music.
  int transitionCounter = 0;
  int transitionKind = 0;
  int currentBgm = 0;
  int resumeBgm = 0;
  int bgmCache[8] = {};

  // Save bookkeeping.
  uint8_t keepSettingsOnLoad = 0;

  // Settings.
  uint8_t musicOn = 1;
  uint8_t soundOn = 1;
  int battleSpeed = 2;
  uint8_t battleCamera = 1;
  int hiSpeedRate = 0;  // 0 .. kHiSpeedRateCount - 1
  int autoSave = 2;
  uint8_t countDisplay = 1;

  // Windows.
  CTexture cursorTexture;
  CWindow* topWindow = nullptr;

};

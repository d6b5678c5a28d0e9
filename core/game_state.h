// CGameState: everything a game in progress consists of, and the hand-over
// fields through which scenes, event commands and screens pass work on.
#pragma once
#include <cstdint>
#include <cstdio>

#include "core/window.h"
#include "framework/texture.h"

class CBattle;
struct Rect {
  int left, top, right, bottom;
};

enum : int { MODE_FIELD = 0, MODE_BATTLE = 1 };
using GameMode = int;

class CGameState {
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
  // Stands in for every screen that is not built yet.
  void DrawEmptyScreenWindow(CWindow* window);
  void InputEmptyScreenWindow(int button, CWindow* window);

  // Scene hand-over.
  int8_t nextMode = 0;
  CBattle* battle = nullptr;
  int nextMap = 0;
  uint8_t mapLoadPending = 0;
  int leaderCharacter = 0;
  uint8_t leaderChanged = 0;

  // Next battle.
  int battleCondition = 0;
  int battleKind = 0;
  int battlefieldId = 0;
  int enemyIds[3] = {};

  // Transition and music.
  int transitionCounter = 0;
  int transitionKind = 0;
  int currentBgm = 0;
  int resumeBgm = 0;
  int bgmCache[8] = {};

  // Save bookkeeping.
  uint8_t keepSettingsOnLoad = 0;
  int lastSaveSlot = -1;

  // Party.
  int available[16] = {1};
  int8_t party[8];
  uint8_t partyWeapon[8];
  int partyEquip[8][4];
  int8_t reserveParty[8];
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

  // Settings.
  uint8_t musicOn = 1;
  uint8_t soundOn = 1;
  int battleSpeed = 2;
  uint8_t battleCamera = 1;
  int hiSpeedRate = 0;
  int autoSave = 2;
  uint8_t countDisplay = 1;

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

  // Windows.
  CTexture cursorTexture;
  CWindow* topWindow = nullptr;

};

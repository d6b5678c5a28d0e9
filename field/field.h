// CField: the field scene. The current map and its tile sheets, the map's
// event script with the interpreter's state, the 100 map characters, the
// pop-up texts, the weather, the running field skill, and the screen effects
// scripts drive (camera offset, fade, tint, spotlight, location banner,
// choice box and the "Next" prompt).
#pragma once
#include <cstdint>

#include "field/event_file.h"
#include "field/map_char.h"
#include "field/map_chips.h"
#include "field/map_file.h"
#include "field/popup_text.h"
#include "field/weather.h"
#include "framework/framework.h"
#include "framework/texture.h"

class CGameState;

// Who may control what (CField::eventMode).
enum : int {
  EVENT_FREE = 0,     // buttons control the player
  EVENT_LOCKED = 1,   // player controls ignored; characters walk as usual
  EVENT_TALK = 2,     // as locked, and nobody around the player starts a step
  EVENT_FROZEN = 3,   // as locked, and no character starts a step
  EVENT_SKILL = 16,   // as locked but the skill keys work; the player is not moved
  EVENT_DASH = 17,    // as locked but the skill keys work; the player runs
};
using EventMode = int;

// Things that happen on the field; a map's trigger table gives each a command.
using TriggerId = int;
enum : int {
  TRIGGER_MAP_LOAD = 0,
  TRIGGER_EVERY_ITERATION = 1,
  TRIGGER_EVERY_30 = 2,
  TRIGGER_TOUCH = 100,    // + character (0 = every step of the player)
  TRIGGER_EXAMINE = 200,  // + character in front of the player
};

constexpr int kMapVarCount = 32;

class CField {
 public:
  CField();
  ~CField();
  CField(const CField&) = delete;
  CField& operator=(const CField&) = delete;

  // Scene (field.cpp).
  void LoadResources();
  bool LoadMap(int mapNumber, CGameState* state);
  void Update();
  // Gives the player the leader's sprite when the game state asks for it (the first
  // step of Update; the game also calls it while windows cover the field).
  void ApplyLeaderSprite();
  void ButtonDown(GameButton b);
  void ButtonUp(GameButton b);
  void EndFieldSkill();
  // Chains the player's next step in dir once at most `phase` frames of the
  // current one are left.
  void StepPlayer(int dir, int phase);

  // Drawing (field_draw.cpp).
  void Draw();

  // Camera (field_camera.cpp): the screen's top-left in map pixels, keeping
  // the player at (304, 224) + offset while the view stays on the map.
  int CameraX() const;
  int CameraY() const;
  void EaseCamera();
  void EaseSpotlight();

  // Autosave after a map load (field_autosave.cpp).
  void AutosaveAfterLoad();

  // Weather (weather.cpp).
  void UpdateWeather();
  void SpawnWeather1();
  void SpawnWeather2();
  void SpawnWeather3();
  void SpawnWeather4();

  // Script interpreter (event_interpreter.cpp).
  bool FireTrigger(TriggerId id);
  bool RunPendingEvents();
  void RunScript();
  void StopScript();
  void SkipWait();
  // Moves the script n records on from the current one (relative) or to record n;
  // a negative n or a walk off the end stops it.
  void SeekScript(int n, bool relative);
  // Jumps to a command index (absolute) or n records on (relative).
  void JumpScript(int target, bool relative);
  // Queues the next command with the delay and stops the script; answers the entry.
  CPairNode* WaitThenContinue(int delay);
  // Appends (delay, command index) to the pending events; answers the entry.
  CPairNode* QueueEvent(int delay, int index);

  // Expressions, operands and message texts (event_expr.cpp).
  int EvalExpression(const CPairNode* first);
  // The storage an operand word names, or the operand itself holding a computed value.
  int* ResolveOperand(int* operand);
  // Expands $n (the hero's name) and $fN (script variable N) in place; at most 500 bytes.
  void ExpandText(char* text);
  // Arguments of the current command: slot i as an expression's value, as a map
  // character (0..99), as a pop-up box (0..7), as its stored word, as its text.
  int ArgValue(int i);
  int ArgChar(int i);
  int ArgBox(int i);
  int ArgWord(int i) const;
  const char* ArgText(int i) const;
  // The next command, a jump to a command index, or the script's end.
  void Next() { JumpScript(1, true); }

  // Event commands, by family (event_commands_*.cpp).
  void CmdGoto();
  void CmdWait();
  void CmdAssign();
  void CmdIfCompare();
  void CmdIfCharInRect();
  void CmdAssignIndexed();
  void CmdFork();
  void CmdChoice();
  void CmdShowText();
  void CmdCloseText();
  void CmdShowMoney();
  void CmdSetHelpLink();
  void CmdGiveItem();
  void CmdChangeMoney();
  void CmdLearnFieldSkill();
  void CmdSetLocation();
  void CmdOpenMarket();
  void CmdSetBackground();
  void CmdOpenDonation();
  void CmdPlayMusic();
  void CmdPlaySound();
  void CmdJoinParty();
  void CmdLeaveParty();
  void CmdOpenMemberChange();
  void CmdSplitParty();
  void CmdEndSplit();
  void CmdGetCell();
  void CmdSetCell();
  void CmdChangeMap();
  // The end of the story: a wipe back to the title, with the game in progress put away.
  void CmdReturnToTitle();
  void CmdCameraOffset();
  void CmdCharInit();
  void CmdCharReset();
  void CmdCharWarp();
  void CmdCharFacing();
  void CmdCharSprite();
  void CmdCharWalkTo();
  void CmdCharWalk();
  void CmdCharTouch();
  void CmdLockControl();
  void CmdFade();
  void CmdDarkness();
  void CmdTint();
  void CmdWeather();
  void CmdBattle();
  // Field skill 11: the main and the second party change places (a map change).
  void FieldSkillSwitchParty();

  // Field skills (field_skills.cpp).
  void UpdateFieldSkill();
  // One iteration of each skill; skillFrames is 0 at its first call
  // (field_skills.cpp, field_skill_objects.cpp, field_skill_moves.cpp).
  void FieldSkillIgnite();
  void FieldSkillFreeze();
  void FieldSkillWindBlade();
  void FieldSkillEarth();
  void FieldSkillLadder();
  void FieldSkillDash();
  void FieldSkillLamp();
  void FieldSkillBomb();
  void FieldSkillBinoculars();
  void FieldSkillCompass();

  CMapChipSet chips;
  int mapId = 0;
  int cells[kMapCellCount] = {};
  int width = 0, height = 0;
  int camOffsetX = 0, camOffsetY = 0;
  int camTargetX = 0, camTargetY = 0;
  int loadsSinceAutosave = -2;
  int noticeFrames = 0;
  bool noticeFailed = false;  // the notice tells that the autosave could not be written
  EventMode eventMode = EVENT_FREE;
  int fade = 0;  // 1..119 darkens, 120 holds black, 121..239 brightens
  int weatherKind = 0;
  int weatherFrames = 0;
  CWeatherParticle* particles = nullptr;
  int bannerTimer = 0;
  int bannerWidth = -1;
  double spotlightRadius = -1.0;
  CTexture darkTexture;
  CSurface background;
  int backgroundId = -1;
  double bgScrollX = 0, bgScrollY = 0;
  uint32_t tint = 0;
  CGameState* state = nullptr;
  int heldDir = -1;
  bool hiSpeed = false;
  bool turnOnly = false;
  CEventCommand* commands = nullptr;
  CEventCommand* current = nullptr;
  CPairNode* triggers = nullptr;
  CPairNode* queue = nullptr;
  int commandIndex = -1;
  int choiceCursor = 0;
  int choiceX = 0, choiceY = 0;
  int choiceWidth = -1;
  char* choiceLine1 = nullptr;
  char* choiceLine2 = nullptr;
  CPairNode* choiceNode = nullptr;
  int choiceTarget = 0;
  bool choiceJumpOnFirst = false;
  int helpLinkId = -1;
  int helpLinkSlot = 0;
  CMapChar chars[kMapCharCount];
  CPopupText popups[kPopupCount];
  int requestedSkill = -1;
  int activeSkill = -1;
  int skillFrames = 0;
  int skillData[4] = {};
  int mapVars[kMapVarCount] = {};
  int frameCounter = 0;
  bool nextPrompt = false;
  CTexture cursorTexture;
  // Commands the scripts may still run in this pending-events step; a script
  // that loops without waiting yields to the next step when it runs out. A
  // frame's steps share kScriptCommandsPerFrame, so that such a loop costs a
  // small part of a frame at every speed.
  static constexpr int kScriptCommandsPerFrame = 1000;
  int commandsPerStep = kScriptCommandsPerFrame;
  int commandBudget = 0;

 private:
  void FreeLists();
  void SpawnWeather(int kind);
  void Examine();
  void AnswerChoice(GameButton b);
  void RequestFieldSkill();
  void DrawBackground(int camX, int camY);
  void DrawCharacters(int camX, int camY);
  void DrawSpotlight(int camX, int camY);
  void DrawNextPrompt();
  void DrawBanner();
  void DrawPopups(int camX, int camY);
  void DrawChoice(int camX, int camY);
};

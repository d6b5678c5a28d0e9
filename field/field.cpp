/*
 * Runs the field scene: it loads a map, advances it each frame and turns buttons into walking,
 * examining, skills, choices and windows. LoadMap clears what the last map left, reads the new
 * map's files and then calls Update itself. Update repeats one simulation step per iteration:
 * pending script events first, then characters, pop-ups, fade, skill, weather and camera. Buttons
 * often just leave a mark, such as heldDir or requestedSkill, for a later step to act on, and
 * eventMode decides which buttons count. Update does nothing until LoadMap has supplied a game
 * state.
 */
#include "field/field.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/game_state.h"
#include "core/sound_effects.h"
#include "core/tables.h"
#include "field/field_services.h"
#include "framework/dx_system.h"

namespace {

constexpr uint32_t kSpriteKey = 0xFF008080;
constexpr int kPlayerSpeed = 2;
// The settings' slowest and fastest high speeds, in iterations per frame.
constexpr double kFewestHiSpeedIterations = 2.0;
constexpr double kMostHiSpeedIterations = double(2 << (kHiSpeedRateCount - 1));

// The "help" ids a message can link: items by ItemIndex, items by ItemId, then help ids.
constexpr int kHelpLinkItemIds = 1024;
constexpr int kHelpLinkHelpIds = 2048;

// Update iterations per frame.
int Iterations(bool hiSpeed, int rate) {
  if (!hiSpeed) return 1;
  // 2^(rate + 1), kept within the rates the settings offer: a damaged file's rate
  // would otherwise stop the field (no iteration) or hold one frame for hours.
  const double n = std::pow(2.0, double(rate) + 1.0);
  // Rate 0 gives 2 iterations and rate 2 gives 8. The clamp works on the double, so even a power
  // that overflows to infinity is cut down before the conversion to int.
  return int(std::clamp(n, kFewestHiSpeedIterations, kMostHiSpeedIterations));
}

}  // namespace

CField::CField() = default;

CField::~CField() { FreeLists(); }

// The four lists belong to this object. choiceNode is an entry of the queue and current goes with
// commands, so both are cleared here too; a second call finds null heads and does nothing.
void CField::FreeLists() {
  if (triggers) triggers->FreeList();
  if (queue) queue->FreeList();
  if (commands) commands->FreeList();
  if (particles) particles->FreeList();
  triggers = queue = nullptr;
  commands = current = nullptr;
  particles = nullptr;
  choiceNode = nullptr;
}

void CField::LoadResources() {
  chips.Load();
  chars[kPlayerChar].Init(5, 5, 0, 2, true, 1, 0, kPlayerSpeed);
  gDx.LoadTexture(&cursorTexture, "data\\cursor", kSpriteKey);
  gDx.LoadTexture(&darkTexture, "data\\dark.dds", kSpriteKey);
}

bool CField::LoadMap(int mapNumber, CGameState* s) {
  eventMode = EVENT_LOCKED;
  // The count starts at -2, so with a threshold of 1 the third load is the first that can
  // autosave.
  loadsSinceAutosave += 1;
  noticeFrames = 0;
  bannerTimer = 0;
  bannerWidth = -1;

  // A null s keeps the game state of the previous load.
  if (s) state = s;
  heldDir = -1;
  mapId = mapNumber;

  fade = 0;
  spotlightRadius = -1.0;
  bgScrollX = bgScrollY = 0.0;
  tint = 0;

  EndFieldSkill();
  requestedSkill = -1;
  choiceNode = nullptr;
  helpLinkId = -1;

  weatherKind = 0;
  weatherFrames = 0;
  if (particles) particles->FreeList();
  particles = nullptr;

  if (triggers) triggers->FreeList();
  if (queue) queue->FreeList();
  if (commands) commands->FreeList();
  triggers = queue = nullptr;
  commands = current = nullptr;
  nextPrompt = false;

  CMapChar& player = chars[kPlayerChar];
  if (state) {
    player.WarpX(state->startTileX);
    player.WarpY(state->startTileY);
    player.SetTarget(state->startTileX, state->startTileY);
  }
  player.SetNextSpeed(kPlayerSpeed);

  camOffsetX = camOffsetY = 0;
  camTargetX = camTargetY = 0;
  for (int c = 1; c < kMapCharCount; ++c) chars[c].Reset();
  for (CPopupText& p : popups) p.Close(true);

  ForgetMissingTextures();  // pictures added since the last map are found again
  char path[64];
  std::snprintf(path, sizeof path, "data\\map\\map%04d.map", mapNumber);
  const bool read = ReadMapFile(path, &width, &height, cells);
  std::snprintf(path, sizeof path, "data\\event\\event%04d.eve", mapNumber);
  ReadEventFile(path, &triggers, &commands);

  std::memset(mapVars, 0, sizeof mapVars);
  StopScript();
  // Has to follow ReadEventFile, which supplies the trigger table of this map.
  FireTrigger(TRIGGER_MAP_LOAD);

  if (std::rand() % 3 == 1 && state) state->RestockMarket();

  eventMode = EVENT_FREE;
  // The first iteration counts this to 1, so TRIGGER_EVERY_30 fires as soon as the map runs, then
  // at 31, 61 and so on.
  frameCounter = 0;
  Update();
  AutosaveAfterLoad();
  return read;
}

// Leaves eventMode and the player's speed alone: whoever ends a skill that changed them must
// restore them, as RequestFieldSkill does for skill 6.
void CField::EndFieldSkill() {
  chars[kSkillObjectChar].Reset();
  skillFrames = 0;
  std::memset(skillData, 0, sizeof skillData);
  activeSkill = -1;
}

void CField::StepPlayer(int dir, int phase) {
  CMapChar& player = chars[kPlayerChar];
  if (player.GetStepsLeft() > phase) return;
  int tx = player.GetTileX(), ty = player.GetTileY();
  MoveInDirection(dir, &tx, &ty);
  player.SetTarget(tx, ty);
}

void CField::ApplyLeaderSprite() {
  if (!state || !state->leaderChanged) return;
  chars[kPlayerChar].LoadSprite(state->leaderCharacter);
  state->leaderChanged = 0;
}

void CField::Update() {
  // Nothing to run before the first map load.
  if (!state) return;
  CMapChar& player = chars[kPlayerChar];

  ApplyLeaderSprite();
  if (state->backgroundId != backgroundId) {
    backgroundId = state->backgroundId;
    char path[48];
    std::snprintf(path, sizeof path, "data\\background\\bg%d.bmp", backgroundId);
    gDx.LoadSurface(&background, path);
  }

  const int iterations = Iterations(hiSpeed, state->hiSpeedRate);
  // With 8 iterations each step gets 125 commands, so the frame as a whole stays within 1000.
  commandsPerStep = kScriptCommandsPerFrame / (iterations > 0 ? iterations : 1);
  for (int it = 0; it < iterations; ++it) {
    // Backgrounds from 16 on drift by themselves. DrawBackground halves the offset, so about 20
    // iterations move the picture by one pixel.
    if (backgroundId >= 16) {
      bgScrollX += 0.1;
      bgScrollY += 0.1;
    }

    if (heldDir >= 0) {
      if (turnOnly)
        player.SetFacing(heldDir);
      else
        StepPlayer(heldDir, 1);  // chains the next step one frame before this one ends
    }
    // Returning here also drops the iterations still left in this frame.
    if (!RunPendingEvents()) return;  // a script started a transition
    if (heldDir >= 0) {
      if (turnOnly)
        player.SetFacing(heldDir);
      else
        StepPlayer(heldDir, 0);  // starts a step from rest
    }

    frameCounter += 1;
    FireTrigger(TRIGGER_EVERY_ITERATION);
    if (frameCounter % 30 == 1) FireTrigger(TRIGGER_EVERY_30);

    // Characters inside this box start no step. While talking it reaches 16 pixels around the
    // player but 48 in the facing direction, so a character standing 32 pixels ahead is held
    // still. The frozen mode's box covers the whole map, and the initial one covers nobody.
    FreezeBox box = {-1, -1, -1, -1};
    if (eventMode == EVENT_TALK) {
      const int px = player.GetPixelX(), py = player.GetPixelY();
      switch (player.GetDir()) {
        case 0: box = {px - 16, py - 16, px + 16, py + 48}; break;
        case 1: box = {px - 48, py - 16, px + 16, py + 16}; break;
        case 2: box = {px - 16, py - 48, px + 16, py + 16}; break;
        case 3: box = {px - 16, py - 16, px + 48, py + 16}; break;
        default: break;
      }
    } else if (eventMode == EVENT_FROZEN) {
      box = {-1, -1, 8192, 8192};
    }

    // Player and character can bump into each other in the same iteration. Marking the character
    // the player ran into keeps its touch trigger, 107 for character 7, from firing a second time
    // in the loop below.
    bool touched[kMapCharCount] = {};
    if (eventMode != EVENT_SKILL) {
      const int r = player.Update(width, height, cells, chars, box);
      if (r > 0) {
        FireTrigger(TRIGGER_TOUCH + r);
        touched[r] = true;
      } else if (r == CHAR_STEP_ENDING) {
        const int tx = player.GetTileX(), ty = player.GetTileY();
        // The loop includes the player, whose tile matches itself, so TRIGGER_TOUCH + 0 fires on
        // each step; characters sharing the tile fire theirs as well.
        for (int c = 0; c < kMapCharCount; ++c)
          if (chars[c].GetTileX() == tx && chars[c].GetTileY() == ty) FireTrigger(TRIGGER_TOUCH + c);
      }
    }
    for (int c = 1; c < kMapCharCount; ++c) {
      const int r = chars[c].Update(width, height, cells, chars, box);
      if (r == kPlayerChar && !touched[c]) FireTrigger(TRIGGER_TOUCH + c);
    }

    for (CPopupText& p : popups) p.Update();

    // The count stops at 120, so the black screen lasts until other code changes fade. From 121 it
    // runs on, and 240 becomes 0, which means no fade.
    if (fade > 0 && fade != 120) {
      fade += 1;
      if (fade >= 240) fade = 0;
    }

    // A request made in mid-step waits in requestedSkill until the step is nearly over. This comes
    // before UpdateFieldSkill so that a skill started here gets its first call in the same
    // iteration, with skillFrames still 0.
    if (player.GetStepsLeft() <= 1) RequestFieldSkill();

    UpdateFieldSkill();
    UpdateWeather();
    if (particles) particles = particles->UpdateAll(weatherFrames, CameraX(), CameraY());

    EaseSpotlight();
    EaseCamera();

    // Below 10 the count advances only while no script or skill holds the player; from 10 on,
    // where DrawBanner takes over, it runs regardless.
    if (bannerTimer > 0 && (bannerTimer >= 10 || eventMode <= 0)) bannerTimer += 1;
  }
}

// Between the player's steps: ends the ladder once it is behind the player,
// then starts the requested skill, or lets the key act on the running one.
void CField::RequestFieldSkill() {
  CMapChar& player = chars[kPlayerChar];
  const CMapChar& object = chars[kSkillObjectChar];
  const int px = player.GetTileX(), py = player.GetTileY();
  if (activeSkill == 5) {
    int bx = px, by = py;
    // Adding 2 modulo 4 turns a direction round: 0 (down) becomes 2 (up). This gives the tile the
    // player has just left behind.
    MoveInDirection((player.GetDir() + 2) % 4, &bx, &by);
    if (object.GetTileX() == bx && object.GetTileY() == by) EndFieldSkill();
  }
  if (requestedSkill < 0) return;
  // Skill 7 gives way to any request, even one for 7 itself, which starts it afresh. Other running
  // skills are not replaced: a request for a different skill is dropped at the end of this method.
  if (activeSkill == 7) EndFieldSkill();
  if (activeSkill < 0) {
    activeSkill = requestedSkill;
    skillFrames = 0;
  } else if (activeSkill == requestedSkill) {
    const int ox = object.GetTileX(), oy = object.GetTileY();
    const bool near = std::abs(ox - px) <= 1 && std::abs(oy - py) <= 1;
    if (activeSkill == 4) {
      if (near) EndFieldSkill();
    } else if (activeSkill == 5) {
      // The player may be standing on the object, and then the key must not take it away. Within
      // one tile, diagonals included, it does.
      if (near && !(ox == px && oy == py)) EndFieldSkill();
    } else if (activeSkill == 6) {
      EndFieldSkill();
      // Modes 1 to 3 are locks that do not come from the skill, so they stay in force.
      if (eventMode >= EVENT_SKILL) eventMode = EVENT_FREE;
      player.SetNextSpeed(kPlayerSpeed);
      player.SetTarget(px, py);
    }
  }
  requestedSkill = -1;
}

void CField::ButtonDown(GameButton b) {
  if (!state || b >= BTN_PAD_BASE) return;
  if (b == BTN_SPACE) {
    hiSpeed = !hiSpeed;
    return;
  }
  // The order of these tests is the priority: a linked help page takes X before an open choice
  // sees it, and a choice takes the other buttons before skills, waits and walking.
  if (helpLinkId >= 0 && b == BTN_X) {
    if (helpLinkId < kHelpLinkItemIds)
      state->OpenWindow(WND_ITEM_DETAIL, helpLinkId);
    else if (helpLinkId < kHelpLinkHelpIds)
      state->OpenWindow(WND_ITEM_DETAIL, helpLinkId - (kWeaponIdBase - kWeaponIndexBase));
    else
      FieldOpenHelp(state, helpLinkId - kHelpLinkHelpIds);
    return;
  }
  if (choiceNode) {
    AnswerChoice(b);
    return;
  }
  if (b >= BTN_A && b <= BTN_D && (eventMode <= EVENT_FREE || eventMode >= EVENT_SKILL)) {
    const int k = state->fieldSkillKey[b - BTN_A];
    if (k > 0) requestedSkill = k;
  }
  if (eventMode > EVENT_FREE) {
    if (b >= BTN_C) SkipWait();
    return;
  }
  switch (b) {
    case BTN_DOWN:
    case BTN_LEFT:
    case BTN_UP:
    case BTN_RIGHT:
      // The direction buttons double as direction numbers (0 down, 1 left, 2 up, 3 right), so the
      // value can go straight to MoveInDirection.
      heldDir = b;
      break;
    case BTN_C:
      Examine();
      break;
    case BTN_Z:
      turnOnly = true;
      break;
    case BTN_X:
      state->OpenWindow(WND_MAIN_MENU, 0);
      break;
    default:
      break;
  }
}

void CField::AnswerChoice(GameButton b) {
  if (b == BTN_DOWN || b == BTN_UP) {
    choiceCursor = choiceCursor == 0 ? 1 : 0;
    state->PlaySe(SE_CURSOR);
  } else if (b == BTN_C) {
    if ((choiceCursor == 0 && choiceJumpOnFirst) || (choiceCursor == 1 && !choiceJumpOnFirst)) {
      choiceNode->b = choiceTarget;
      state->PlaySe(SE_CLOSE);
    }
    state->PlaySe(choiceCursor == 1 ? SE_CLOSE : SE_OPEN);
    // A zero delay makes the waiting entry due. The entry stays in the queue, which owns it;
    // dropping the pointer closes the box and frees the buttons.
    choiceNode->a = 0;
    choiceNode = nullptr;
  }
}

void CField::Examine() {
  const CMapChar& player = chars[kPlayerChar];
  const int tx = player.GetTileX(), ty = player.GetTileY(), d = player.GetDir();
  FireTrigger(TRIGGER_EXAMINE);
  int fx = tx, fy = ty;
  MoveInDirection(d, &fx, &fy);
  bool far = false;
  // At the map's edge the tile ahead can lie outside the array: facing left from column 0 gives
  // -1.
  if (fx >= 0 && fx < kMapMaxSize && fy >= 0 && fy < kMapMaxSize) {
    const int v = cells[MapCellIndex(fx, fy)];
    // A cell in this range lets the player examine across it, so IsInFront is told to look
    // farther.
    far = v >= kCellBlocksLayer1 && v < kCellBlocksLayer2;
  }
  for (int i = 1; i < kMapCharCount; ++i)
    if (chars[i].IsInFront(tx, ty, d, far)) FireTrigger(TRIGGER_EXAMINE + i);
  SkipWait();
}

void CField::ButtonUp(GameButton b) {
  if (b == heldDir) {
    // The pad's axes are numbered one behind the directions: left is direction 1 but pad 0, and
    // down is direction 0 but pad 3. If several are held, the lowest direction wins.
    heldDir = -1;
    // The stick may still hold another direction; held keys are not consulted.
    for (int d = 0; d < 4; ++d)
      if (gDx.GetPad((d + 3) % 4) > 0) {
        heldDir = d;
        break;
      }
  }
  if (b == BTN_Z) turnOnly = false;
}

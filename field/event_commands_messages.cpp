// Event commands of messages and choices: pop-up texts, the choice box, the
// purse and the help link of a message.
#include <cstdio>
#include <cstring>

#include "core/game_state.h"
#include "core/sound_effects.h"
#include "field/event_commands.h"
#include "field/field.h"

void CField::CmdChoice() {
  choiceTarget = ArgWord(0);
  choiceX = ClampPixel(ArgValue(1));
  choiceY = ClampPixel(ArgValue(2));
  // The lines stay in the command record, which lives as long as the map.
  choiceLine1 = current->args[3].text;
  choiceLine2 = current->args[4].text;
  choiceWidth = -1;
  choiceJumpOnFirst = ArgWord(5) != 0;
  choiceCursor = 0;
  state->PlaySe(SE_OPEN);
  choiceNode = WaitThenContinue(-10);
}

void CField::CmdShowText() {
  const int box = ArgBox(0);
  const int anchor = ArgValue(1);
  const int x = ArgValue(2);
  const int y = ArgValue(3);
  const int flags = ArgWord(4);
  char text[kEventTextBufferSize];
  std::snprintf(text, sizeof text, "%s", ArgText(5));
  ExpandText(text);
  popups[box].Set(text, flags % 2 == 0, anchor, x, y, flags / 2 > 0);
  Next();
}

void CField::CmdCloseText() {
  const int box = ArgBox(0);
  popups[box].Close(false);
  if (box == helpLinkSlot) helpLinkId = -1;
  Next();
}

void CField::CmdShowMoney() {
  char text[64];
  std::snprintf(text, sizeof text, "所持金:%12dMS", state->money);
  popups[kNoticeBox].Set(text, false, ANCHOR_CENTRE, kPurseX, kPurseY, false);
  Next();
}

void CField::CmdSetHelpLink() {
  const int id = ArgValue(0);
  const int box = ArgBox(1);
  helpLinkId = id;
  helpLinkSlot = box;
  Next();
}

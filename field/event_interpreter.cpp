// The field's side of the event-script interpreter: triggers, the pending-event
// queue, moving through the command list and running the current script.
#include <climits>

#include "core/game_state.h"
#include "field/field.h"

namespace {

// A wait for a key accepts the key (and shows "Next") once below this delay.
constexpr int kKeyWaitReady = -20;

using CommandHandler = void (CField::*)();

struct CommandEntry {
  int opcode;
  CommandHandler handler;
};

constexpr CommandEntry kCommands[] = {
    {1, &CField::CmdGoto},
    {2, &CField::CmdWait},
    {3, &CField::CmdAssign},
    {4, &CField::CmdIfCompare},
    {5, &CField::CmdIfCharInRect},
    {6, &CField::CmdChoice},
    {7, &CField::CmdAssignIndexed},
    {16, &CField::CmdFork},
    {17, &CField::CmdGiveItem},
    {18, &CField::CmdChangeMoney},
    {19, &CField::CmdJoinParty},
    {20, &CField::CmdLearnFieldSkill},
    {21, &CField::CmdSetLocation},
    {22, &CField::CmdOpenMarket},
    {23, &CField::CmdLeaveParty},
    {24, &CField::CmdCameraOffset},
    {25, &CField::CmdGetCell},
    {26, &CField::CmdSetCell},
    {27, &CField::CmdSetBackground},
    {28, &CField::CmdOpenMemberChange},
    {29, &CField::CmdOpenDonation},
    {30, &CField::CmdSplitParty},
    {31, &CField::CmdEndSplit},
    {48, &CField::CmdChangeMap},
    {49, &CField::CmdBattle},
    {50, &CField::CmdFade},
    {56, &CField::CmdReturnToTitle},
    {51, &CField::CmdPlayMusic},
    {52, &CField::CmdPlaySound},
    {53, &CField::CmdDarkness},
    {54, &CField::CmdTint},
    {55, &CField::CmdWeather},
    {64, &CField::CmdCharInit},
    {65, &CField::CmdCharReset},
    {66, &CField::CmdCharWarp},
    {67, &CField::CmdCharFacing},
    {68, &CField::CmdCharSprite},
    {70, &CField::CmdCharWalkTo},
    {71, &CField::CmdCharWalk},
    {72, &CField::CmdCharTouch},
    {95, &CField::CmdLockControl},
    {96, &CField::CmdShowText},
    {97, &CField::CmdCloseText},
    {100, &CField::CmdShowMoney},
    {104, &CField::CmdSetHelpLink},
};

// What a command takes of a step's command budget: giving an item restocks the
// whole market, worth many ordinary commands, so that a script that loops over
// it costs no more of a frame than one that loops over anything else.
constexpr int kGiveItemOpcode = 17;
constexpr int kGiveItemCost = 16;
int CommandCost(int opcode) { return opcode == kGiveItemOpcode ? kGiveItemCost : 1; }

CommandHandler FindHandler(int opcode) {
  for (const CommandEntry& c : kCommands)
    if (c.opcode == opcode) return c.handler;
  return nullptr;
}

}  // namespace

CPairNode* CField::QueueEvent(int delay, int index) {
  if (queue) return queue->Append(delay, index);
  queue = new CPairNode;
  queue->Set(delay, index);
  return queue;
}

bool CField::FireTrigger(TriggerId id) {
  for (const CPairNode* t = triggers; t; t = t->next)
    if (t->a == id) {
      QueueEvent(0, t->b);
      return true;
    }
  return false;
}

bool CField::RunPendingEvents() {
  if (commandIndex >= 0) return true;
  nextPrompt = false;
  commandBudget = commandsPerStep;
  // The walk keeps the entry before its position, so that entries a script
  // appends (behind everything else) are visited in the same walk.
  CPairNode* before = nullptr;
  CPairNode* e = queue;
  int p = 0;
  while (e) {
    // Once a runaway script has spent the step's commands, the scripts due to start
    // keep their places ahead of its continuation and start at the next step.
    if (e->a != 0 || commandBudget <= 0) {
      if (e->a != 0 && e->a != INT_MIN) e->a -= 1;
      if (e->a < kKeyWaitReady) nextPrompt = true;
      before = e;
      e = e->next;
      ++p;
    } else {
      SeekScript(e->b, false);
      if (e == choiceNode) choiceNode = nullptr;
      queue = queue->RemoveAt(p);
      RunScript();
      e = before ? before->next : queue;
    }
    if (state && state->transitionCounter == 1) return false;
  }
  return true;
}

void CField::SeekScript(int n, bool relative) {
  if (n < 0) {
    StopScript();
    return;
  }
  if (!commands) return;
  CEventCommand* c = relative ? current : commands;
  if (!c) {
    StopScript();
    return;
  }
  for (int k = 0; k < n; ++k) {
    c = c->next;
    if (!c) {
      StopScript();
      return;
    }
  }
  current = c;
  commandIndex = relative ? int(unsigned(commandIndex) + unsigned(n)) : n;
}

void CField::JumpScript(int target, bool relative) {
  // A target further down the list is walked to from the current record.
  if (!relative && current && commandIndex >= 0 && target > commandIndex)
    SeekScript(target - commandIndex, true);
  else
    SeekScript(target, relative);
}

void CField::StopScript() {
  current = nullptr;
  commandIndex = -1;
}

CPairNode* CField::WaitThenContinue(int delay) {
  CPairNode* entry = QueueEvent(delay, int(unsigned(commandIndex) + 1u));
  StopScript();
  return entry;
}

void CField::SkipWait() {
  for (CPairNode* e = queue; e; e = e->next)
    if (e->a < kKeyWaitReady) e->a = 0;
}

void CField::RunScript() {
  while (current) {
    if (commandBudget <= 0) {
      // Out of commands for this step: go on with this command at the next one.
      QueueEvent(1, commandIndex);
      StopScript();
      return;
    }
    commandBudget -= CommandCost(current->opcode);
    CommandHandler handler = FindHandler(current->opcode);
    if (!handler) {
      StopScript();
      return;
    }
    (this->*handler)();
  }
}

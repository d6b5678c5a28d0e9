// Event commands that steer the script: jumps, waits, assignments, conditions
// and forks.
#include "core/game_state.h"
#include "field/event_commands.h"
#include "field/field.h"

namespace {

// Comparison codes of the conditional jump.
enum : int { CMP_LESS = -3, CMP_GREATER = -2, CMP_EQUAL = -1 };

// Script variable 153 never holds a negative value after an assignment.
constexpr int kNonNegativeVariable = 153;

}  // namespace

void CField::CmdGoto() { JumpScript(ArgWord(0), false); }

void CField::CmdWait() {
  const int n = ArgValue(0);
  // A wait of n comes to (n - 1) * 2: 10 gives 18, and 1 gives 0.
  WaitThenContinue(WrapMul(WrapSub(n, 1), 2));
}

void CField::CmdAssign() {
  // The value is read before the destination is written, so a variable may be assigned from
  // itself.
  const int v = ArgValue(1);
  int operand = ArgWord(0);
  *ResolveOperand(&operand) = v;
  // Checked after every assignment made here, whichever variable it wrote to.
  if (state->variables[kNonNegativeVariable] < 0) state->variables[kNonNegativeVariable] = 0;
  Next();
}

void CField::CmdIfCompare() {
  const int target = ArgWord(0);
  const int a = ArgValue(1);
  const int b = ArgValue(2);
  const int cmp = ArgWord(3);
  const bool sense = ArgWord(4) != 0;
  bool holds;
  switch (cmp) {
    case CMP_LESS: holds = a < b; break;
    case CMP_GREATER: holds = a > b; break;
    case CMP_EQUAL: holds = a == b; break;
    default:
      // A comparison the language does not have never jumps.
      Next();
      return;
  }
  // With sense false the jump is taken when the comparison fails: for 3 less than 5 the script
  // goes on to the next command.
  if (holds == sense)
    JumpScript(target, false);
  else
    Next();
}

void CField::CmdIfCharInRect() {
  const int target = ArgWord(0);
  const CMapChar& c = chars[ArgChar(1)];
  const int x1 = ArgValue(2), y1 = ArgValue(3), x2 = ArgValue(4), y2 = ArgValue(5);
  const bool sense = ArgWord(6) != 0;
  const int tx = c.GetTileX(), ty = c.GetTileY();
  // The corners may come in either order and the edges count as inside: x1 = 8 and x2 = 5 cover
  // tiles 5 to 8.
  const bool inside = tx >= (x1 < x2 ? x1 : x2) && tx <= (x1 < x2 ? x2 : x1) && ty >= (y1 < y2 ? y1 : y2) &&
                      ty <= (y1 < y2 ? y2 : y1);
  if (inside == sense)
    JumpScript(target, false);
  else
    Next();
}

void CField::CmdAssignIndexed() {
  const int k = ArgValue(2);
  // The index is added to the operand word before it is resolved, so it selects another operand
  // and does not change the value read. The destination takes no index.
  int source = WrapAdd(ArgWord(1), k);
  const int value = *ResolveOperand(&source);
  int destination = ArgWord(0);
  *ResolveOperand(&destination) = value;
  Next();
}

void CField::CmdFork() {
  // The fork is queued and this script also goes on.
  QueueEvent(0, ArgWord(0));
  Next();
}

// Conditions on the running game that replays wait for and check, and a short
// description of the game's state for reports.
//
//   map N                  field map N is loaded
//   mode field|battle      the running scene
//   window NAME|N|none     the window on top of the stack ("title", "name_entry", ...)
//   windows [OP] N         how many windows are open
//   phase [OP] NAME|N      the battle's phase ("fight", "victory", ...), in a battle
//   var N [OP] V           script variable N;  mapvar N [OP] V: the map's variable
//   free                   the player can walk: field, no window, no transition, no
//                          script step pending, player at rest
//   prompt                 a message waits for a key ("Next")
//   location [OP] N        the location row
//   pos X Y                the player's tile
//   party C...             the party's characters from slot 0, nobody after them
//   money [OP] N;  item ID [OP] N (items owned);  bgm [OP] N (music playing)
//   can_pay                in a battle, the member choosing its action can pay the gauge
//                          cost of the action under the cursor (so C would take it); also
//                          holds in any other battle phase
//   not COND               COND does not hold
//   COND or COND ...       one of them holds (each may have its own not)
// OP is one of = != < <= > >= and may be left out for =.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace play {

enum class CondKind {
  kMap, kMode, kWindow, kWindows, kPhase, kVar, kMapVar, kFree, kPrompt, kLocation, kPos, kParty,
  kMoney, kItem, kBgm, kCanPay
};
enum class Op { kEq, kNe, kLt, kLe, kGt, kGe };

struct Condition {
  CondKind kind = CondKind::kFree;
  bool negate = false;
  int index = 0;           // var, mapvar, item: which one
  Op op = Op::kEq;
  int value = 0;           // compared value; pos: x
  int value2 = 0;          // pos: y
  std::vector<int> party;  // party: characters
  std::vector<Condition> alternatives;  // "or": any of these holds as well
};

// A number (decimal, or 0x hex) or a word `defines` names. False when it is neither.
bool ParseNumber(const std::string& word, const std::map<std::string, int>& defines, int* out);

// Parses the words of a condition; `defines` maps words to numbers. False with why.
bool ParseCondition(const std::vector<std::string>& words, const std::map<std::string, int>& defines,
                    Condition* out, std::string* why);

// Whether the condition holds in the global game now.
bool Holds(const Condition& c);
// What the game holds for the condition ("money is 80").
std::string Actual(const Condition& c);
// One line of the game's state: scene, map, player, windows, script, money, party.
std::string DescribeState();

// Whether the player can walk (the "free" condition).
bool FieldFree();
// Number of open windows.
int WindowDepth();

// Window and phase names of the game's numbers.
int WindowTypeByName(const std::string& name);  // -1 unknown
const char* WindowName(int type);               // null for an unnamed type
int PhaseByName(const std::string& name);       // -1 unknown

}  // namespace play

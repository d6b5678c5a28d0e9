// The event file: a trigger table, then command records. Record types, the reader
// the field loads a map's script with, and a writer for the content tools.
#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

#include "field/event_signatures.h"

constexpr int32_t kEventTerminator = 0x7FFFFFFF;  // ends the trigger table and every record
constexpr int kEventTextBufferSize = 512;

// Expression operator words (any word <= kEventOperatorLimit reads as an operator).
constexpr int32_t kEventOperatorBase = INT32_MIN;  // 0x80000000..0x80000003 do nothing
constexpr int32_t kEventOpMod = INT32_MIN + 4;
constexpr int32_t kEventOpDiv = INT32_MIN + 5;
constexpr int32_t kEventOpMul = INT32_MIN + 6;
constexpr int32_t kEventOpSub = INT32_MIN + 7;
constexpr int32_t kEventOpAdd = INT32_MIN + 8;
constexpr int32_t kEventOperatorLimit = INT32_MIN + 8;
inline bool IsEventOperator(int32_t word) { return word <= kEventOperatorLimit; }

// A singly linked pair: trigger entry (id, command index), pending event (delay,
// command index) or expression term (operand word, following operator word or 0).
struct CPairNode {
  int a = 0;
  int b = 0;
  CPairNode* next = nullptr;

  CPairNode() = default;
  void Set(int na, int nb) {
    a = na;
    b = nb;
  }
  // Appends a node after the last one of this list; answers it.
  CPairNode* Append(int na, int nb);
  // Deletes the nodes after this one, then this one.
  void FreeList();
  // Removes the n-th node (0 = this one); answers the new head. n beyond the end
  // removes nothing; a negative n removes the last node.
  CPairNode* RemoveAt(int n);
};

// One argument slot of a record: what it holds depends on the signature's kind.
union EventArg {
  CPairNode* expr;   // EVENT_ARG_EXPR: first term, owned
  char* text;        // EVENT_ARG_TEXT: a 512-byte buffer, owned
  int value;         // EVENT_ARG_INT
};

class CEventCommand {
 public:
  // Opcode -1, no next record; slots cleared so that a record is always freeable.
  CEventCommand();
  // Opcode given and all slots cleared.
  explicit CEventCommand(int op);
  // Frees the expressions and texts its signature row says it holds.
  ~CEventCommand();
  CEventCommand(const CEventCommand&) = delete;
  CEventCommand& operator=(const CEventCommand&) = delete;

  // Frees the records after this one, then this one.
  void FreeList();

  int opcode = -1;
  EventArg args[kEventMaxArgs];
  CEventCommand* next = nullptr;
};

// Reads one expression at the file's position; the word after its last operand
// is left unread.
CPairNode* ReadExpression(FILE* file);

// Reads a whole event file from the stream's current position (the start of the
// file) into two new lists (either may come back null). Lenient as the game needs:
// a file cut anywhere keeps what was read.
void ReadEventStream(FILE* file, CPairNode** triggers, CEventCommand** commands);

// Opens the path ("data\\event\\event0001.eve") and reads it; false when it does
// not open, with both lists null.
bool ReadEventFile(const char* path, CPairNode** triggers, CEventCommand** commands);

// The words of an event file holding these lists (each record with its
// terminator, texts packed, expressions as operand/operator pairs).
std::vector<int32_t> EncodeEventFile(const CPairNode* triggers, const CEventCommand* commands);

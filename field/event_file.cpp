/*
 * Reads a map's script into two linked lists, frees them and turns them back into words. The
 * signature row of an opcode drives all of this for the records: it tells the reader which
 * argument kinds follow, the destructor which slots own memory and the writer what to put out. The
 * file begins with pairs of words up to a terminator, followed by records that each end with one.
 * The caller owns both lists and releases each through FreeList on its head.
 */
#include "field/event_file.h"

#include <cstring>

#include "core/packed_text.h"
#include "platform/files.h"

CPairNode* CPairNode::Append(int na, int nb) {
  CPairNode* last = this;
  while (last->next) last = last->next;
  last->next = new CPairNode;
  last->next->Set(na, nb);
  return last->next;
}

void CPairNode::FreeList() {
  CPairNode* n = next;
  while (n) {
    CPairNode* after = n->next;
    delete n;
    n = after;
  }
  delete this;
}

// Removing the head deletes this very node, so the caller must store the answer over its old head
// pointer; it is null when the list had one node.
CPairNode* CPairNode::RemoveAt(int n) {
  if (n == 0 || (n < 0 && !next)) {
    CPairNode* head = next;
    delete this;
    return head;
  }
  CPairNode* prev = this;
  if (n < 0) {
    while (prev->next->next) prev = prev->next;
  } else {
    for (int i = 1; i < n && prev->next; ++i) prev = prev->next;
    if (!prev->next) return this;
  }
  CPairNode* gone = prev->next;
  prev->next = gone->next;
  delete gone;
  return this;
}

CEventCommand::CEventCommand() {
  for (EventArg& a : args) a.expr = nullptr;
}

CEventCommand::CEventCommand(int op) : opcode(op) {
  for (EventArg& a : args) a.expr = nullptr;
}

// The row is looked up by opcode, so opcode must not change once arguments are filled, or the
// wrong slots would be freed.
CEventCommand::~CEventCommand() {
  const int* row = gEventCommandSignatures[FindCommandSignature(opcode)];
  for (int i = 0; i < kEventMaxArgs; ++i) {
    int kind = row[1 + i];
    if (kind == EVENT_ARG_EXPR) {
      if (args[i].expr) args[i].expr->FreeList();
    } else if (kind == EVENT_ARG_TEXT) {
      delete[] args[i].text;
    } else if (kind != EVENT_ARG_INT) {
      break;
    }
  }
}

void CEventCommand::FreeList() {
  CEventCommand* n = next;
  while (n) {
    CEventCommand* after = n->next;
    n->next = nullptr;
    delete n;
    n = after;
  }
  next = nullptr;
  delete this;
}

// The words 5, kEventOpAdd, 3, kEventTerminator give the terms (5, kEventOpAdd) and (3, 0).
CPairNode* ReadExpression(FILE* file) {
  CPairNode* head = new CPairNode;
  head->a = plat::GetW(file);
  CPairNode* term = head;
  for (;;) {
    long before = std::ftell(file);
    int32_t word = plat::GetW(file);
    if (!IsEventOperator(word)) {
      // The word belongs to whatever follows the expression. Going back also clears the
      // end-of-file mark, which the next read past the end sets again.
      std::fseek(file, before, SEEK_SET);
      break;
    }
    term->b = word;
    term->next = new CPairNode;
    term = term->next;
    term->a = plat::GetW(file);
  }
  return head;
}

namespace {

// A 512-byte buffer filled by the packed-text reader; always terminated.
char* ReadTextArg(FILE* file) {
  char* text = new char[kEventTextBufferSize];
  ReadPackedText(text, file, kEventTextBufferSize);
  return text;
}

// Reads the slot's argument of kind k; false for a kind that ends the row.
bool ReadArg(FILE* file, int kind, EventArg* slot) {
  switch (kind) {
    case EVENT_ARG_INT:
      slot->value = plat::GetW(file);
      return true;
    case EVENT_ARG_EXPR:
      slot->expr = ReadExpression(file);
      return true;
    case EVENT_ARG_TEXT:
      slot->text = ReadTextArg(file);
      return true;
    default:
      return false;
  }
}

}  // namespace

void ReadEventStream(FILE* file, CPairNode** triggers, CEventCommand** commands) {
  *triggers = nullptr;
  *commands = nullptr;
  CPairNode* lastPair = nullptr;
  for (long n = 0;; ++n) {
    std::fseek(file, 8 * n, SEEK_SET);
    int32_t id = plat::GetW(file);
    // -1 can also be an ordinary word, so it means the end only together with the end-of-file
    // mark.
    if (id == -1 && std::feof(file)) break;
    // The terminator is a single word, so records start right behind it: after two triggers it
    // lies at byte 16 and the first record at byte 20.
    if (id == kEventTerminator) break;
    int32_t index = plat::GetW(file);
    CPairNode* pair = new CPairNode;
    pair->Set(id, index);
    if (lastPair) lastPair->next = pair; else *triggers = pair;
    lastPair = pair;
  }

  CEventCommand* last = nullptr;
  while (!std::feof(file)) {
    int32_t opcode = plat::GetW(file);
    if (opcode == -1 && std::feof(file)) break;
    CEventCommand* cmd = new CEventCommand(opcode);
    // Linked before its arguments are read, so a record cut short stays in the list and is freed
    // with it.
    if (last) last->next = cmd; else *commands = cmd;
    last = cmd;
    // An unknown opcode gets row 0, which has no arguments; its words are skipped below, but the
    // record stays in the list so that later command indexes still match.
    const int* row = gEventCommandSignatures[FindCommandSignature(opcode)];
    for (int i = 0; i < kEventMaxArgs; ++i)
      if (!ReadArg(file, row[1 + i], &cmd->args[i])) break;
    // Trailing words up to and including the record terminator.
    for (;;) {
      int32_t w = plat::GetW(file);
      if (w == kEventTerminator) break;
      if (w == -1 && std::feof(file)) return;
    }
  }
}

bool ReadEventFile(const char* path, CPairNode** triggers, CEventCommand** commands) {
  *triggers = nullptr;
  *commands = nullptr;
  FILE* f = plat::OpenFile(path, "rb");
  if (!f) return false;
  ReadEventStream(f, triggers, commands);
  std::fclose(f);
  return true;
}

std::vector<int32_t> EncodeEventFile(const CPairNode* triggers, const CEventCommand* commands) {
  std::vector<int32_t> words;
  for (const CPairNode* p = triggers; p; p = p->next) {
    words.push_back(p->a);
    words.push_back(p->b);
  }
  words.push_back(kEventTerminator);
  for (const CEventCommand* c = commands; c; c = c->next) {
    words.push_back(c->opcode);
    const int* row = gEventCommandSignatures[FindCommandSignature(c->opcode)];
    for (int i = 0; i < kEventMaxArgs; ++i) {
      int kind = row[1 + i];
      if (kind == EVENT_ARG_INT) {
        words.push_back(c->args[i].value);
      } else if (kind == EVENT_ARG_EXPR) {
        const CPairNode* t = c->args[i].expr;
        if (!t) {
          // A missing expression is written as the literal 0, the value EvalExpression gives it.
          words.push_back(0);
          continue;
        }
        words.push_back(t->a);
        for (; t->next; t = t->next) {
          words.push_back(t->b);
          words.push_back(t->next->a);
        }
      } else if (kind == EVENT_ARG_TEXT) {
        std::vector<int32_t> packed = PackText(c->args[i].text ? c->args[i].text : "");
        words.insert(words.end(), packed.begin(), packed.end());
      } else {
        break;
      }
    }
    words.push_back(kEventTerminator);
  }
  return words;
}

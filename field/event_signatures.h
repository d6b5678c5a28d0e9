// The argument kinds of every event command, shared by the event reader and the
// script compiler.
#pragma once

// Argument kinds in a signature row.
enum EventArgKind {
  EVENT_ARG_INT = 0,   // one word
  EVENT_ARG_EXPR = 1,  // an operand, then (operator, operand) pairs
  EVENT_ARG_TEXT = 2,  // packed text
  EVENT_ARG_END = -1,
};

constexpr int kEventSignatureRows = 128;
constexpr int kEventSignatureColumns = 17;  // opcode, then up to 16 kinds ended by -1
constexpr int kEventMaxArgs = 16;

// Row r: opcode, kinds..., -1. Rows 45 to 127 are all zero.
extern const int gEventCommandSignatures[kEventSignatureRows][kEventSignatureColumns];

// First row whose opcode equals opcode; row 0 (no arguments) when none does.
int FindCommandSignature(int opcode);

// Number of arguments of a signature row (kinds before the first value that is not 0, 1 or 2).
int CountSignatureArgs(int row);

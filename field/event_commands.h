// Helpers the event commands share: 32-bit arithmetic that wraps as the
// script language defines it (never undefined), and the expression operators.
#pragma once
#include <climits>
#include <cstdint>

#include "field/event_file.h"

inline int WrapAdd(int a, int b) { return int(uint32_t(a) + uint32_t(b)); }
inline int WrapSub(int a, int b) { return int(uint32_t(a) - uint32_t(b)); }
inline int WrapMul(int a, int b) { return int(uint32_t(a) * uint32_t(b)); }
inline int WrapNeg(int a) { return int(0u - uint32_t(a)); }

// v op w for an operator word; division and remainder by 0 leave v, and the one
// quotient that does not fit (INT_MIN / -1) wraps instead of trapping.
inline int ApplyEventOperator(int op, int v, int w) {
  switch (op) {
    case kEventOpMod:
      if (w == 0) return v;
      if (w == -1) return 0;
      return v % w;
    case kEventOpDiv:
      if (w == 0) return v;
      if (w == -1) return WrapNeg(v);
      return v / w;
    case kEventOpMul:
      return WrapMul(v, w);
    case kEventOpSub:
      return WrapSub(v, w);
    case kEventOpAdd:
      return WrapAdd(v, w);
    default:
      return v;  // 0x80000000..0x80000003 change nothing
  }
}

// The box and the place of the item, money and purse messages.
constexpr int kNoticeBox = 7;
constexpr int kNoticeX = 320, kNoticeY = 240;
constexpr int kPurseX = 540, kPurseY = 440;

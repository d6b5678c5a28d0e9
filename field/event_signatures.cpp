#include "field/event_signatures.h"

namespace {
constexpr int I = EVENT_ARG_INT;
constexpr int E = EVENT_ARG_EXPR;
constexpr int S = EVENT_ARG_TEXT;
constexpr int X = EVENT_ARG_END;
}  // namespace

const int gEventCommandSignatures[kEventSignatureRows][kEventSignatureColumns] = {
    {0, X},                          // 0
    {1, I, X},                       // 1 goto
    {2, E, X},                       // 2 wait
    {3, I, E, X},                    // 3 assign
    {4, I, E, E, I, I, X},           // 4 compare and jump
    {5, I, E, E, E, E, E, I, X},     // 5 character in rectangle
    {6, I, E, E, S, S, I, X},        // 6 choice
    {7, I, I, E, X},                 // 7 indexed assign
    {16, I, X},                      // 8 fork
    {17, E, E, I, X},                // 9 give item
    {18, E, I, X},                   // 10 money
    {19, E, E, E, E, E, E, X},       // 11 join party
    {20, E, X},                      // 12 learn field skill
    {21, E, X},                      // 13 location
    {22, X},                         // 14 market
    {23, E, X},                      // 15 leave party
    {24, E, E, I, X},                // 16 camera offset
    {25, I, E, E, X},                // 17 get cell
    {26, E, E, E, X},                // 18 set cell
    {27, E, X},                      // 19 background
    {28, X},                         // 20 member change
    {29, X},                         // 21 donation
    {30, X},                         // 22 split party
    {31, X},                         // 23 end split
    {48, E, E, E, X},                // 24 change map
    {49, E, E, E, E, E, X},          // 25 battle
    {50, I, X},                      // 26 fade
    {51, E, X},                      // 27 music
    {52, E, X},                      // 28 sound effect
    {53, I, X},                      // 29 darkness
    {54, E, E, E, E, X},             // 30 tint
    {55, I, X},                      // 31 weather
    {64, E, E, E, E, E, E, E, I, I, X},  // 32 character init
    {65, E, X},                      // 33 character reset
    {66, E, E, E, X},                // 34 character warp
    {67, E, E, X},                   // 35 character facing
    {68, E, E, X},                   // 36 character sprite
    {70, E, E, E, X},                // 37 character walk to
    {71, E, E, E, X},                // 38 character walk
    {72, E, I, X},                   // 39 character touch
    {95, I, X},                      // 40 lock control
    {96, E, E, E, E, I, S, X},       // 41 show text
    {97, E, X},                      // 42 close text
    {100, X},                        // 43 show money
    {104, E, E, X},                  // 44 help link
    {56, X},                         // 45 back to the title
};

int FindCommandSignature(int opcode) {
  for (int row = 0; row < kEventSignatureRows; ++row)
    if (gEventCommandSignatures[row][0] == opcode) return row;
  return 0;
}

int CountSignatureArgs(int row) {
  if (row < 0 || row >= kEventSignatureRows) return 0;
  int n = 0;
  while (n < kEventMaxArgs) {
    int k = gEventCommandSignatures[row][1 + n];
    if (k != EVENT_ARG_INT && k != EVENT_ARG_EXPR && k != EVENT_ARG_TEXT) break;
    ++n;
  }
  return n;
}

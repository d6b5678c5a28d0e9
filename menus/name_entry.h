// The katakana grid of the hero's name entry.
#pragma once

constexpr int kNameEntryCells = 100;   // 10 rows of 10 columns, cell = 10 * row + column
constexpr int kNameEntryBackCell = 98;  // "←": take back the last character
constexpr int kNameEntryEndCell = 99;   // "終": finish the name
constexpr int kNameEntryEmpty = 99;     // a name position holding no character
constexpr int kNameLength = 6;          // characters of a name

// Each cell: one two-byte Shift-JIS character and a zero byte. Blank cells hold the
// full-width space; cells 98 and 99 are blanks drawn over with their own marks.
extern const char (&gNameEntryChars)[kNameEntryCells][3];

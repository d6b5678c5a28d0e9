// Pieces shared by the item list, the market and the donation screens: names of
// owned things and granted skills, cells of the cursor sheet, the money box and
// the four-digit amount entry.
#pragma once
#include "menus/screen_common.h"

namespace shop {

// The table name of an ItemIndex; "" for a number that names no row.
const char* ItemName(int itemIndex);

// The name of a skill (below 127) or ability (127..253); "" for anything else.
const char* SkillName(int id);

// A 16x16 cell of the cursor sheet, drawn untinted with its top-left at (x, y).
void DrawIconCell(CGameState* state, int cellX, int cellY, int x, int y);

// Box (440, 420, 600, 446) with "所持金" and the money as "%dMS".
void DrawMoneyBox(CGameState* state);

// Four digits in params[0..3] (ones to thousands), each 0..9.
int DigitsValue(const CWindow* window);
// BTN_UP / BTN_DOWN on digit `digit`: +1 or -1, wrapping within 0..9.
void StepDigit(CWindow* window, int digit, int delta);

// True when one of the eight reservations holds the ItemIndex.
bool IsReserved(const CGameState* state, int itemIndex);

}  // namespace shop

namespace shop {

// The chance in percent (truncated) that one consigned copy sells at the asking
// price, given the thing's list price; below 0 for a list price of 0 (no sale).
int ConsignSaleChance(int askingPrice, int listPrice);

}  // namespace shop

// CPopupText: one of the field's message boxes. It grows from its anchor point
// when it opens and shrinks back when it closes, and always lies inside the
// screen, or inside the map when it is placed on the map.
#pragma once

constexpr int kPopupCount = 8;
constexpr int kPopupTextSize = 512;

enum : int {
  POPUP_HIDDEN = -11,
  POPUP_OPENING = -10,  // -10..-1 while opening
  POPUP_OPEN = 0,
  POPUP_CLOSING = 1,    // 1..9 while closing
};

// Which point of the box lies at (x, y).
enum : int {
  ANCHOR_TOP_LEFT = 0,
  ANCHOR_TOP_RIGHT = 1,
  ANCHOR_BOTTOM_LEFT = 2,
  ANCHOR_BOTTOM_RIGHT = 3,
  ANCHOR_CENTRE = 4,
};

class CPopupText {
 public:
  CPopupText();

  void Set(const char* text, bool followsMap, int anchor, int x, int y, bool openNow);
  void Close(bool immediately);
  void Update();
  void Draw(int camX, int camY, int mapW, int mapH);
  // The box rectangle at the current open fraction, fitted into its area;
  // any output may be null.
  void ComputeRect(int* left, int* top, int* right, int* bottom, int mapW, int mapH) const;
  bool FollowsMap() const { return followsMap; }

  char text[kPopupTextSize] = {};
  int state = POPUP_HIDDEN;
  bool followsMap = false;
  int anchor = ANCHOR_TOP_LEFT;
  int x = 0, y = 0;
  int width = -1, height = -1;  // measured text size + 4, -1 until measured
};

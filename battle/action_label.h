// CActionLabel: a text that pops up over a unit in battle ("Miss!", a number)
// and, kept until the turn ends, one entry of the turn's action log. A singly
// linked list in creation order; the battle owns the head.
#pragma once

// Labels whose x lies outside this range are never shown.
constexpr int kLabelMinX = -159;
constexpr int kLabelMaxX = 799;
// Positions of moving labels collected for the camera, at most.
constexpr int kLabelPositionsMax = 32;

class CActionLabel {
 public:
  CActionLabel();
  ~CActionLabel();
  CActionLabel(const CActionLabel&) = delete;
  CActionLabel& operator=(const CActionLabel&) = delete;

  // Fills the label: it jumps from (x, y) with the sideways drift, stamped with tick.
  void Set(const char* text, const char* actor, const char* target, int action, int x, int y, double drift,
           int tick);
  // A new label at the end of the list that holds this one; answers it.
  CActionLabel* Append(const char* text, const char* actor, const char* target, int action, int x, int y,
                       double drift, int tick);
  // The battle's pop-up: drops a label whose x lies outside kLabelMinX..kLabelMaxX,
  // limits the drift to -3.0..3.0 and appends it to the list at *head (an empty
  // list gets it as its head). Answers the new label, or null when dropped.
  static CActionLabel* Show(CActionLabel** head, const char* text, const char* actor, const char* target,
                            int action, int x, int y, double drift, int tick);
  // Frees this label and all after it.
  void FreeList();

  // One frame of motion for every label, kept inside the 640-pixel band from left.
  void UpdateAll(int left, int top);
  // Draws every visible label; measures each text on its first draw.
  void DrawAll(int scrollX, int scrollY);
  // The log detail box of entry n (0 is this label); false when there is none.
  bool DrawDetail(int n, int scrollX, int scrollY);
  // Appends (x, floor) of every label still in motion at xs[count], ys[count];
  // count stops at kLabelPositionsMax.
  void CollectPositions(int* xs, int* ys, int* count);
  // Entry n's x, and the point half-way between its floor and its height.
  bool PositionAt(int n, int* outX, int* outY);
  // Entry n's action id, -1 when there is no entry n.
  int ActionAt(int n);
  // Labels after this one: on the head, the index of the last entry.
  int Count();

  char text[128] = {};
  char actorName[32] = {};
  char targetName[32] = {};
  int life = 0;
  int tick = 0;
  double x = 0, y = 0;
  double baseX = 0, baseY = 0;
  double vx = 0, vy = 0;
  int textWidth = -1, textHeight = -1;
  int actionId = 0;
  CActionLabel* next = nullptr;

 private:
  CActionLabel* Entry(int n);
};

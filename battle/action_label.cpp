/*
 * Keeps a battle's pop-up texts as a linked list that doubles as an action log. Show filters and
 * appends a label, UpdateAll moves it under gravity and counts its life down, and DrawAll fades it
 * out. Faded labels stay in the list, so the log methods can still find them by position until
 * FreeList releases the chain. Text size is measured at the first draw, and UpdateAll leaves a
 * label's sides unchecked until then.
 */
#include "battle/action_label.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/tables.h"
#include "framework/dx_system.h"

namespace {

constexpr int kStartLife = 128;
constexpr int kHiddenLife = -32;  // at this life and below a label is not drawn
constexpr uint32_t kFrameRgb = 0x808060;
constexpr uint32_t kFaceRgb = 0xFFFFC0;
constexpr int kTicksPerSecond = 240;

// Copies at most size - 1 bytes and always terminates: longer texts are cut.
template <size_t N>
void CopyText(char (&field)[N], const char* src) {
  // Null is stored as an empty string.
  if (!src) src = "";
  size_t n = std::strlen(src);
  if (n > N - 1) n = N - 1;
  std::memcpy(field, src, n);
  field[n] = 0;
}

uint32_t WithAlpha(int a, uint32_t rgb) { return (uint32_t(a) << 24) | rgb; }

// The framed box and centred text every label and detail uses: the frame 6 and 2
// pixels out, the face 4 pixels out, the text from the top of the face.
void DrawBox(const char* text, int X, int Y, int hw, int hh, uint32_t frame, uint32_t face, uint32_t ink) {
  gDx.FillRect(X - hw - 6, Y - hh - 2, X + hw + 6, Y + hh + 2, frame);
  gDx.FillRect(X - hw - 4, Y - hh, X + hw + 4, Y + hh, face);
  gDx.DrawTextCentred(text, X - hw, X + hw, Y - hh, ink);
}

}  // namespace

CActionLabel::CActionLabel() = default;
// Deleting a label leaves its followers alone; a whole chain goes through FreeList.
CActionLabel::~CActionLabel() = default;

void CActionLabel::Set(const char* pText, const char* actor, const char* target, int action, int px, int py,
                       double drift, int stamp) {
  CopyText(text, pText);
  CopyText(actorName, actor);
  CopyText(targetName, target);
  actionId = action;
  x = baseX = px;
  y = baseY = py;
  vx = drift;
  // Negative is up: the label starts with a hop and falls back to baseY.
  vy = -3.5;
  tick = stamp;
  life = kStartLife;
}

CActionLabel* CActionLabel::Append(const char* pText, const char* actor, const char* target, int action, int px,
                                   int py, double drift, int stamp) {
  CActionLabel* tail = this;
  while (tail->next) tail = tail->next;
  tail->next = new CActionLabel;
  tail->next->Set(pText, actor, target, action, px, py, drift, stamp);
  return tail->next;
}

CActionLabel* CActionLabel::Show(CActionLabel** head, const char* pText, const char* actor, const char* target,
                                 int action, int px, int py, double drift, int stamp) {
  // Dropped before anything is allocated, so a null answer means the list is unchanged.
  if (!head || px < kLabelMinX || px > kLabelMaxX) return nullptr;
  if (drift < -3.0) drift = -3.0;
  if (drift > 3.0) drift = 3.0;
  if (*head) return (*head)->Append(pText, actor, target, action, px, py, drift, stamp);
  *head = new CActionLabel;
  (*head)->Set(pText, actor, target, action, px, py, drift, stamp);
  return *head;
}

void CActionLabel::FreeList() {
  CActionLabel* node = this;
  while (node) {
    // The link is read before the delete, as the node is gone afterwards. The first node deleted
    // is the one the method was called on, so the caller must drop its head pointer.
    CActionLabel* following = node->next;
    node->next = nullptr;
    delete node;
    node = following;
  }
}

void CActionLabel::UpdateAll(int left, int /*top*/) {
  for (CActionLabel* l = this; l; l = l->next) {
    l->life -= 1;
    if (l->textWidth >= 0) {
      if (l->x + l->textWidth > left + 640) {
        l->x = left + 640 - l->textWidth;
        l->vx *= -0.5;
      }
      // Tested last, so a text wider than the 640-pixel band ends up flush with the left edge.
      if (l->x < left) {
        l->x = left;
        l->vx *= -0.5;
      }
    }
    if (l->life > 0) {
      l->x += l->vx;
      l->y += l->vy;
      l->vx *= 0.995;
      l->vy += 0.2;
      if (l->y > l->baseY) {
        // Bounce on the starting height; small bounces stop.
        l->y = l->baseY;
        // A fall at 4.0 rebounds at -2.7; a fall at 1.5 would give -0.7, which is too weak and
        // becomes rest.
        l->vy = -0.8 * l->vy + 0.5;
        if (l->vy > -0.8) l->vy = 0;
      }
    }
    // Once faded out, the label goes back to its starting point, where DrawDetail later shows its
    // log entry.
    if (l->life < kHiddenLife) {
      l->x = l->baseX;
      l->y = l->baseY;
    }
  }
}

void CActionLabel::DrawAll(int scrollX, int scrollY) {
  for (CActionLabel* l = this; l; l = l->next) {
    if (l->textWidth == -1) {
      int w = 0, h = 0;
      if (gDx.GetStringSize(0, l->text, &w, &h)) {
        l->textWidth = w + 1;
        l->textHeight = h;
      }
    }
    if (l->life <= kHiddenLife) continue;
    // Life -1 gives 247 and -31 gives 7; at -32 the sum would be negative, which is why such
    // labels are skipped above.
    const int alpha = l->life >= 0 ? 0xFF : 0xFF + 8 * l->life;
    const int hw = l->textWidth / 2, hh = l->textHeight / 2;
    const int X = int(l->x) - scrollX, Y = int(l->y) - scrollY;
    DrawBox(l->text, X, Y, hw, hh, WithAlpha(alpha, kFrameRgb), WithAlpha(alpha, kFaceRgb), WithAlpha(alpha, 0));
  }
}

CActionLabel* CActionLabel::Entry(int n) {
  if (n < 0) return nullptr;
  CActionLabel* l = this;
  while (l && n > 0) {
    l = l->next;
    --n;
  }
  return l;
}

bool CActionLabel::DrawDetail(int n, int scrollX, int scrollY) {
  CActionLabel* l = Entry(n);
  if (!l) return false;
  const char* actionName = l->actionId >= 0 && l->actionId < kSkillCount ? gSkillTable[l->actionId].name : "---";
  char detail[512];
  // 500 ticks read as 2"083: two whole seconds, then 20 left-over ticks as 83 milliseconds, padded
  // to three digits.
  std::snprintf(detail, sizeof detail, "%s\n\n 実行者： %s \n 対象： %s \n 行動内容： %s \n 実行時刻： %d\"%03d \n",
                l->text, l->actorName, l->targetName, actionName, l->tick / kTicksPerSecond,
                (l->tick % kTicksPerSecond) * 1000 / kTicksPerSecond);
  int w = 0, h = 0;
  gDx.GetStringSize(0, detail, &w, &h);
  const int hw = w / 2 + 1, hh = h / 2;
  const int X = int(l->x) - scrollX, Y = int(l->y) - scrollY;
  DrawBox(detail, X, Y, hw, hh, WithAlpha(0xFF, kFrameRgb), WithAlpha(0xFF, kFaceRgb), 0xFF000000);
  return true;
}

void CActionLabel::CollectPositions(int* xs, int* ys, int* count) {
  for (CActionLabel* l = this; l; l = l->next) {
    if (l->life <= 0) continue;
    // The camera takes at most kLabelPositionsMax of them; later labels are not
    // written past that place.
    if (*count >= kLabelPositionsMax) break;
    xs[*count] = int(l->x);
    // The floor is reported instead of the current height, so bouncing does not change the y.
    ys[*count] = int(l->baseY);
    *count += 1;
  }
}

bool CActionLabel::PositionAt(int n, int* outX, int* outY) {
  CActionLabel* l = Entry(n);
  if (!l) return false;
  *outX = int(l->x);
  *outY = int(l->baseY + l->y) / 2;
  return true;
}

int CActionLabel::ActionAt(int n) {
  CActionLabel* l = Entry(n);
  return l ? l->actionId : -1;
}

// Starts at the follower, so a lone label counts 0.
int CActionLabel::Count() {
  int n = 0;
  for (CActionLabel* l = next; l; l = l->next) ++n;
  return n;
}

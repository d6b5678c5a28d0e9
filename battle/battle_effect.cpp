/*
 * Keeps a singly linked list of short-lived pictures, each moved, ended and drawn by its kind.
 * Spawn hangs a node at the tail with the clock reading it starts from; CatchUpAll later hands
 * Advance the ticks since that reading, while UpdateAll hands it one. Advance moves the node or
 * reports its end, and the walk then unlinks and frees it. Either walk can free the first node, so
 * the caller must replace its head pointer with the answer. What param means depends on the kind:
 * a size, a colour or several packed numbers.
 */
#include "battle/battle_effect.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "framework/dx_system.h"

namespace {

constexpr uint32_t kSpriteKey = 0xFF008080;
constexpr uint32_t kWhite = 0xFFFFFFFF;

// Alpha a over the colour's RGB.
uint32_t WithAlpha(int a, uint32_t rgb) { return (uint32_t(a) << 24) | (rgb & 0xFFFFFF); }

// Spin and sway pieces: size s of the param, and their colour by age.
int PieceSize(int param) { return (param / 4) % 256; }
// 0xB0 is 176, just what 432 - 256 gives, so the fade starts without a jump and reaches 0 at age
// 432, the last age of these kinds.
uint32_t PieceColor(int age) { return age <= 256 ? 0xB0FFFFFF : WithAlpha(432 - age, 0xFFFFFF); }

}  // namespace

CBattleEffect::CBattleEffect() = default;
CBattleEffect::~CBattleEffect() = default;  // the handle drops its texture reference

void CBattleEffect::LoadPicture(CTexture* texture, int spriteNo) {
  if (spriteNo < 0) return;  // a band has no picture
  char path[48];
  std::snprintf(path, sizeof path, "data\\battle\\battleobject%02d", spriteNo);
  gDx.LoadTexture(texture, path, kSpriteKey);
}

// Leaves next and movedTo alone: linking the node and giving it a clock reading is up to the
// caller.
void CBattleEffect::Set(int spriteNo, int px, int py, double pvx, double pvy, int k, int p, const CTexture* picture) {
  if (picture)
    sprite.Share(*picture);
  else
    LoadPicture(&sprite, spriteNo);
  x = px;
  y = py;
  vx = pvx;
  vy = pvy;
  age = 0;
  kind = k;
  param = p;
}

CBattleEffect* CBattleEffect::Last() {
  CBattleEffect* tail = this;
  while (tail->next) tail = tail->next;
  return tail;
}

// The new node's clock reading stays 0, unlike that of a node made by Spawn.
CBattleEffect* CBattleEffect::Append(int spriteNo, int px, int py, double pvx, double pvy, int k, int p) {
  CBattleEffect* tail = Last();
  tail->next = new CBattleEffect;
  tail->next->Set(spriteNo, px, py, pvx, pvy, k, p);
  return tail->next;
}

CBattleEffect* CBattleEffect::Spawn(CBattleEffect** head, int spriteNo, int px, int py, double pvx, double pvy,
                                    int k, int p, int clock, CBattleEffect* tail, const CTexture* picture) {
  // Tested before anything is allocated or loaded, so a dropped effect costs nothing.
  if (!head || px < kEffectMinX || px > kEffectMaxX) return nullptr;
  // A null tail with a non-empty list means the caller does not know the end, so it is looked up
  // by walking.
  if (!tail && *head) tail = (*head)->Last();
  CBattleEffect* node = new CBattleEffect;
  (tail ? tail->next : *head) = node;
  node->Set(spriteNo, px, py, pvx, pvy, k, p, picture);
  // Without this the next catch-up would also give the node the ticks from before it existed.
  // Spawned at 500 and caught up at 516, it moves 16.
  node->movedTo = clock;
  return node;
}

namespace {

// The last age at which an effect of the kind is still there; -1 for kinds whose
// end does not come with age.
constexpr int LastAge(int kind) {
  // Several limits are where the drawing runs out: a star's alpha 255 - age / 4 is 0 at 1020, a
  // snowflake's 255 - age / 8 at 2040, and a band's height at 128. A change to one side needs the
  // other changed too.
  switch (kind) {
    case EFFECT_FRAMES:
    case EFFECT_BAND:
      return 128;
    case EFFECT_PILLAR:
    case EFFECT_BURST:
      return 255;
    case EFFECT_SPIN:
    case EFFECT_SWAY:
      return 432;
    case EFFECT_RING_IN:
      return 510;
    case EFFECT_STAR:
      return 1020;
    case EFFECT_RING_OUT:
      return 64;
    case EFFECT_SNOWFLAKE:
      return 2040;
    default:
      return -1;
  }
}

}  // namespace

bool CBattleEffect::Advance(int ticks) {
  const int last = LastAge(kind);
  // The limit itself still belongs to the effect's life: with a limit of 128 and age 120, 8 ticks
  // keep the node and 9 end it.
  if (last >= 0 && age + ticks > last) return true;  // ends within these ticks
  switch (kind) {
    case EFFECT_SWAY:
      for (int i = 0; i < ticks; ++i) {
        age += 1;
        x += vx;
        y += vy;
        // The age must already be raised here, one tick at a time, since the sway depends on it.
        // param packs three numbers: 2211 is 2 * 1024 + 4 * 40 + 3, so phase offset 2, size 40 and
        // picture quarter 3. Size 40 sways by at most 8 pixels a tick.
        x += std::sin((param / 1024 + age) / 256.0 - 1.0) * PieceSize(param) * 0.2;
      }
      return false;
    case EFFECT_UPDRAFT:
      // Drawn back toward the middle of the field, with drag; gone above the top.
      for (int i = 0; i < ticks; ++i) {
        age += 1;
        x += vx;
        y += vy;
        // The pull is 1% of the distance from x 320, then 3% of the speed is lost: at x 420 with
        // no sideways speed, vx becomes -1 and then -0.97.
        vx += (x - 320) * -0.01;
        vx *= 0.97;
        if (y < 0) return true;
      }
      return false;
    default: {
      // Straight motion: two independent chains of sums.
      double px = x, py = y;
      // Added up tick by tick rather than multiplied by ticks, because rounding could then differ
      // from that of single ticks.
      for (int i = 0; i < ticks; ++i) {
        px += vx;
        py += vy;
      }
      x = px;
      y = py;
      age += ticks;
      return false;
    }
  }
}

CBattleEffect* CBattleEffect::UpdateAll() {
  // Each node moves and is tested in list order; ended nodes are unlinked, so the
  // survivors keep their order.
  CBattleEffect* head = this;
  // link points at the pointer that leads to the current node, either head or the previous node's
  // next, so removing the first node needs no case of its own.
  CBattleEffect** link = &head;
  while (CBattleEffect* node = *link) {
    // Keeps the reading in step, so a later CatchUpAll does not repeat this tick.
    ++node->movedTo;
    if (node->Advance(1)) {
      *link = node->next;
      node->next = nullptr;
      delete node;
    } else {
      link = &node->next;
    }
  }
  return head;
}

CBattleEffect* CBattleEffect::CatchUpAll(int clock, CBattleEffect** tail) {
  CBattleEffect* head = this;
  CBattleEffect** link = &head;
  CBattleEffect* last = nullptr;
  while (CBattleEffect* node = *link) {
    const int ticks = clock - node->movedTo;
    node->movedTo = clock;
    // A node already level with the clock is left as it is.
    if (ticks > 0 && node->Advance(ticks)) {
      *link = node->next;
      node->next = nullptr;
      delete node;
    } else {
      // Set for survivors alone, so the tail is null when every node has ended.
      last = node;
      link = &node->next;
    }
  }
  if (tail) *tail = last;
  return head;
}

void CBattleEffect::Draw(int scrollX, int scrollY) {
  const int sx = int(x) - scrollX;
  const int sy = int(y) - scrollY;
  CTexture* tex = &sprite;
  switch (kind) {
    case EFFECT_FRAMES: {
      // The four frames lie two by two in the picture: age 70 gives frame 2, at (0, 64).
      const int n = age / 32;
      gDx.DrawSprite(tex, (n % 2) * 64, (n / 2) * 64, 64, 64, sx, sy, 64, 64, kWhite);
      break;
    }
    case EFFECT_PILLAR: {
      // param is half the width and also the foot's height. The foot ends at sy, and the column
      // stands 480 pixels, a full screen height, on top of it.
      const int p = param;
      const uint32_t c = WithAlpha(255 - age, 0xFFFFFF);
      gDx.DrawSprite(tex, 0, 64, 128, 64, sx - p, sy - p, 2 * p, p, c);
      gDx.DrawSprite(tex, 0, 0, 128, 64, sx - p, sy - p - 480, 2 * p, 480, c);
      break;
    }
    case EFFECT_BAND: {
      // param is a colour with alpha here. The two halves meet at sy in its opaque form and shrink
      // from 1024 pixels each to 0.
      const int h = 8 * (128 - age);
      const uint32_t edge = uint32_t(param);
      const uint32_t centre = uint32_t(param) | 0xFF000000;
      gDx.FillRectGradient(0, sy - h, 640, sy, edge, edge, centre, centre);
      gDx.FillRectGradient(0, sy, 640, sy + h, centre, centre, edge, edge);
      break;
    }
    case EFFECT_SPIN:
    case EFFECT_SWAY: {
      const int n = param % 4;
      const int s = PieceSize(param);
      gDx.DrawSpriteRotated(tex, (n % 2) * 64, (n / 2) * 64, 64, 64, sx, sy, s, s, PieceColor(age), age / 64.0);
      break;
    }
    case EFFECT_RING_IN: {
      // Half the ring's side, falling from 1024 at age 0 to 4 at age 510, while the alpha climbs
      // from 0 to 255.
      const int f = 2 * (512 - age);
      gDx.DrawSprite(tex, 0, 0, 128, 128, sx - f, sy - f, 2 * f, 2 * f, WithAlpha(age / 2, 0xFFFFFF));
      break;
    }
    case EFFECT_BURST: {
      // Half the side, growing 4 pixels a tick. The alpha starts at 128 and is full from age 127.
      const int g = 4 * age;
      gDx.DrawSprite(tex, 0, 0, 128, 128, sx - g, sy - g, 2 * g, 2 * g, WithAlpha(std::min(age + 128, 255), 0xFF4000));
      break;
    }
    case EFFECT_UPDRAFT: {
      const int n = param % 4;
      gDx.DrawSprite(tex, (n % 2) * 64, (n / 2) * 64, 64, 64, sx, sy, 16, 16, 0xFF80FF00);
      break;
    }
    case EFFECT_STAR: {
      const int n = param % 4;
      gDx.DrawSpriteRotated(tex, (n % 2) * 32, (n / 2) * 32, 32, 32, sx, sy, 32, 32, WithAlpha(255 - age / 4, 0xFFFFFF),
                            age / 32.0);
      break;
    }
    case EFFECT_RING_OUT: {
      // Multiplied first so that the whole-number division does not lose the growth: param 100 at
      // age 32 gives 50, and the full 100 at age 64.
      const int f = param * age / 64;
      gDx.DrawSprite(tex, 0, 0, 128, 128, sx - f, sy - f, 2 * f, 2 * f, 0x80FFFFFF);
      break;
    }
    case EFFECT_SNOWFLAKE:
      gDx.DrawSprite(tex, 0, 0, 64, 64, sx, sy, param, param, WithAlpha(255 - age / 8, 0xFFFFFF));
      break;
    default:
      break;
  }
}

void CBattleEffect::DrawAll(int scrollX, int scrollY) {
  for (CBattleEffect* node = this; node; node = node->next) node->Draw(scrollX, scrollY);
}

void CBattleEffect::FreeList() {
  CBattleEffect* node = this;
  while (node) {
    // next must be read before the delete. The first node freed is the one this was called on, so
    // the caller's head pointer is stale afterwards and must be set to null.
    CBattleEffect* following = node->next;
    node->next = nullptr;
    delete node;
    node = following;
  }
}

// CBattleEffect: the short-lived pictures of a battle (sparks, pillars, debris,
// snowflakes, rings, bands). A singly linked list whose head the battle owns;
// each node moves and ends by its kind and draws by its kind.
//
// Nothing but drawing looks at an effect, so the battle moves its list lazily:
// it counts ticks on a clock, each node remembers the clock reading it has moved
// to, and CatchUpAll brings every node level before the list is looked at. A node
// moved n ticks at once goes through exactly the steps of n single ticks (the
// same arithmetic in the same order), and one whose age limit falls inside them
// is dropped without being moved.
#pragma once
#include <cstdint>

#include "framework/texture.h"

// Motion and drawing kinds. Any other number neither moves by a rule of its own,
// nor ends, nor draws.
enum EffectKind : int {
  EFFECT_FRAMES = 0,       // four 64-pixel frames of 32 ticks
  EFFECT_PILLAR = 1,       // a column of light with its foot
  EFFECT_BAND = 2,         // a horizontal gradient band over the screen width (no picture)
  EFFECT_SPIN = 3,         // a turning 64-pixel piece
  EFFECT_SWAY = 4,         // a turning piece that also sways sideways
  EFFECT_RING_IN = 5,      // a ring closing in while it fades in
  EFFECT_BURST = 6,        // a growing burst
  EFFECT_UPDRAFT = 7,      // debris drawn back toward x 320, gone above the top
  EFFECT_STAR = 8,         // a turning 32-pixel piece
  EFFECT_RING_OUT = 9,     // a ring growing to radius param
  EFFECT_SNOWFLAKE = 10,   // a fading flake of size param
};

// Effect sprites the scene names: picture "data\battle\battleobjectNN" of the number.
enum EffectSprite : int {
  SPRITE_NONE = -1,         // a band has no picture
  SPRITE_ELEMENT = 0,       // + element - 1: fire 0 up to dark 5
  SPRITE_HEAL = 6,
  SPRITE_STATUS = 7,        // + status kind 0..6: sleep 7 up to rot 13
  SPRITE_BUFF = 15,         // songs and the rally
  SPRITE_LIGHT_PILLAR = 16,
  SPRITE_SPARK = 17,
  SPRITE_DEBRIS = 18,       // the draining wave's shower, the tornado's debris
  SPRITE_ICE_FLAKE = 19,
  SPRITE_VORTEX = 20,
  SPRITE_FLAME_PILLAR = 21,
  SPRITE_EXPLOSION = 22,
  SPRITE_STAR = 23,
  SPRITE_BLAST = 24,
  SPRITE_SPORES = 25,
  SPRITE_RING = 26,
  SPRITE_SNOWFLAKE = 27,
};
constexpr int kEffectSpriteCount = SPRITE_SNOWFLAKE + 1;  // the numbers above

// Effects whose x lies outside this range are never created.
constexpr int kEffectMinX = -159;
constexpr int kEffectMaxX = 799;

class CBattleEffect {
 public:
  CBattleEffect();
  ~CBattleEffect();
  CBattleEffect(const CBattleEffect&) = delete;
  CBattleEffect& operator=(const CBattleEffect&) = delete;

  // Loads picture "data\battle\battleobject%02d" of the sprite number into the
  // handle (a negative number loads nothing).
  static void LoadPicture(CTexture* texture, int sprite);
  // Loads the sprite number's picture, or shares `picture` when given (the same
  // picture, already loaded), and starts the effect at age 0.
  void Set(int sprite, int x, int y, double vx, double vy, int kind, int param, const CTexture* picture = nullptr);
  // A new node at the tail of the list that holds this node; answers it.
  CBattleEffect* Append(int sprite, int x, int y, double vx, double vy, int kind, int param);
  // The battle's spawn: drops an effect whose x lies outside kEffectMinX..kEffectMaxX,
  // otherwise appends it to the list at *head (an empty list gets it as its head).
  // Answers the new node, or null when it was dropped.
  // The new node has moved up to clock reading `clock`. With a non-null tail (the
  // list's last node, or null for an empty list) the node goes after it, without
  // walking the list. A given picture is shared instead of loading the sprite's.
  static CBattleEffect* Spawn(CBattleEffect** head, int sprite, int x, int y, double vx, double vy, int kind,
                              int param, int clock = 0, CBattleEffect* tail = nullptr,
                              const CTexture* picture = nullptr);

  // One tick for this node and every node after it; ended nodes are freed.
  // Answers the node that now takes this one's place (null when none is left).
  CBattleEffect* UpdateAll();
  // Moves this node and every node after it up to clock reading `clock` (each by
  // the ticks since its own reading); ended nodes are freed. Answers the node that
  // now takes this one's place, and the list's last node in *tail (null for none).
  CBattleEffect* CatchUpAll(int clock, CBattleEffect** tail);
  // Draws this node and every node after it, in list order.
  void DrawAll(int scrollX, int scrollY);
  // Deletes this node and every node after it.
  void FreeList();

  double x = 0, y = 0;
  double vx = 0, vy = 0;
  int age = 0;
  int kind = 0;
  int param = 0;
  int movedTo = 0;  // the clock reading this node has moved up to
  CTexture sprite;
  CBattleEffect* next = nullptr;

 private:
  // The list's last node, from this one on.
  CBattleEffect* Last();
  // `ticks` of this node's own ticks (each: move, then its kind's motion); true
  // when it ended within them, in which case where it stopped does not matter.
  bool Advance(int ticks);
  void Draw(int scrollX, int scrollY);
};

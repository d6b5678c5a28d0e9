// monsters.txt: enemy battle units that are not people: slimes, beasts, bats, hares, bees,
// mushrooms, spiders and walking trees, the winged ones of the mountains (birds, harpies and
// griffins), the scorpions and golems of the mine, the hermit crabs, squids and hydras of the
// sea, the fort's skeletons, ghosts, gargoyles and minotaur, and the wisps and dragons of the
// last area.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "tools/art/figures.h"
#include "tools/art/picture_parts.h"
#include "tools/art/recipe_text.h"

namespace art {

namespace {

enum class Form {
  kSlime, kBeast, kBat, kHare, kBee, kMushroom, kSpider, kTreant, kBird, kHarpy, kGriffin, kScorpion, kGolem,
  kHermit, kSquid, kHydra, kSkeleton, kGhost, kGargoyle, kMinotaur, kWisp, kDragon
};

struct Monster {
  Form form = Form::kSlime;
  Color body = 0xFF50B0E0;
  Color belly = 0xFFB0E0F8;
  Color eye = 0xFFFFFFFF;
  Color horn = 0xFFF4ECD0;
};

// How a pose bends the body: shift, squash and the open mouth.
struct Bend {
  int dx = 0, dy = 0;
  double wide = 1.0, tall = 1.0;
  bool eyesClosed = false, mouth = false, glow = false, down = false;
  int step = 0;  // walking phase: 0 at rest, 1 and 2 the two steps
};

Bend BendFor(Pose pose) {
  Bend b;
  switch (pose) {
    case Pose::kStepA: b.step = 1; b.wide = 1.08; b.tall = 0.9; break;
    case Pose::kStepB: b.step = 2; b.wide = 0.92; b.tall = 1.1; b.dy = -2; break;
    case Pose::kCharge: b.wide = 1.15; b.tall = 0.8; b.dx = 1; break;
    case Pose::kStrike: b.dx = -4; b.wide = 1.1; b.mouth = true; break;
    case Pose::kFollow: b.dx = -3; b.tall = 0.9; b.mouth = true; break;
    case Pose::kCast: b.glow = true; b.tall = 1.05; b.mouth = true; break;
    case Pose::kHit: b.dx = 3; b.eyesClosed = true; b.wide = 0.95; break;
    case Pose::kGuard: b.wide = 0.9; b.tall = 0.85; b.dx = 1; b.eyesClosed = true; break;
    case Pose::kDown: b.down = true; b.eyesClosed = true; break;
    case Pose::kVictory1: b.dy = -3; b.mouth = true; break;
    case Pose::kVictory2: b.dy = -5; b.tall = 1.1; b.mouth = true; break;
    default: break;
  }
  return b;
}

void Eye(Image& img, int x, int y, const Monster& m, bool closed) {
  if (closed) {
    img.FillRect(x - 1, y, x + 1, y, 0xFF201818);
    return;
  }
  img.FillRect(x - 1, y - 1, x + 1, y + 1, m.eye);
  img.FillRect(x - 1, y, x, y + 1, 0xFF201818);
}

// A bird's head seen from the side around (cx, cy), its beak (horn colour, beak + 1 pixels
// deep) pointing left and opening with the pose.
void BeakedHead(Image& c, int cx, int cy, int beak, const Monster& m, const Bend& b) {
  c.FillCircle(cx, cy, 4.5, m.body);
  c.FillRect(cx - 6, cy, cx - 3, cy + beak, m.horn);
  c.Set(cx - 6, cy + beak + 1, Shade(m.horn, 0.7));
  if (b.mouth) c.FillRect(cx - 5, cy + beak + 1, cx - 3, cy + beak + 1, 0xFF401818);
  Eye(c, cx - 1, cy - 1, m, b.eyesClosed);
}

// Left-facing; the right-facing cell is its mirror image.
Image DrawMonsterLeft(const Monster& m, Pose pose) {
  Image c(32, 32);
  Bend b = BendFor(pose);
  switch (m.form) {
    case Form::kSlime: {
      if (b.down) {
        c.FillEllipse(16, 27, 13, 3, m.body);
        c.FillEllipse(13, 26, 5, 1.5, m.belly);
        Eye(c, 11, 26, m, true);
        break;
      }
      double rx = 11 * b.wide, ry = 9 * b.tall;
      double cx = 16 + b.dx, cy = 29 - ry + b.dy;
      c.FillEllipse(cx, cy, rx, ry, m.body);
      c.FillEllipse(cx - 1, cy + 1, rx * 0.7, ry * 0.6, Mix(m.body, m.belly, 0.4));
      c.FillEllipse(cx - rx * 0.45, cy - ry * 0.45, 2.5, 2, 0xFFFFFFFF);
      Eye(c, int(cx - 6), int(cy - 1), m, b.eyesClosed);
      Eye(c, int(cx - 1), int(cy - 1), m, b.eyesClosed);
      if (b.mouth) c.FillRect(int(cx - 5), int(cy + 3), int(cx - 2), int(cy + 4), 0xFF401818);
      break;
    }
    case Form::kBeast: {
      if (b.down) {
        c.FillEllipse(17, 26, 11, 4, m.body);
        c.FillEllipse(6, 26, 4, 3, m.body);
        Eye(c, 5, 25, m, true);
        c.FillRect(24, 27, 29, 28, m.body);
        break;
      }
      int x = b.dx, y = b.dy;
      // Legs first, the far pair darker.
      int swing = b.step == 1 ? 2 : b.step == 2 ? -2 : 0;
      for (int i = 0; i < 4; ++i) {
        int lx = (i < 2 ? 10 : 20) + (i % 2 ? 3 : 0) + (i % 2 ? swing : -swing) + x;
        c.FillRect(lx, 22 + y, lx + 1, 28, i % 2 ? Shade(m.body, 0.75) : m.body);
      }
      c.FillEllipse(17 + x, 19 + y, 10 * b.wide, 5.5 * b.tall, m.body);
      c.FillEllipse(17 + x, 21 + y, 7 * b.wide, 2.5, m.belly);
      // Tail.
      c.Line(26 + x, 17 + y, 29 + x, 12 + y, m.body);
      c.Line(27 + x, 17 + y, 30 + x, 13 + y, m.body);
      // Head with snout and ears.
      c.FillCircle(8 + x, 14 + y, 5, m.body);
      c.FillRect(2 + x, 14 + y, 6 + x, 17 + y, m.body);
      c.FillRect(2 + x, 16 + y, 3 + x, 16 + y, 0xFF201818);
      c.FillRect(8 + x, 7 + y, 9 + x, 10 + y, m.body);
      c.FillRect(11 + x, 8 + y, 12 + x, 10 + y, Shade(m.body, 0.8));
      Eye(c, 7 + x, 13 + y, m, b.eyesClosed);
      if (b.mouth) {
        c.FillRect(2 + x, 18 + y, 6 + x, 18 + y, 0xFF401818);
        c.Set(3 + x, 17 + y, 0xFFFFFFFF);
        c.Set(5 + x, 17 + y, 0xFFFFFFFF);
      }
      break;
    }
    case Form::kHare: {
      // A hare sitting up on its big hind feet, long ears back, a horn on its brow.
      if (b.down) {
        c.FillEllipse(18, 27, 9, 3.5, m.body);
        c.FillCircle(8, 26, 3.5, m.body);
        c.Line(10, 24, 16, 22, Shade(m.body, 0.85));
        c.Line(10, 25, 17, 23, Shade(m.body, 0.85));
        c.Line(6, 24, 3, 21, m.horn);
        Eye(c, 7, 26, m, true);
        break;
      }
      int x = b.dx, y = b.dy + (b.step == 2 ? -3 : 0);
      int reach = b.step == 1 ? 2 : 0;
      c.FillEllipse(21 + x, 27 + y, 6, 2, Shade(m.body, 0.8));   // hind foot
      c.FillEllipse(20 + x, 23 + y, 5, 4, Shade(m.body, 0.9));   // haunch
      c.FillEllipse(18 + x, 20 + y, 7.5 * b.wide, 6 * b.tall, m.body);
      c.FillEllipse(15 + x, 22 + y, 4.5 * b.wide, 3, m.belly);
      c.FillCircle(25 + x, 18 + y, 2.5, m.belly);                // tail
      c.FillRect(11 + x - reach, 23 + y, 12 + x - reach, 28, m.body);  // fore paw
      c.FillEllipse(15 + x, 6 + y, 1.8, 5.5, Shade(m.body, 0.8));  // far ear
      c.FillEllipse(12 + x, 5 + y, 1.8, 5.5, m.body);              // near ear
      c.FillEllipse(12 + x, 5 + y, 0.7, 3.5, Mix(m.belly, 0xFFF090A0, 0.5));
      c.FillCircle(10 + x, 14 + y, 5, m.body);
      c.FillEllipse(7 + x, 16 + y, 2.5, 2, m.belly);
      c.Set(5 + x, 15 + y, 0xFFE07080);
      c.Line(8 + x, 10 + y, 5 + x, 3 + y, m.horn);                // the horn
      c.Line(9 + x, 10 + y, 6 + x, 4 + y, m.horn);
      c.Set(5 + x, 3 + y, Shade(m.horn, 0.7));
      Eye(c, 9 + x, 13 + y, m, b.eyesClosed);
      if (b.mouth) c.FillRect(5 + x, 18 + y, 8 + x, 18 + y, 0xFF401818);
      break;
    }
    case Form::kBee: {
      // A big bee in the air: striped body (body and belly colours), wings above, sting behind.
      if (b.down) {
        c.FillEllipse(17, 27, 8, 3, m.body);
        for (int sx = 15; sx <= 21; sx += 3) c.FillRect(sx, 25, sx, 29, m.belly);
        c.FillCircle(8, 27, 3, m.belly);
        c.FillEllipse(18, 23, 5, 1.5, 0xFFD8E8F0);
        Eye(c, 7, 27, m, true);
        break;
      }
      int x = b.dx, y = b.dy + (b.step == 1 ? -2 : b.step == 2 ? 1 : 0);
      bool wingsUp = b.step != 2;
      c.FillEllipse(16 + x, (wingsUp ? 8 : 12) + y, 5, wingsUp ? 5 : 3, 0xFFD8ECF8);  // far wing
      c.FillEllipse(21 + x, (wingsUp ? 9 : 13) + y, 4, wingsUp ? 4.5 : 2.5, 0xFFC0DCF0);
      c.FillEllipse(18 + x, 18 + y, 8 * b.wide, 5.5 * b.tall, m.body);
      for (int sx = 16; sx <= 24; sx += 4) c.FillRect(sx + x, 13 + y, sx + 1 + x, 23 + y, m.belly);
      c.Line(26 + x, 19 + y, 30 + x, 21 + y, 0xFF302020);               // the sting
      c.FillCircle(9 + x, 17 + y, 4, m.belly);                          // head
      c.Line(8 + x, 13 + y, 5 + x, 8 + y, 0xFF302020);                  // feelers
      c.Line(10 + x, 13 + y, 9 + x, 8 + y, 0xFF302020);
      for (int lx = 14; lx <= 20; lx += 3) c.Line(lx + x, 23 + y, lx - 1 + x, 27 + y, 0xFF302020);
      Eye(c, 8 + x, 16 + y, m, b.eyesClosed);
      if (b.mouth) c.FillRect(5 + x, 19 + y, 7 + x, 19 + y, 0xFF401818);
      break;
    }
    case Form::kMushroom: {
      // A mushroom on two stubby feet: the cap in the body colour with belly-coloured spots.
      if (b.down) {
        c.FillEllipse(16, 27, 10, 3.5, m.body);
        c.FillEllipse(12, 26, 2, 1, m.belly);
        c.FillEllipse(20, 27, 2, 1, m.belly);
        break;
      }
      int x = b.dx, y = b.dy + (b.step == 2 ? -2 : 0);
      int foot = b.step == 1 ? 2 : 0;
      c.FillRect(11 + x - foot, 26 + y, 14 + x - foot, 29, 0xFFE8DCC0);
      c.FillRect(18 + x + foot, 26 + y, 21 + x + foot, 29, 0xFFD8CCB0);
      c.FillEllipse(16 + x, 21 + y, 5.5, 6, 0xFFF0E8D0);                 // the stalk
      c.FillEllipse(16 + x, 13 + y, 12 * b.wide, 7 * b.tall, m.body);    // the cap
      c.FillEllipse(16 + x, 17 + y, 11 * b.wide, 2, Shade(m.body, 0.75));
      for (auto [sx, sy] : {std::pair{10, 11}, {17, 8}, {22, 13}, {14, 14}}) c.FillCircle(sx + x, sy + y, 1.8, m.belly);
      Eye(c, 13 + x, 21 + y, m, b.eyesClosed);
      Eye(c, 18 + x, 21 + y, m, b.eyesClosed);
      if (b.mouth) c.FillRect(14 + x, 24 + y, 17 + x, 24 + y, 0xFF401818);
      break;
    }
    case Form::kSpider: {
      // A big spider: round body, small head in front, four legs a side.
      if (b.down) {
        c.FillEllipse(18, 26, 8, 4, m.body);
        for (int i = 0; i < 4; ++i) c.Line(10 + i * 4, 27, 6 + i * 6, 30, Shade(m.body, 0.7));
        Eye(c, 10, 25, m, true);
        break;
      }
      int x = b.dx, y = b.dy;
      int lift = b.step == 1 ? 1 : b.step == 2 ? -1 : 0;
      for (int i = 0; i < 4; ++i) {
        int hx = 11 + i * 4 + x, hy = 20 + y;
        int kx = hx - 4 + i * 2, ky = 12 + y + (i % 2 ? lift : -lift);
        c.Line(hx, hy, kx, ky, Shade(m.body, 0.7));
        c.Line(kx, ky, kx - 3 + i * 2, 29, Shade(m.body, 0.7));
      }
      c.FillEllipse(20 + x, 19 + y, 8 * b.wide, 6.5 * b.tall, m.body);  // abdomen
      c.FillEllipse(21 + x, 17 + y, 3, 2.5, m.belly);                   // its mark
      c.FillCircle(10 + x, 20 + y, 4, Shade(m.body, 0.85));             // head
      Eye(c, 8 + x, 19 + y, m, b.eyesClosed);
      Eye(c, 11 + x, 18 + y, m, b.eyesClosed);
      if (b.mouth) c.FillRect(6 + x, 23 + y, 9 + x, 23 + y, 0xFFF0F0F0);
      break;
    }
    case Form::kTreant: {
      // An old tree walking on its roots: a trunk with a face, the crown in the body colour.
      if (b.down) {
        c.FillRect(4, 24, 28, 28, m.belly);
        c.FillEllipse(26, 25, 6, 5, m.body);
        c.FillEllipse(8, 26, 4, 2, Shade(m.belly, 0.8));
        break;
      }
      int x = b.dx, y = b.dy + (b.step == 2 ? -1 : 0);
      int root = b.step == 1 ? 2 : 0;
      c.Line(12 + x, 24 + y, 7 + x - root, 29, m.belly);
      c.Line(19 + x, 24 + y, 25 + x + root, 29, m.belly);
      c.Line(15 + x, 25 + y, 14 + x, 29, m.belly);
      c.FillRect(11 + x, 13 + y, 20 + x, 26 + y, m.belly);               // the trunk
      c.FillRect(11 + x, 13 + y, 12 + x, 26 + y, Mix(m.belly, 0xFFFFFFFF, 0.2));
      c.Line(11 + x, 17 + y, 4 + x, 12 + y - (b.mouth ? 4 : 0), m.belly);  // the branch arm
      c.Line(11 + x, 18 + y, 4 + x, 13 + y - (b.mouth ? 4 : 0), m.belly);
      c.FillCircle(16 + x, 8 + y, 9 * b.wide, m.body);                   // the crown
      c.FillCircle(10 + x, 11 + y, 5, m.body);
      c.FillCircle(22 + x, 10 + y, 5.5, Shade(m.body, 0.85));
      c.FillCircle(13 + x, 5 + y, 3, Mix(m.body, 0xFFFFFFFF, 0.2));
      Eye(c, 13 + x, 18 + y, m, b.eyesClosed);
      Eye(c, 18 + x, 18 + y, m, b.eyesClosed);
      c.FillRect(13 + x, 22 + y, 18 + x, b.mouth ? 24 + y : 22 + y, 0xFF2A1A10);
      break;
    }
    case Form::kBat: {
      if (b.down) {
        c.FillEllipse(16, 27, 5, 3, m.body);
        c.FillEllipse(8, 28, 6, 2, Shade(m.body, 0.8));
        c.FillEllipse(24, 28, 6, 2, Shade(m.body, 0.8));
        Eye(c, 14, 26, m, true);
        break;
      }
      int x = b.dx, y = b.dy + (b.step == 2 ? -2 : 0);
      bool up = b.step != 1 && pose != Pose::kCharge;
      for (int side = -1; side <= 1; side += 2) {
        for (int i = 0; i < 11; ++i) {
          int wx = 16 + x + side * (4 + i);
          int top = up ? 14 + y - i / 2 - (i > 7 ? (i - 7) : 0) : 14 + y + i / 3;
          int bottom = top + 6 - i / 3 + (i % 3 == 2 ? -1 : 0);
          c.FillRect(wx, top, wx, bottom, i % 3 == 0 ? Shade(m.body, 0.7) : Shade(m.body, 0.9));
        }
      }
      c.FillCircle(16 + x, 16 + y, 5.5 * b.wide, m.body);
      c.FillRect(12 + x, 9 + y, 13 + x, 11 + y, m.body);
      c.FillRect(19 + x, 9 + y, 20 + x, 11 + y, m.body);
      c.FillEllipse(16 + x, 18 + y, 3, 2, m.belly);
      Eye(c, 13 + x, 15 + y, m, b.eyesClosed);
      Eye(c, 18 + x, 15 + y, m, b.eyesClosed);
      if (b.mouth) {
        c.FillRect(14 + x, 19 + y, 17 + x, 19 + y, 0xFF401818);
        c.Set(14 + x, 20 + y, 0xFFFFFFFF);
        c.Set(17 + x, 20 + y, 0xFFFFFFFF);
      }
      c.FillRect(14 + x, 22 + y, 14 + x, 24 + y, 0xFF302828);
      c.FillRect(17 + x, 22 + y, 17 + x, 24 + y, 0xFF302828);
      break;
    }
    case Form::kBird:
    case Form::kHarpy: {
      // A bird on the wing seen from the side: the beak (horn colour) ahead, the tail behind.
      // The harpy carries a woman's face (belly colour) and long hair (horn colour) on it.
      const bool harpy = m.form == Form::kHarpy;
      if (b.down) {
        c.FillEllipse(17, 27, 8, 3, m.body);
        c.FillEllipse(22, 25, 7, 2, Shade(m.body, 0.8));
        c.FillCircle(9, 26, 3.5, harpy ? m.belly : m.body);
        if (harpy) c.FillEllipse(11, 24, 4, 2, m.horn);
        else c.FillRect(3, 26, 5, 27, m.horn);
        Eye(c, 8, 26, m, true);
        break;
      }
      int x = b.dx, y = b.dy + (b.step == 2 ? -2 : 0);
      bool up = b.step != 1 && pose != Pose::kCharge;
      Color wing = Shade(m.body, 0.85);
      c.FillEllipse(25 + x, 17 + y, 5, 2, Shade(m.body, 0.7));   // tail feathers
      c.Line(24 + x, 18 + y, 30 + x, 21 + y, Shade(m.body, 0.7));
      c.FillEllipse(17 + x, 17 + y, 8 * b.wide, 5 * b.tall, m.body);
      if (!harpy) c.FillEllipse(15 + x, 19 + y, 5 * b.wide, 2.5, m.belly);
      // The far wing, then the near one raised or lowered with the beat.
      for (int i = 0; i < 9; ++i) {
        int wx = 14 + x + i;
        int top = up ? 13 + y - (9 - i) : 16 + y + i / 2;
        int bottom = up ? 15 + y : 22 + y + (8 - i) / 2;
        c.FillRect(wx, std::min(top, bottom), wx, std::max(top, bottom), i % 3 == 0 ? Shade(wing, 0.8) : wing);
      }
      // Feet.
      c.FillRect(15 + x, 22 + y, 15 + x, 25 + y, harpy ? m.horn : 0xFF403028);
      c.FillRect(18 + x, 22 + y, 18 + x, 25 + y, harpy ? m.horn : 0xFF403028);
      if (harpy) {
        c.FillEllipse(12 + x, 10 + y, 4.5, 7, m.horn);           // hair behind the head
        c.FillCircle(9 + x, 11 + y, 4.5, m.belly);               // the face
        c.FillRect(7 + x, 6 + y, 12 + x, 7 + y, m.horn);         // fringe
        Eye(c, 7 + x, 11 + y, m, b.eyesClosed);
        if (b.mouth) c.FillRect(6 + x, 14 + y, 8 + x, 14 + y, 0xFF802030);
      } else {
        BeakedHead(c, 9 + x, 13 + y, 1, m, b);
      }
      break;
    }
    case Form::kGriffin: {
      // An eagle's head, breast and wings (body colour, beak in horn colour) on a lion's
      // hindquarters (belly colour).
      if (b.down) {
        c.FillEllipse(19, 26, 10, 4, m.belly);
        c.FillEllipse(12, 25, 6, 3.5, m.body);
        c.FillCircle(6, 26, 3.5, m.body);
        c.FillRect(1, 26, 3, 27, m.horn);
        Eye(c, 6, 25, m, true);
        break;
      }
      int x = b.dx, y = b.dy;
      int swing = b.step == 1 ? 2 : b.step == 2 ? -2 : 0;
      for (int i = 0; i < 4; ++i) {
        int lx = (i < 2 ? 9 : 20) + (i % 2 ? 3 : 0) + (i % 2 ? swing : -swing) + x;
        Color leg = i < 2 ? m.horn : m.belly;
        c.FillRect(lx, 22 + y, lx + 1, 28, i % 2 ? Shade(leg, 0.75) : leg);
      }
      c.FillEllipse(21 + x, 19 + y, 7 * b.wide, 5 * b.tall, m.belly);   // lion's back
      c.Line(27 + x, 18 + y, 30 + x, 24 + y, m.belly);                 // tail with its tuft
      c.FillCircle(30 + x, 25 + y, 1.5, Shade(m.belly, 0.7));
      c.FillEllipse(12 + x, 18 + y, 6 * b.wide, 6 * b.tall, m.body);    // feathered breast
      bool up = b.step != 1 && pose != Pose::kCharge;
      Color wing = Shade(m.body, 0.85);
      for (int i = 0; i < 12; ++i) {
        int wx = 13 + x + i;
        int top = up ? 3 + y + i / 2 : 12 + y + i / 3;
        int bottom = up ? 15 + y : 19 + y;
        c.FillRect(wx, std::min(top, bottom), wx, bottom, i % 3 == 0 ? Shade(wing, 0.8) : wing);
      }
      BeakedHead(c, 7 + x, 11 + y, 2, m, b);
      c.FillRect(8 + x, 5 + y, 9 + x, 7 + y, m.body);                   // ear tufts
      break;
    }
    case Form::kScorpion: {
      // Low on its legs, claws (horn colour) ahead, the tail curled over its back to the sting.
      if (b.down) {
        c.FillEllipse(17, 27, 10, 3, m.body);
        c.FillEllipse(6, 27, 3, 2, m.horn);
        c.Line(26, 27, 30, 25, m.body);
        Eye(c, 11, 26, m, true);
        break;
      }
      int x = b.dx, y = b.dy;
      int swing = b.step == 1 ? 1 : b.step == 2 ? -1 : 0;
      for (int i = 0; i < 4; ++i) {
        int lx = 11 + i * 4 + x + (i % 2 ? swing : -swing);
        c.Line(lx, 23 + y, lx - 2, 28, Shade(m.body, 0.7));
      }
      c.FillEllipse(17 + x, 22 + y, 9 * b.wide, 4 * b.tall, m.body);
      c.FillEllipse(17 + x, 24 + y, 6 * b.wide, 1.5, m.belly);
      // The tail: segments rising behind and bending forward.
      const int tail[6][2] = {{25, 20}, {28, 16}, {28, 11}, {25, 7}, {21, 6}, {18, 8}};
      for (int i = 0; i < 6; ++i) c.FillCircle(tail[i][0] + x, tail[i][1] + y - (b.mouth ? 1 : 0), 2.4 - i * 0.2, m.body);
      c.Line(17 + x, 9 + y, 16 + x, 12 + y, m.horn);
      // Claws.
      int reach = b.mouth ? 3 : 0;
      c.Line(10 + x, 21 + y, 5 + x - reach, 18 + y, m.body);
      c.FillEllipse(4 + x - reach, 17 + y, 3, 2, m.horn);
      c.Set(2 + x - reach, 17 + y, 0xFF201818);
      c.Line(11 + x, 23 + y, 6 + x - reach, 23 + y, Shade(m.body, 0.8));
      c.FillEllipse(5 + x - reach, 23 + y, 2.5, 1.5, Shade(m.horn, 0.8));
      Eye(c, 10 + x, 20 + y, m, b.eyesClosed);
      break;
    }
    case Form::kGolem: {
      // A hulk of stacked stones (body, belly the lighter faces), moss (horn colour) on its
      // shoulders, one glowing eye.
      if (b.down) {
        c.FillRect(4, 22, 14, 28, m.body);
        c.FillRect(15, 24, 24, 28, Shade(m.body, 0.85));
        c.FillRect(24, 20, 30, 28, m.body);
        c.FillRect(5, 22, 13, 23, m.belly);
        break;
      }
      int x = b.dx, y = b.dy;
      int swing = b.step == 1 ? 1 : b.step == 2 ? -1 : 0;
      c.FillRect(10 + x - swing, 23 + y, 14 + x - swing, 29, Shade(m.body, 0.8));   // legs
      c.FillRect(18 + x + swing, 23 + y, 22 + x + swing, 29, Shade(m.body, 0.8));
      c.FillRect(8 + x, 11 + y, 24 + x, 24 + y, m.body);                           // trunk
      c.FillRect(9 + x, 12 + y, 23 + x, 13 + y, m.belly);
      c.Line(12 + x, 16 + y, 20 + x, 19 + y, Shade(m.body, 0.7));
      c.FillRect(11 + x, 4 + y, 20 + x, 11 + y, m.body);                           // head
      c.FillRect(12 + x, 5 + y, 19 + x, 6 + y, m.belly);
      int arm = b.mouth ? -4 : 0;
      c.FillRect(3 + x + arm, 12 + y, 7 + x + arm, 24 + y, Shade(m.body, 0.9));      // arms
      c.FillRect(25 + x, 12 + y, 29 + x, 23 + y, Shade(m.body, 0.75));
      c.FillRect(2 + x + arm, 23 + y, 8 + x + arm, 26 + y, m.belly);                 // fist
      c.FillRect(7 + x, 10 + y, 12 + x, 11 + y, m.horn);                           // moss
      c.FillRect(21 + x, 10 + y, 26 + x, 11 + y, m.horn);
      if (b.eyesClosed) c.FillRect(13 + x, 8 + y, 15 + x, 8 + y, 0xFF201818);
      else c.FillRect(13 + x, 7 + y, 15 + x, 9 + y, m.eye);
      break;
    }
    case Form::kHermit: {
      // A hermit crab in a spiral shell (body colour, the whorls in belly colour), its claws,
      // legs and eye stalks in horn colour peeping out on the left.
      int x = b.dx, y = b.dy;
      if (b.down) {
        c.FillEllipse(18, 25, 9, 5, m.body);
        c.FillEllipse(18, 25, 5, 3, m.belly);
        c.FillEllipse(8, 28, 3, 1.5, m.horn);
        break;
      }
      int swing = b.step == 1 ? 1 : b.step == 2 ? -1 : 0;
      for (int i = 0; i < 3; ++i) c.Line(10 + i * 3 + x, 24 + y, 8 + i * 3 + x + swing, 28, Shade(m.horn, 0.75));
      double sh = b.eyesClosed && !b.mouth ? 0.92 : 1.0;
      c.FillCircle(19 + x, 18 + y, 9 * b.wide * sh, m.body);
      c.FillCircle(19 + x, 18 + y, 6 * sh, m.belly);
      c.FillCircle(20 + x, 17 + y, 3.5 * sh, m.body);
      c.FillCircle(21 + x, 16 + y, 1.5, m.belly);
      c.FillRect(25 + x, 8 + y, 27 + x, 12 + y, m.body);                          // the shell's tip
      if (!(b.eyesClosed && !b.mouth)) {                                          // not withdrawn
        int reach = b.mouth ? 4 : 0;
        c.FillEllipse(8 + x, 21 + y, 4, 3, m.horn);                               // head
        c.Line(7 + x, 18 + y, 6 + x, 14 + y, m.horn);                             // eye stalks
        c.Line(9 + x, 18 + y, 9 + x, 14 + y, m.horn);
        Eye(c, 6 + x, 13 + y, m, false);
        Eye(c, 9 + x, 13 + y, m, false);
        c.FillEllipse(5 + x - reach, 23 + y, 3.5, 2.5, Shade(m.horn, 1.1));      // the big claw
        c.Set(2 + x - reach, 23 + y, 0xFF201818);
      }
      break;
    }
    case Form::kSquid: {
      // A squid standing on its arms: a long mantle (body) with fins, big eyes, the arms
      // (belly colour) curling below, suckers in horn colour.
      int x = b.dx, y = b.dy;
      if (b.down) {
        c.FillEllipse(16, 27, 12, 3, m.body);
        for (int i = 0; i < 4; ++i) c.Line(4 + i * 2, 28, 2 + i * 3, 30, m.belly);
        Eye(c, 20, 26, m, true);
        break;
      }
      int sway = b.step == 1 ? 1 : b.step == 2 ? -1 : 0;
      double tall = b.tall;
      c.FillEllipse(16 + x, 11 + y, 6 * b.wide, 9 * tall, m.body);             // mantle
      c.FillRect(16 + x - 1, 1 + y, 16 + x + 1, 3 + y, m.body);
      c.FillEllipse(10 + x, 5 + y, 3, 2, Shade(m.body, 0.85));                 // fins
      c.FillEllipse(22 + x, 5 + y, 3, 2, Shade(m.body, 0.85));
      c.FillEllipse(16 + x, 13 + y, 3.5, 5, Mix(m.body, m.belly, 0.4));
      Eye(c, 13 + x, 17 + y, m, b.eyesClosed);
      Eye(c, 19 + x, 17 + y, m, b.eyesClosed);
      int lift = b.mouth ? -4 : 0;
      for (int i = 0; i < 6; ++i) {
        int ax = 10 + i * 2 + x, s2 = (i % 2 ? sway : -sway);
        int ex = ax + (i - 2) + s2 + (i < 2 ? lift : 0);
        int ey = 28 + (i < 2 ? lift : 0);
        c.Line(ax, 20 + y, ex, ey, m.belly);
        c.Line(ax + 1, 20 + y, ex + 1, ey, Shade(m.belly, 0.85));
        c.Set(ex, ey - 3, m.horn);
      }
      break;
    }
    case Form::kHydra: {
      // A sea serpent of three heads on long necks (body colour, throats in belly colour)
      // rising from a coiled body, fins and crests in horn colour.
      int x = b.dx, y = b.dy;
      if (b.down) {
        c.FillEllipse(17, 26, 12, 4, m.body);
        for (int i = 0; i < 3; ++i) c.FillCircle(6 + i * 3, 26 + (i % 2), 2.5, m.body);
        Eye(c, 6, 25, m, true);
        break;
      }
      c.FillEllipse(18 + x, 26 + y, 12 * b.wide, 4.5 * b.tall, m.body);        // the coils
      c.FillEllipse(18 + x, 28 + y, 9 * b.wide, 1.5, m.belly);
      c.FillEllipse(28 + x, 24 + y, 3, 2.5, Shade(m.body, 0.85));
      // The far head first, so the near ones overlap it.
      const int heads[3][2] = {{24, 6}, {6, 9}, {15, 2}};
      int lunge = b.mouth ? -3 : 0;
      for (int i = 0; i < 3; ++i) {
        int hx = heads[i][0] + x + (i == 2 ? lunge : lunge / 2), hy = heads[i][1] + y + (b.step == i % 3 ? 1 : 0);
        int bx = (i == 0 ? 23 : i == 1 ? 13 : 18) + x, by = 23 + y;
        Color neck = i == 0 ? Shade(m.body, 0.8) : m.body;
        for (int k = 0; k <= 8; ++k) {                                            // the neck
          double t = k / 8.0;
          c.FillCircle(bx + (hx + 1 - bx) * t, by + (hy + 4 - by) * t, 2.0 - t * 0.7, neck);
        }
        c.FillEllipse(hx + 1, hy + 2, 4, 3, neck);                                // head
        c.FillRect(hx - 5, hy + 2, hx - 1, hy + 4, neck);                         // snout
        c.FillRect(hx - 5, hy + 4, hx - 1, hy + 4, m.belly);                      // the jaw's pale edge
        c.FillRect(hx + 1, hy - 2, hx + 4, hy - 1, m.horn);                       // crest
        c.Set(hx + 5, hy, m.horn);
        Eye(c, hx, hy + 1, m, b.eyesClosed);
        if (b.mouth) {
          c.FillRect(hx - 5, hy + 5, hx - 1, hy + 6, 0xFF401818);
          c.Set(hx - 4, hy + 5, 0xFFFFFFFF);
        }
      }
      for (int i = 0; i < 4; ++i) c.Set(13 + i * 3 + x, 22 + y, m.horn);          // the back fin
      break;
    }
    case Form::kSkeleton: {
      // Bones standing up (body colour) with glowing sockets, a rusty blade (horn colour) held
      // forward and a round shield (belly colour) on the far arm.
      if (b.down) {
        c.FillCircle(6, 26, 3.5, m.body);
        for (int x = 10; x < 26; x += 3) c.FillRect(x, 26, x + 1, 28, m.body);
        c.Line(10, 27, 27, 27, Shade(m.body, 0.8));
        c.FillEllipse(22, 24, 4, 2, m.belly);
        c.Line(4, 29, 12, 29, m.horn);
        break;
      }
      int x = b.dx, y = b.dy;
      int swing = b.step == 1 ? 2 : b.step == 2 ? -2 : 0;
      Color bone = m.body, shadow = Shade(m.body, 0.7);
      c.FillEllipse(21 + x, 17 + y, 4, 5, m.belly);                       // the shield
      c.FillCircle(21 + x, 17 + y, 1.2, Shade(m.belly, 0.6));
      c.Line(14 + x - swing, 21 + y, 12 + x - swing, 29, bone);            // legs
      c.Line(17 + x + swing, 21 + y, 19 + x + swing, 29, shadow);
      c.FillRect(13 + x, 20 + y, 18 + x, 21 + y, bone);                    // the hips
      c.Line(15 + x, 12 + y, 15 + x, 20 + y, bone);                        // the spine
      for (int r = 0; r < 4; ++r) c.FillRect(12 + x, 13 + y + r * 2, 18 + x, 13 + y + r * 2, r % 2 ? shadow : bone);
      int reach = b.mouth ? 4 : 0;
      c.Line(13 + x, 13 + y, 9 + x - reach, 17 + y, bone);                 // the sword arm
      c.Line(9 + x - reach, 17 + y, 2 + x - reach, 14 + y - (b.mouth ? 4 : 0), m.horn);
      c.FillRect(8 + x - reach, 16 + y, 9 + x - reach, 18 + y, 0xFF5A3A20);
      c.FillCircle(14 + x, 7 + y, 4.5, bone);                              // the skull
      c.FillRect(12 + x, 10 + y, 16 + x, 12 + y, bone);
      for (int t = 12; t <= 16; t += 2) c.Set(t + x, 12 + y, 0xFF201818);
      if (b.eyesClosed) {
        c.FillRect(11 + x, 7 + y, 13 + x, 7 + y, 0xFF201818);
      } else {
        c.FillRect(11 + x, 6 + y, 13 + x, 8 + y, 0xFF201818);
        c.Set(12 + x, 7 + y, m.eye);
        c.FillRect(15 + x, 6 + y, 16 + x, 8 + y, 0xFF201818);
      }
      break;
    }
    case Form::kGhost: {
      // A hooded shape of cold mist (body colour, belly the paler inside) drifting above the
      // ground, its tail waving, hollow eyes lit in the eye colour and long arms reaching ahead.
      if (b.down) {
        c.FillEllipse(16, 28, 12, 2.5, Mix(m.body, 0xFF000000, 0.1));
        c.FillEllipse(16, 27, 7, 1.5, m.belly);
        break;
      }
      int x = b.dx, y = b.dy + (b.step == 1 ? -2 : b.step == 2 ? 1 : 0);
      for (int row = 0; row < 12; ++row) {                                  // the wavy tail
        double half = 8 * b.wide - row * 0.5;
        int cx = 17 + x + int(std::lround(2 * std::sin((row + b.step * 2) * 0.9)));
        c.FillRect(int(cx - half), 16 + y + row, int(cx + half), 16 + y + row, row > 9 ? m.belly : m.body);
      }
      c.FillEllipse(16 + x, 12 + y, 8 * b.wide, 8 * b.tall, m.body);        // hood and head
      c.FillEllipse(13 + x, 13 + y, 4.5, 5, Shade(m.body, 0.55));            // the dark face
      int reach = b.mouth ? 4 : 0;
      c.Line(10 + x, 17 + y, 3 + x - reach, 15 + y, m.body);                // arms
      c.Line(10 + x, 18 + y, 3 + x - reach, 16 + y, m.belly);
      c.Line(12 + x, 19 + y, 5 + x - reach, 20 + y, Shade(m.body, 0.85));
      if (b.eyesClosed) {
        c.FillRect(10 + x, 13 + y, 15 + x, 13 + y, 0xFF201818);
      } else {
        c.FillRect(10 + x, 12 + y, 11 + x, 13 + y, m.eye);
        c.FillRect(14 + x, 12 + y, 15 + x, 13 + y, m.eye);
      }
      if (b.mouth) c.FillEllipse(12.5 + x, 16 + y, 1.5, 1, 0xFF201818);
      break;
    }
    case Form::kGargoyle: {
      // A crouching beast of stone (body colour, belly the lighter faces) on bat's wings, horns
      // in the horn colour, its eyes the only living thing about it.
      if (b.down) {
        c.FillEllipse(17, 26, 10, 3.5, m.body);
        c.FillEllipse(24, 23, 6, 2, Shade(m.body, 0.8));
        c.FillCircle(7, 26, 3.5, m.body);
        c.Line(6, 23, 4, 21, m.horn);
        break;
      }
      int x = b.dx, y = b.dy + (b.step == 2 ? -2 : 0);
      bool up = b.step != 1;
      Color wing = Shade(m.body, 0.75);
      for (int i = 0; i < 10; ++i) {                                        // the wing behind
        int wx = 16 + x + i;
        int top = up ? 4 + y + i / 2 : 12 + y + i / 3;
        c.FillRect(wx, top, wx, 17 + y, i % 3 == 2 ? Shade(wing, 0.8) : wing);
      }
      c.FillRect(12 + x, 24 + y, 15 + x, 28, Shade(m.body, 0.85));          // haunches and feet
      c.FillRect(19 + x, 24 + y, 22 + x, 28, Shade(m.body, 0.7));
      c.FillEllipse(17 + x, 20 + y, 8 * b.wide, 6 * b.tall, m.body);
      c.FillEllipse(15 + x, 21 + y, 4, 3, m.belly);
      c.Line(24 + x, 23 + y, 30 + x, 26 + y, m.body);                       // the tail
      c.FillRect(29 + x, 25 + y, 30 + x, 27 + y, m.horn);
      int reach = b.mouth ? 3 : 0;
      c.Line(11 + x, 20 + y, 5 + x - reach, 24 + y, m.body);                // fore claws
      c.FillRect(3 + x - reach, 24 + y, 6 + x - reach, 25 + y, m.horn);
      c.FillCircle(9 + x, 13 + y, 5, m.body);                               // the head
      c.FillRect(3 + x, 13 + y, 7 + x, 16 + y, m.body);
      c.Line(9 + x, 9 + y, 6 + x, 3 + y, m.horn);                           // horns
      c.Line(11 + x, 9 + y, 12 + x, 3 + y, m.horn);
      c.FillRect(3 + x, 16 + y, 3 + x, 16 + y, 0xFFFFFFFF);
      Eye(c, 7 + x, 12 + y, m, b.eyesClosed);
      if (b.mouth) c.FillRect(3 + x, 17 + y, 7 + x, 17 + y, 0xFF401818);
      break;
    }
    case Form::kMinotaur: {
      // A bull's head (body colour, horns in the horn colour) on a giant's shoulders, a belt
      // and kilt in the belly colour, and a great axe held high.
      if (b.down) {
        c.FillEllipse(18, 26, 11, 4, m.body);
        c.FillCircle(6, 25, 4, m.body);
        c.Line(4, 22, 2, 19, m.horn);
        c.FillEllipse(20, 27, 5, 2, m.belly);
        c.Line(24, 29, 31, 22, 0xFF5A3A20);
        break;
      }
      int x = b.dx, y = b.dy;
      int swing = b.step == 1 ? 2 : b.step == 2 ? -2 : 0;
      c.FillRect(12 + x - swing, 22 + y, 15 + x - swing, 29, Shade(m.body, 0.9));   // legs
      c.FillRect(18 + x + swing, 22 + y, 21 + x + swing, 29, Shade(m.body, 0.7));
      c.FillRect(23 + x, 11 + y, 26 + x, 20 + y, Shade(m.body, 0.7));             // far arm
      c.FillRect(11 + x, 19 + y, 22 + x, 23 + y, m.belly);                        // the kilt
      c.FillEllipse(17 + x, 15 + y, 7 * b.wide, 6 * b.tall, Shade(m.body, 1.2));  // the bare chest
      c.Line(17 + x, 11 + y, 17 + x, 17 + y, Shade(m.body, 0.9));
      c.FillRect(11 + x, 19 + y, 22 + x, 19 + y, Shade(m.belly, 0.6));            // the belt
      // The axe: raised over the shoulder at rest, swung down and forward in the strike.
      const Color haft = 0xFF5A3A20, blade = 0xFFC8CCD4, edge = 0xFF6A6E78;
      if (b.mouth) {
        c.Line(9 + x, 15 + y, 1 + x, 23 + y, haft);
        c.FillEllipse(2 + x, 26 + y, 2.5, 3.5, blade);
        c.Line(0 + x, 24 + y, 0 + x, 28 + y, edge);
      } else {
        c.Line(9 + x, 19 + y, 3 + x, 5 + y, haft);
        c.FillEllipse(3 + x, 4 + y, 2.5, 3.5, blade);
        c.Line(1 + x, 2 + y, 1 + x, 6 + y, edge);
      }
      c.FillRect(8 + x, 14 + y, 11 + x, 19 + y, m.body);                          // near arm
      c.FillRect(12 + x, 10 + y, 15 + x, 12 + y, m.body);                         // the neck
      c.FillCircle(12 + x, 8 + y, 4, m.body);                                    // the head
      c.FillEllipse(8 + x, 10 + y, 2.5, 2, Shade(m.body, 1.35));                 // the muzzle
      c.Set(7 + x, 10 + y, 0xFF201818);
      c.Line(10 + x, 5 + y, 8 + x, 2 + y, m.horn);                               // horns
      c.Line(9 + x, 5 + y, 7 + x, 1 + y, m.horn);
      c.Line(14 + x, 5 + y, 17 + x, 2 + y, m.horn);
      c.Line(14 + x, 4 + y, 16 + x, 1 + y, m.horn);
      c.FillRect(15 + x, 7 + y, 16 + x, 8 + y, Shade(m.body, 0.7));              // ear
      Eye(c, 11 + x, 7 + y, m, b.eyesClosed);
      if (b.mouth) c.FillRect(7 + x, 12 + y, 9 + x, 12 + y, 0xFF401818);
      break;
    }
    case Form::kWisp: {
      // A flame with no fire under it, floating: a bright core (belly colour) in a tapering
      // flicker (body colour) and two dark eyes; it sinks to a guttering ember when down.
      if (b.down) {
        c.FillEllipse(16, 28, 5, 2, m.body);
        c.FillEllipse(16, 27, 2.5, 1.5, m.belly);
        break;
      }
      const int x = b.dx, y = b.dy + (b.step == 1 ? -2 : b.step == 2 ? 1 : 0);
      c.FillEllipse(16 + x, 24, 5, 1.5, Shade(m.body, 0.5));           // its glow on the ground
      c.FillEllipse(16 + x, 15 + y, 8 * b.wide, 8 * b.tall, m.body);
      for (int i = 0; i < 5; ++i) {
        const int tx = 16 + x + (i % 2 ? 2 : -2) - (b.step == 2 ? 1 : 0);
        c.FillEllipse(tx, 8 + y - i * 2, 4.5 - i * 0.8, 2.5, m.body);
      }
      c.FillEllipse(16 + x, 16 + y, 4.5 * b.wide, 5 * b.tall, m.belly);
      Eye(c, 13 + x, 15 + y, m, b.eyesClosed);
      Eye(c, 18 + x, 15 + y, m, b.eyesClosed);
      if (b.mouth) c.FillEllipse(15.5 + x, 19 + y, 1.5, 1, 0xFF401818);
      break;
    }
    case Form::kDragon: {
      // A horned dragon rearing on its hind legs: scales in body colour, the belly plates,
      // horns and claws in horn colour, wings spread behind and a long tail curling back.
      if (b.down) {
        c.FillEllipse(18, 26, 12, 4, m.body);
        c.FillEllipse(24, 22, 8, 3, Shade(m.body, 0.7));
        c.FillCircle(6, 26, 4, m.body);
        c.FillRect(3, 22, 4, 24, m.horn);
        Eye(c, 5, 25, m, true);
        break;
      }
      const int x = b.dx, y = b.dy;
      const bool up = b.step != 1 && pose != Pose::kCharge;
      const Color wing = Shade(m.body, 0.7);
      for (int i = 0; i < 14; ++i) {  // the far wing, a membrane between bony fingers
        const int wx = 14 + x + i;
        const int top = up ? 1 + y + i / 3 : 8 + y + i / 2;
        c.FillRect(wx, top, wx, 14 + y + (i > 10 ? i - 10 : 0), i % 4 == 0 ? Shade(wing, 0.7) : wing);
      }
      c.Line(26 + x, 22 + y, 31 + x, 26, m.body);                    // tail
      c.Line(26 + x, 23 + y, 31 + x, 27, m.body);
      c.FillRect(30 + x, 24, 31 + x, 28, m.horn);
      const int swing = b.step == 1 ? 2 : b.step == 2 ? -2 : 0;
      c.FillRect(13 + x - swing, 23 + y, 16 + x - swing, 29, Shade(m.body, 0.8));   // legs
      c.FillRect(19 + x + swing, 23 + y, 22 + x + swing, 29, m.body);
      c.FillRect(11 + x - swing, 28, 16 + x - swing, 29, m.horn);
      c.FillRect(18 + x + swing, 28, 23 + x + swing, 29, m.horn);
      c.FillEllipse(18 + x, 18 + y, 7 * b.wide, 7.5 * b.tall, m.body);           // body
      c.FillEllipse(15 + x, 19 + y, 3.5 * b.wide, 6 * b.tall, m.belly);
      c.Line(13 + x, 13 + y, 9 + x, 8 + y, m.body);                              // neck
      c.Line(14 + x, 13 + y, 10 + x, 8 + y, m.body);
      c.FillEllipse(8 + x, 7 + y, 4.5, 3.5, m.body);                             // head and jaw
      c.FillRect(2 + x, 7 + y, 6 + x, 9 + y, m.body);
      if (b.mouth) {
        c.FillRect(2 + x, 10 + y, 6 + x, 11 + y, Shade(m.body, 0.8));
        c.FillRect(3 + x, 9 + y, 6 + x, 9 + y, 0xFFE84020);
      }
      c.Line(9 + x, 4 + y, 12 + x, 1 + y, m.horn);                               // horns
      c.Line(7 + x, 4 + y, 8 + x, 1 + y, m.horn);
      Eye(c, 7 + x, 6 + y, m, b.eyesClosed);
      const int arm = b.mouth ? -3 : 0;                                          // foreclaw
      c.Line(13 + x, 17 + y, 9 + x + arm, 19 + y, m.body);
      c.FillRect(7 + x + arm, 19 + y, 9 + x + arm, 20 + y, m.horn);
      break;
    }
  }
  if (b.glow)
    for (auto [gx, gy] : {std::pair{6, 6}, {10, 3}, {24, 5}, {27, 9}}) {
      c.FillRect(gx - 1, gy, gx + 1, gy, 0xFFFFF4A0);
      c.FillRect(gx, gy - 1, gx, gy + 1, 0xFFFFF4A0);
    }
  return FinishFigure(c);
}

// Monsters show their side to the party whichever way they go: down and left use the
// left-facing picture, up and right the right-facing one.
Image DrawMonster(const Monster& m, int dir, Pose pose) {
  Image left = DrawMonsterLeft(m, pose);
  return dir >= 2 ? left.MirrorX() : left;
}

}  // namespace

bool DrawMonsters(const std::string& recipePath, std::vector<OutputFile>* files, std::string* error) {
  std::vector<RecipeLine> lines;
  if (!ReadRecipeFile(recipePath, &lines, error)) return false;
  std::set<int> written;
  for (const RecipeLine& line : lines) {
    int number = 0;
    if (line.words[0] != "monster" || line.words.size() < 3 || !ParseInt(line.words[1], &number) || number < 100 ||
        number > 999) {
      *error = line.Where() + ": expected \"monster NNN FORM key=value...\" with NNN from 100 to 999";
      return false;
    }
    Monster m;
    const std::string& form = line.words[2];
    if (form == "slime") m.form = Form::kSlime;
    else if (form == "beast") m.form = Form::kBeast;
    else if (form == "bat") m.form = Form::kBat;
    else if (form == "hare") m.form = Form::kHare;
    else if (form == "bee") m.form = Form::kBee;
    else if (form == "mushroom") m.form = Form::kMushroom;
    else if (form == "spider") m.form = Form::kSpider;
    else if (form == "treant") m.form = Form::kTreant;
    else if (form == "bird") m.form = Form::kBird;
    else if (form == "harpy") m.form = Form::kHarpy;
    else if (form == "griffin") m.form = Form::kGriffin;
    else if (form == "scorpion") m.form = Form::kScorpion;
    else if (form == "golem") m.form = Form::kGolem;
    else if (form == "hermit") m.form = Form::kHermit;
    else if (form == "squid") m.form = Form::kSquid;
    else if (form == "hydra") m.form = Form::kHydra;
    else if (form == "skeleton") m.form = Form::kSkeleton;
    else if (form == "ghost") m.form = Form::kGhost;
    else if (form == "gargoyle") m.form = Form::kGargoyle;
    else if (form == "minotaur") m.form = Form::kMinotaur;
    else if (form == "wisp") m.form = Form::kWisp;
    else if (form == "dragon") m.form = Form::kDragon;
    else {
      *error = line.Where() + ": forms are slime, beast, bat, hare, bee, mushroom, spider, treant, bird, harpy, griffin, "
                              "scorpion, golem, hermit, squid, hydra, skeleton, ghost, gargoyle, minotaur, wisp and dragon";
      return false;
    }
    Options o;
    if (!o.Parse(line, 3, error)) return false;
    for (auto [key, target] : {std::pair{"body", &m.body}, {"belly", &m.belly}, {"eye", &m.eye}, {"horn", &m.horn}}) {
      std::string v = o.TakeString(key, "");
      if (!v.empty() && !ParseColor(v, target)) {
        *error = line.Where() + ": " + key + "=" + v + " is not a colour (#RRGGBB)";
        return false;
      }
    }
    if (!o.CheckAllTaken(error)) return false;
    if (!written.insert(number).second) {
      *error = line.Where() + ": monster " + std::to_string(number) + " is drawn twice";
      return false;
    }
    char name[48];
    std::snprintf(name, sizeof name, "battle/battlecharacter%03d", number);
    FigureDrawer draw = [m](int dir, Pose pose) { return DrawMonster(m, dir, pose); };
    files->push_back(SpriteFile(std::string(name) + "a", BattleSheetA(draw)));
    files->push_back(SpriteFile(std::string(name) + "b", BattleSheetB(draw)));
  }
  return true;
}

}  // namespace art

/*
 * Paints small people from a set of traits and packs them into sprite sheets. DrawFigure turns a
 * pose into body offsets, arm and leg positions and a weapon hold, and one of two painters then
 * fills rectangles in a 32×32 cell from back to front, so later parts cover earlier ones. The
 * result goes through FinishFigure, which clears the border, shades and outlines it; right-facing
 * figures are mirrored only after that. The sheet builders place these cells by pose and
 * direction, doubled in size for battle, and ParseLook fills in the traits from a recipe line.
 */
#include "tools/art/figures.h"

#include <cmath>

namespace art {

namespace {

constexpr Color kOutline = 0xFF2A1C1C;
constexpr Color kEye = 0xFF2A1E22;
constexpr Color kWood = 0xFF8A5A2A;
constexpr Color kGold = 0xFFE0B040;
constexpr Color kGem = 0xFF60D0FF;
constexpr Color kSpark = 0xFFFFF4A0;

// Both painters share these values, but the front and back views give a shape of their own only to
// kRaised, kForward and kBack; any other value hangs straight down there. The side view treats
// kBack and kBehind alike.
enum class Arm { kNormal, kForward, kBack, kExtended, kRaised, kGuard, kLow, kBehind };
enum class Legs { kStand, kStepA, kStepB, kLunge, kCrouch };
enum class Held { kNone, kCarried, kBehind, kForward, kDownForward, kUp, kGuard };

// One cell being painted in the 32×32 grid.
struct Cell {
  Image img{32, 32};
  // Both corners belong to the rectangle, so equal y values paint a single row and equal x values
  // a single column.
  void R(int x0, int y0, int x1, int y1, Color c) { img.FillRect(x0, y0, x1, y1, c); }
  void P(int x, int y, Color c) { img.Set(x, y, c); }
  // A two-pixel-thick stroke from (x0, y0) along (dx, dy) for n pixels.
  void Stroke(double x0, double y0, double dx, double dy, int n, Color c, bool thick) {
    // Scaling the direction to length 1 makes n a distance in pixels, whatever the size of (dx,
    // dy). The direction must not be (0, 0), since the length is a divisor.
    double len = std::hypot(dx, dy);
    dx /= len;
    dy /= len;
    // The loop includes both ends: n = 3 paints four samples, at distances 0, 1, 2 and 3.
    for (int i = 0; i <= n; ++i) {
      int x = int(std::lround(x0 + dx * i)), y = int(std::lround(y0 + dy * i));
      P(x, y, c);
      // The second pixel goes across the stroke: below it when the stroke is mostly horizontal, to
      // its right when it is mostly vertical or exactly diagonal.
      if (thick) P(x + (std::fabs(dx) > std::fabs(dy) ? 0 : 1), y + (std::fabs(dx) > std::fabs(dy) ? 1 : 0), c);
    }
  }
};

Color Dark(Color c) { return Shade(c, 0.78); }

// The weapon held in a hand at (hx, hy), pointing along (dx, dy) in a left-facing view.
void DrawWeapon(Cell& c, const Look& L, double hx, double hy, double dx, double dy) {
  // With a unit direction, the factors below are pixel distances from the hand: positive towards
  // the tip, negative towards the butt. (dy, -dx) is the direction turned a quarter, which for a
  // weapon pointing up is left, the way the figure faces.
  double len = std::hypot(dx, dy);
  dx /= len;
  dy /= len;
  switch (L.weapon) {
    case Weapon::kNone:
      break;
    case Weapon::kSword:
      // Starting 1.5 pixels to one side and running 3 across centres the guard on the hand.
      c.Stroke(hx - dy * 1.5, hy + dx * 1.5, dy, -dx, 3, kGold, false);  // cross-guard
      c.Stroke(hx + dx, hy + dy, dx, dy, 8, L.metal, false);
      // The grip runs from one pixel behind the hand to the hand itself and is painted last, so it
      // stays visible over the guard.
      c.Stroke(hx - dx, hy - dy, dx, dy, 1, kWood, false);
      break;
    case Weapon::kStaff:
      // The shaft reaches from 5 pixels behind the hand to 10 in front, and the 2×2 gem sits on
      // that far end.
      c.Stroke(hx - dx * 5, hy - dy * 5, dx, dy, 15, kWood, false);
      c.R(int(hx + dx * 10) - 1, int(hy + dy * 10) - 1, int(hx + dx * 10), int(hy + dy * 10), kGem);
      break;
    case Weapon::kSpear:
      c.Stroke(hx - dx * 6, hy - dy * 6, dx, dy, 15, kWood, false);
      // The wood ends 9 pixels from the hand, so the thick metal point starts at 10 and carries
      // straight on to 13.
      c.Stroke(hx + dx * 10, hy + dy * 10, dx, dy, 3, L.metal, true);
      break;
    case Weapon::kAxe: {
      c.Stroke(hx - dx, hy - dy, dx, dy, 8, kWood, false);
      // The head sits on the leading side of the shaft's end.
      int ex = int(std::lround(hx + dx * 6 + dy * 1.5)), ey = int(std::lround(hy + dy * 6 - dx * 1.5));
      c.R(ex - 1, ey - 1, ex + 1, ey + 1, L.metal);
      break;
    }
  }
}

// Front view (dir 0) or back view (dir 2).
void DrawFrontBack(Cell& c, const Look& L, bool back, Arm armL, Arm armR, int liftL, int liftR, int dy,
                   bool eyesClosed) {
  const bool skirt = L.outfit == Outfit::kDress || L.outfit == Outfit::kRobe;
  // A dress leaves the legs bare. Its hem ends at row 26 while the legs reach 27, so one row of
  // skin shows above the shoes.
  const Color legColor = L.outfit == Outfit::kDress ? L.skin : L.bottom;
  // Cape behind the body.
  if (L.cape && !back) c.R(8, 17 + dy, 23, 26 + dy, Dark(L.capeColor));
  // Legs and shoes.
  auto leg = [&](int x0, int lift) {
    // A lift moves leg and shoe up together without changing their length. The torso and skirt are
    // painted afterwards and hide the top of a lifted leg.
    c.R(x0, 24 - lift + dy, x0 + 2, 27 - lift + dy, legColor);
    c.R(x0, 28 - lift + dy, x0 + 2, 29 - lift + dy, L.shoes);
  };
  leg(12, liftL);
  leg(17, liftR);
  // Torso, belt, skirt.
  c.R(11, 17 + dy, 20, 23 + dy, L.top);
  if (L.outfit == Outfit::kTunic || L.outfit == Outfit::kApron) c.R(11, 22 + dy, 20, 22 + dy, Dark(L.bottom));
  if (skirt) {
    int bottom = L.outfit == Outfit::kRobe ? 28 : 26;
    for (int y = 22; y <= bottom; ++y) {
      // The skirt widens by one pixel on each side every two rows: row 22 spans columns 11 to 20,
      // a dress hem at 26 spans 9 to 22 and a robe hem at 28 spans 8 to 23.
      int spread = (y - 22) / 2;
      c.R(11 - spread, y + dy, 20 + spread, y + dy, y == bottom ? Dark(L.top) : L.top);
    }
  }
  if (L.outfit == Outfit::kApron && !back) {
    c.R(13, 18 + dy, 18, 21 + dy, L.apron);
    c.R(12, 22 + dy, 19, 26 + dy, L.apron);
  }
  // Arms: sleeves in the top colour, hands in skin.
  auto arm = [&](int x0, Arm a) {
    switch (a) {
      case Arm::kRaised: {
        // Up and out, clear of the head.
        int out = x0 < 16 ? -2 : 2;
        c.R(x0, 16 + dy, x0 + 1, 18 + dy, L.top);
        c.R(x0 + out / 2, 13 + dy, x0 + 1 + out / 2, 15 + dy, L.top);
        c.R(x0 + out, 9 + dy, x0 + 1 + out, 12 + dy, L.top);
        c.R(x0 + out, 7 + dy, x0 + 1 + out, 8 + dy, L.skin);
        break;
      }
      case Arm::kForward:
        // A forward arm hangs one row lower than a resting one and a backward arm ends one row
        // higher, which reads as a swing when seen from the front or behind.
        c.R(x0, 18 + dy, x0 + 1, 23 + dy, L.top);
        c.R(x0, 24 + dy, x0 + 1, 24 + dy, L.skin);
        break;
      case Arm::kBack:
        c.R(x0, 17 + dy, x0 + 1, 21 + dy, L.top);
        c.R(x0, 22 + dy, x0 + 1, 22 + dy, L.skin);
        break;
      default:
        c.R(x0, 17 + dy, x0 + 1, 22 + dy, L.top);
        c.R(x0, 23 + dy, x0 + 1, 23 + dy, L.skin);
        break;
    }
  };
  arm(9, armL);
  arm(21, armR);
  // Head.
  c.R(10, 5 + dy, 21, 16 + dy, L.skin);
  // This second rectangle is wider and shorter than the first, so together they give a head with
  // its four corner pixels cut off.
  c.R(9, 6 + dy, 22, 15 + dy, L.skin);
  if (!back) {
    if (eyesClosed) {
      c.R(11, 12 + dy, 13, 12 + dy, kEye);
      c.R(18, 12 + dy, 20, 12 + dy, kEye);
    } else {
      c.R(12, 11 + dy, 12, 12 + dy, kEye);
      c.R(19, 11 + dy, 19, 12 + dy, kEye);
    }
    c.P(11, 13 + dy, Mix(L.skin, 0xFFE06060, 0.35));
    c.P(20, 13 + dy, Mix(L.skin, 0xFFE06060, 0.35));
  }
  // Hair.
  if (L.hat != Hat::kHood) {
    switch (L.hairStyle) {
      case HairStyle::kBald:
        c.R(9, 8 + dy, 10, 12 + dy, L.hair);
        c.R(21, 8 + dy, 22, 12 + dy, L.hair);
        if (back) c.R(9, 10 + dy, 22, 13 + dy, L.hair);
        break;
      default:
        c.R(10, 4 + dy, 21, 4 + dy, L.hair);
        c.R(9, 5 + dy, 22, 8 + dy, L.hair);
        if (back) {
          c.R(9, 9 + dy, 22, 15 + dy, L.hair);
          c.R(10, 16 + dy, 21, 16 + dy, L.hair);
        } else {
          // The fringe leaves gaps where x is divisible by 3. The side locks painted next fill
          // those at 9 and 21, so skin shows through at columns 12, 15 and 18.
          for (int x = 9; x <= 22; ++x)
            if (x % 3 != 0) c.P(x, 9 + dy, L.hair);
          c.R(9, 9 + dy, 10, 12 + dy, L.hair);
          c.R(21, 9 + dy, 22, 12 + dy, L.hair);
        }
        break;
    }
    switch (L.hairStyle) {
      case HairStyle::kSpiky:
        // This gives a sawtooth: columns 10, 13, 16 and 19 are two pixels high, the column after
        // each is one high, and the next is empty.
        for (int x = 10; x <= 21; ++x) {
          if (x % 3 == 1) c.R(x, 2 + dy, x, 3 + dy, L.hair);
          if (x % 3 == 2) c.P(x, 3 + dy, L.hair);
        }
        break;
      case HairStyle::kLong:
        c.R(8, 9 + dy, 10, 20 + dy, L.hair);
        c.R(21, 9 + dy, 23, 20 + dy, L.hair);
        if (back) c.R(9, 16 + dy, 22, 20 + dy, L.hair);
        break;
      case HairStyle::kPonytail:
        if (back) {
          c.R(14, 15 + dy, 17, 21 + dy, L.hair);
        } else {
          c.R(22, 7 + dy, 23, 11 + dy, L.hair);
        }
        break;
      case HairStyle::kBun:
        c.R(13, 1 + dy, 18, 4 + dy, L.hair);
        break;
      default:
        break;
    }
  }
  // Cape over the back.
  if (L.cape && back) {
    c.R(9, 17 + dy, 22, 26 + dy, L.capeColor);
    c.R(9, 26 + dy, 22, 26 + dy, Dark(L.capeColor));
  } else if (L.cape) {
    c.R(11, 17 + dy, 20, 17 + dy, L.capeColor);
  }
  // Hat.
  switch (L.hat) {
    case Hat::kCap:
      c.R(9, 3 + dy, 22, 6 + dy, L.hatColor);
      c.R(back ? 9 : 8, 7 + dy, back ? 22 : 23, 7 + dy, Dark(L.hatColor));
      break;
    case Hat::kWide:
      c.R(10, 2 + dy, 21, 5 + dy, L.hatColor);
      c.R(6, 6 + dy, 25, 7 + dy, Dark(L.hatColor));
      break;
    case Hat::kPointed:
      // The cone widens by one pixel on each side per row, from columns 15 to 16 in row 1 to
      // columns 10 to 21 in row 6.
      for (int y = 1; y <= 6; ++y) c.R(16 - y, y + dy, 15 + y, y + dy, L.hatColor);
      c.R(7, 7 + dy, 24, 7 + dy, Dark(L.hatColor));
      break;
    case Hat::kHood:
      c.R(8, 3 + dy, 23, 17 + dy, L.hatColor);
      if (!back) {
        // The hood has just covered the whole head, so the face opening and the eyes are painted
        // again on top of it. Closed eyes are one pixel narrower than on a bare head, to fit the
        // opening.
        c.R(11, 8 + dy, 20, 15 + dy, L.skin);
        if (eyesClosed) {
          c.R(12, 12 + dy, 13, 12 + dy, kEye);
          c.R(18, 12 + dy, 19, 12 + dy, kEye);
        } else {
          c.R(12, 11 + dy, 12, 12 + dy, kEye);
          c.R(19, 11 + dy, 19, 12 + dy, kEye);
        }
      }
      break;
    case Hat::kNone:
      break;
  }
  // The beard comes after the hat so that it also lies over a hood.
  if (L.beard && !back) {
    c.R(11, 14 + dy, 20, 17 + dy, L.beardColor);
    c.R(10, 12 + dy, 10, 14 + dy, L.beardColor);
    c.R(21, 12 + dy, 21, 14 + dy, L.beardColor);
  }
}

// What a pose changes in the side view. The defaults describe a standing figure, so a pose sets
// only the fields that differ.
struct Side {
  Legs legs = Legs::kStand;
  Arm arm = Arm::kNormal;
  Held held = Held::kCarried;
  int dx = 0, dy = 0;          // torso and head
  int headDx = 0, headDy = 0;  // head on top of that
  bool eyesClosed = false;
};

// Left-facing side view; the right-facing one is its mirror image.
void DrawSide(Cell& c, const Look& L, const Side& s) {
  const bool skirt = L.outfit == Outfit::kDress || L.outfit == Outfit::kRobe;
  const Color legColor = L.outfit == Outfit::kDress ? L.skin : L.bottom;
  const int bx = s.dx, by = s.dy;
  // Head offsets add to the torso's: with dx = 1 and headDx = 1 the head moves two pixels while
  // the torso moves one.
  const int hx = bx + s.headDx, hy = by + s.headDy;
  if (L.cape) c.R(18 + bx, 17 + by, 21 + bx, 26 + by, Dark(L.capeColor));
  // Legs: the near leg in full colour, the far one shaded.
  auto leg = [&](int x0, int top, Color pants, Color shoe, int toe) {
    // Legs ignore the body offsets, so the feet stay planted on rows 28 and 29 while the torso
    // leans or sinks. toe lengthens the shoe towards the front, which is left.
    c.R(x0, top, x0 + 2, 27, pants);
    c.R(x0 - toe, 28, x0 + 2, 29, shoe);
  };
  // Crouching shortens the legs by two rows and moves each two pixels outwards. They then start at
  // row 26, right below a torso lowered by 2, which ends at row 25.
  int crouch = s.legs == Legs::kCrouch ? 2 : 0;
  switch (s.legs) {
    case Legs::kStand:
    case Legs::kCrouch:
      leg(16 + crouch, 24 + crouch, Dark(legColor), Dark(L.shoes), 1);
      leg(13 - crouch, 24 + crouch, legColor, L.shoes, 1);
      break;
    case Legs::kStepA:
      leg(17, 24, Dark(legColor), Dark(L.shoes), 0);
      leg(11, 24, legColor, L.shoes, 1);
      break;
    // The two steps swap which leg leads. In both, the far leg is painted first so that the near
    // one overlaps it.
    case Legs::kStepB:
      leg(11, 24, Dark(legColor), Dark(L.shoes), 1);
      leg(17, 24, legColor, L.shoes, 0);
      break;
    case Legs::kLunge:
      leg(19, 25, Dark(legColor), Dark(L.shoes), 0);
      leg(9, 24, legColor, L.shoes, 1);
      break;
  }
  // Torso.
  c.R(12 + bx, 17 + by, 19 + bx, 23 + by, L.top);
  if (L.outfit == Outfit::kTunic || L.outfit == Outfit::kApron) c.R(12 + bx, 22 + by, 19 + bx, 22 + by, Dark(L.bottom));
  if (skirt) {
    int bottom = L.outfit == Outfit::kRobe ? 28 : 26;
    // The waist follows the body but the hem stays at its fixed row, so the skirt gets shorter as
    // the figure sinks. A dress with by = 2 covers only rows 24 to 26.
    for (int y = 22 + by; y <= bottom; ++y) {
      int spread = (y - 22 - by) / 2;
      c.R(12 + bx - spread, y, 19 + bx + spread, y, y == bottom ? Dark(L.top) : L.top);
    }
  }
  if (L.outfit == Outfit::kApron) c.R(11 + bx, 19 + by, 12 + bx, 26 + by, L.apron);
  // Arm and the hand's position for the weapon.
  double handX = 15 + bx, handY = 23 + by;
  auto sleeve = [&](int x0, int y0, int x1, int y1) { c.R(x0 + bx, y0 + by, x1 + bx, y1 + by, L.top); };
  auto hand = [&](int x0, int y0, int x1, int y1) {
    c.R(x0 + bx, y0 + by, x1 + bx, y1 + by, L.skin);
    // Painting the hand also records its centre, with the body offset included, as the point the
    // weapon is held at. For kExtended with bx = -1 and by = 1 that is (6.5, 19.5). Each arm case
    // has to call hand(), or the weapon would hang at the starting point set above.
    handX = (x0 + x1) / 2.0 + bx;
    handY = (y0 + y1) / 2.0 + by;
  };
  auto drawArm = [&]() {
    switch (s.arm) {
      case Arm::kNormal:
        sleeve(14, 17, 16, 22);
        hand(14, 23, 15, 23);
        break;
      case Arm::kForward:
        sleeve(12, 18, 14, 22);
        hand(12, 23, 13, 23);
        break;
      case Arm::kBack:
      case Arm::kBehind:
        sleeve(17, 17, 19, 21);
        hand(18, 22, 19, 22);
        break;
      case Arm::kExtended:
        sleeve(9, 18, 15, 19);
        hand(7, 18, 8, 19);
        break;
      case Arm::kLow:
        sleeve(11, 19, 15, 21);
        hand(9, 21, 10, 22);
        break;
      case Arm::kRaised:
        // Five short rows, each one pixel further left and up, form a diagonal sleeve from (15,
        // 18) to (11, 14), with the hand just beyond its end.
        for (int i = 0; i < 5; ++i) sleeve(15 - i, 18 - i, 16 - i, 18 - i);
        hand(9, 12, 10, 13);
        break;
      case Arm::kGuard:
        sleeve(11, 17, 14, 20);
        hand(10, 18, 11, 19);
        break;
    }
  };
  // A weapon held behind goes under the arm; every other one over it.
  auto weapon = [&]() {
    switch (s.held) {
      case Held::kNone:
        break;
      case Held::kCarried:
        // At rest and while walking only the long weapons are shown, held upright; a sword or axe
        // appears only in the action poses.
        if (L.weapon == Weapon::kStaff || L.weapon == Weapon::kSpear) DrawWeapon(c, L, handX, handY, 0, -1);
        break;
      case Held::kBehind:
        DrawWeapon(c, L, handX, handY, 1, -1);
        break;
      case Held::kForward:
        DrawWeapon(c, L, handX, handY, -1, -0.35);
        break;
      case Held::kDownForward:
        DrawWeapon(c, L, handX, handY, -1, 0.8);
        break;
      case Held::kUp:
        DrawWeapon(c, L, handX, handY, -0.2, -1);
        break;
      case Held::kGuard:
        DrawWeapon(c, L, handX - 1, handY + 3, 0.1, -1);
        break;
    }
  };
  if (s.held == Held::kBehind) {
    // Find the hand first, then draw the weapon under the sleeve.
    drawArm();
    weapon();
    drawArm();
  } else {
    drawArm();
    weapon();
  }
  // Sparks mark a raised hand unless it holds a sword, so they also appear for an unarmed figure.
  // With the hand at (9.5, 12.5) they land on (7, 10), (8, 9) and (6, 11).
  if (s.arm == Arm::kRaised && L.weapon != Weapon::kSword) {
    c.P(int(handX) - 2, int(handY) - 2, kSpark);
    c.P(int(handX) - 1, int(handY) - 3, kSpark);
    c.P(int(handX) - 3, int(handY) - 1, kSpark);
  }
  // Head, facing left: nose at the front.
  c.R(10 + hx, 5 + hy, 20 + hx, 16 + hy, L.skin);
  c.R(9 + hx, 6 + hy, 21 + hx, 15 + hy, L.skin);
  c.P(8 + hx, 12 + hy, L.skin);
  if (s.eyesClosed) {
    c.R(10 + hx, 12 + hy, 12 + hx, 12 + hy, kEye);
  } else {
    c.R(11 + hx, 11 + hy, 11 + hx, 12 + hy, kEye);
  }
  c.P(12 + hx, 13 + hy, Mix(L.skin, 0xFFE06060, 0.35));
  if (L.hat != Hat::kHood) {
    switch (L.hairStyle) {
      case HairStyle::kBald:
        c.R(17 + hx, 8 + hy, 21 + hx, 12 + hy, L.hair);
        break;
      default:
        c.R(11 + hx, 4 + hy, 20 + hx, 4 + hy, L.hair);
        c.R(10 + hx, 5 + hy, 21 + hx, 7 + hy, L.hair);
        c.R(9 + hx, 7 + hy, 12 + hx, 8 + hy, L.hair);
        c.R(16 + hx, 8 + hy, 21 + hx, 14 + hy, L.hair);
        c.R(15 + hx, 8 + hy, 15 + hx, 10 + hy, L.hair);
        break;
    }
    switch (L.hairStyle) {
      case HairStyle::kSpiky:
        for (int x = 11; x <= 21; ++x) {
          if (x % 3 == 1) c.R(x + hx, 2 + hy, x + hx, 3 + hy, L.hair);
          if (x % 3 == 2) c.P(x + hx, 3 + hy, L.hair);
        }
        c.R(22 + hx, 7 + hy, 22 + hx, 12 + hy, L.hair);
        break;
      case HairStyle::kLong:
        c.R(16 + hx, 14 + hy, 22 + hx, 20 + hy, L.hair);
        break;
      case HairStyle::kPonytail:
        c.R(21 + hx, 7 + hy, 23 + hx, 16 + hy, L.hair);
        break;
      case HairStyle::kBun:
        c.R(17 + hx, 2 + hy, 21 + hx, 5 + hy, L.hair);
        break;
      default:
        break;
    }
  }
  switch (L.hat) {
    case Hat::kCap:
      c.R(10 + hx, 3 + hy, 21 + hx, 6 + hy, L.hatColor);
      c.R(7 + hx, 7 + hy, 14 + hx, 7 + hy, Dark(L.hatColor));
      break;
    case Hat::kWide:
      c.R(11 + hx, 2 + hy, 20 + hx, 5 + hy, L.hatColor);
      c.R(6 + hx, 6 + hy, 25 + hx, 7 + hy, Dark(L.hatColor));
      break;
    case Hat::kPointed: {
      // Left edge of the cone for each row; entry 0 is a filler so that y can be the index. The
      // right edge hardly moves, so the tip leans towards the back of the head.
      static const int left[7] = {0, 18, 17, 15, 13, 12, 11};
      for (int y = 1; y <= 6; ++y) c.R(left[y] + hx, y + hy, (y < 4 ? 19 : 20) + hx, y + hy, L.hatColor);
      c.R(7 + hx, 7 + hy, 24 + hx, 7 + hy, Dark(L.hatColor));
      break;
    }
    case Hat::kHood:
      c.R(10 + hx, 3 + hy, 22 + hx, 7 + hy, L.hatColor);
      // The hood stops at column 14 below the brow, which leaves the face and eye painted earlier
      // uncovered. No second pass is needed, unlike in the front view.
      c.R(14 + hx, 8 + hy, 22 + hx, 17 + hy, L.hatColor);
      break;
    case Hat::kNone:
      break;
  }
  if (L.beard) c.R(9 + hx, 13 + hy, 13 + hx, 17 + hy, L.beardColor);
}

Image Finish(Cell& c) { return FinishFigure(c.img); }

}  // namespace

Image FinishFigure(const Image& cell) {
  Image img = cell;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (x < 2 || y < 2 || x > 29 || y > 29) img.Set(x, y, kClear);
  Image shaded = img;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (img.Opaque(x, y) && (!img.Opaque(x + 1, y) || !img.Opaque(x, y + 1)))
        shaded.Set(x, y, Shade(img.Get(x, y), 0.85));
  shaded.Outline(kOutline);
  return shaded;
}

Image DrawFigure(const Look& look, int dir, Pose pose) {
  Cell c;
  // Masking keeps any direction in 0 to 3: 4 becomes 0 and -1 becomes 3.
  dir &= 3;
  const bool side = dir == 1 || dir == 3;
  if (pose == Pose::kDown) {
    Side s;
    s.eyesClosed = true;
    s.held = Held::kNone;
    DrawSide(c, look, s);
    Image lying = c.img.RotateRight();
    Cell down;
    // After the turn the figure's columns are rows. A bare head spanning columns 8 to 21 would lie
    // in rows 8 to 21, and the shift by 7 brings it down to rows 15 to 28, near the ground line.
    down.img.Paste(lying, 0, 7);
    // The body lies along the ground, head towards the back for a left-facing unit.
    Image out = Finish(down);
    // Directions 0 and 2 give the same picture as 1 here, since only 3 is mirrored.
    return dir == 3 ? out.MirrorX() : out;
  }
  // Both victory poses face the viewer whatever dir says. The second is a jump: the body rises two
  // pixels and the legs one more.
  if (pose == Pose::kVictory1 || pose == Pose::kVictory2) {
    bool both = pose == Pose::kVictory2;
    DrawFrontBack(c, look, false, both ? Arm::kRaised : Arm::kNormal, Arm::kRaised, both ? 1 : 0, both ? 1 : 0,
                  both ? -2 : 0, false);
    if (!both && look.weapon != Weapon::kNone) {
      Cell w;
      // (23.5, 7.5) is the centre of the raised right hand, which DrawFrontBack paints in columns
      // 23 to 24 and rows 7 to 8. The two have to be changed together.
      DrawWeapon(w, look, 23.5, 7.5, 0, -1);
      c.img.Paste(w.img, 0, 0);
    }
    return Finish(c);
  }
  if (!side) {
    Arm l = Arm::kNormal, r = Arm::kNormal;
    int liftL = 0, liftR = 0;
    // The arm and leg on the same side move oppositely to the other pair. Poses without a case
    // here come out as standing when seen from the front or back, apart from the closed eyes of
    // kHit.
    if (pose == Pose::kStepA) l = Arm::kBack, r = Arm::kForward, liftL = 1;
    if (pose == Pose::kStepB) l = Arm::kForward, r = Arm::kBack, liftR = 1;
    DrawFrontBack(c, look, dir == 2, l, r, liftL, liftR, 0, pose == Pose::kHit);
    return Finish(c);
  }
  Side s;
  switch (pose) {
    case Pose::kStepA:
      s.legs = Legs::kStepA;
      s.arm = Arm::kBack;
      break;
    case Pose::kStepB:
      s.legs = Legs::kStepB;
      s.arm = Arm::kForward;
      break;
    case Pose::kCharge:
      s.legs = Legs::kCrouch;
      s.dy = 2;
      s.arm = Arm::kBehind;
      s.held = Held::kBehind;
      break;
    case Pose::kStrike:
      s.legs = Legs::kLunge;
      s.dx = -1;
      s.dy = 1;
      s.arm = Arm::kExtended;
      s.held = Held::kForward;
      break;
    case Pose::kFollow:
      s.legs = Legs::kLunge;
      s.dx = -1;
      s.dy = 1;
      s.arm = Arm::kLow;
      s.held = Held::kDownForward;
      break;
    case Pose::kCast:
      s.arm = Arm::kRaised;
      s.held = Held::kUp;
      break;
    case Pose::kHit:
      s.legs = Legs::kStepB;
      s.dx = 1;
      s.headDx = 1;
      s.arm = Arm::kBack;
      s.held = Held::kNone;
      s.eyesClosed = true;
      break;
    case Pose::kGuard:
      s.legs = Legs::kCrouch;
      s.dy = 1;
      s.arm = Arm::kGuard;
      s.held = Held::kGuard;
      break;
    default:
      break;
  }
  DrawSide(c, look, s);
  Image out = Finish(c);
  // Mirroring comes after finishing, so the darkened right edge ends up on the left of a
  // right-facing figure.
  return dir == 3 ? out.MirrorX() : out;
}

Image FieldSheet(const Look& look) {
  Image sheet(128, 128);
  // Three rows of 32 pixels fill 96 of the 128, so the bottom row of cells stays empty.
  const Pose rows[3] = {Pose::kStand, Pose::kStepA, Pose::kStepB};
  for (int row = 0; row < 3; ++row)
    for (int dir = 0; dir < 4; ++dir) sheet.Paste(DrawFigure(look, dir, rows[row]), dir * 32, row * 32);
  return sheet;
}

Image BattleSheetA(const FigureDrawer& draw) {
  Image sheet(256, 256);
  // Standing appears twice so that the four rows play as a walk cycle, with the legs together
  // between the two steps.
  const Pose rows[4] = {Pose::kStand, Pose::kStepA, Pose::kStand, Pose::kStepB};
  for (int row = 0; row < 4; ++row)
    for (int dir = 0; dir < 4; ++dir) sheet.Paste(draw(dir, rows[row]).Scale(2), dir * 64, row * 64);
  return sheet;
}

Image BattleSheetA(const Look& look) {
  // The lambda may hold look by reference because the sheet is finished before this call returns.
  // A lambda converts to FigureDrawer but not to Look, so this picks the other overload and does
  // not call itself.
  return BattleSheetA([&look](int dir, Pose pose) { return DrawFigure(look, dir, pose); });
}

Image BattleSheetB(const Look& look) {
  return BattleSheetB([&look](int dir, Pose pose) { return DrawFigure(look, dir, pose); });
}

Image BattleSheetB(const FigureDrawer& draw) {
  Image sheet(256, 256);
  // Per row: the pose in columns 0/1 and the pose in columns 2/3 (left- and right-facing).
  const Pose pairs[4][2] = {{Pose::kCharge, Pose::kStrike},
                            {Pose::kFollow, Pose::kCast},
                            {Pose::kHit, Pose::kGuard},
                            {Pose::kDown, Pose::kVictory1}};
  for (int row = 0; row < 4; ++row)
    for (int half = 0; half < 2; ++half)
      for (int facing = 0; facing < 2; ++facing) {
        Pose p = pairs[row][half];
        int col = half * 2 + facing;
        // The last two cells are two frames of the victory instead of two facings, so the pose
        // depends on the column here.
        if (row == 3 && half == 1) p = facing == 0 ? Pose::kVictory1 : Pose::kVictory2;
        // Row 1, half 1, facing 1 gives kCast drawn in direction 3, pasted in column 3 at (192,
        // 64).
        sheet.Paste(draw(facing == 0 ? 1 : 3, p).Scale(2), col * 64, row * 64);
      }
  return sheet;
}

// Columns 8 to 23 hold the body with its arms, but a wide hat's brim, which spans 6 to 25, is cut
// at both sides.
Image Face(const Look& look) { return DrawFigure(look, 0, Pose::kStand).Crop(8, 2, 16, 16); }

Image Standee(const Look& look) { return DrawFigure(look, 0, Pose::kStand).Crop(8, 0, 16, 32); }

bool ParseLook(const RecipeLine& line, size_t from, const Look& base, Look* out, std::string* error) {
  Options o;
  if (!o.Parse(line, from, error)) return false;
  // All changes go to a copy that reaches *out only at the end, so a bad line leaves *out
  // untouched. Keys not given keep the value from base.
  Look L = base;
  auto color = [&](const char* key, Color* c) {
    std::string v = o.TakeString(key, "");
    if (v.empty()) return true;
    if (ParseColor(v, c)) return true;
    *error = line.Where() + ": " + key + "=" + v + " is not a colour (#RRGGBB)";
    return false;
  };
  auto choice = [&](const char* key, const std::vector<std::string>& names, int* index) {
    std::string v = o.TakeString(key, "");
    if (v.empty()) return true;
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == v) {
        *index = int(i);
        return true;
      }
    std::string all;
    for (const auto& n : names) all += (all.empty() ? "" : ", ") + n;
    *error = line.Where() + ": " + key + "=" + v + " is none of " + all;
    return false;
  };
  // The chosen index is cast straight to the enum, so each name list below must keep the enum's
  // order: hat=wide is index 2, which is Hat::kWide.
  int hairStyle = int(L.hairStyle), outfit = int(L.outfit), hat = int(L.hat), weapon = int(L.weapon);
  int beard = L.beard, cape = L.cape;
  // The chain stops at the first failure, so error describes that one. CheckAllTaken has to come
  // last, because an option counts as unknown until its key has been taken.
  bool ok = color("skin", &L.skin) && color("hair", &L.hair) && color("top", &L.top) && color("bottom", &L.bottom) &&
            color("shoes", &L.shoes) && color("apron", &L.apron) && color("hatcolor", &L.hatColor) &&
            color("beardcolor", &L.beardColor) && color("capecolor", &L.capeColor) && color("metal", &L.metal) &&
            choice("hairstyle", {"short", "spiky", "long", "ponytail", "bun", "bald"}, &hairStyle) &&
            choice("outfit", {"tunic", "dress", "robe", "apron"}, &outfit) &&
            choice("hat", {"none", "cap", "wide", "pointed", "hood"}, &hat) &&
            choice("weapon", {"none", "sword", "staff", "spear", "axe"}, &weapon) &&
            choice("beard", {"no", "yes"}, &beard) && choice("cape", {"no", "yes"}, &cape) && o.CheckAllTaken(error);
  if (!ok) return false;
  L.hairStyle = HairStyle(hairStyle);
  L.outfit = Outfit(outfit);
  L.hat = Hat(hat);
  L.weapon = Weapon(weapon);
  L.beard = beard != 0;
  L.cape = cape != 0;
  *out = L;
  return true;
}

}  // namespace art

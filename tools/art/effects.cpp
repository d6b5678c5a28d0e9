// effects.txt: battle effect sprites, weather particles and field-skill objects.
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <set>

#include "tools/art/picture_parts.h"
#include "tools/art/recipe_text.h"

namespace art {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr Color kInk = 0xFF201820;

// Pixels are either drawn or transparent (the colour key has no half measures), so
// effects fade by thinning out: a dithered mask keeps a share of the pixels.
bool Keep(int x, int y, double share) {
  static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  return (bayer[y & 3][x & 3] + 0.5) / 16.0 < share;
}

void Star(Image& img, double cx, double cy, double r, Color c, int points, double inner, double turn) {
  for (int y = int(cy - r) - 1; y <= int(cy + r) + 1; ++y)
    for (int x = int(cx - r) - 1; x <= int(cx + r) + 1; ++x) {
      double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      double a = std::atan2(dy, dx) + turn, d = std::hypot(dx, dy);
      double k = std::fabs(std::cos(a * points / 2.0));
      double reach = inner * r + (1 - inner) * r * std::pow(k, 3);
      if (d <= reach) img.Set(x, y, c);
    }
}

// Four 64×64 frames of a hit: a star that opens, then breaks into sparks.
Image BurstSheet(Color core, Color rim) {
  Image sheet(128, 128);
  for (int f = 0; f < 4; ++f) {
    Image cell(64, 64);
    double r = 12 + f * 6;
    Rng rng(uint64_t(core) + f);
    if (f < 3) {
      Star(cell, 32, 32, r + 4, rim, 8, 0.35, f * 0.3);
      Star(cell, 32, 32, r * 0.7, core, 8, 0.45, f * 0.3);
      cell.FillCircle(32, 32, r * 0.3, 0xFFFFFFFF);
    }
    // Flying sparks, more and further out in the later frames.
    for (int i = 0; i < 6 + f * 4; ++i) {
      double a = rng.Unit() * 2 * kPi, d = r * (0.8 + rng.Unit() * 0.9);
      int x = int(32 + std::cos(a) * d), y = int(32 + std::sin(a) * d);
      int s = f < 3 ? 1 : 2 - i % 2;
      cell.FillRect(x, y, x + s, y + s, i % 2 ? core : rim);
    }
    // The last frame is a thinning ring of embers.
    if (f == 3) {
      for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
          double d = std::hypot(x + 0.5 - 32, y + 0.5 - 32);
          if (d > r - 3 && d < r + 1 && Keep(x, y, 0.45)) cell.Set(x, y, rim);
        }
    }
    sheet.CopyRegion(cell, 0, 0, 64, 64, (f % 2) * 64, (f / 2) * 64);
  }
  return sheet;
}

// Four frames of twinkles drifting upwards.
Image SparkleSheet(Color c) {
  Image sheet(128, 128);
  Rng rng(uint64_t(c) * 3 + 1);
  double xs[7], ys[7];
  for (int i = 0; i < 7; ++i) xs[i] = 10 + rng.Below(44), ys[i] = 30 + rng.Below(28);
  for (int f = 0; f < 4; ++f) {
    Image cell(64, 64);
    for (int i = 0; i < 7; ++i) {
      double y = ys[i] - f * 7, size = (i + f) % 3 == 0 ? 4 : 3;
      if (f == 3 && i % 2) continue;
      Star(cell, xs[i], y, size + 1, c, 4, 0.2, 0);
      cell.Set(int(xs[i]), int(y), 0xFFFFFFFF);
    }
    sheet.CopyRegion(cell, 0, 0, 64, 64, (f % 2) * 64, (f / 2) * 64);
  }
  return sheet;
}

// Four frames of a zigzag bolt striking down.
Image BoltSheet(Color c) {
  Image sheet(128, 128);
  for (int f = 0; f < 4; ++f) {
    Image cell(64, 64);
    Rng rng(31 + f);
    int x = 30 + rng.Below(5), y = 2;
    while (y < 60) {
      int nx = x + rng.Below(13) - 6, ny = y + 6 + rng.Below(4);
      for (int t = -1; t <= 1; ++t) cell.Line(x + t, y, nx + t, ny, t == 0 ? 0xFFFFFFFF : c);
      x = nx;
      y = ny;
    }
    if (f >= 2) cell.FillCircle(32, 58, 5 + f, c);
    sheet.CopyRegion(cell, 0, 0, 64, 64, (f % 2) * 64, (f / 2) * 64);
  }
  return sheet;
}

// Bubbles or spores rising and popping.
Image BubbleSheet(Color c) {
  Image sheet(128, 128);
  for (int f = 0; f < 4; ++f) {
    Image cell(64, 64);
    Rng rng(uint64_t(c) + 9);
    for (int i = 0; i < 8; ++i) {
      double x = 12 + rng.Below(40), y0 = 50 + rng.Below(10), r = 3 + rng.Below(4);
      double y = y0 - f * (8 + i % 3 * 3);
      if (f == 3 && i % 3 == 0) continue;
      cell.FillCircle(x, y, r, kInk);
      cell.FillCircle(x, y, r - 1, c);
      cell.Set(int(x - r / 3), int(y - r / 3), 0xFFFFFFFF);
    }
    sheet.CopyRegion(cell, 0, 0, 64, 64, (f % 2) * 64, (f / 2) * 64);
  }
  return sheet;
}

void Note(Image& img, int x, int y, Color c) {
  img.FillEllipse(x, y, 4, 3, c);
  img.FillRect(x + 3, y - 12, x + 4, y, c);
  img.FillRect(x + 4, y - 12, x + 8, y - 10, c);
}

Image NotesSheet(Color c) {
  Image sheet(128, 128);
  for (int f = 0; f < 4; ++f) {
    Image cell(64, 64);
    Note(cell, 14 + f * 2, 44 - f * 6, c);
    Note(cell, 38 - f, 52 - f * 8, Shade(c, 0.8));
    if (f > 0) Note(cell, 26, 40 - f * 5, Mix(c, 0xFFFFFFFF, 0.4));
    cell.Outline(kInk);
    sheet.CopyRegion(cell, 0, 0, 64, 64, (f % 2) * 64, (f / 2) * 64);
  }
  return sheet;
}

// Four frames of a whirl of wind.
Image SwirlSheet(Color c) {
  Image sheet(128, 128);
  for (int f = 0; f < 4; ++f) {
    Image cell(64, 64);
    for (int arm = 0; arm < 3; ++arm)
      for (double t = 0; t < 1; t += 0.01) {
        double a = t * 4.5 + arm * 2 * kPi / 3 + f * 0.8, r = 4 + t * (14 + f * 4);
        int x = int(32 + std::cos(a) * r), y = int(32 + std::sin(a) * r * 0.8);
        cell.FillRect(x, y, x + 1, y + 1, t > 0.7 ? 0xFFFFFFFF : c);
      }
    sheet.CopyRegion(cell, 0, 0, 64, 64, (f % 2) * 64, (f / 2) * 64);
  }
  return sheet;
}

// A pillar of light: the column across the top half (stretched tall by the game), its glowing
// foot across the bottom half.
Image PillarSheet(Color c) {
  Image sheet(128, 128);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 128; ++x) {
      double d = std::fabs(x + 0.5 - 64) / 64;
      Color p = d < 0.18 ? 0xFFFFFFFF : d < 0.45 ? Mix(c, 0xFFFFFFFF, 0.5) : d < 0.8 ? c : kClear;
      if (d >= 0.8 && d < 0.95 && Keep(x, y, 0.5)) p = Shade(c, 0.8);
      sheet.Set(x, y, p);
    }
  sheet.FillEllipse(64, 96, 62, 30, Shade(c, 0.85));
  sheet.FillEllipse(64, 96, 46, 22, c);
  sheet.FillEllipse(64, 96, 28, 13, Mix(c, 0xFFFFFFFF, 0.5));
  sheet.FillEllipse(64, 96, 14, 6, 0xFFFFFFFF);
  return sheet;
}

// Four loose pieces (rocks, leaves) for flying debris.
Image DebrisSheet(Color c, bool leaves) {
  Image sheet(128, 128);
  for (int n = 0; n < 4; ++n) {
    Image cell(64, 64);
    Rng rng(40 + n);
    if (leaves) {
      cell.FillEllipse(32, 32, 24 - n * 2, 12 + n, c);
      cell.Line(10 + n * 2, 32, 54 - n * 2, 32, Shade(c, 0.7));
    } else {
      for (int i = 0; i < 6; ++i)
        cell.FillCircle(24 + rng.Below(16), 24 + rng.Below(16), 10 + rng.Below(6), i % 2 ? c : Shade(c, 0.85));
      cell.FillCircle(26, 26, 5, Shade(c, 1.2));
    }
    cell.Outline(kInk);
    sheet.CopyRegion(cell, 0, 0, 64, 64, (n % 2) * 64, (n / 2) * 64);
  }
  return sheet;
}

// Four ice shards.
Image ShardSheet(Color c) {
  Image sheet(128, 128);
  for (int n = 0; n < 4; ++n) {
    Image cell(64, 64);
    double a = n * 0.7 + 0.3;
    for (int i = -22; i <= 22; ++i) {
      int w = int((22 - std::abs(i)) * 0.35) + 1;
      for (int j = -w; j <= w; ++j) {
        int x = int(32 + std::cos(a) * i - std::sin(a) * j), y = int(32 + std::sin(a) * i + std::cos(a) * j);
        cell.Set(x, y, j < 0 ? 0xFFFFFFFF : c);
      }
    }
    cell.Outline(Shade(c, 0.6));
    sheet.CopyRegion(cell, 0, 0, 64, 64, (n % 2) * 64, (n / 2) * 64);
  }
  return sheet;
}

Image RingSheet(Color c) {
  Image sheet(128, 128);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      double d = std::hypot(x + 0.5 - 64, y + 0.5 - 64);
      if (d > 48 && d <= 62) sheet.Set(x, y, d < 53 ? 0xFFFFFFFF : d < 58 ? c : Shade(c, 0.75));
    }
  return sheet;
}

// A radial blast drawn in white and greys, so that the game's tint gives it colour.
Image BlastSheet() {
  Image sheet(128, 128);
  Star(sheet, 64, 64, 62, 0xFF909090, 16, 0.55, 0.1);
  Star(sheet, 64, 64, 50, 0xFFC8C8C8, 12, 0.55, 0.3);
  sheet.FillCircle(64, 64, 28, 0xFFFFFFFF);
  return sheet;
}

Image StarsSheet(Color c) {
  Image sheet(128, 128);
  for (int n = 0; n < 4; ++n) {
    Image cell(32, 32);
    Star(cell, 16, 16, 14 - n, n % 2 ? Mix(c, 0xFFFFFFFF, 0.4) : c, 5, 0.4, n * 0.4);
    cell.FillCircle(16, 16, 3, 0xFFFFFFFF);
    sheet.CopyRegion(cell, 0, 0, 32, 32, (n % 2) * 32, (n / 2) * 32);
  }
  return sheet;
}

void Flake(Image& img, double cx, double cy, double r, Color c) {
  for (int arm = 0; arm < 6; ++arm) {
    double a = arm * kPi / 3;
    double ex = cx + std::cos(a) * r, ey = cy + std::sin(a) * r;
    img.Line(int(cx), int(cy), int(ex), int(ey), c);
    img.Line(int(cx) + 1, int(cy), int(ex) + 1, int(ey), c);
    for (double t : {0.5, 0.75}) {
      double bx = cx + std::cos(a) * r * t, by = cy + std::sin(a) * r * t;
      for (double side : {-0.6, 0.6})
        img.Line(int(bx), int(by), int(bx + std::cos(a + side) * r * 0.25), int(by + std::sin(a + side) * r * 0.25), c);
    }
  }
  img.FillCircle(cx, cy, r * 0.15, 0xFFFFFFFF);
}

Image FlakePicture(int size, Color c) {
  Image img(size, size);
  Flake(img, size / 2.0, size / 2.0, size * 0.42, c);
  return img;
}

// Field skill objects: 2×2 cells of 64, the cell chosen by the object's facing.
Image SkillSheet(const std::string& what) {
  Image sheet(128, 128);
  for (int n = 0; n < 4; ++n) {
    Image cell(64, 64);
    // The object stands on a 32×32 tile whose top-left is at (16, 22) of the cell.
    if (what == "fire") {
      double h = 10 + n * 5;
      cell.FillEllipse(32, 50 - h / 2, 8 + n * 2, h / 2 + 4, 0xFFE04010);
      cell.FillEllipse(32, 52 - h / 3, 5 + n, h / 3 + 2, 0xFFF8A020);
      cell.FillEllipse(32, 53, 3 + n / 2.0, 3, 0xFFFFF0A0);
    } else if (what == "ice") {
      for (int k = 0; k <= n; ++k) {
        double x = 22 + k * 7, h = 10 + (k % 2) * 6 + n * 2;
        for (int y = 0; y < int(h); ++y) cell.FillRect(int(x - (h - y) / 4), int(54 - y), int(x + (h - y) / 4), int(54 - y), y % 5 == 0 ? 0xFFFFFFFF : 0xFFA0D8F8);
      }
    } else if (what == "wind") {
      // A crescent blade pointing the way it flies (0 down, 1 left, 2 up, 3 right).
      Image blade(64, 64);
      for (double t = -1; t <= 1; t += 0.02) {
        double a = t * 1.2;
        for (double r = 12; r <= 16 - std::fabs(t) * 3; r += 1)
          blade.Set(int(32 + std::sin(a) * r), int(38 + std::cos(a) * r - 8), std::fabs(t) < 0.5 ? 0xFFFFFFFF : 0xFFB8F0C8);
      }
      Image turned = blade;
      for (int k = 0; k < (n == 0 ? 0 : n == 1 ? 1 : n == 2 ? 2 : 3); ++k) turned = turned.RotateRight();
      cell = turned;
    } else if (what == "earth") {
      cell.FillEllipse(32, 46, 18, 11, 0xFF8A6A40);
      cell.FillEllipse(28, 42, 10, 6, 0xFFA88658);
      cell.FillCircle(40, 48, 4, 0xFF6A5030);
    } else if (what == "ladder") {
      bool across = n == 1 || n == 3;
      for (int i = 0; i < 2; ++i) {
        if (across) {
          cell.FillRect(14, 26 + i * 18, 50, 27 + i * 18, 0xFF9A6232);
        } else {
          cell.FillRect(22 + i * 18, 18, 23 + i * 18, 54, 0xFF9A6232);
        }
      }
      for (int r = 0; r < 5; ++r) {
        if (across) {
          cell.FillRect(17 + r * 8, 27, 18 + r * 8, 44, 0xFFC08A50);
        } else {
          cell.FillRect(23, 21 + r * 8, 40, 22 + r * 8, 0xFFC08A50);
        }
      }
    } else if (what == "bomb") {
      if (n < 2) {
        cell.FillCircle(32, 42, 11, 0xFF303038);
        cell.FillCircle(28, 38, 3, 0xFF707080);
        cell.FillRect(36, 27, 38, 31, 0xFF8A6A40);
        if (n == 1) Star(cell, 38, 25, 5, 0xFFF8C030, 6, 0.4, 0);
      } else {
        Star(cell, 32, 40, 20 + (n - 2) * 6, 0xFFF06020, 10, 0.5, n);
        Star(cell, 32, 40, 12 + (n - 2) * 4, 0xFFF8D040, 10, 0.5, n);
        cell.FillCircle(32, 40, 5, 0xFFFFFFFF);
      }
    }
    cell.Outline(kInk);
    sheet.CopyRegion(cell, 0, 0, 64, 64, (n % 2) * 64, (n / 2) * 64);
  }
  return sheet;
}

// A map object: 2×2 cells of 32, cell n drawn by draw(cell, n) (a script picks the cell by
// the object's facing), outlined unless the picture fills its cell.
Image ObjectSheet(const std::function<void(Image&, int)>& draw, bool outline = true) {
  Image sheet(64, 64);
  for (int n = 0; n < 4; ++n) {
    Image cell(32, 32);
    draw(cell, n);
    if (outline) cell.Outline(kInk);
    sheet.CopyRegion(cell, 0, 0, 32, 32, (n % 2) * 32, (n / 2) * 32);
  }
  return sheet;
}

// The lamp that follows the player.
Image LampSheet() {
  return ObjectSheet([](Image& cell, int n) {
    cell.FillRect(15, 4, 16, 8, 0xFF505058);
    cell.FillRect(11, 8, 20, 10, 0xFF505058);
    cell.FillRect(11, 11, 20, 21, n % 2 ? 0xFFFFE890 : 0xFFFFD860);
    cell.FillRect(14, 13, 17, 19, 0xFFFFFFFF);
    cell.FillRect(11, 22, 20, 23, 0xFF505058);
  });
}

// A lever on a stone post, thrown to the left in cells 0 and 2 and to the right in cells 1
// and 3 (a script turns it by its facing).
Image LeverSheet() {
  return ObjectSheet([](Image& cell, int n) {
    const bool on = n % 2 == 1;
    cell.FillRect(10, 20, 21, 28, 0xFF8A8A92);
    cell.FillRect(10, 20, 21, 21, 0xFFAEAEB6);
    cell.FillRect(10, 27, 21, 28, 0xFF606068);
    cell.Line(16, 20, on ? 24 : 8, 8, 0xFF6A4424);
    cell.Line(17, 20, on ? 25 : 9, 8, 0xFF6A4424);
    cell.FillCircle(on ? 24.5 : 8.5, 7, 2.5, on ? 0xFF50C050 : 0xFFD04040);
  });
}

// A signal fire on a stone hearth, burning red, blue and green (facings 0 to 2) and cold
// (facing 3), so a script shows its colour by turning it.
Image BeaconSheet() {
  return ObjectSheet([](Image& cell, int n) {
    const Color flames[3][2] = {{0xFFE83020, 0xFFF8A040}, {0xFF2860E8, 0xFF90C8F8}, {0xFF20A040, 0xFFA0F090}};
    cell.FillEllipse(16, 27, 11, 3.5, 0xFF707078);
    cell.FillRect(7, 22, 25, 26, 0xFF8A8A92);
    for (int x = 8; x < 25; x += 5) cell.FillRect(x, 22, x, 26, 0xFF5A5A62);
    cell.Line(9, 21, 22, 17, 0xFF6A4020);
    cell.Line(10, 17, 23, 21, 0xFF7A4A24);
    if (n < 3) {
      cell.FillEllipse(16, 13, 7, 9, flames[n][0]);
      cell.FillEllipse(16, 15, 4, 6, flames[n][1]);
      cell.FillEllipse(13, 6, 2, 3, flames[n][0]);
      cell.FillEllipse(19, 8, 1.5, 2.5, flames[n][0]);
      cell.FillEllipse(16, 17, 2, 3, 0xFFFFFFF0);
    } else {
      cell.FillRect(12, 19, 20, 20, 0xFF303030);
    }
  });
}

// A cracked wall of rock in the mine (every facing alike), which a bomb brings down.
Image CrackSheet() {
  return ObjectSheet(
      [](Image& cell, int) {
        cell.FillRect(0, 0, 31, 31, 0xFF4A443C);
        cell.FillRect(0, 0, 31, 2, 0xFF5E5850);
        const int crack[5][2] = {{16, 0}, {12, 9}, {18, 16}, {13, 24}, {16, 31}};
        for (int i = 0; i < 4; ++i) cell.Line(crack[i][0], crack[i][1], crack[i + 1][0], crack[i + 1][1], 0xFF1A1612);
        cell.Line(18, 16, 27, 19, 0xFF1A1612);
        cell.Line(12, 9, 4, 7, 0xFF1A1612);
        cell.FillRect(20, 22, 24, 25, 0xFF5E5850);
      },
      false);
}

// The last plank of the grotto's walkway: raised on end and tied to its post (facing 0), or
// fallen flat across the water (facings 1 to 3).
Image PlankSheet() {
  return ObjectSheet([](Image& cell, int n) {
    const Color wood = 0xFFB8844A, dark = 0xFF6A4424;
    if (n == 0) {
      cell.FillRect(12, 2, 19, 29, wood);
      for (int y = 8; y < 29; y += 7) cell.FillRect(12, y, 19, y, dark);
      cell.FillRect(24, 6, 27, 29, 0xFF5A4028);            // the post
      cell.Line(19, 6, 24, 8, 0xFFD8C890);                 // the rope
      cell.Line(19, 7, 24, 9, 0xFFD8C890);
    } else {
      cell.FillRect(0, 8, 31, 23, wood);
      for (int x = 7; x < 31; x += 8) cell.FillRect(x, 8, x, 23, dark);
      cell.FillRect(0, 8, 31, 8, dark);
      cell.FillRect(0, 23, 31, 23, dark);
    }
  });
}

// 風の心臓 wrapped in shadow: a dull crystal behind coils of smoke that turn with the facing.
Image ShroudSheet() {
  return ObjectSheet([](Image& cell, int n) {
    cell.FillEllipse(16, 28, 9, 2.5, 0xFF1A1428);
    cell.FillEllipse(16, 16, 6, 10, 0xFF4A5068);
    cell.FillEllipse(14, 13, 2, 4, 0xFF6A7088);
    for (int k = 0; k < 6; ++k) {
      const double a = (k + n * 0.5) * M_PI / 3;
      cell.FillCircle(16 + 9 * std::cos(a), 16 + 11 * std::sin(a), 3.5, k % 2 ? 0xFF201830 : 0xFF302444);
    }
  });
}

// 風の心臓 beating again: a pale green crystal whose glow swells and falls with the facing.
Image HeartSheet() {
  return ObjectSheet([](Image& cell, int n) {
    const double beat = n == 1 || n == 3 ? 1.0 : n == 2 ? 1.6 : 0.5;
    cell.FillEllipse(16, 28, 9, 2.5, 0xFF2A5A48);
    cell.FillEllipse(16, 16, 8 + beat * 2, 12 + beat, Mix(0xFF60C8A0, 0x00000000, 0.6));
    cell.FillEllipse(16, 16, 6, 10, 0xFF80E0B8);
    cell.FillEllipse(14, 12, 2, 5, 0xFFE8FFF4);
    cell.FillEllipse(18, 19, 2, 4, 0xFF50B890);
  });
}

// The weathercock on 風見の丘: an iron cock on its post over the arrow of the winds, turned
// to face down, left, up or right on the picture by facing (a script turns it in the wind).
Image VaneSheet() {
  return ObjectSheet([](Image& cell, int n) {
    const Color iron = 0xFF3A3A44, light = 0xFF6A6A78, comb = 0xFFC83A2A, gold = 0xFFD8A040;
    cell.FillRect(15, 17, 16, 31, iron);  // the post and its foot
    cell.FillRect(12, 30, 19, 31, iron);
    // The arrow of the winds under the bird: across when it looks left or right, else end-on.
    if (n % 2 == 1) {
      cell.FillRect(5, 18, 26, 18, iron);
      const int tip = n == 1 ? 4 : 27, back = n == 1 ? 25 : 6;
      cell.FillRect(tip - 1, 17, tip + 1, 19, gold);
      cell.FillRect(back - 1, 16, back + 1, 20, light);
    } else {
      cell.FillCircle(15.5, 18, 2, gold);
    }
    if (n % 2 == 1) {
      // In profile: the head towards the facing, the tail fanned up behind.
      const int f = n == 1 ? -1 : 1;
      cell.FillEllipse(15.5, 11, 5, 3.5, iron);
      for (int k = 0; k < 4; ++k) cell.Line(16 - f * 4, 11, 16 - f * (6 + k), 3 + k * 2, k % 2 ? light : iron);
      cell.FillCircle(16 + f * 5, 7, 2.5, iron);
      cell.FillRect(16 + f * 4, 3, 16 + f * 6, 4, comb);
      cell.FillRect(16 + f * 8, 7, 16 + f * 8, 7, gold);
      cell.FillRect(15, 14, 16, 16, iron);
    } else {
      // Seen from the front (down) or from behind (up): a narrow body, the comb on top.
      cell.FillEllipse(15.5, 11, 3, 4.5, iron);
      cell.FillCircle(15.5, 5.5, 2.5, iron);
      cell.FillRect(15, 2, 16, 3, comb);
      if (n == 0) cell.FillRect(15, 7, 16, 8, gold);
      else cell.FillEllipse(15.5, 9, 5, 2, light);  // the tail fanned out behind it
      cell.FillRect(15, 14, 16, 16, iron);
    }
  });
}

struct EffectStyle {
  bool needsColor;
  std::function<Image(Color)> draw;
};

const std::map<std::string, EffectStyle>& BattleStyles() {
  static const std::map<std::string, EffectStyle> styles = {
      {"burst", {true, [](Color c) { return BurstSheet(c, Mix(c, 0xFFFFFFFF, 0.55)); }}},
      {"sparkle", {true, SparkleSheet}},
      {"bolt", {true, BoltSheet}},
      {"bubbles", {true, BubbleSheet}},
      {"notes", {true, NotesSheet}},
      {"swirl", {true, SwirlSheet}},
      {"pillar", {true, PillarSheet}},
      {"rocks", {true, [](Color c) { return DebrisSheet(c, false); }}},
      {"leaves", {true, [](Color c) { return DebrisSheet(c, true); }}},
      {"shards", {true, ShardSheet}},
      {"ring", {true, RingSheet}},
      {"blast", {false, [](Color) { return BlastSheet(); }}},
      {"stars", {true, StarsSheet}},
      {"flake", {false, [](Color) { return FlakePicture(64, 0xFFE8F4FF); }}},
  };
  return styles;
}

}  // namespace

bool DrawEffects(const std::string& recipePath, std::vector<OutputFile>* files, std::string* error) {
  std::vector<RecipeLine> lines;
  if (!ReadRecipeFile(recipePath, &lines, error)) return false;
  std::set<std::string> written;
  for (const RecipeLine& line : lines) {
    const std::string& verb = line.words[0];
    int number = -1;
    if (line.words.size() < 3 || !ParseInt(line.words[1], &number) || number < 0 || number > 999) {
      *error = line.Where() + ": expected \"battle NN STYLE [#RRGGBB]\", \"weather NNN flake\", "
                              "\"skill NN STYLE\" or \"object NNN lamp|lever|beacon|crack|plank|shroud|heart|vane\"";
      return false;
    }
    const std::string& style = line.words[2];
    char name[64];
    Image img;
    if (verb == "battle") {
      auto it = BattleStyles().find(style);
      Color c = 0xFFFFFFFF;
      if (it == BattleStyles().end() || number > 99 || line.words.size() != (it->second.needsColor ? 4u : 3u) ||
          (it->second.needsColor && !ParseColor(line.words[3], &c))) {
        *error = line.Where() + ": battle effects are NN (0..99) with a style (burst sparkle bolt bubbles notes "
                                "swirl pillar rocks leaves shards ring stars, each with #RRGGBB; blast, flake)";
        return false;
      }
      std::snprintf(name, sizeof name, "battle/battleobject%02d", number);
      img = it->second.draw(c);
    } else if (verb == "weather" && style == "flake" && line.words.size() == 3) {
      std::snprintf(name, sizeof name, "character/mapeffect%03d", number);
      img = FlakePicture(64, 0xFFF4F8FF);
    } else if (verb == "skill" && line.words.size() == 3 && number <= 99 &&
               (style == "fire" || style == "ice" || style == "wind" || style == "earth" || style == "ladder" ||
                style == "bomb")) {
      std::snprintf(name, sizeof name, "character/fieldskill%02d", number);
      img = SkillSheet(style);
    } else if (verb == "object" && (style == "lamp" || style == "lever" || style == "beacon" || style == "crack" ||
                                   style == "plank" || style == "shroud" || style == "heart" || style == "vane") &&
               line.words.size() == 3) {
      std::snprintf(name, sizeof name, "character/mapobject%03d", number);
      img = style == "lamp"     ? LampSheet()
            : style == "lever"  ? LeverSheet()
            : style == "beacon" ? BeaconSheet()
            : style == "plank"  ? PlankSheet()
            : style == "shroud" ? ShroudSheet()
            : style == "heart"  ? HeartSheet()
            : style == "vane"   ? VaneSheet()
                                : CrackSheet();
    } else {
      *error = line.Where() + ": unknown effect line (battle, weather NNN flake, skill NN fire|ice|wind|earth|"
                              "ladder|bomb, object NNN lamp|lever|beacon|crack|plank|shroud|heart|vane)";
      return false;
    }
    if (!written.insert(name).second) {
      *error = line.Where() + ": " + name + " is drawn twice";
      return false;
    }
    files->push_back(SpriteFile(name, img));
  }
  return true;
}

}  // namespace art

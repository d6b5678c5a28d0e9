// People drawn from a few traits: field walkers (32×32 cells) and battle units (64×64 cells).
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/art/image.h"
#include "tools/art/recipe_text.h"

namespace art {

enum class HairStyle { kShort, kSpiky, kLong, kPonytail, kBun, kBald };
enum class Outfit { kTunic, kDress, kRobe, kApron };
enum class Hat { kNone, kCap, kWide, kPointed, kHood };
enum class Weapon { kNone, kSword, kStaff, kSpear, kAxe };

// How one person looks.
struct Look {
  Color skin = 0xFFF2C8A0;
  Color hair = 0xFF5A3A20;
  HairStyle hairStyle = HairStyle::kShort;
  Color top = 0xFF3A6AC0;
  Color bottom = 0xFF4A3A2A;
  Color shoes = 0xFF3A2818;
  Outfit outfit = Outfit::kTunic;
  Color apron = 0xFFF0F0E8;
  Hat hat = Hat::kNone;
  Color hatColor = 0xFF806040;
  bool beard = false;
  Color beardColor = 0xFFE0E0E0;
  bool cape = false;
  Color capeColor = 0xFFB03030;
  Weapon weapon = Weapon::kNone;
  Color metal = 0xFFD8DCE8;
};

// The poses a figure can be drawn in.
enum class Pose { kStand, kStepA, kStepB, kCharge, kStrike, kFollow, kCast, kHit, kGuard, kDown, kVictory1, kVictory2 };

// Reads "look NAME key=value..." traits; the line's options from index `from`.
bool ParseLook(const RecipeLine& line, size_t from, const Look& base, Look* out, std::string* error);

// One figure on a 32×32 transparent cell, outlined; dir 0 down, 1 left, 2 up, 3 right.
Image DrawFigure(const Look& look, int dir, Pose pose);

// 4 columns by direction × 3 rows (standing, step A, step B) of 32×32, on a 128×128 sheet.
Image FieldSheet(const Look& look);
// Draws one 32×32 figure cell for a facing and a pose (people, monsters).
using FigureDrawer = std::function<Image(int dir, Pose pose)>;
// Battle sheet "a": 4 columns by facing × rows standing, step A, passing, step B; 64×64 cells.
Image BattleSheetA(const FigureDrawer& draw);
// Battle sheet "b": the action poses, left-facing in columns 0 and 2, right-facing in 1 and 3.
Image BattleSheetB(const FigureDrawer& draw);
Image BattleSheetA(const Look& look);
Image BattleSheetB(const Look& look);
// A drawn 32×32 cell made ready: its border ring cleared, right and bottom edges shaded, outlined.
Image FinishFigure(const Image& cell);
// The 16×16 head of the figure facing down, for the world map's faces.
Image Face(const Look& look);
// The 16×32 standing figure facing down, for the formation preview.
Image Standee(const Look& look);

}  // namespace art

// tiles.txt: the four 4×64 tile sheets "mapchipN.bmp", each tile a stack of painters.
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "tools/art/picture_parts.h"
#include "tools/art/recipe_text.h"

namespace art {

namespace {

constexpr int kTile = 32;
// Dark line that PaintTile draws round object layers so they stand out from the ground beneath.
constexpr Color kObjectOutline = 0xFF2A2018;

// A painter draws on the 32×32 tile; args follow its name ("roof:red:top"), frame is the
// animation frame 0..3 (0 outside the animated rows), rng is seeded per tile.
struct PaintContext {
  // For an object painter this is a separate clear layer; for the others it is the tile itself,
  // with the earlier layers already on it.
  Image& tile;
  const std::vector<std::string>& args;
  int frame;
  Rng& rng;
  // Returns the fallback when the recipe leaves the argument out, so each painter's fallback
  // defines its plain form: "roof" alone behaves as "roof:red:mid".
  std::string Arg(size_t i, const std::string& fallback) const { return i < args.size() ? args[i] : fallback; }
};
using Painter = std::function<void(PaintContext&)>;

// Table entry that tells ParseRecipe which arguments to accept and PaintTile how to apply the
// painter.
struct PainterInfo {
  Painter paint;
  bool object;  // drawn on its own layer and outlined before it goes on the tile
  // One list of accepted words per argument position; an empty outer list means that the painter
  // takes no arguments.
  std::vector<std::vector<std::string>> allowedArgs;
};

// Scatters count dots, alternating between b and a. Dots may land on each other, so count is an
// upper limit on the pixels changed.
void Speckle(Image& t, Rng& rng, int count, Color a, Color b) {
  for (int i = 0; i < count; ++i) t.Set(rng.Below(kTile), rng.Below(kTile), i % 2 ? a : b);
}

// The "b" variant is slightly lighter and has nine blade marks instead of six.
void Grass(PaintContext& c) {
  bool alt = c.Arg(0, "") == "b";
  c.tile.Fill(alt ? 0xFF62A848 : 0xFF5CA444);
  Speckle(c.tile, c.rng, 70, 0xFF4E923A, 0xFF70B656);
  // A few blade marks.
  for (int i = 0; i < (alt ? 9 : 6); ++i) {
    // x is 1..30 and y is 2..30, which keeps the V-shaped mark, one pixel wider on each side and
    // one higher, inside the tile.
    int x = c.rng.Below(30) + 1, y = c.rng.Below(29) + 2;
    c.tile.Set(x, y, 0xFF3F7E30);
    c.tile.Set(x - 1, y - 1, 0xFF3F7E30);
    c.tile.Set(x + 1, y - 1, 0xFF3F7E30);
  }
}

// Does not fill the tile, so it needs a ground layer before it, as in "grass+flowers". Centres
// stay within 3..28, so no petal is cut off at an edge.
void Flowers(PaintContext& c) {
  const Color petals[3] = {0xFFF8F8F0, 0xFFF8D840, 0xFFE85870};
  for (int i = 0; i < 6; ++i) {
    int x = c.rng.Below(26) + 3, y = c.rng.Below(26) + 3;
    Color p = petals[c.rng.Below(3)];
    c.tile.Set(x - 1, y, p);
    c.tile.Set(x + 1, y, p);
    c.tile.Set(x, y - 1, p);
    c.tile.Set(x, y + 1, p);
    c.tile.Set(x, y, 0xFFF0A020);
  }
}

// Adds pairs of diverging blades over the existing ground. Roots lie at y 8..29 and the height is
// 4..7, so the tallest tip from the highest root still ends at y = 1.
void TallGrass(PaintContext& c) {
  for (int i = 0; i < 14; ++i) {
    int x = c.rng.Below(28) + 2, y = c.rng.Below(22) + 8;
    int h = 4 + c.rng.Below(4);
    c.tile.Line(x, y, x - 1, y - h, 0xFF3A7A2C);
    c.tile.Line(x + 1, y, x + 2, y - h + 1, 0xFF4C9438);
  }
}

// Bare ground: a speckled fill with a few pebbles, each a dark stroke with a light top.
void PebbledGround(PaintContext& c, Color fill, int specks, Color speckA, Color speckB, int pebbles,
                   Color pebble, Color glint) {
  // The fill wipes whatever lies below, so a ground like this belongs first in a recipe. Pebbles
  // start at 2..29 in both directions, leaving room for the second pixel on the right and the
  // glint above.
  c.tile.Fill(fill);
  Speckle(c.tile, c.rng, specks, speckA, speckB);
  for (int i = 0; i < pebbles; ++i) {
    int x = c.rng.Below(28) + 2, y = c.rng.Below(28) + 2;
    c.tile.FillRect(x, y, x + 1, y, pebble);
    c.tile.Set(x, y - 1, glint);
  }
}

void Path(PaintContext& c) {
  // The "b" variant has seven pebbles instead of three; the colours are the same, so the two can
  // be mixed in one area.
  PebbledGround(c, 0xFFC8A870, 60, 0xFFB49460, 0xFFD8BC88, c.Arg(0, "") == "b" ? 7 : 3, 0xFF98784C, 0xFFE4CCA0);
}

// The grey fields: ashen earth where the grass has withered.
void Ash(PaintContext& c) {
  // Six pebbles for "b", otherwise two.
  PebbledGround(c, 0xFF8E887A, 70, 0xFF7E786A, 0xFF9E988A, c.Arg(0, "") == "b" ? 6 : 2, 0xFF6A6458, 0xFFB0AA9C);
}

// The floor of the misty forest: dark moss and fallen leaves.
void Moss(PaintContext& c) {
  // The leaves are 2×2 blocks in two alternating browns, painted after the speckles so that no dot
  // breaks them up.
  c.tile.Fill(0xFF3E6A38);
  Speckle(c.tile, c.rng, 80, 0xFF345C30, 0xFF4A7A42);
  for (int i = 0; i < 4; ++i) {
    int x = c.rng.Below(28) + 2, y = c.rng.Below(28) + 2;
    c.tile.FillRect(x, y, x + 1, y + 1, i % 2 ? 0xFF8A6A3A : 0xFFA07A40);
  }
}

// Same paired strokes as TallGrass, but fewer, shorter and straw-coloured: height 3..6 from roots
// at y 10..29. It also leaves the ground below in place.
void DryGrass(PaintContext& c) {
  for (int i = 0; i < 9; ++i) {
    int x = c.rng.Below(28) + 2, y = c.rng.Below(20) + 10;
    int h = 3 + c.rng.Below(4);
    c.tile.Line(x, y, x - 1, y - h, 0xFFA89858);
    c.tile.Line(x + 1, y, x + 2, y - h + 1, 0xFFC4B470);
  }
}

// PoolHollow calls this first with the same random source, so a change in the number of dots also
// moves the glints of TidePool and the cracks of Ice.
void Sand(PaintContext& c) {
  c.tile.Fill(0xFFE4D4A0);
  Speckle(c.tile, c.rng, 50, 0xFFD2C08A, 0xFFF0E4B8);
}

void Cobble(PaintContext& c) {
  c.tile.Fill(0xFF6E6E6C);
  // Two rows of stones, offset like bricks, so the tile repeats seamlessly.
  for (int row = 0; row < 4; ++row) {
    // Odd rows shift by half a stone's 10-pixel pitch.
    int y0 = row * 8, off = row % 2 ? 5 : 0;
    // Starting at -1 fills the left edge of the shifted rows: there x0 is -5 and the stone spans
    // -4..3, of which 0..3 falls on the tile. This counts on the image dropping pixels outside its
    // bounds.
    for (int col = -1; col < 4; ++col) {
      int x0 = col * 10 + off;
      Color s = (row + col) % 3 == 0 ? 0xFFA4A4A0 : (row + col) % 3 == 1 ? 0xFF9A9A96 : 0xFF909090;
      c.tile.FillRect(x0 + 1, y0 + 1, x0 + 8, y0 + 6, s);
      // A lighter top row and a darker bottom row make each stone look raised; they must follow
      // the plain fill, which covers the same area.
      c.tile.FillRect(x0 + 1, y0 + 1, x0 + 8, y0 + 1, Shade(s, 1.15));
      c.tile.FillRect(x0 + 1, y0 + 6, x0 + 8, y0 + 6, Shade(s, 0.82));
    }
  }
}

void WoodFloor(PaintContext& c) {
  c.tile.Fill(0xFFB47C44);
  for (int row = 0; row < 4; ++row) {
    int y0 = row * 8;
    c.tile.FillRect(0, y0 + 7, 31, y0 + 7, 0xFF7C5028);
    // Gives the four boards their end joints at x = 7, 20, 1 and 14, so no two neighbouring rows
    // share one.
    int seam = (row * 13 + 7) % 32;
    c.tile.FillRect(seam, y0, seam, y0 + 6, 0xFF7C5028);
    for (int i = 0; i < 3; ++i) {
      // The grain lies 2 to 5 rows into the board, clear of the dark gap in its last row.
      int gx = c.rng.Below(26), gy = y0 + 2 + c.rng.Below(4);
      c.tile.FillRect(gx, gy, gx + 4, gy, 0xFFA06C38);
    }
  }
}

// Four 16-pixel slabs, each light along the top and left and dark along the bottom and right. The
// dark edges are drawn later and therefore own the two corners where they meet the light ones.
void StoneFloor(PaintContext& c) {
  c.tile.Fill(0xFFA8A8B0);
  for (int by = 0; by < 2; ++by)
    for (int bx = 0; bx < 2; ++bx) {
      int x0 = bx * 16, y0 = by * 16;
      c.tile.FillRect(x0, y0, x0 + 15, y0, 0xFFC0C0C8);
      c.tile.FillRect(x0, y0, x0, y0 + 15, 0xFFC0C0C8);
      c.tile.FillRect(x0, y0 + 15, x0 + 15, y0 + 15, 0xFF80808A);
      c.tile.FillRect(x0 + 15, y0, x0 + 15, y0 + 15, 0xFF80808A);
    }
  Speckle(c.tile, c.rng, 16, 0xFF9A9AA2, 0xFFB4B4BC);
}

void Carpet(PaintContext& c) {
  Color base = c.Arg(0, "red") == "blue" ? 0xFF3050A8 : 0xFFB03030;
  c.tile.Fill(base);
  // A small diamond repeat in a lighter thread.
  Color thread = Shade(base, 1.3);
  for (int y = 0; y < kTile; ++y)
    for (int x = 0; x < kTile; ++x) {
      // Distances from the centre of a 16-pixel cell. Pixels where they add up to 6 form the
      // diamond, such as x = 2, y = 8 with 6 + 0, and the sum 0 marks the gold centre. Two cells
      // fit the tile exactly, so the pattern carries on into the next carpet tile.
      int dx = std::abs((x % 16) - 8), dy = std::abs((y % 16) - 8);
      if (dx + dy == 6) c.tile.Set(x, y, thread);
      if (dx + dy == 0) c.tile.Set(x, y, 0xFFE0B040);
    }
}

// Waves are short light strokes drifting right by 8 pixels a frame, so the four frames loop.
void WaterBase(PaintContext& c, Color base, Color dark, Color light) {
  c.tile.Fill(base);
  // A fixed seed instead of c.rng: the strokes must start from the same places in each frame to
  // appear to move, and this also makes them match between neighbouring water cells.
  Rng waves(77);
  for (int i = 0; i < 7; ++i) {
    int x = waves.Below(32), y = waves.Below(30) + 1, len = 4 + waves.Below(4);
    for (int k = 0; k < len; ++k) {
      // Wraps round the right edge, so a stroke at x = 28 in frame 0 begins at 36 % 32 = 4 in
      // frame 1. After four steps of 8 it is back where it began.
      int px = (x + k + c.frame * 8) % kTile;
      c.tile.Set(px, y, k == 0 || k == len - 1 ? dark : light);
      // Row y + 1 is the shadow under the stroke. y is at most 30, so the shadow stays on the
      // tile.
      c.tile.Set(px, y + 1, dark);
    }
  }
}

// Water and DeepWater share the wave positions and differ in colours alone, so strokes line up
// where the two meet.
void Water(PaintContext& c) { WaterBase(c, 0xFF3878D0, 0xFF2C64B8, 0xFF9CCCF4); }
void DeepWater(PaintContext& c) { WaterBase(c, 0xFF2452A4, 0xFF1C4288, 0xFF5C8CD0); }

// A strip of grass along one side of a water tile, with a foam line.
void Shore(PaintContext& c) {
  std::string side = c.Arg(0, "n");
  // A fixed seed keeps the coastline still between frames and equal for cells with the same side.
  Rng edge(11);
  for (int i = 0; i < kTile; ++i) {
    // The sine swings the edge by up to 2 and the draw adds 0 or 1, so the strip is 2 to 7 pixels
    // deep.
    int depth = 4 + int(std::lround(2 * std::sin(i * 0.45) + edge.Below(2)));
    for (int d = 0; d <= depth + 1; ++d) {
      // From the edge inwards: grass with darker flecks, one pixel of sand at d = depth, then one
      // of foam.
      Color col = d < depth ? ((d + i) % 5 == 0 ? 0xFF4E923A : 0xFF5CA444) : d == depth ? 0xFFD8C890 : 0xFFE8F4FF;
      // Leaves every third foam pixel open to the water below, and the gaps shift with the frame
      // so the foam flickers.
      if (d == depth + 1 && (i + c.frame) % 3 == 0) continue;
      // i runs along the shore and d away from it. For "n" the pixel is (i, d); for "e" it is (31
      // - d, i).
      int x = side == "e" ? 31 - d : side == "w" ? d : i;
      int y = side == "n" ? d : side == "s" ? 31 - d : i;
      c.tile.Set(x, y, col);
    }
  }
}

// Fills with mortar, then lays bricks that leave the first row and column of their h by w cell
// uncovered as joints. Note the parameter order: height before width.
void Bricks(Image& t, Color brick, Color mortar, int h, int w) {
  t.Fill(mortar);
  for (int row = 0; row * h < kTile; ++row) {
    // Odd rows move by half a brick. Columns run from -1 to beyond the right edge so that cut
    // bricks fill both ends of a shifted row.
    int y0 = row * h, off = row % 2 ? w / 2 : 0;
    for (int col = -1; col * w < kTile + w; ++col) {
      int x0 = col * w + off;
      Color b = Shade(brick, 0.94 + 0.06 * ((row * 7 + col * 3) % 3));
      t.FillRect(x0 + 1, y0 + 1, x0 + w - 1, y0 + h - 1, b);
      t.FillRect(x0 + 1, y0 + 1, x0 + w - 1, y0 + 1, Shade(b, 1.12));
    }
  }
}

// Bricks of 16 by 8, two across and four down, with speckles on top that also roughen the joints.
void StoneWall(PaintContext& c) {
  Bricks(c.tile, 0xFF8C8C94, 0xFF5C5C64, 8, 16);
  Speckle(c.tile, c.rng, 12, 0xFF7C7C84, 0xFF9C9CA4);
}
// Uses no random draws, so this wall looks the same in each cell it is painted on.
void BrickWall(PaintContext& c) { Bricks(c.tile, 0xFFA85838, 0xFFD0C0A8, 6, 12); }

void Plaster(PaintContext& c) {
  c.tile.Fill(0xFFE8DCC0);
  Speckle(c.tile, c.rng, 20, 0xFFDCCFB0, 0xFFF2E8D0);
  // The beams come after the speckles and stay free of them. The side posts are 2 pixels wide, so
  // two tiles side by side show a 4-pixel post.
  const Color beam = 0xFF6A4428;
  c.tile.FillRect(0, 0, 31, 2, beam);
  c.tile.FillRect(0, 29, 31, 31, beam);
  c.tile.FillRect(0, 0, 1, 31, beam);
  c.tile.FillRect(30, 0, 31, 31, beam);
}

// Four 8-pixel boards: a light row on top of each and a two-row shadow at its foot.
void WoodWall(PaintContext& c) {
  c.tile.Fill(0xFF9A6838);
  for (int row = 0; row < 4; ++row) {
    int y0 = row * 8;
    c.tile.FillRect(0, y0, 31, y0, 0xFFB88450);
    c.tile.FillRect(0, y0 + 6, 31, y0 + 7, 0xFF6A4420);
  }
}

void Roof(PaintContext& c) {
  // With part "mid" neither branch at the end runs, and the tile is plain roofing that can be
  // stacked between a top and a bottom.
  std::string colour = c.Arg(0, "red"), part = c.Arg(1, "mid");
  Color base = colour == "blue" ? 0xFF3A5AA8 : colour == "green" ? 0xFF3A8A50 : 0xFFB8382C;
  Color dark = Shade(base, 0.7), light = Shade(base, 1.25);
  c.tile.Fill(dark);
  // Rows of rounded tiles.
  for (int row = 0; row < 4; ++row) {
    // Odd rows shift by half a roof tile. Column -1 then starts at -4 and supplies the piece at
    // the left edge.
    int y0 = row * 8, off = row % 2 ? 4 : 0;
    for (int col = -1; col < 5; ++col) {
      int x0 = col * 8 + off;
      c.tile.FillRect(x0 + 1, y0, x0 + 7, y0 + 5, base);
      // The last painted row is narrower by one pixel on each side, which rounds the lower
      // corners; the dark fill shows through around it.
      c.tile.FillRect(x0 + 2, y0 + 6, x0 + 6, y0 + 6, base);
      c.tile.FillRect(x0 + 2, y0 + 1, x0 + 2, y0 + 4, light);
    }
  }
  // The ridge and the eaves are bands laid over the finished rows, so they have to come last.
  if (part == "top") {
    c.tile.FillRect(0, 0, 31, 4, Shade(base, 0.55));
    c.tile.FillRect(0, 1, 31, 2, Shade(base, 0.85));
  } else if (part == "bottom") {
    c.tile.FillRect(0, 26, 31, 28, Shade(base, 0.55));
    c.tile.FillRect(0, 29, 31, 31, 0xFF3A2A20);
  }
}

// The worktop fills rows 0..13, its edge and shadow take rows 12..15, and darker panels at x = 3,
// 11, 19 and 27 break up the front.
void Counter(PaintContext& c) {
  c.tile.Fill(0xFF8A5A2C);
  c.tile.FillRect(0, 0, 31, 13, 0xFFC08A50);
  c.tile.FillRect(0, 12, 31, 13, 0xFFA07040);
  c.tile.FillRect(0, 14, 31, 15, 0xFF5A3818);
  for (int x = 3; x < kTile; x += 8) c.tile.FillRect(x, 17, x + 4, 28, 0xFF7A4C24);
}

// Cracks first, then the light lip along the top, which covers nothing of them since they begin at
// y = 2 or lower. The speckles go over both.
void Cliff(PaintContext& c) {
  c.tile.Fill(0xFF8A7456);
  for (int i = 0; i < 6; ++i) {
    int x = c.rng.Below(28) + 2, y = c.rng.Below(24) + 2;
    c.tile.Line(x, y, x + c.rng.Below(7) - 3, y + 4 + c.rng.Below(5), 0xFF5C4A34);
  }
  c.tile.FillRect(0, 0, 31, 1, 0xFFA89070);
  Speckle(c.tile, c.rng, 30, 0xFF7A664A, 0xFF9A8466);
}

// Opaque black, so it hides any layer placed before it.
void Void(PaintContext& c) { c.tile.Fill(0xFF000000); }

// Objects: drawn on a clear layer, outlined, then laid on the tile.

void Tree(PaintContext& c) {
  // Trunk first, then the crown over its upper part. The lighter circles sit up and to the left,
  // which gives the light direction, and the random dark dots are leaves in shade.
  Image& t = c.tile;
  t.FillRect(13, 20, 18, 29, 0xFF7A4A22);
  t.FillRect(13, 20, 14, 29, 0xFF8E5A2C);
  t.FillCircle(16, 13, 11, 0xFF2E7A30);
  t.FillCircle(13, 10, 6, 0xFF3E9240);
  t.FillCircle(11, 8, 2.5, 0xFF5AAE50);
  for (int i = 0; i < 8; ++i) t.Set(8 + c.rng.Below(17), 6 + c.rng.Below(14), 0xFF24642A);
}

void Pine(PaintContext& c) {
  Image& t = c.tile;
  t.FillRect(14, 24, 17, 29, 0xFF6A4020);
  for (int layer = 0; layer < 3; ++layer) {
    // The layers start at y = 3, 9 and 15 and are each 11 rows high. They overlap, and a lower
    // layer is painted over the foot of the one above.
    int top = 3 + layer * 6, bottom = top + 10;
    for (int y = top; y <= bottom; ++y) {
      // The half width grows from 2 at the top of a layer to 7, 9 and 11 at the bottom of the
      // three layers. SnowPine repeats this formula, so the two must change together.
      int half = 2 + (y - top) * (5 + layer * 2) / 10;
      t.FillRect(16 - half, y, 15 + half, y, layer % 2 ? 0xFF2A6A3A : 0xFF327A44);
    }
    t.FillRect(14, top + 2, 15, bottom - 2, 0xFF3E8E52);
  }
}

// One broad ellipse for the mass and two lighter ones near its top for the leaves that catch the
// light.
void Bush(PaintContext& c) {
  c.tile.FillEllipse(16, 20, 12, 9, 0xFF3A8A3A);
  c.tile.FillEllipse(12, 17, 5, 4, 0xFF52A44C);
  c.tile.FillEllipse(21, 18, 4, 3, 0xFF4A9A44);
}

// SnowRock paints this first and adds its cap by position, so moving or resizing the stone here
// means adjusting the cap there.
void Rock(PaintContext& c) {
  c.tile.FillEllipse(16, 19, 12, 9, 0xFF8E8E94);
  c.tile.FillEllipse(13, 16, 6, 4, 0xFFAEAEB4);
  c.tile.FillRect(18, 22, 24, 23, 0xFF707076);
}

void DeadTree(PaintContext& c) {
  Image& t = c.tile;
  const Color bark = 0xFF5E5048, light = 0xFF7A6A5E;
  t.FillRect(14, 12, 17, 29, bark);
  t.FillRect(14, 12, 15, 29, light);
  // The two lower limbs are pairs of lines that start one pixel apart and close in towards the
  // tip, so they taper. The twigs after them are single lines.
  t.Line(15, 16, 7, 8, bark);
  t.Line(15, 17, 8, 8, bark);
  t.Line(16, 13, 24, 5, bark);
  t.Line(17, 14, 25, 6, bark);
  t.Line(10, 11, 9, 4, bark);
  t.Line(21, 8, 26, 10, bark);
  t.Line(16, 12, 15, 3, light);
}

// A thicket of thorny canes across a road: it burns.
void Bramble(PaintContext& c) {
  Image& t = c.tile;
  const Color cane = 0xFF5A3A40, dark = 0xFF3E2830, thorn = 0xFFB8A890;
  for (int i = 0; i < 7; ++i) {
    // Canes run from the bottom band, y 26..29, to y 4..13 at an unrelated x, so they cross each
    // other. Thorns and then leaves are painted later to stay on top of the tangle.
    int x0 = 2 + c.rng.Below(28), x1 = 2 + c.rng.Below(28);
    int y0 = 26 + c.rng.Below(4), y1 = 4 + c.rng.Below(10);
    t.Line(x0, y0, x1, y1, i % 2 ? cane : dark);
    // A dark copy one pixel to the right thickens each cane and shades it.
    t.Line(x0 + 1, y0, x1 + 1, y1, dark);
  }
  for (int i = 0; i < 18; ++i) t.Set(3 + c.rng.Below(26), 5 + c.rng.Below(22), thorn);
  for (int i = 0; i < 5; ++i) {
    int x = 4 + c.rng.Below(24), y = 6 + c.rng.Below(18);
    t.FillRect(x, y, x + 1, y + 1, 0xFF4E6A3A);
  }
}

// The hermit's fire: logs with a low flame.
void Bonfire(PaintContext& c) {
  // Two crossed logs, then three nested ellipses from orange to near white. The frame is not read,
  // so the flame stands still even in an animated row.
  Image& t = c.tile;
  t.Line(7, 26, 24, 21, 0xFF6A4424);
  t.Line(7, 27, 24, 22, 0xFF4E3018);
  t.Line(8, 21, 25, 26, 0xFF6A4424);
  t.Line(8, 22, 25, 27, 0xFF4E3018);
  t.FillEllipse(16, 18, 6, 7, 0xFFE06018);
  t.FillEllipse(15, 19, 4, 5, 0xFFF8A030);
  t.FillEllipse(16, 21, 2, 3, 0xFFFFF0A0);
  t.FillRect(11, 28, 21, 29, 0xFF505050);
}

// The cut face is centred on 15.5 because the trunk spans the even width 9..22; the smaller
// ellipse is a growth ring.
void Stump(PaintContext& c) {
  c.tile.FillRect(9, 16, 22, 26, 0xFF7A4A22);
  c.tile.FillEllipse(15.5, 16, 7, 3, 0xFFC89A60);
  c.tile.FillEllipse(15.5, 16, 3, 1.5, 0xFFA87840);
}

void Fence(PaintContext& c) {
  const Color wood = 0xFFA8763E, dark = 0xFF7A5028;
  // The rails run from edge to edge in both directions, so fence tiles in a line join up. The
  // cross pieces are painted over them.
  if (c.Arg(0, "h") == "v") {
    c.tile.FillRect(12, 0, 13, 31, wood);
    c.tile.FillRect(18, 0, 19, 31, wood);
    c.tile.FillRect(11, 4, 20, 7, dark);
    c.tile.FillRect(11, 22, 20, 25, dark);
  } else {
    c.tile.FillRect(0, 11, 31, 12, wood);
    c.tile.FillRect(0, 19, 31, 20, wood);
    c.tile.FillRect(4, 6, 7, 26, dark);
    c.tile.FillRect(22, 6, 25, 26, dark);
  }
}

void Chest(PaintContext& c) {
  Image& t = c.tile;
  const Color wood = 0xFF9A5A24, dark = 0xFF6A3A14, gold = 0xFFE8B840;
  // Both states share the body from row 19 down, so the chest does not jump when one picture
  // replaces the other.
  bool open = c.Arg(0, "closed") == "open";
  if (open) {
    t.FillRect(7, 6, 24, 12, dark);  // the lid, raised
    t.FillRect(9, 7, 22, 11, wood);
    t.FillRect(6, 13, 25, 17, 0xFF2A1808);  // inside
    t.FillRect(12, 14, 19, 16, 0xFFF8E070);
  } else {
    t.FillRect(7, 11, 24, 12, wood);
    t.FillRect(6, 13, 25, 18, wood);
    t.FillRect(6, 18, 25, 18, dark);
  }
  t.FillRect(6, 19, 25, 27, wood);
  t.FillRect(6, 27, 25, 27, dark);
  // The straps begin at the lid when closed, but at row 19 when open, where they would otherwise
  // cross the dark inside.
  t.FillRect(9, open ? 19 : 11, 10, 27, gold);
  t.FillRect(21, open ? 19 : 11, 22, 27, gold);
  // The lock spans lid and body, so it appears just on the closed chest and is drawn after both.
  if (!open) {
    t.FillRect(14, 16, 17, 21, gold);
    t.Set(15, 19, 0xFF3A2A10);
    t.Set(16, 19, 0xFF3A2A10);
  }
}

void Sign(PaintContext& c) {
  Image& t = c.tile;
  t.FillRect(15, 17, 16, 29, 0xFF7A4A22);
  t.FillRect(5, 6, 26, 17, 0xFFC89A5C);
  t.FillRect(5, 17, 26, 17, 0xFF8A5A2C);
  // Two lines of writing of different length: y = 9 ends at x = 24 and y = 12 ends at x = 20.
  for (int y = 9; y <= 14; y += 3) t.FillRect(8, y, 8 + 8 + (y % 5) * 2, y, 0xFF5A3818);
}

void Well(PaintContext& c) {
  Image& t = c.tile;
  // Stone rim, dark water and its reflection are nested from the outside in. The posts overlap the
  // rim, and the roof goes last to hide their tops.
  t.FillEllipse(16, 20, 13, 9, 0xFF8C8C94);
  t.FillEllipse(16, 19, 9, 5.5, 0xFF203048);
  t.FillEllipse(14, 18, 3, 1.5, 0xFF3A5A80);
  t.FillRect(3, 4, 4, 20, 0xFF7A4A22);
  t.FillRect(27, 4, 28, 20, 0xFF7A4A22);
  t.FillRect(2, 2, 29, 5, 0xFFA8382C);
}

void Statue(PaintContext& c) {
  Image& t = c.tile;
  // The base is drawn first and the body stands on it. The right arm starts at y = 6, higher than
  // the left at y = 13, so it looks raised.
  t.FillRect(7, 24, 24, 29, 0xFF9090A0);
  t.FillRect(11, 12, 20, 23, 0xFFB0B0BC);
  t.FillCircle(15.5, 8, 4.5, 0xFFB0B0BC);
  t.FillRect(8, 13, 10, 19, 0xFFA0A0AC);
  t.FillRect(21, 6, 22, 19, 0xFFA0A0AC);
}

void Barrel(PaintContext& c) {
  Image& t = c.tile;
  // The lid ellipse overlaps the top of the body. The light stripe comes last and runs across both
  // hoops, so they seem to curve with the barrel.
  t.FillRect(8, 8, 23, 28, 0xFF9A6232);
  t.FillEllipse(15.5, 8, 8, 3, 0xFFB27A46);
  t.FillRect(8, 12, 23, 13, 0xFF505058);
  t.FillRect(8, 23, 23, 24, 0xFF505058);
  t.FillRect(11, 9, 12, 27, 0xFFB27A46);
}

void Crate(PaintContext& c) {
  Image& t = c.tile;
  // Boards first, then a two-pixel frame on all four sides, then the diagonals, which start and
  // end at the inner side of the frame.
  t.FillRect(5, 7, 26, 28, 0xFFB8864C);
  t.FillRect(5, 7, 26, 8, 0xFF8A5A2C);
  t.FillRect(5, 27, 26, 28, 0xFF8A5A2C);
  t.FillRect(5, 7, 6, 28, 0xFF8A5A2C);
  t.FillRect(25, 7, 26, 28, 0xFF8A5A2C);
  t.Line(6, 9, 25, 26, 0xFF8A5A2C);
  t.Line(6, 26, 25, 9, 0xFF8A5A2C);
}

void Pot(PaintContext& c) {
  Image& t = c.tile;
  // Belly, neck, darker rim and a highlight on the upper left, in that order, as each one overlaps
  // something before it.
  t.FillEllipse(16, 20, 9, 9, 0xFFB0603A);
  t.FillRect(11, 8, 20, 11, 0xFFB0603A);
  t.FillRect(10, 7, 21, 8, 0xFF8A4A2A);
  t.FillEllipse(13, 17, 2.5, 4, 0xFFD08A5A);
}

void Bookshelf(PaintContext& c) {
  Image& t = c.tile;
  // Fills the whole tile and is registered as ground, so it gets no outline and adjacent shelves
  // form one long piece.
  t.Fill(0xFF6A4022);
  const Color spines[5] = {0xFFB03030, 0xFF3050A8, 0xFF2E8A4A, 0xFFC8A040, 0xFF7A3A8A};
  for (int shelf = 0; shelf < 3; ++shelf) {
    int y0 = 2 + shelf * 10;
    // The loop has no fixed step: x moves on by the width of the book just placed. A book begins
    // at 29 at the latest and is at most 3 wide, so it ends by 31.
    for (int x = 2; x < 30;) {
      int w = 2 + c.rng.Below(2);
      int h = 6 + c.rng.Below(2);
      // Books stand on the board: the bottom is fixed at y0 + 7 and the height of 6 or 7 moves the
      // top edge.
      t.FillRect(x, y0 + 8 - h, x + w - 1, y0 + 7, spines[c.rng.Below(5)]);
      // One time in four a dark gap of one pixel follows the book.
      x += w + (c.rng.Below(4) == 0 ? 1 : 0);
    }
    t.FillRect(0, y0 + 8, 31, y0 + 9, 0xFF8A5A30);
  }
}

void Table(PaintContext& c) {
  Image& t = c.tile;
  // The top and its front edge overlap by two rows, and the legs start right below at row 22.
  t.FillRect(4, 8, 27, 20, 0xFFB8844A);
  t.FillRect(4, 19, 27, 21, 0xFF8A5A2C);
  t.FillRect(6, 22, 8, 29, 0xFF7A4C24);
  t.FillRect(23, 22, 25, 29, 0xFF7A4C24);
  t.FillRect(12, 11, 17, 15, 0xFFF0F0F0);
}

void Bed(PaintContext& c) {
  Image& t = c.tile;
  // The wooden frame is the largest shape and the pillow and blanket are laid inside it, so it
  // shows as a border. The light strip at the blanket's upper end is the turned-down sheet.
  t.FillRect(5, 2, 26, 30, 0xFF8A5A2C);
  t.FillRect(7, 4, 24, 11, 0xFFF4F4F4);
  t.FillRect(7, 12, 24, 28, 0xFF4A70C0);
  t.FillRect(7, 12, 24, 13, 0xFF90B0E8);
}

void Mountain(PaintContext& c) {
  Image& t = c.tile;
  for (int y = 2; y <= 30; ++y) {
    // Half width grows from 1 at the peak to 16 on row 30, where the foot spans 0..31, so
    // neighbouring mountains touch and form a range.
    int half = (y - 2) * 15 / 28 + 1;
    t.FillRect(16 - half, y, 15 + half, y, 0xFF8A7A64);
    // Repaints the left half in a lighter tone, as if lit from that side.
    t.FillRect(16 - half, y, 15, y, 0xFF9E8E76);
  }
  for (int y = 2; y <= 10; ++y) {
    // Same slope formula as above, so the snow ends exactly at the mountain's outline.
    int half = (y - 2) * 15 / 28 + 1;
    t.FillRect(16 - half, y, 15 + half, y, 0xFFF0F4F8);
  }
}

void Window(PaintContext& c) {
  Image& t = c.tile;
  // Frame, glass, then the cross bars over the glass. The glint must fit in the upper left pane, x
  // 10..14 and y 9..13.
  t.FillRect(8, 7, 23, 21, 0xFF5A3A20);
  t.FillRect(10, 9, 21, 19, 0xFF88B8E0);
  t.FillRect(15, 9, 16, 19, 0xFF5A3A20);
  t.FillRect(10, 14, 21, 14, 0xFF5A3A20);
  t.FillRect(11, 10, 12, 12, 0xFFD8ECFC);
}

void Door(PaintContext& c) {
  Image& t = c.tile;
  // Door and Doorway use the same frame and opening, so an open door can take the place of a
  // closed one without a shift. Both reach row 31 to meet the floor in front.
  t.FillRect(7, 4, 24, 31, 0xFF5A3A20);
  t.FillRect(9, 6, 22, 31, 0xFF9A6232);
  t.FillRect(15, 6, 16, 31, 0xFF7A4A22);
  t.FillRect(19, 18, 20, 19, 0xFFE8B840);
}

void Doorway(PaintContext& c) {
  Image& t = c.tile;
  t.FillRect(7, 4, 24, 31, 0xFF5A3A20);
  t.FillRect(9, 6, 22, 31, 0xFF1A120C);
}

void Stairs(PaintContext& c) {
  Image& t = c.tile;
  bool down = c.Arg(0, "down") == "down";
  for (int step = 0; step < 5; ++step) {
    int y0 = 3 + step * 5;
    // Brightness per step, from the top: going down it falls from 1.0 to 0.44, going up it rises
    // from 0.5 to 0.98.
    double f = down ? 1.0 - step * 0.14 : 0.5 + step * 0.12;
    t.FillRect(4, y0, 27, y0 + 4, Shade(0xFFB0B0B8, f));
    t.FillRect(4, y0, 27, y0, Shade(0xFFD0D0D8, f));
  }
}

void Rug(PaintContext& c) {
  // Three nested rectangles. As a ground painter it gets no outline, and the floor painted before
  // it remains visible around the edge.
  c.tile.FillRect(3, 6, 28, 25, 0xFF8A3A5A);
  c.tile.FillRect(5, 8, 26, 23, 0xFFC05A7A);
  c.tile.FillRect(8, 11, 23, 20, 0xFF8A3A5A);
}

void Torch(PaintContext& c) {
  Image& t = c.tile;
  // Leaves most of the tile clear, so it is meant to follow a wall layer in the recipe.
  t.FillRect(15, 14, 16, 22, 0xFF5A3A20);
  t.FillRect(13, 12, 18, 14, 0xFF505058);
  t.FillEllipse(15.5, 9, 3, 4.5, 0xFFF08020);
  t.FillEllipse(15.5, 10, 1.5, 2.5, 0xFFFFE070);
}

void Bridge(PaintContext& c) {
  Image& t = c.tile;
  bool vertical = c.Arg(0, "h") == "v";
  for (int i = 0; i < kTile; ++i)
    for (int j = 4; j < 28; ++j) {
      // Works in bridge coordinates, along and across, and swaps them when writing the pixel. Rows
      // 0..3 and 28..31 across are left clear, so the water or ground below stays visible on both
      // sides.
      int along = i, across = j;
      // The last pixel of each 8 is a gap between planks; with 32 pixels to a tile the rhythm
      // continues on the next one.
      Color col = (along % 8 == 7) ? 0xFF7A5028 : 0xFFB8844A;
      // The dark edge beams replace the plank colour, gaps included.
      if (across == 4 || across == 27) col = 0xFF5A3A1C;
      if (vertical) {
        t.Set(across, along, col);
      } else {
        t.Set(along, across, col);
      }
    }
}

// The snow of the mountain pass.

void Snow(PaintContext& c) {
  // Both variants get drifts; "b" adds the four footprints, placed left and right in turn at x = 9
  // and 19, 8 rows apart, so a column of such tiles continues the trail.
  bool alt = c.Arg(0, "") == "b";
  // A shade of blue under the white, so that the falling flakes still show against it.
  c.tile.Fill(0xFFD6DEEA);
  Speckle(c.tile, c.rng, 50, 0xFFC8D2E0, 0xFFE6ECF4);
  // Soft drifts, or a line of footprints on the second pattern.
  for (int i = 0; i < 3; ++i) {
    int x = c.rng.Below(24) + 2, y = c.rng.Below(26) + 3;
    c.tile.FillRect(x, y, x + 5, y, 0xFFBECADA);
  }
  if (alt)
    for (int i = 0; i < 4; ++i) c.tile.FillEllipse(9 + (i % 2) * 10, 4 + i * 8, 2, 1.5, 0xFFB0BED0);
}

void SnowPath(PaintContext& c) {
  c.tile.Fill(0xFFB8B0A4);
  // Trodden ground with lighter speckles; the short bright strokes added afterwards are remains of
  // snow.
  Speckle(c.tile, c.rng, 60, 0xFFA49C90, 0xFFD4D0CC);
  for (int i = 0; i < 5; ++i) {
    int x = c.rng.Below(28) + 2, y = c.rng.Below(28) + 2;
    c.tile.FillRect(x, y, x + 2, y, 0xFFF0F4F8);
  }
}

void SnowPine(PaintContext& c) {
  Pine(c);
  Image& t = c.tile;
  // Snow lies on the upper side of each layer of boughs.
  for (int layer = 0; layer < 3; ++layer) {
    // Uses the layer tops and widths of Pine but covers just the first four rows of each layer,
    // with the topmost row in pure white.
    int top = 3 + layer * 6;
    for (int y = top; y <= top + 3; ++y) {
      int half = 2 + (y - top) * (5 + layer * 2) / 10;
      // Stops one pixel short on the right, so a little green shows on the shaded side.
      t.FillRect(16 - half, y, 15 + half - 1, y, y == top ? 0xFFFFFFFF : 0xFFE8EEF6);
    }
  }
}

void SnowRock(PaintContext& c) {
  Rock(c);
  // The cap lies above the centre of the rock and sticks out past its top, as piled snow would;
  // the smaller white ellipse is its brightest part.
  c.tile.FillEllipse(15, 13, 9, 3.5, 0xFFF4F8FC);
  c.tile.FillEllipse(13, 12, 4, 1.5, 0xFFFFFFFF);
}

// A broken step in the rock face: too high to climb, low enough for a ladder.
void Ledge(PaintContext& c) {
  Image& t = c.tile;
  // Rows 0..9 stay clear, so the upper ground of the layer below shows behind the edge. Snow
  // covers the brow in rows 10..13 and the cracks start beneath it.
  t.FillRect(0, 10, 31, 31, 0xFF8A7A6A);
  t.FillRect(0, 10, 31, 13, 0xFFF0F4F8);
  for (int x = 0; x < 32; x += 7) t.Line(x + 2, 14, x + 4, 30, 0xFF62564A);
  // The darker foot is painted after the cracks and cuts them off at row 26.
  t.FillRect(0, 26, 31, 31, 0xFF746658);
  t.FillRect(10, 18, 18, 22, 0xFFA09080);
}

void SnowCliff(PaintContext& c) {
  c.tile.Fill(0xFF7E7A80);
  for (int i = 0; i < 6; ++i) {
    // Starts no higher than y = 6, below the solid snow edge that is added at the end.
    int x = c.rng.Below(28) + 2, y = c.rng.Below(22) + 6;
    c.tile.Line(x, y, x + c.rng.Below(7) - 3, y + 4 + c.rng.Below(5), 0xFF5A5660);
  }
  Speckle(c.tile, c.rng, 24, 0xFF6E6A72, 0xFF9A969E);
  c.tile.FillRect(0, 0, 31, 3, 0xFFF4F8FC);
  // Icicles hang from the snow edge every 5 pixels and end at y = 5, 6 or 7.
  for (int x = 0; x < 32; x += 5) c.tile.FillRect(x, 4, x + 1, 5 + c.rng.Below(3), 0xFFE4EAF2);
}

// The old mine under the pass: moss on the rock, rails, and the sluice's works.

void CaveFloor(PaintContext& c) {
  c.tile.Fill(0xFF5A5248);
  Speckle(c.tile, c.rng, 70, 0xFF4A443C, 0xFF6C6458);
  for (int i = 0; i < 4; ++i) {
    int x = c.rng.Below(26) + 2, y = c.rng.Below(26) + 2;
    // Each patch of moss has one bright pixel up and to the left of its centre. Centres stay
    // within 2..27, so the patches keep clear of the far edges.
    c.tile.FillEllipse(x, y, 2.5, 1.5, 0xFF4E7A3A);
    c.tile.Set(x - 1, y - 1, 0xFF6A9A4C);
  }
}

void CaveWall(PaintContext& c) {
  c.tile.Fill(0xFF3A342E);
  for (int i = 0; i < 7; ++i) {
    int x = c.rng.Below(28) + 2, y = c.rng.Below(24) + 4;
    // Cracks lean up to 3 pixels to either side and are painted before the speckles and the moss,
    // which may cover them.
    c.tile.Line(x, y, x + c.rng.Below(7) - 3, y + 3 + c.rng.Below(4), 0xFF26221E);
  }
  Speckle(c.tile, c.rng, 30, 0xFF2E2A24, 0xFF4A443C);
  // Moss hangs from the top of the rock.
  for (int x = 0; x < 32; x += 3) c.tile.FillRect(x, 0, x + 1, 1 + c.rng.Below(5), 0xFF4E7A3A);
}

void Rails(PaintContext& c) {
  // Sleepers lie 8 rows apart, at 2, 10, 18 and 26, so the spacing holds from one tile to the
  // next. The rails run the full height and go over them.
  for (int y = 2; y < 32; y += 8) c.tile.FillRect(6, y, 25, y + 2, 0xFF6A4A2A);
  c.tile.FillRect(9, 0, 10, 31, 0xFF9A9AA4);
  c.tile.FillRect(21, 0, 22, 31, 0xFF9A9AA4);
}

void Plate(PaintContext& c) {
  Image& t = c.tile;
  t.FillRect(5, 5, 26, 26, 0xFF6E7078);
  t.FillRect(5, 5, 26, 6, 0xFF9A9CA4);
  t.FillRect(5, 25, 26, 26, 0xFF4A4C54);
  // A 2×2 rivet in each corner; the pairs name its lower right pixel.
  for (auto [x, y] : {std::pair{8, 8}, {23, 8}, {8, 23}, {23, 23}}) t.FillRect(x - 1, y - 1, x, y, 0xFFB0B2BA);
}

void Sluice(PaintContext& c) {
  Image& t = c.tile;
  t.FillRect(0, 0, 4, 31, 0xFF5A4028);
  t.FillRect(27, 0, 31, 31, 0xFF5A4028);
  // The side posts are common to both states. Closed, planks fill the opening with a bar down the
  // middle; open, rows 4..31 between the posts stay clear and show the layer below.
  if (c.Arg(0, "closed") == "closed") {
    for (int y = 2; y < 30; y += 6) {
      t.FillRect(5, y, 26, y + 4, 0xFF8A6238);
      t.FillRect(5, y + 4, 26, y + 4, 0xFF5A4028);
    }
    t.FillRect(14, 2, 17, 29, 0xFF6A6C74);
  } else {
    t.FillRect(5, 0, 26, 3, 0xFF8A6238);  // the raised gate under the lintel
  }
}

// A tide pool on the sand: shallow sea water left in a hollow, ringed by wet sand and pebbles;
// frozen, the same hollow holds pale ice with white cracks that can be walked over.
void PoolHollow(PaintContext& c, Color inner, Color rim) {
  Sand(c);
  for (int y = 0; y < kTile; ++y)
    for (int x = 0; x < kTile; ++x) {
      // Squared distance from the centre of an ellipse, 1.0 on its border. On the middle row x =
      // 28 gives about 0.70, which is inner colour, x = 29 gives 0.81, which is rim, and x = 31
      // exceeds 1 and leaves the sand.
      double dx = (x - 15.5) / 15.0, dy = (y - 15.5) / 13.0, r = dx * dx + dy * dy;
      if (r < 0.72) c.tile.Set(x, y, inner);
      else if (r < 1.0) c.tile.Set(x, y, rim);
    }
}
void TidePool(PaintContext& c) {
  PoolHollow(c, 0xFF4C90D8, 0xFFB8A880);
  for (int i = 0; i < 4; ++i) {
    // Glints start at 9..22 and are 4 pixels long, so they stay inside the water and off the rim.
    int x = 9 + c.rng.Below(14), y = 9 + c.rng.Below(14);
    c.tile.FillRect(x, y, x + 3, y, 0xFFA8D4F8);
  }
}
void Ice(PaintContext& c) {
  PoolHollow(c, 0xFFCCE6F8, 0xFFB8A880);
  for (int k = 0; k < 3; ++k) {
    int x = 8 + c.rng.Below(16), y = 8 + c.rng.Below(16);
    // Each crack is steeper than the one before: over its six pixels the first drops 1 row, the
    // second 3 and the third 5.
    for (int i = 0; i < 6; ++i) c.tile.Set(std::min(31, x + i), std::min(31, y + (i * (k + 1)) / 3), 0xFFFFFFFF);
  }
}

// The lighthouse: sea water in the cellar frozen flat; a bronze gallery lamp on its stand and
// the great lantern (a lens in a brass cage), each dark or burning.
void SeaIce(PaintContext& c) {
  // The same kind of cracks as on Ice, one pixel longer, but the ice covers the whole tile instead
  // of a hollow, so cells join into a sheet.
  c.tile.Fill(0xFFC4E0F4);
  Speckle(c.tile, c.rng, 30, 0xFFB0D0EC, 0xFFE4F2FC);
  for (int k = 0; k < 3; ++k) {
    int x = 4 + c.rng.Below(22), y = 4 + c.rng.Below(22);
    for (int i = 0; i < 7; ++i) c.tile.Set(std::min(31, x + i), std::min(31, y + (i * (k + 1)) / 3), 0xFFFFFFFF);
  }
}

void Lamp(PaintContext& c) {
  Image& t = c.tile;
  // Foot, stem and bowl are the same in both states, so lighting a lamp changes just the mouth of
  // the bowl and what stands above it.
  bool lit = c.Arg(0, "dark") == "lit";
  t.FillRect(11, 26, 20, 28, 0xFF6A4A24);                 // foot
  t.FillRect(15, 14, 16, 26, 0xFF8A6A34);                 // stem
  t.FillEllipse(15.5, 13, 7, 3, 0xFFB08838);              // bowl
  t.FillEllipse(15.5, 12, 5, 1.5, lit ? 0xFF6A4A24 : 0xFF3A2A18);
  if (lit) {
    t.FillEllipse(15.5, 7, 3.5, 5, 0xFFF08020);
    t.FillEllipse(15.5, 8, 1.8, 3, 0xFFFFE070);
  } else {
    t.FillRect(15, 9, 16, 11, 0xFF303030);                // a cold wick
  }
}

void Lantern(PaintContext& c) {
  Image& t = c.tile;
  bool lit = c.Arg(0, "dark") == "lit";
  t.FillRect(6, 26, 25, 29, 0xFF6A5030);                  // base
  t.FillRect(8, 4, 23, 25, 0xFF8A6A30);                   // brass cage
  // The lens replaces the middle of the cage rectangle, and the bars are then drawn across it
  // again. Flame or glint come last and so lie in front of the bars.
  t.FillRect(10, 6, 21, 23, lit ? 0xFFFFE890 : 0xFF4A5A6A);  // the lens
  for (int x = 12; x <= 19; x += 7) t.FillRect(x, 6, x, 23, 0xFF8A6A30);
  t.FillRect(10, 14, 21, 14, 0xFF8A6A30);
  t.FillRect(7, 2, 24, 4, 0xFF5A4020);                    // cap
  if (lit) {
    t.FillEllipse(15.5, 15, 3, 5, 0xFFF8A030);
    t.FillEllipse(15.5, 16, 1.5, 3, 0xFFFFFFE0);
  } else {
    t.FillRect(13, 9, 14, 12, 0xFF7A8A9A);                // a glint on the cold glass
  }
}

// The grotto under the lighthouse: blue-grey wet rock with puddles, the sand the tide leaves,
// the barnacled rock of its walls, the daylight of the sea cave's mouth, and sea water pouring
// down a crack in the wall (the streaks fall 8 pixels a frame, so the four frames loop).
void WetRock(PaintContext& c) {
  c.tile.Fill(0xFF56646C);
  Speckle(c.tile, c.rng, 60, 0xFF4A5860, 0xFF66747C);
  for (int k = 0; k < 2; ++k) {
    // Held as double for the ellipse but whole in value, so the casts for the highlight pixel lose
    // nothing.
    double x = 6 + c.rng.Below(20), y = 6 + c.rng.Below(20);
    c.tile.FillEllipse(x, y, 3.5, 2, 0xFF3E6A84);
    c.tile.Set(int(x) - 1, int(y) - 1, 0xFF8AB4CC);
  }
}

void WetSand(PaintContext& c) {
  // The short blue-grey strokes are water left standing; they are 4 pixels long and end at x = 30
  // at the latest.
  c.tile.Fill(0xFFA8987A);
  Speckle(c.tile, c.rng, 50, 0xFF96866A, 0xFFBAAA8C);
  for (int k = 0; k < 3; ++k) {
    int x = 3 + c.rng.Below(24), y = 3 + c.rng.Below(26);
    c.tile.FillRect(x, y, x + 3, y, 0xFF7A9AA8);
  }
}

void SeaRock(PaintContext& c) {
  c.tile.Fill(0xFF34424A);
  for (int y = 0; y < kTile; y += 8) c.tile.FillRect(0, y + c.rng.Below(3), 31, y + 4, 0xFF2C3840);  // strata
  Speckle(c.tile, c.rng, 70, 0xFF26323A, 0xFF44525A);
  // One cluster of three barnacles, 2 pixels apart and stepping down and up again, each a small
  // pale disc with a dark centre.
  int x = 4 + c.rng.Below(22), y = 4 + c.rng.Below(22);
  for (int k = 0; k < 3; ++k) {
    c.tile.FillCircle(x + k * 2, y + (k % 2) * 2, 1.3, 0xFF8A8474);
    c.tile.Set(x + k * 2, y + (k % 2) * 2, 0xFF4A463E);
  }
}

void SeaMouth(PaintContext& c) {
  for (int y = 0; y < kTile; ++y)
    for (int x = 0; x < kTile; ++x) c.tile.Set(x, y, Mix(0xFF56646C, 0xFFF4F0D8, x / 31.0));
  // The gradient starts from the fill colour of WetRock at the left edge, so the tile fits to the
  // right of that floor. Sea and sand are laid over its bright end.
  c.tile.FillRect(20, 20, 31, 23, 0xFF7AB8E0);
  c.tile.FillRect(24, 24, 31, 31, 0xFFE0D4B0);
}

void Cascade(PaintContext& c) {
  Image& t = c.tile;
  t.FillRect(6, 0, 25, 31, 0xFF4C88C8);
  // Fixed seed for the same reason as in WaterBase: the streaks must be the same ones in each
  // frame for the fall to flow.
  Rng streaks(91);
  for (int i = 0; i < 9; ++i) {
    int x = 7 + streaks.Below(18), y = streaks.Below(32), len = 5 + streaks.Below(6);
    // Rows wrap at the bottom edge, so a streak leaving the tile enters again at the top.
    for (int k = 0; k < len; ++k) t.Set(x, (y + k + c.frame * 8) % kTile, 0xFFDCEEFC);
  }
  // Foam at the foot, painted last so the streaks vanish into it.
  t.FillEllipse(15.5, 30, 11, 2.5, 0xFFF4FAFF);
}

// The old fort on the cape: worn flagstones (weeds in the cracks for "b"), crumbling walls
// stained by the sea air, and the works of its gates; below it the damp shadow corridor.
void FortFloor(PaintContext& c) {
  Image& t = c.tile;
  t.Fill(0xFF8A8478);
  for (int by = 0; by < 2; ++by)
    for (int bx = 0; bx < 2; ++bx) {
      // The lower row of flagstones is shifted by half a stone, like brickwork.
      int x0 = bx * 16 + (by ? 8 : 0), y0 = by * 16;
      for (int k = 0; k < 2; ++k) {
        // Draws both side edges of a stone, wrapped round the tile: the stone at x0 = 24 has its
        // edges at 24 and 39 % 32 = 7.
        int x = (x0 + k * 15) % 32;
        t.FillRect(x, y0, x, y0 + 15, 0xFF6A645A);
      }
      t.FillRect(0, y0 + 15, 31, y0 + 15, 0xFF6A645A);
      t.FillRect(0, y0, 31, y0, 0xFF9C968A);
    }
  Speckle(t, c.rng, 40, 0xFF7C766A, 0xFF989286);
  // A crack or two across the stones.
  int x = 4 + c.rng.Below(22), y = 3 + c.rng.Below(20);
  t.Line(x, y, x + 4, y + 3, 0xFF5A544C);
  t.Line(x + 4, y + 3, x + 3, y + 7, 0xFF5A544C);
  if (c.Arg(0, "") == "b")
    for (int i = 0; i < 5; ++i) {
      // Roots the weeds in the horizontal joints: i = 0 gives row 15 and i = 1 gives row 31, with
      // the last two one row higher.
      int gx = c.rng.Below(28) + 2, gy = (i % 2) * 16 + 14 + (i > 2 ? 0 : 1);
      t.Line(gx, gy, gx - 1, gy - 3, 0xFF5A7A3A);
      t.Line(gx + 1, gy, gx + 2, gy - 2, 0xFF6A8A44);
    }
}

void FortWall(PaintContext& c) {
  Bricks(c.tile, 0xFF5A5650, 0xFF33312E, 8, 16);
  Speckle(c.tile, c.rng, 24, 0xFF4C4944, 0xFF6C6760);
  // Salt stains running down and a broken corner.
  for (int i = 0; i < 3; ++i) {
    // Each stain starts at the top edge and runs down to a random row from 6 to 19.
    int x = c.rng.Below(28) + 2;
    c.tile.FillRect(x, 0, x, 6 + c.rng.Below(14), 0xFF8A8E86);
  }
  // About half of the cells lose their upper right corner, which breaks up the repetition in a
  // long wall.
  if (c.rng.Below(2)) c.tile.FillRect(26, 0, 31, 4, 0xFF3A3734);
}

void HallFloor(PaintContext& c) {
  Image& t = c.tile;
  t.Fill(0xFF4A4E58);
  for (int by = 0; by < 2; ++by) {
    t.FillRect(0, by * 16 + 15, 31, by * 16 + 15, 0xFF363A42);
    // The upright joint is at x = 24 in the upper row and x = 8 in the lower, so the slabs are
    // staggered.
    t.FillRect(by ? 8 : 24, by * 16, by ? 8 : 24, by * 16 + 15, 0xFF363A42);
  }
  Speckle(t, c.rng, 36, 0xFF40444E, 0xFF565A66);
  // Damp patches.
  for (int i = 0; i < 2; ++i) t.FillEllipse(6 + c.rng.Below(20), 6 + c.rng.Below(20), 3, 1.5, 0xFF3E4A56);
}

void HallWall(PaintContext& c) {
  Bricks(c.tile, 0xFF2E3038, 0xFF18191E, 8, 16);
  Speckle(c.tile, c.rng, 20, 0xFF26282E, 0xFF3C3E48);
  for (int i = 0; i < 2; ++i) {
    // Unlike the stains of FortWall, these streaks start a few rows down and run to the bottom
    // edge.
    int x = c.rng.Below(28) + 2;
    c.tile.FillRect(x, 4 + c.rng.Below(6), x, 31, 0xFF4A5A6A);  // water seeping down
  }
}

// An iron grate in a stone frame: down it fills the opening, up only its teeth show.
void Portcullis(PaintContext& c) {
  Image& t = c.tile;
  t.FillRect(0, 0, 3, 31, 0xFF5A5650);
  t.FillRect(28, 0, 31, 31, 0xFF5A5650);
  t.FillRect(0, 0, 31, 3, 0xFF5A5650);
  const Color iron = 0xFF3A3A40, glint = 0xFF6A6A74;
  // The last row of the bars: 31 closes the opening, 7 leaves the teeth below the lintel.
  int bottom = c.Arg(0, "closed") == "closed" ? 31 : 7;
  for (int x = 6; x < 28; x += 5) {
    t.FillRect(x, 4, x + 1, bottom, iron);
    t.Set(x, 5, glint);
    t.FillRect(x, bottom, x + 1, bottom, 0xFF26262A);
  }
  // Crossbars at 8, 15, 22 and 29. With bottom at 7 the loop does not run, so the raised grate has
  // none.
  for (int y = 8; y < bottom; y += 7) t.FillRect(4, y, 27, y + 1, iron);
}

void Winch(PaintContext& c) {
  Image& t = c.tile;
  t.FillRect(5, 10, 7, 27, 0xFF5A3A20);   // the posts
  t.FillRect(24, 10, 26, 27, 0xFF5A3A20);
  // Painted after the posts, which it overlaps; the windings, the crank and the hanging rope
  // follow so that they lie in front.
  t.FillEllipse(16, 17, 9, 6, 0xFF8A6238);  // the drum, wound with rope
  for (int x = 9; x < 24; x += 3) t.Line(x, 12, x + 1, 22, 0xFFC8B070);
  t.Line(26, 17, 30, 11, 0xFF505058);      // the crank
  t.FillRect(29, 9, 31, 11, 0xFF505058);
  t.Line(16, 23, 16, 31, 0xFFC8B070);      // the rope down to the chain
}

// The black banner of the knights who hold the fort: black cloth, a grey tower on it.
void Banner(PaintContext& c) {
  Image& t = c.tile;
  t.FillRect(6, 2, 25, 3, 0xFF5A3A20);
  t.FillRect(8, 4, 23, 27, 0xFF18181C);
  for (int x = 8; x <= 23; ++x)
    if ((x / 2) % 2 == 0) t.FillRect(x, 27, x, 29, 0xFF18181C);
  // The tower goes on after the cloth. Single columns at x = 12, 14, 16 and 18 form its
  // battlements, and the gate is cut out in the cloth's own black.
  t.FillRect(13, 10, 18, 21, 0xFF8A8A92);
  for (int x = 12; x <= 19; x += 2) t.FillRect(x, 8, x, 9, 0xFF8A8A92);
  t.FillRect(15, 17, 16, 21, 0xFF18181C);
}

void Rubble(PaintContext& c) {
  Image& t = c.tile;
  const Color stone = 0xFF7A746A, dark = 0xFF5A544C, light = 0xFF9C968A;
  for (int i = 0; i < 7; ++i) {
    // Centres lie at y 12..25, so the heap fills the lower part of the tile. Later stones cover
    // earlier ones.
    int x = 6 + c.rng.Below(20), y = 12 + c.rng.Below(14);
    double rx = 3 + c.rng.Below(4), ry = 2 + c.rng.Below(3);
    t.FillEllipse(x, y, rx, ry, i % 2 ? stone : dark);
    // A light edge along the top of the stone, at its centre row less its own height radius.
    t.FillRect(x - 1, int(y - ry), x + 1, int(y - ry), light);
  }
}

// 最果ての地: bare slate scoured by the wind, pale streaks laid the way it once blew.
void WindRock(PaintContext& c) {
  PebbledGround(c, 0xFF6E7480, 60, 0xFF626874, 0xFF7A808C, c.Arg(0, "") == "b" ? 5 : 2, 0xFF545A64, 0xFF9098A4);
  for (int i = 0; i < 3; ++i) {
    int x = c.rng.Below(20), y = 4 + c.rng.Below(24);
    // Nine pixels that climb one row every 4 steps, 2 rows in total; every third pixel is darker,
    // which makes the streak look broken. With y at least 4 it stays on the tile.
    for (int k = 0; k < 9; ++k) c.tile.Set(x + k, y - k / 4, k % 3 ? 0xFFA8B0BC : 0xFF8A92A0);
  }
}

// 時の狭間: slabs of dim violet stone floating over nothing, light seeping at their seams;
// the seams brighten and fade with the animation frame.
void Rift(PaintContext& c) {
  Image& t = c.tile;
  t.Fill(0xFF2A2444);
  Speckle(t, c.rng, 50, 0xFF241E3C, 0xFF342C52);
  // Blends by 0, 1/3, 2/3 and 1 over frames 0 to 3. In a cell outside the animated rows the frame
  // is 0, so the seam keeps its dimmest colour.
  const Color seam = Mix(0xFF6A58B0, 0xFFC8B8FF, (c.frame % 4) / 3.0);
  // Seams run along the top and left edges; the tiles to the right and below supply the other two
  // sides.
  t.FillRect(0, 0, 31, 0, seam);
  t.FillRect(0, 0, 0, 31, seam);
  t.FillRect(1, 1, 30, 1, 0xFF3C3462);
  for (int i = 0; i < 3; ++i) t.Set(2 + c.rng.Below(28), 2 + c.rng.Below(28), 0xFFE0D8FF);
}

// A stone arch over a rift of violet light: the way into 時の狭間.
void RiftGate(PaintContext& c) {
  Image& t = c.tile;
  // The arch is a rectangle with an ellipse on top, and the opening is the same pair drawn smaller
  // and darker. The light is two nested ellipses inside it.
  t.FillRect(4, 4, 27, 29, 0xFF7A7886);
  t.FillEllipse(15.5, 8, 11.5, 5, 0xFF7A7886);
  t.FillRect(8, 9, 23, 29, 0xFF2A1E4A);
  t.FillEllipse(15.5, 10, 7.5, 4, 0xFF2A1E4A);
  t.FillEllipse(15.5, 19, 5, 8, 0xFF6A4AC0);
  t.FillEllipse(15.5, 19, 2.5, 5, 0xFFD0C0FF);
  t.FillRect(4, 4, 5, 29, 0xFF9A98A6);
}

// A grey checkerboard of 8-pixel squares that DrawTiles puts on each cell no recipe line mentions,
// so such cells are easy to spot.
void Placeholder(PaintContext& c) {
  for (int y = 0; y < kTile; ++y)
    for (int x = 0; x < kTile; ++x) c.tile.Set(x, y, ((x / 8 + y / 8) % 2) ? 0xFF202020 : 0xFF606060);
}

// Maps the names used in recipes to their painters. The table is built on the first call and then
// kept for the whole run, which lets Layer hold plain pointers to its entries.
const std::map<std::string, PainterInfo>& Painters() {
  static const std::map<std::string, PainterInfo> painters = {
      {"grass", {Grass, false, {{"a", "b"}}}},
      {"flowers", {Flowers, false, {}}},
      {"tallgrass", {TallGrass, false, {}}},
      {"path", {Path, false, {{"a", "b"}}}},
      {"sand", {Sand, false, {}}},
      {"ash", {Ash, false, {{"a", "b"}}}},
      {"drygrass", {DryGrass, false, {}}},
      {"moss", {Moss, false, {}}},
      {"cobble", {Cobble, false, {}}},
      {"woodfloor", {WoodFloor, false, {}}},
      {"stonefloor", {StoneFloor, false, {}}},
      {"carpet", {Carpet, false, {{"red", "blue"}}}},
      {"water", {Water, false, {}}},
      {"tidepool", {TidePool, false, {}}},
      {"ice", {Ice, false, {}}},
      {"deepwater", {DeepWater, false, {}}},
      {"shore", {Shore, false, {{"n", "s", "e", "w"}}}},
      {"stonewall", {StoneWall, false, {}}},
      {"brickwall", {BrickWall, false, {}}},
      {"plaster", {Plaster, false, {}}},
      {"woodwall", {WoodWall, false, {}}},
      {"roof", {Roof, false, {{"red", "blue", "green"}, {"top", "mid", "bottom"}}}},
      {"counter", {Counter, false, {}}},
      {"cliff", {Cliff, false, {}}},
      {"void", {Void, false, {}}},
      {"unused", {Placeholder, false, {}}},
      {"tree", {Tree, true, {}}},
      {"pine", {Pine, true, {}}},
      {"bush", {Bush, true, {}}},
      {"rock", {Rock, true, {}}},
      {"stump", {Stump, true, {}}},
      {"deadtree", {DeadTree, true, {}}},
      {"bramble", {Bramble, true, {}}},
      {"bonfire", {Bonfire, true, {}}},
      {"fence", {Fence, true, {{"h", "v"}}}},
      {"chest", {Chest, true, {{"closed", "open"}}}},
      {"sign", {Sign, true, {}}},
      {"well", {Well, true, {}}},
      {"statue", {Statue, true, {}}},
      {"barrel", {Barrel, true, {}}},
      {"crate", {Crate, true, {}}},
      {"pot", {Pot, true, {}}},
      {"bookshelf", {Bookshelf, false, {}}},
      {"table", {Table, true, {}}},
      {"bed", {Bed, true, {}}},
      {"mountain", {Mountain, true, {}}},
      {"window", {Window, true, {}}},
      {"door", {Door, true, {}}},
      {"doorway", {Doorway, true, {}}},
      {"stairs", {Stairs, true, {{"down", "up"}}}},
      {"rug", {Rug, false, {}}},
      {"torch", {Torch, true, {}}},
      {"bridge", {Bridge, true, {{"h", "v"}}}},
      {"snow", {Snow, false, {{"a", "b"}}}},
      {"snowpath", {SnowPath, false, {}}},
      {"snowcliff", {SnowCliff, false, {}}},
      {"snowpine", {SnowPine, true, {}}},
      {"snowrock", {SnowRock, true, {}}},
      {"ledge", {Ledge, true, {}}},
      {"cavefloor", {CaveFloor, false, {}}},
      {"cavewall", {CaveWall, false, {}}},
      {"rails", {Rails, true, {}}},
      {"plate", {Plate, true, {}}},
      {"sluice", {Sluice, true, {{"closed", "open"}}}},
      {"seaice", {SeaIce, false, {}}},
      {"lamp", {Lamp, true, {{"dark", "lit"}}}},
      {"lantern", {Lantern, true, {{"dark", "lit"}}}},
      {"wetrock", {WetRock, false, {}}},
      {"wetsand", {WetSand, false, {}}},
      {"searock", {SeaRock, false, {}}},
      {"seamouth", {SeaMouth, false, {}}},
      {"cascade", {Cascade, true, {}}},
      {"fortfloor", {FortFloor, false, {{"a", "b"}}}},
      {"fortwall", {FortWall, false, {}}},
      {"hallfloor", {HallFloor, false, {}}},
      {"hallwall", {HallWall, false, {}}},
      {"portcullis", {Portcullis, true, {{"closed", "open"}}}},
      {"winch", {Winch, true, {}}},
      {"banner", {Banner, true, {}}},
      {"rubble", {Rubble, true, {}}},
      {"windrock", {WindRock, false, {{"a", "b"}}}},
      {"rift", {Rift, false, {}}},
      {"riftgate", {RiftGate, true, {}}},
  };
  return painters;
}

// Keeps empty pieces and returns at least one piece even for an empty string, so callers may read
// element 0 without a check. "a++b" gives "a", "" and "b".
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t at = s.find(sep, start);
    parts.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

// One parsed step of a recipe. info points into the static table of Painters, while the arguments
// are the layer's own copy.
struct Layer {
  const PainterInfo* info;
  std::vector<std::string> args;
};

// Parses text such as "grass:b+fence:v" into layers, where the leftmost is painted first. Missing
// arguments are allowed, since painters supply fallbacks. On an error, layers found before it stay
// in the output, so the caller has to discard them.
bool ParseRecipe(const RecipeLine& line, const std::string& text, std::vector<Layer>* layers, std::string* error) {
  for (const std::string& part : Split(text, '+')) {
    std::vector<std::string> pieces = Split(part, ':');
    auto it = Painters().find(pieces[0]);
    if (it == Painters().end()) {
      *error = line.Where() + ": no painter named \"" + pieces[0] + "\"";
      return false;
    }
    Layer layer{&it->second, std::vector<std::string>(pieces.begin() + 1, pieces.end())};
    // Must precede the loop below, which uses the argument's position as an index into
    // allowedArgs.
    if (layer.args.size() > it->second.allowedArgs.size()) {
      *error = line.Where() + ": \"" + part + "\" has too many arguments";
      return false;
    }
    for (size_t i = 0; i < layer.args.size(); ++i) {
      const auto& allowed = it->second.allowedArgs[i];
      bool found = false;
      for (const auto& a : allowed) found = found || a == layer.args[i];
      if (!found) {
        *error = line.Where() + ": \"" + layer.args[i] + "\" is not an argument of " + pieces[0];
        return false;
      }
    }
    layers->push_back(layer);
  }
  return true;
}

// Starts from opaque black and applies the layers in order, so a recipe without a ground layer
// shows its objects on black.
Image PaintTile(const std::vector<Layer>& layers, int cell, int frame) {
  Image tile(kTile, kTile, 0xFF000000);
  for (size_t i = 0; i < layers.size(); ++i) {
    // Seeded by cell and layer, not frame: animation frames differ only where a painter animates.
    Rng rng(uint64_t(cell) * 131 + i * 7 + 1);
    if (layers[i].info->object) {
      // Outlining has to happen on a layer of its own: on the finished tile there would be no
      // clear area left to tell where the object ends.
      Image layer(kTile, kTile);
      PaintContext ctx{layer, layers[i].args, frame, rng};
      layers[i].info->paint(ctx);
      layer.Outline(kObjectOutline);
      tile.Paste(layer, 0, 0);
    } else {
      PaintContext ctx{tile, layers[i].args, frame, rng};
      layers[i].info->paint(ctx);
    }
  }
  return tile;
}

}  // namespace

// Reads the recipe, paints 1024 cells onto four sheets and appends one bitmap per sheet to files.
// Any error returns before that last step, so files is then unchanged.
bool DrawTiles(const std::string& recipePath, std::vector<OutputFile>* files, std::string* error) {
  std::vector<RecipeLine> lines;
  if (!ReadRecipeFile(recipePath, &lines, error)) return false;
  std::vector<Image> sheets(4, Image(4 * kTile, 64 * kTile));
  std::set<int> painted;
  // at() throws if the table has no such entry, so the name "unused" must stay in Painters.
  const std::vector<Layer> unused = {{&Painters().at("unused"), {}}};
  auto place = [&](int cell, const std::vector<Layer>& layers) {
    // Cells count through the sheets, 256 to each, four to a row. Cell 701 is sheet 2, t = 189,
    // which is column 1 and row 47, so it lands at pixel (32, 1504).
    int sheet = cell / 256, t = cell % 256;
    // Tiles 240..255 of a sheet animate over the four columns of their row.
    int frame = t >= 240 ? t % 4 : 0;
    sheets[sheet].Paste(PaintTile(layers, cell, frame), (t % 4) * kTile, (t / 4) * kTile);
  };
  for (const RecipeLine& line : lines) {
    if (line.words.size() < 2 || line.words.size() > 3) {
      *error = line.Where() + ": expected CELL RECIPE [\"what it shows\"]";
      return false;
    }
    int first = 0, last = 0;
    // A single number gives one piece, so range[0] and range.back() are the same and first equals
    // last.
    std::vector<std::string> range = Split(line.words[0], '-');
    if (range.size() > 2 || !ParseInt(range[0], &first) || !ParseInt(range.back(), &last) || first < 0 ||
        last > 1023 || first > last) {
      *error = line.Where() + ": \"" + line.words[0] + "\" is not a cell value 0..1023 or a range A-B";
      return false;
    }
    // An animated row is one picture in four frames: a line paints all of it or none.
    for (int cell = first; cell <= last; ++cell)
      if (cell % 256 >= 240 && ((cell == first && cell % 4 != 0) || (cell == last && cell % 4 != 3))) {
        *error = line.Where() + ": cells " + std::to_string(cell - cell % 4) + "-" + std::to_string(cell - cell % 4 + 3) +
                 " animate together; paint the whole row";
        return false;
      }
    std::vector<Layer> layers;
    if (!ParseRecipe(line, line.words[1], &layers, error)) return false;
    for (int cell = first; cell <= last; ++cell) {
      // insert reports whether the cell was new, which catches overlaps between lines as well as
      // repeats.
      if (!painted.insert(cell).second) {
        *error = line.Where() + ": cell " + std::to_string(cell) + " is painted twice";
        return false;
      }
      place(cell, layers);
    }
  }
  for (int cell = 0; cell < 1024; ++cell)
    if (!painted.count(cell)) place(cell, unused);
  // Sheet numbers in the file names start at 1, while the index starts at 0.
  for (int n = 0; n < 4; ++n) files->push_back(SurfaceFile("mapchip" + std::to_string(n + 1) + ".bmp", sheets[n]));
  return true;
}

}  // namespace art

// The generated pictures, read back the way the game reads them: sizes, cell layouts,
// the colour key on sprites and none on surfaces.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "framework/dx_system.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/surface.h"

namespace {

constexpr uint32_t kKey = 0xFF008080;

// The picture as the game sees it: decoded, with the key turned transparent for sprites.
plat::Surface Load(const std::string& path, bool keyed) {
  std::vector<uint8_t> bytes;
  plat::Surface s;
  EXPECT_TRUE(plat::ReadWholeFile(path.c_str(), bytes)) << path;
  EXPECT_TRUE(plat::DecodeBmp(bytes.data(), bytes.size(), &s)) << path;
  if (keyed) plat::ApplyColorKey(&s, kKey);
  return s;
}

uint32_t At(const plat::Surface& s, int x, int y) { return s.pixels[size_t(y) * s.width + x]; }
bool Opaque(const plat::Surface& s, int x, int y) { return (At(s, x, y) >> 24) != 0; }

int OpaqueCount(const plat::Surface& s, int x0, int y0, int w, int h) {
  int n = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) n += Opaque(s, x, y);
  return n;
}

bool SameRegion(const plat::Surface& s, int ax, int ay, int bx, int by, int w, int h, bool mirrored) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (At(s, ax + x, ay + y) != At(s, bx + (mirrored ? w - 1 - x : x), by + y)) return false;
  return true;
}

// A figure sheet: every used cell holds a figure whose outermost pixel ring is clear, so that
// nearest sampling of one cell never picks up its neighbour.
void ExpectFigureCells(const plat::Surface& s, int cell, int cols, int rows, const std::string& path) {
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const int x0 = c * cell, y0 = r * cell;
      EXPECT_GT(OpaqueCount(s, x0, y0, cell, cell), cell * cell / 8) << path << " cell " << c << "," << r;
      int ring = 0;
      for (int i = 0; i < cell; ++i)
        ring += Opaque(s, x0 + i, y0) + Opaque(s, x0 + i, y0 + cell - 1) + Opaque(s, x0, y0 + i) +
                Opaque(s, x0 + cell - 1, y0 + i);
      EXPECT_EQ(ring, 0) << path << " cell " << c << "," << r << " touches its border";
    }
}

struct PictureCase {
  const char* path;  // as the game names it
  int width, height;
  bool sprite;  // loaded as a texture with the key (else as a surface)
};

const PictureCase kPictures[] = {
    {"data\\mapchip1.bmp", 128, 2048, false},
    {"data\\mapchip2.bmp", 128, 2048, false},
    {"data\\mapchip3.bmp", 128, 2048, false},
    {"data\\mapchip4.bmp", 128, 2048, false},
    {"data\\background\\bg0.bmp", 640, 480, false},
    {"data\\background\\bg2.bmp", 640, 480, false},
    {"data\\battlefield\\battlefield00.bmp", 1280, 768, false},
    {"data\\character\\mapcharacter00m", 128, 128, true},
    {"data\\character\\mapcharacter00f", 128, 128, true},
    {"data\\character\\mapcharacter20", 128, 128, true},
    {"data\\character\\mapcharacter21", 128, 128, true},
    {"data\\battle\\battlecharacter000ma", 256, 256, true},
    {"data\\battle\\battlecharacter000mb", 256, 256, true},
    {"data\\battle\\battlecharacter000fa", 256, 256, true},
    {"data\\battle\\battlecharacter000fb", 256, 256, true},
    {"data\\battle\\battlecharacter101a", 256, 256, true},
    {"data\\battle\\battleobject00", 128, 128, true},
    {"data\\battle\\battleobject27", 64, 64, true},
    {"data\\character\\mapeffect000", 64, 64, true},
    {"data\\character\\fieldskill01", 128, 128, true},
    {"data\\cursor", 256, 256, true},
    {"data\\st", 128, 128, true},
};

TEST(ArtPictures, EveryPictureLoadsAtItsSizeWithTheKeyOnlyOnSprites) {
  for (const PictureCase& c : kPictures) {
    SCOPED_TRACE(c.path);
    int w = 0, h = 0;
    ASSERT_TRUE(gDx.GetBmpSize(c.path, &w, &h));
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
    plat::Surface s = Load(plat::HostPath(c.path), false);
    ASSERT_EQ(s.width, c.width);
    ASSERT_EQ(s.height, c.height);
    int keyed = 0;
    for (uint32_t p : s.pixels) keyed += p == kKey;
    if (!c.sprite) {
      EXPECT_EQ(keyed, 0) << "a surface has no colour key, so no pixel may look like it";
      continue;
    }
    EXPECT_EQ(At(s, 0, 0), kKey) << "sprite corners are transparent";
    EXPECT_GT(keyed, 0);
    EXPECT_LT(keyed, c.width * c.height);
    // Already a square power of two: the texture loader takes the file as it is.
    uint8_t* buffer = nullptr;
    int side = 0, sideH = 0, size = 0;
    ASSERT_TRUE(gDx.LoadBmpPow2(c.path, &buffer, &side, &sideH, &size));
    std::vector<uint8_t> file;
    ASSERT_TRUE(plat::ReadWholeFile(plat::HostPath(c.path).c_str(), file));
    EXPECT_EQ(side, c.width);
    EXPECT_EQ(sideH, c.width);
    ASSERT_EQ(size_t(size), file.size());
    EXPECT_TRUE(std::equal(file.begin(), file.end(), buffer));
    std::free(buffer);
  }
}

TEST(ArtPictures, FieldWalkersHaveFourFacingsAndTwoStepsEach) {
  for (const char* path : {"data/character/mapcharacter00m", "data/character/mapcharacter00f",
                           "data/character/mapcharacter20", "data/character/mapcharacter21"}) {
    SCOPED_TRACE(path);
    plat::Surface s = Load(path, true);
    ExpectFigureCells(s, 32, 4, 3, path);
    EXPECT_EQ(OpaqueCount(s, 0, 96, 128, 32), 0) << "nothing below the three rows";
    for (int dir = 0; dir < 4; ++dir) {
      EXPECT_FALSE(SameRegion(s, dir * 32, 0, dir * 32, 32, 32, 32, false)) << "step A moves, facing " << dir;
      EXPECT_FALSE(SameRegion(s, dir * 32, 32, dir * 32, 64, 32, 32, false)) << "the steps differ, facing " << dir;
      for (int other = dir + 1; other < 4; ++other)
        EXPECT_FALSE(SameRegion(s, dir * 32, 0, other * 32, 0, 32, 32, false)) << dir << " vs " << other;
    }
    // Facing right is facing left turned around.
    EXPECT_TRUE(SameRegion(s, 32, 0, 96, 0, 32, 32, true));
  }
  // The hero, the heroine and a townsperson are told apart at a glance.
  plat::Surface hero = Load("data/character/mapcharacter00m", true);
  plat::Surface heroine = Load("data/character/mapcharacter00f", true);
  plat::Surface towns = Load("data/character/mapcharacter20", true);
  int differ = 0, differTown = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      differ += At(hero, x, y) != At(heroine, x, y);
      differTown += At(hero, x, y) != At(towns, x, y);
    }
  EXPECT_GT(differ, 100);
  EXPECT_GT(differTown, 100);
}

TEST(ArtPictures, BattleSheetsHoldEveryPoseCell) {
  for (const char* base : {"data/battle/battlecharacter000m", "data/battle/battlecharacter000f",
                           "data/battle/battlecharacter101"}) {
    SCOPED_TRACE(base);
    plat::Surface a = Load(std::string(base) + "a", true);
    plat::Surface b = Load(std::string(base) + "b", true);
    ExpectFigureCells(a, 64, 4, 4, std::string(base) + "a");
    ExpectFigureCells(b, 64, 4, 4, std::string(base) + "b");
    // Walking frames 2 and 4 (rows 1 and 3) differ from the passing frame (row 2).
    for (int dir = 0; dir < 4; ++dir) {
      EXPECT_FALSE(SameRegion(a, dir * 64, 64, dir * 64, 128, 64, 64, false));
      EXPECT_FALSE(SameRegion(a, dir * 64, 192, dir * 64, 128, 64, 64, false));
    }
    // Each action pose faces left in one column and right in the next.
    for (int row = 0; row < 3; ++row)
      for (int col : {0, 2}) EXPECT_TRUE(SameRegion(b, col * 64, row * 64, (col + 1) * 64, row * 64, 64, 64, true));
    // The poses are not copies of one another.
    std::set<std::vector<uint32_t>> poses;
    for (int row = 0; row < 4; ++row)
      for (int col : {0, 2}) {
        std::vector<uint32_t> cell;
        for (int y = 0; y < 64; ++y)
          for (int x = 0; x < 64; ++x) cell.push_back(At(b, col * 64 + x, row * 64 + y));
        poses.insert(cell);
      }
    EXPECT_EQ(poses.size(), 8u);
  }
}

TEST(ArtPictures, CursorSheetHasEveryCellTheScreensCut) {
  plat::Surface s = Load("data/cursor", true);
  struct Cut {
    int x, y, w, h;
  };
  const Cut cuts[] = {{0, 0, 16, 16},   {16, 0, 16, 16},  {32, 0, 32, 10},  {65, 0, 30, 32},  {0, 16, 16, 16},
                      {16, 16, 15, 16}, {32, 16, 16, 16}, {48, 16, 16, 16}, {49, 33, 14, 14}, {49, 49, 14, 14},
                      {0, 32, 16, 32},  {16, 32, 16, 32}, {32, 32, 16, 32}};
  for (const Cut& c : cuts) EXPECT_GT(OpaqueCount(s, c.x, c.y, c.w, c.h), 12) << c.x << "," << c.y;
  for (int i = 0; i <= 16; ++i)
    EXPECT_GT(OpaqueCount(s, (i % 6) * 16, (i / 6) * 16 + 64, 16, 16), 60) << "face " << i;
  EXPECT_EQ(OpaqueCount(s, 96, 0, 160, 160), 160 * 160) << "the world map covers its whole square";
  // The location marker's point lies 15 px right of and 24 px below its corner.
  EXPECT_TRUE(Opaque(s, 65 + 15, 24));
  EXPECT_EQ(OpaqueCount(s, 65, 26, 30, 6), 0);
  // The two help-marker frames blink: they differ.
  EXPECT_FALSE(SameRegion(s, 49, 33, 49, 49, 14, 14, false));
}

TEST(ArtPictures, StatusSheetHasTheBubbleAndADistinctIconPerStatus) {
  plat::Surface s = Load("data/st", true);
  EXPECT_GT(OpaqueCount(s, 0, 0, 32, 32), 300);
  std::set<std::vector<uint32_t>> icons;
  const int named[] = {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 16, 17};
  for (int k : named) {
    const int x0 = 32 + 20 * (k / 6), y0 = 20 * (k % 6);
    EXPECT_GT(OpaqueCount(s, x0, y0, 20, 20), 40) << "status " << k;
    std::vector<uint32_t> icon;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) icon.push_back(At(s, x0 + x, y0 + y));
    icons.insert(icon);
  }
  EXPECT_EQ(icons.size(), std::size(named));
}

// Mean colour of a 32×32 tile of a sheet.
void MeanColour(const plat::Surface& sheet, int t, double rgb[3]) {
  rgb[0] = rgb[1] = rgb[2] = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      uint32_t p = At(sheet, (t % 4) * 32 + x, (t / 4) * 32 + y);
      rgb[0] += (p >> 16 & 0xFF) / 1024.0;
      rgb[1] += (p >> 8 & 0xFF) / 1024.0;
      rgb[2] += (p & 0xFF) / 1024.0;
    }
}

TEST(ArtPictures, TileSheetsAnimateWaterAndKeepKindsApart) {
  std::vector<plat::Surface> sheets;
  for (int n = 1; n <= 4; ++n) sheets.push_back(Load("data/mapchip" + std::to_string(n) + ".bmp", false));
  auto tile = [&](int cell, int* sheet, int* t) {
    *sheet = cell / 256;
    *t = cell % 256;
  };
  // Water (cells 496..499) is a four-frame strip: every frame differs from the others.
  for (int a = 496; a <= 499; ++a)
    for (int b = a + 1; b <= 499; ++b)
      EXPECT_FALSE(SameRegion(sheets[1], (a % 4) * 32, 60 * 32, (b % 4) * 32, 60 * 32, 32, 32, false)) << a << " " << b;
  // Grass, path, wall, water and a chest are told apart by colour alone.
  const int cells[] = {0, 4, 268, 496, 262, 279};
  for (size_t i = 0; i < std::size(cells); ++i)
    for (size_t j = i + 1; j < std::size(cells); ++j) {
      int si, ti, sj, tj;
      tile(cells[i], &si, &ti);
      tile(cells[j], &sj, &tj);
      double a[3], b[3];
      MeanColour(sheets[size_t(si)], ti, a);
      MeanColour(sheets[size_t(sj)], tj, b);
      double d = std::fabs(a[0] - b[0]) + std::fabs(a[1] - b[1]) + std::fabs(a[2] - b[2]);
      EXPECT_GT(d, 12) << "cells " << cells[i] << " and " << cells[j] << " look alike";
    }
  // Cells the legend leaves out (200: no area's range) show the grey checker, whose two
  // greys differ.
  const int unlisted = 200;
  EXPECT_NE(At(sheets[0], 0, (unlisted / 4) * 32), At(sheets[0], 8, (unlisted / 4) * 32));
}

TEST(ArtPictures, SpotlightMaskIsClearInsideTheCircleAndBlackOutside) {
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(plat::ReadWholeFile("data/dark.dds", bytes));
  plat::Surface s;
  ASSERT_TRUE(plat::DecodeDds(bytes.data(), bytes.size(), &s));
  ASSERT_EQ(s.width, 256);
  ASSERT_EQ(s.height, 256);
  EXPECT_EQ(At(s, 128, 128), 0x00000000u);
  for (auto [x, y] : {std::pair{0, 0}, {255, 0}, {0, 255}, {255, 255}}) EXPECT_EQ(At(s, x, y), 0xFF000000u);
  // Along any ray from the centre the darkness only grows, and the colour stays black.
  for (int a = 0; a < 16; ++a) {
    double dx = std::cos(a * 0.3927), dy = std::sin(a * 0.3927);
    uint32_t last = 0;
    for (int r = 0; r < 128; ++r) {
      uint32_t p = At(s, int(128 + dx * r), int(128 + dy * r));
      EXPECT_EQ(p & 0xFFFFFF, 0u);
      EXPECT_GE(p >> 24, last) << "ray " << a << " at " << r;
      last = p >> 24;
    }
    EXPECT_EQ(last, 255u) << "the circle's rim is fully dark";
  }
}

}  // namespace

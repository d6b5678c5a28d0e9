// The texture cache (sharing, counts, revival, reuse), the BMP canvas loader
// with its missing-first-byte rule and its refusals, the direct loader and surfaces.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/dx_system.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/surface.h"
#include "tests/common/fixtures.h"
#include "tests/common/picture_files.h"

namespace {

using testutil::Bytes;
using testutil::MakeBmp;

constexpr uint32_t kKey = 0xFF008080u;

uint32_t Pattern(int x, int y) { return uint32_t(x * 7) << 16 | uint32_t(y * 5) << 8 | uint32_t(x ^ y); }

class CacheTest : public ::testing::Test {
 protected:
  void SetUp() override { FreeTextureCache(); }
  void TearDown() override { FreeTextureCache(); }

  // Loads the memory image of a file through the canvas loader.
  static bool Canvas(const char* path, Bytes* image, int* side) {
    uint8_t* buf = nullptr;
    int w = 0, h = 0, size = 0;
    if (!gDx.LoadBmpPow2(path, &buf, &w, &h, &size)) return false;
    EXPECT_EQ(w, h);
    image->assign(buf, buf + size);
    std::free(buf);
    *side = w;
    return true;
  }
  static int CacheLength() {
    int n = 0;
    for (CTextureEntry* e = gTextureCache; e; e = e->next) ++n;
    return n;
  }

  testutil::TempDir dir;
};

TEST_F(CacheTest, HandlesOfOnePathShareOneTexture) {
  dir.Write("data\\a.bmp", MakeBmp(16, 16, 24, Pattern));
  CTexture one, two;
  ASSERT_TRUE(gDx.LoadTexture(&one, "data\\a.bmp", kKey));
  ASSERT_TRUE(gDx.LoadTexture(&two, "data\\a.bmp", kKey));
  ASSERT_NE(one.GetTexture(), nullptr);
  EXPECT_EQ(one.Entry(), two.Entry());
  EXPECT_EQ(one.Entry()->refCount, 2);
  EXPECT_EQ(CacheLength(), 1);

  // The same path again on a handle that holds it changes nothing.
  ASSERT_TRUE(gDx.LoadTexture(&one, "data\\a.bmp", kKey));
  EXPECT_EQ(one.Entry()->refCount, 2);

  // Released by both, the entry keeps its texture...
  CTextureEntry* entry = one.Entry();
  plat::Texture* texture = one.GetTexture();
  EXPECT_TRUE(one.Release());
  EXPECT_TRUE(two.Release());
  EXPECT_EQ(one.Entry(), nullptr);
  EXPECT_EQ(entry->refCount, 0);
  EXPECT_EQ(entry->texture, texture);

  // ...and a later load revives it without the file.
  std::remove("data/a.bmp");
  ASSERT_TRUE(gDx.LoadTexture(&two, "data\\a.bmp", kKey));
  EXPECT_EQ(two.Entry(), entry);
  EXPECT_EQ(two.GetTexture(), texture);
  EXPECT_EQ(entry->refCount, 1);
}

TEST_F(CacheTest, FileThatGaveNoPictureIsNotOpenedAgainUntilForgotten) {
  // Missing, and present but not a picture: both are looked at once. Files that
  // appear (or mend) later stay unseen until the missing list is forgotten, as
  // at a map load; then they load.
  dir.Write("junk.bmp", Bytes{'n', 'o', 't'});
  for (const char* path : {"gone.bmp", "junk.bmp"}) {
    CTexture t;
    ASSERT_TRUE(gDx.LoadTexture(&t, path, kKey));
    EXPECT_EQ(t.GetTexture(), nullptr) << path;
    dir.Write(path, MakeBmp(8, 8, 24, Pattern));
    ASSERT_TRUE(gDx.LoadTexture(&t, path, kKey));
    EXPECT_EQ(t.GetTexture(), nullptr) << path;
    ForgetMissingTextures();
    ASSERT_TRUE(gDx.LoadTexture(&t, path, kKey));
    EXPECT_NE(t.GetTexture(), nullptr) << path;
  }
  // Freeing the cache forgets them too.
  CTexture t;
  gDx.LoadTexture(&t, "later.bmp", kKey);
  dir.Write("later.bmp", MakeBmp(8, 8, 24, Pattern));
  t.Release();
  FreeTextureCache();
  gDx.LoadTexture(&t, "later.bmp", kKey);
  EXPECT_NE(t.GetTexture(), nullptr);
}

TEST_F(CacheTest, ReleaseByNameKeepsTheHandleOnThatName) {
  dir.Write("a.bmp", MakeBmp(8, 8, 24, Pattern));
  CTexture t, empty;
  EXPECT_TRUE(empty.Release("a.bmp"));
  gDx.LoadTexture(&t, "a.bmp", kKey);
  EXPECT_FALSE(t.Release("a.bmp"));
  EXPECT_EQ(t.Entry()->refCount, 1);
  EXPECT_TRUE(t.Release("b.bmp"));
  EXPECT_EQ(t.Entry(), nullptr);
  EXPECT_EQ(gTextureCache->refCount, 0);
}

TEST_F(CacheTest, FreeEntriesAreReusedForOtherPictures) {
  dir.Write("a.bmp", MakeBmp(8, 8, 24, Pattern));
  dir.Write("b.bmp", MakeBmp(32, 32, 24, Pattern));
  CTexture t, keep;
  gDx.LoadTexture(&keep, "b.bmp", kKey);
  gDx.LoadTexture(&t, "a.bmp", kKey);
  CTextureEntry* a = t.Entry();
  ASSERT_EQ(CacheLength(), 2);
  t.Release();
  // Loading another name reuses the free entry: the list does not grow.
  std::remove("a.bmp");
  dir.Write("c.bmp", MakeBmp(20, 4, 24, Pattern));
  gDx.LoadTexture(&t, "c.bmp", kKey);
  EXPECT_EQ(t.Entry(), a);
  EXPECT_STREQ(a->name, "c.bmp");
  EXPECT_EQ(a->width, 32);
  EXPECT_EQ(CacheLength(), 2);
  // The old picture is gone with its name.
  CTexture again;
  gDx.LoadTexture(&again, "a.bmp", kKey);
  EXPECT_EQ(again.GetTexture(), nullptr);
}

TEST_F(CacheTest, PurgeDropsFreeEntriesAndKeepsTheOrder) {
  const char* names[] = {"a.bmp", "b.bmp", "c.bmp", "d.bmp"};
  CTexture t[4];
  for (int i = 0; i < 4; ++i) {
    dir.Write(names[i], MakeBmp(8, 8, 24, Pattern));
    gDx.LoadTexture(&t[i], names[i], kKey);
  }
  t[0].Release();
  t[2].Release();
  gTextureCache = gTextureCache->Purge();
  ASSERT_EQ(CacheLength(), 2);
  EXPECT_STREQ(gTextureCache->name, "b.bmp");
  EXPECT_STREQ(gTextureCache->next->name, "d.bmp");
}

TEST_F(CacheTest, HandlesOutliveTheCacheHarmlessly) {
  dir.Write("a.bmp", MakeBmp(8, 8, 24, Pattern));
  dir.Write("b.bmp", MakeBmp(8, 8, 24, Pattern));
  CTexture old, fresh;
  gDx.LoadTexture(&old, "a.bmp", kKey);
  FreeTextureCache();
  EXPECT_EQ(gTextureCache, nullptr);
  EXPECT_EQ(old.GetTexture(), nullptr);
  EXPECT_FALSE(gDx.DrawSprite(&old, 0, 0, 8, 8, 0, 0, 8, 8, 0xFFFFFFFFu));
  // A new cache does not make the old handle valid again.
  gDx.LoadTexture(&fresh, "b.bmp", kKey);
  EXPECT_EQ(old.GetTexture(), nullptr);
  EXPECT_TRUE(old.Release());
  EXPECT_EQ(fresh.Entry()->refCount, 1);
}

TEST_F(CacheTest, SharingAHandleTakesAnotherReferenceToItsTexture) {
  dir.Write("a.bmp", MakeBmp(8, 8, 24, Pattern));
  dir.Write("b.bmp", MakeBmp(8, 8, 24, Pattern));
  CTexture a, b, copy, empty;
  gDx.LoadTexture(&a, "a.bmp", kKey);
  gDx.LoadTexture(&b, "b.bmp", kKey);
  copy.Share(a);
  EXPECT_EQ(copy.Entry(), a.Entry());
  EXPECT_EQ(a.Entry()->refCount, 2);
  copy.Share(copy);  // itself: nothing changes
  EXPECT_EQ(a.Entry()->refCount, 2);
  // Sharing another picture lets go of the one held.
  copy.Share(b);
  EXPECT_EQ(a.Entry()->refCount, 1);
  EXPECT_EQ(b.Entry()->refCount, 2);
  // A handle that holds nothing, or one left over from a freed cache, gives nothing.
  copy.Share(empty);
  EXPECT_EQ(copy.Entry(), nullptr);
  EXPECT_EQ(b.Entry()->refCount, 1);
  FreeTextureCache();
  gDx.LoadTexture(&empty, "b.bmp", kKey);
  copy.Share(a);
  EXPECT_EQ(copy.Entry(), nullptr);
  EXPECT_EQ(empty.Entry()->refCount, 1);
}

TEST_F(CacheTest, FailedLoadLeavesAnEmptyHandle) {
  CTexture t;
  EXPECT_FALSE(gDx.LoadTexture(nullptr, "data\\x.bmp", kKey));
  EXPECT_TRUE(gDx.LoadTexture(&t, "data\\missing.bmp", kKey));
  EXPECT_EQ(t.GetTexture(), nullptr);
  dir.Write("junk", Bytes{'X', 'Y', 'Z', 1, 2, 3});
  EXPECT_TRUE(gDx.LoadTexture(&t, "junk", kKey));
  EXPECT_EQ(t.GetTexture(), nullptr);
  EXPECT_EQ(gTextureCache, nullptr);
}

TEST_F(CacheTest, SpritePicturesGoOnSquarePowerOfTwoCanvases) {
  struct Case {
    const char* name;
    int w, h, bits, header, side;
  } cases[] = {
      {"100 x 40", 100, 40, 24, 40, 128},
      {"4 x 4", 4, 4, 24, 40, 8},
      {"tall", 3, 100, 24, 40, 128},
      {"8 bits, small header", 20, 9, 8, 12, 32},
      {"32 bits", 33, 17, 32, 40, 64},
  };
  for (const Case& c : cases) {
    Bytes file = MakeBmp(c.w, c.h, c.bits, Pattern, c.header, [](int i, int) { return uint32_t(i) * 0x010203u; });
    dir.Write("s.bmp", file);
    Bytes image;
    int side = 0;
    ASSERT_TRUE(Canvas("s.bmp", &image, &side)) << c.name;
    EXPECT_EQ(side, c.side) << c.name;
    // The header says side x side; the picture sits in the top-left corner.
    plat::Surface canvas, picture;
    ASSERT_TRUE(plat::DecodeBmp(image.data(), image.size(), &canvas)) << c.name;
    ASSERT_TRUE(plat::DecodeBmp(file.data(), file.size(), &picture)) << c.name;
    ASSERT_EQ(canvas.width, c.side) << c.name;
    ASSERT_EQ(canvas.height, c.side) << c.name;
    int wrong = 0;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) wrong += canvas.Row(y)[x] != picture.Row(y)[x];
    EXPECT_EQ(wrong, 0) << c.name;
    // The texture records the canvas side.
    FreeTextureCache();
    CTexture t;
    gDx.LoadTexture(&t, "s.bmp", kKey);
    float rw = 0, rh = 0;
    ASSERT_TRUE(t.GetSize(&rw, &rh)) << c.name;
    EXPECT_EQ(rw, float(c.side)) << c.name;
    EXPECT_EQ(rh, float(c.side)) << c.name;
    EXPECT_EQ(t.GetTexture()->level0.width, c.side) << c.name;
  }
}

TEST_F(CacheTest, SquarePictureIsPassedOnWhole) {
  Bytes file = MakeBmp(64, 64, 24, Pattern);
  file.push_back(0xAB);  // trailing bytes come along too
  dir.Write("s.bmp", file);
  Bytes image;
  int side = 0;
  ASSERT_TRUE(Canvas("s.bmp", &image, &side));
  EXPECT_EQ(side, 64);
  EXPECT_EQ(image, file);
}

TEST_F(CacheTest, FileWithoutItsFirstByteLoadsLikeTheWholeFile) {
  for (int w : {64, 100}) {  // passed on whole, and put on a canvas
    Bytes file = MakeBmp(w, 64, 24, Pattern);
    dir.Write("full.bmp", file);
    dir.Write("cut.bmp", Bytes(file.begin() + 1, file.end()));
    Bytes full, cut;
    int side1 = 0, side2 = 0;
    ASSERT_TRUE(Canvas("full.bmp", &full, &side1)) << w;
    ASSERT_TRUE(Canvas("cut.bmp", &cut, &side2)) << w;
    EXPECT_EQ(side1, side2) << w;
    EXPECT_EQ(cut, full) << w;
    CTexture a, b;
    gDx.LoadTexture(&a, "full.bmp", kKey);
    gDx.LoadTexture(&b, "cut.bmp", kKey);
    ASSERT_NE(b.GetTexture(), nullptr) << w;
    EXPECT_EQ(b.GetTexture()->level0.pixels, a.GetTexture()->level0.pixels) << w;
  }
}

TEST_F(CacheTest, ColourKeyMakesExactMatchesTransparent) {
  dir.Write("k.bmp", MakeBmp(8, 8, 24, [](int x, int) { return x < 4 ? 0x008080u : 0x008081u; }));
  CTexture t;
  gDx.LoadTexture(&t, "k.bmp", kKey);
  ASSERT_NE(t.GetTexture(), nullptr);
  EXPECT_EQ(t.GetTexture()->level0.Row(5)[3], 0u);
  EXPECT_EQ(t.GetTexture()->level0.Row(5)[4], 0xFF008081u);
}

// Broken and lying files: refused by the canvas loader without reading or
// writing outside a buffer (the fuzz target and the sanitiser builds watch this).
TEST_F(CacheTest, CanvasLoaderRefusesBrokenFiles) {
  const Bytes good = MakeBmp(20, 10, 24, Pattern);  // 54-byte headers, rows of 60 bytes
  auto with = [&](size_t at, uint32_t v, int bytes) {
    Bytes b = good;
    testutil::PutLe(b, at, v, bytes);
    return b;
  };
  struct Case {
    const char* name;
    Bytes file;
  } cases[] = {
      {"rows cut short", Bytes(good.begin(), good.end() - 61)},
      {"headers only", Bytes(good.begin(), good.begin() + 54)},
      {"shorter than the header", Bytes(good.begin(), good.begin() + 20)},
      {"one byte", Bytes{'M'}},
      {"empty", Bytes{}},
      {"not a picture", Bytes{'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"pixel offset 0", with(10, 0, 4)},
      {"pixel offset inside the header", with(10, 20, 4)},
      {"pixel offset past the end", with(10, 100000, 4)},
      {"header size 0", with(14, 0, 4)},
      {"header size 108", with(14, 108, 4)},
      {"negative width", with(18, uint32_t(-20), 4)},
      {"height beyond the file", with(22, 5000, 4)},
      {"width beyond any texture", with(18, 100000, 4)},
      {"bits beyond the file", with(28, 4096, 2)},
  };
  for (const Case& c : cases) {
    dir.Write("bad.bmp", c.file);
    Bytes image;
    int side = 0;
    EXPECT_FALSE(Canvas("bad.bmp", &image, &side)) << c.name;
    // The whole loader then tries the file as it is, which fails as well.
    FreeTextureCache();
    CTexture t;
    EXPECT_TRUE(gDx.LoadTexture(&t, "bad.bmp", kKey)) << c.name;
    EXPECT_EQ(t.GetTexture(), nullptr) << c.name;
  }
  // The same for a file lacking its first byte.
  dir.Write("bad.bmp", Bytes(good.begin() + 1, good.end() - 61));
  Bytes image;
  int side = 0;
  EXPECT_FALSE(Canvas("bad.bmp", &image, &side));
}

TEST_F(CacheTest, OtherPicturesLoadDirectlyAsTwoHundredFiftySixSquare) {
  dir.Write("data\\dark.dds", testutil::MakeDds(32, 16, [](int x, int y) {
              return x == 0 && y == 0 ? kKey : 0x80000000u | uint32_t(x * 8);
            }));
  CTexture t;
  ASSERT_TRUE(gDx.LoadTexture(&t, "data\\dark.dds", kKey));
  ASSERT_NE(t.GetTexture(), nullptr);
  float w = 0, h = 0;
  ASSERT_TRUE(t.GetSize(&w, &h));
  EXPECT_EQ(w, 256.0f);
  EXPECT_EQ(h, 256.0f);
  const plat::Surface& level = t.GetTexture()->level0;
  EXPECT_EQ(level.width, 32);  // sampled at its own size
  EXPECT_EQ(level.height, 16);
  EXPECT_EQ(level.Row(0)[0], 0u);  // keyed
  EXPECT_EQ(level.Row(3)[5], 0x80000028u);

  // A BMP too wide for a canvas still loads as it is, recorded the same way.
  dir.Write("wide.bmp", MakeBmp(9000, 1, 8, [](int x, int) { return uint32_t(x & 255); }));
  Bytes image;
  int side = 0;
  EXPECT_FALSE(Canvas("wide.bmp", &image, &side));
  CTexture wide;
  ASSERT_TRUE(gDx.LoadTexture(&wide, "wide.bmp", kKey));
  ASSERT_NE(wide.GetTexture(), nullptr);
  ASSERT_TRUE(wide.GetSize(&w, &h));
  EXPECT_EQ(w, 256.0f);
  EXPECT_EQ(wide.GetTexture()->level0.width, 9000);

  // A 124-byte header with bit fields, as image editors write: not for the
  // canvas, but the direct path reads it (masks and colour key honoured).
  Bytes v5 = MakeBmp(24, 10, 32, [](int x, int y) { return x == y ? 0x008080u : 0x203040u + uint32_t(x); }, 124);
  testutil::PutLe(v5, 30, 3, 4);  // bit fields
  const uint32_t masks[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0};
  for (int i = 0; i < 4; ++i) testutil::PutLe(v5, 54 + 4 * size_t(i), masks[i], 4);
  dir.Write("v5.bmp", v5);
  EXPECT_FALSE(Canvas("v5.bmp", &image, &side));
  CTexture edited;
  ASSERT_TRUE(gDx.LoadTexture(&edited, "v5.bmp", kKey));
  ASSERT_NE(edited.GetTexture(), nullptr);
  ASSERT_TRUE(edited.GetSize(&w, &h));
  EXPECT_EQ(w, 256.0f);
  const plat::Surface& px = edited.GetTexture()->level0;
  EXPECT_EQ(px.width, 24);
  EXPECT_EQ(px.Row(3)[3], 0u);
  EXPECT_EQ(px.Row(3)[7], 0xFF203047u);
}

TEST_F(CacheTest, RenderTexturesRegisterUnderTheEmptyName) {
  CTexture t;
  EXPECT_FALSE(gDx.CreateRenderTexture(nullptr, 8, 8));
  ASSERT_TRUE(gDx.CreateRenderTexture(&t, 48, 20));
  EXPECT_STREQ(t.Entry()->name, "");
  EXPECT_EQ(t.IsRenderTarget(), 1);
  float w = 0, h = 0;
  t.GetSize(&w, &h);
  EXPECT_EQ(w, 48.0f);
  EXPECT_EQ(h, 20.0f);
  EXPECT_EQ(t.GetTexture()->level0.width, 48);
  EXPECT_FALSE(gDx.CreateRenderTexture(&t, -1, 8));
}

TEST_F(CacheTest, BmpSizeReadsBothHeaderKinds) {
  dir.Write("core.bmp", MakeBmp(300, 7, 24, Pattern, 12));
  dir.Write("info.bmp", MakeBmp(70000, 1, 8, [](int, int) { return 0u; }));
  int w = 0, h = 0;
  ASSERT_TRUE(gDx.GetBmpSize("core.bmp", &w, &h));
  EXPECT_EQ(w, 300);
  EXPECT_EQ(h, 7);
  ASSERT_TRUE(gDx.GetBmpSize("info.bmp", &w, &h));
  EXPECT_EQ(w, 70000);
  EXPECT_EQ(h, 1);
  EXPECT_FALSE(gDx.GetBmpSize("missing.bmp", &w, &h));
  dir.Write("short.bmp", Bytes{'B', 'M', 0, 0});
  EXPECT_FALSE(gDx.GetBmpSize("short.bmp", &w, &h));
}

TEST_F(CacheTest, SurfacesLoadWholePicturesWithoutColourKey) {
  dir.Write("data\\bg.bmp", MakeBmp(40, 30, 24, [](int x, int y) { return x == 1 ? 0x008080u : Pattern(x, y); }));
  CSurface s;
  ASSERT_TRUE(gDx.LoadSurface(&s, "data\\bg.bmp"));
  ASSERT_NE(s.Get(), nullptr);
  EXPECT_EQ(s.width, 40);
  EXPECT_EQ(s.height, 30);
  EXPECT_EQ(s.Get()->Row(29)[39], 0xFF000000u | Pattern(39, 29));
  EXPECT_EQ(s.Get()->Row(0)[1], 0xFF008080u);  // no key for surfaces

  // A missing file keeps what the holder had.
  plat::Surface* before = s.Get();
  EXPECT_FALSE(gDx.LoadSurface(&s, "data\\missing.bmp"));
  EXPECT_EQ(s.Get(), before);

  // A header that reads but pixels that do not: the holder is emptied, copies draw nothing.
  Bytes broken = MakeBmp(40, 30, 24, Pattern);
  broken.resize(200);
  dir.Write("data\\broken.bmp", broken);
  EXPECT_TRUE(gDx.LoadSurface(&s, "data\\broken.bmp"));
  EXPECT_EQ(s.Get(), nullptr);
  EXPECT_EQ(s.width, 40);
}

}  // namespace

// The font module on its own: choice of face, and a system without a usable font.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/font.h"
#include "platform/surface.h"
#include "platform/text.h"

namespace {

TEST(Font, UnknownOrNonJapaneseFaceFallsBackToTheGothicDefault) {
  const std::string text = plat::Utf8ToCp932("漢字とかな");
  plat::Surface byDefault(120, 20, 0xFFFFFFFFu);
  plat::Font* blank = plat::CreateFont(15, " ");
  ASSERT_TRUE(plat::FontHasFace(blank)) << "install the Debian package fonts-ipafont-gothic";
  plat::DrawText(blank, &byDefault, text, 2, 2, 0xFFFF, 0xFFFF, plat::kTextLeft, 0xFF000000u);
  plat::DestroyFont(blank);

  for (const char* face : {"No Such Face 123", "DejaVu Sans:lang=en", ""}) {
    SCOPED_TRACE(face);
    plat::Font* f = plat::CreateFont(15, face);
    ASSERT_TRUE(plat::FontHasFace(f));
    EXPECT_EQ(plat::FontLineHeight(f), 15);
    plat::Surface s(120, 20, 0xFFFFFFFFu);
    plat::DrawText(f, &s, text, 2, 2, 0xFFFF, 0xFFFF, plat::kTextLeft, 0xFF000000u);
    EXPECT_EQ(s.pixels, byDefault.pixels);
    plat::DestroyFont(f);
  }
}

// With fontconfig knowing no fonts at all: fonts still come into being, draw nothing, measure
// lines as 0 wide, and standard error names the package to install, once. Exits 0 when so.
[[noreturn]] void RunWithoutFonts(const std::string& dir) {
  const std::string conf = dir + "no_fonts.conf", err = dir + "no_fonts.err";
  std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
  setenv("FONTCONFIG_FILE", conf.c_str(), 1);
  if (!std::freopen(err.c_str(), "w", stderr)) _exit(2);

  plat::Font* a = plat::CreateFont(15, " ");
  plat::Font* b = plat::CreateFont(15, "IPAGothic");
  plat::Surface s(64, 32, 0xFFFFFFFFu);
  plat::DrawText(a, &s, "abc", 0, 0, 64, 32, plat::kTextLeft, 0xFF000000u);
  int w = -1, h = -1;
  plat::MeasureText(b, "ab\ncd", &w, &h);
  std::fflush(stderr);

  std::ifstream in(err);
  const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string what = "fonts-ipafont-gothic";
  const size_t first = said.find(what);
  const bool once = first != std::string::npos && said.find(what, first + 1) == std::string::npos;
  const bool ok = a && b && !plat::FontHasFace(a) && !plat::FontHasFace(b) &&
                  s.pixels == plat::Surface(64, 32, 0xFFFFFFFFu).pixels && w == 0 && h == 30 && once;
  _exit(ok ? 0 : 1);
}

// In a fresh process: the face is looked up once per process.
TEST(FontDeathTest, WithoutAFontDrawsNothingAndSaysOnceWhatToInstall) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RunWithoutFonts(testing::TempDir()), testing::ExitedWithCode(0), "");
}

}  // namespace

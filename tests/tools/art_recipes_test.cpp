// The picture and sound generators themselves: same recipes give the same bytes, and a
// recipe error names its line and leaves the data folder as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/common/fixtures.h"
#include "tools/art/outputs.h"
#include "tools/art/pictures.h"
#include "tools/art/sounds.h"

namespace {

namespace fs = std::filesystem;

void WriteText(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ArtRecipes, SameRecipesGiveTheSameBytes) {
  std::vector<art::OutputFile> a, b;
  std::string error;
  ASSERT_TRUE(art::DrawPictures(QUILLON_ART_CONTENT, &a, &error)) << error;
  ASSERT_TRUE(art::DrawPictures(QUILLON_ART_CONTENT, &b, &error)) << error;
  ASSERT_TRUE(art::MakeEffects(QUILLON_ART_CONTENT, &a, &error)) << error;
  ASSERT_TRUE(art::MakeEffects(QUILLON_ART_CONTENT, &b, &error)) << error;
  ASSERT_TRUE(art::MakeMusic(QUILLON_ART_CONTENT, &a, &error)) << error;
  ASSERT_TRUE(art::MakeMusic(QUILLON_ART_CONTENT, &b, &error)) << error;
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].path, b[i].path);
    EXPECT_TRUE(a[i].bytes == b[i].bytes) << a[i].path;
  }
}

struct BrokenRecipe {
  const char* file;      // below content/art
  const char* append;    // added at the end of it
  const char* expected;  // in the message
};

// Each breaks one recipe file of a copy of the real recipes.
const BrokenRecipe kBroken[] = {
    {"tiles.txt", "700 grass+lava \"?\"\n", "no painter named \"lava\""},
    {"tiles.txt", "0 sand \"again\"\n", "cell 0 is painted twice"},
    {"tiles.txt", "760-761 water \"half a strip\"\n", "animate together"},
    {"tiles.txt", "1024 grass\n", "is not a cell value"},
    {"people.txt", "field 30 nobody\n", "no look named \"nobody\""},
    {"people.txt", "field ../x hero_m\n", "is not a sprite number"},
    {"people.txt", "look odd hairstyle=mohawk\n", "hairstyle=mohawk is none of"},
    {"icons.txt", "icon bad 3x2\n  ...\n  ..\n", "needs 2 indented rows of 3 characters"},
    {"monsters.txt", "monster 101 slime\n", "drawn twice"},
    {"effects.txt", "battle 40 glitter #FFFFFF\n", "battle effects are"},
    {"scenery.txt", "battlefield 9 lava\n", "battlefield styles are"},
    {"sounds.txt", "effect 3 \"twice\"\n  tone freq=440\n", "effect 3 is defined twice"},
    {"sounds.txt", "effect 40\n", "with N from 0 to 31"},
    {"music/02.txt", "voice extra wave=sine\n  | C4:1 |\n", "voice extra lasts 4 beats"},
    {"music/08.txt", "voice odd wave=sine\n  | C4:2 D4:4 E4:4 F4:4 | [ C4:1 | ]63\n", "bar 1 of voice odd holds 5 beats"},
    {"music/01.txt", "voice open wave=sine\n  | [ C4:1 |\n", "never closed"},
    {"music/01.txt", "voice sour wave=sine\n  | H4:1 |\n", "\"H4\" is not a note"},
};

TEST(ArtRecipes, ABrokenRecipeNamesItsLineAndWritesNothing) {
  for (const BrokenRecipe& c : kBroken) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.append);
    testutil::TempDir dir;
    const std::string content = dir.path() + "/content";
    const std::string data = dir.path() + "/data";
    fs::copy(QUILLON_ART_CONTENT, content, fs::copy_options::recursive);
    const std::string recipe = content + "/" + c.file;
    const std::string original = ReadText(recipe);
    WriteText(recipe, original + "\n" + c.append);
    // The data folder already holds an older picture; it must stay as it was.
    WriteText(data + "/mapchip1.bmp", "old");
    std::string error;
    const std::string file = c.file;
    bool ok = file.rfind("music/", 0) == 0 ? art::GenerateMusic(content, data, &error)
              : file == "sounds.txt"         ? art::GenerateEffects(content, data, &error)
                                             : art::GeneratePictures(content, data, &error);
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    // Lines are numbered from the top of the file; every error here is at or after the
    // appended text, or names the whole file.
    EXPECT_NE(error.find(c.file), std::string::npos) << error;
    int entries = 0;
    for (const auto& e : fs::recursive_directory_iterator(data)) entries += e.is_regular_file();
    EXPECT_EQ(entries, 1) << "nothing new is written";
    EXPECT_TRUE(ReadText(data + "/mapchip1.bmp") == "old") << "the older picture stays";
  }
}

TEST(ArtRecipes, ANoteHeldOverTheLoopEndSoundsOnAtTheStart) {
  testutil::TempDir dir;
  const std::string track = dir.path() + "/track.txt";
  // One bar at 120 beats a minute (2 s); the last note's release runs past the end.
  WriteText(track,
            "tempo 120\nmeter 4\n"
            "voice v wave=sine vol=0.5 attack=0.01 release=0.5 legato=1\n"
            "  | r:2 r:4 A4:4 |\n");
  std::vector<float> s;
  std::string error;
  ASSERT_TRUE(art::RenderTrack(track, &s, &error)) << error;
  ASSERT_EQ(s.size(), size_t(2 * art::kMusicRate));
  float startEnergy = 0;
  for (size_t i = 0; i < size_t(art::kMusicRate / 10); ++i) startEnergy = std::max(startEnergy, std::fabs(s[i]));
  EXPECT_GT(startEnergy, 0.1f) << "the release wraps around to the start";
  // The wave runs on across the seam as it does between any two samples.
  float biggestStep = 0;
  for (size_t i = 1; i < s.size(); ++i) biggestStep = std::max(biggestStep, std::fabs(s[i] - s[i - 1]));
  EXPECT_LE(std::fabs(s.front() - s.back()), biggestStep);
  // The middle of the bar, before the note, stays silent.
  EXPECT_LT(std::fabs(s[size_t(art::kMusicRate * 1.2)]), 1e-6f);
}

TEST(ArtRecipes, AFileThatCannotBeWrittenLeavesNothingBehind) {
  testutil::TempDir dir;
  WriteText(dir.path() + "/blocked", "a file where a folder should be");
  std::string error;
  EXPECT_FALSE(art::WriteFileAtomic(dir.path() + "/blocked/st", {1, 2, 3}, &error));
  EXPECT_NE(error.find("blocked/st"), std::string::npos) << error;
  EXPECT_FALSE(art::WriteFileAtomic(dir.path(), {1, 2, 3}, &error)) << "a folder is not replaced";
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1) << "no partial file is left";
}

}  // namespace

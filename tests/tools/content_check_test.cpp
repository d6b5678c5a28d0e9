// The content check on small worlds, each broken in one way.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tools/content_check.h"

namespace {

namespace fs = std::filesystem;

std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// A world in a folder of its own: content/ sources and a data/ folder.
class World {
 public:
  explicit World(const std::string& name) : root_(fs::path(testing::TempDir()) / ("world_" + name)) {
    fs::remove_all(root_);
    Put("content/art/tiles.txt", "0 grass \"grass\"\n256 grass+tree \"tree\"\n");
    Put("content/map/map0000.txt", "tile . 0\ntile T 256\ngrid\nTTTT\nT..T\nTTTT\n");
    Put("content/event/event0000.txt", "on load start\nstart:\n  end\n");
    Put("data/character/mapcharacter20", "");
  }
  ~World() { fs::remove_all(root_); }
  void Put(const std::string& rel, const std::string& text) {
    fs::create_directories((root_ / rel).parent_path());
    std::ofstream(root_ / rel, std::ios::binary) << text;
  }
  std::string Path(const std::string& rel) const { return (root_ / rel).string(); }
  content::ContentCheckReport Check(bool coverage = false) const {
    return content::CheckContent({Path("content"), Path("data"), coverage});
  }

 private:
  fs::path root_;
};

std::string Joined(const std::vector<std::string>& v) {
  std::string all;
  for (const std::string& e : v) all += "\n  " + e;
  return all;
}

bool Has(const content::ContentCheckReport& r, const std::string& prefix, const std::string& message) {
  for (const std::string& e : r.errors)
    if (e.rfind(prefix, 0) == 0 && e.find(message) != std::string::npos) return true;
  return false;
}

TEST(ContentCheck, AWholeSmallWorldPassesAndReportsWhatItCovers) {
  World w("whole");
  w.Put("content/map/map0001.txt", "tile . 0\ngrid\n...\n...\n");
  w.Put("content/event/event0001.txt",
        "on load start\nstart:\n  char_init 1, 1, 1, down, 20, 0, 1, solid, normal\n  change_map 0, 1, 1\n");
  w.Put("content/event/event0000.txt",
        U8(u8"on load start\nstart:\n  text 0, center, 320, 400, screen, \"ようこそ、$nさん。\"\n  change_map 1, 1, 1\n"));
  content::ContentCheckReport r = w.Check();
  EXPECT_TRUE(r.errors.empty()) << Joined(r.errors);
  ASSERT_FALSE(r.notes.empty());
  EXPECT_NE(Joined(r.notes).find("event commands used: 3 of 44"), std::string::npos) << Joined(r.notes);
  EXPECT_NE(Joined(r.notes).find("maps: 2 reached from map 0, of 2"), std::string::npos);
  // Coverage is a failure only when asked for.
  r = w.Check(true);
  EXPECT_TRUE(Has(r, w.Path("content/event") + ":0: ", "event commands the world never uses:")) << Joined(r.errors);
  EXPECT_TRUE(Has(r, w.Path("content/event") + ":0: ", "window types the world never opens:"));
}

TEST(ContentCheck, EachBrokenWorldNamesTheFileAndLine) {
  const std::string longLine(60, 'x');
  struct Case {
    const char* name;
    std::map<std::string, std::string> files;  // put over the small world
    std::string where;                         // content-relative file and line
    std::string message;
  } cases[] = {
      {"unreachable",
       {{"content/map/map0002.txt", "tile . 0\ngrid\n...\n"}, {"content/event/event0002.txt", "end\n"}},
       "content/map/map0002.txt:1: ", "map 2 cannot be reached from map 0"},
      {"missing_picture",
       {{"content/event/event0000.txt",
         "on load start\nstart:\n  char_init 1, 1, 1, down, 21, 0, 1, solid, normal\n  end\n"}},
       "content/event/event0000.txt:3: ", "data/character/mapcharacter21 is missing"},
      {"overlong_line",
       {{"content/event/event0000.txt",
         "on load start\nstart:\n  lock talk\n  text 0, center, 320, 240, screen, \"" + longLine + longLine + "\"\n"}},
       "content/event/event0000.txt:4: ", "does not fit its 620x460 area"},
      {"map_message_outgrows_small_map",
       {{"content/event/event0000.txt", "text 0, center, 40, 40, 0, \"" + longLine + "\"\n"}},
       "content/event/event0000.txt:1: ", "does not fit its 108x76 area"},
      {"name_defined_twice",
       {{"content/event/world.txt", "define FLAG var[1]\n"},
        {"content/event/event0000.txt", "include \"world.txt\"\ndefine FLAG var[2]\nend\n"}},
       "content/event/event0000.txt:2: ", "'FLAG' defined twice"},
      {"variable_named_twice",
       {{"content/event/world.txt", "define FLAG var[1]\ndefine OTHER var[1]\n"},
        {"content/event/event0000.txt", "include \"world.txt\"\nend\n"}},
       "content/event/world.txt:2: ", "already has the name 'FLAG'"},
      {"map_change_to_nowhere",
       {{"content/event/event0000.txt", "start:\n  change_map 7, 1, 1\n"}},
       "content/event/event0000.txt:2: ", "map 7, which has no map source"},
      {"arrival_in_a_tree",
       {{"content/event/event0000.txt", "start:\n  change_map 0, 0, 1\n"}},
       "content/event/event0000.txt:2: ", "(0, 1) of map 0: the player would stand on tile value 256"},
      {"arrival_off_the_map",
       {{"content/event/event0000.txt", "start:\n  change_map 0, 4, 1\n"}},
       "content/event/event0000.txt:2: ", "outside the map's 4x3 tiles"},
      {"tile_without_art",
       {{"content/map/map0000.txt", "tile . 0\ntile X 300\ngrid\n...\n.X.\n"}},
       "content/map/map0000.txt:5: ", "tile value 300 at (1, 1) has no picture"},
      {"enemy_without_source",
       {{"content/event/event0000.txt", "start:\n  battle 3, 0, 0, 0, 0\n"}},
       "content/event/event0000.txt:2: ", "enemy 3 has no source"},
      {"story_battle_without_its_music",
       {{"content/enemy/enemy003.txt", "hp 1\n"}, {"data/battle/battlecharacter103a", ""},
        {"data/battle/battlecharacter103b", ""}, {"data/battlefield/battlefield00.bmp", ""},
        {"data/bgm/08.ogg", ""}, {"content/event/event0000.txt", "start:\n  battle 3, 0, 0, boss, 0\n"}},
       "content/event/event0000.txt:2: ", "battle music: data/bgm/16.ogg is missing"},
      {"item_without_help",
       {{"content/event/event0000.txt", "start:\n  give_item item(5), 1, 0\n"}},
       "content/event/event0000.txt:2: ", "needs item help entry 5"},
      {"help_line_too_wide",
       {{"content/help/help00.txt", "[0]\nshort\n" + longLine + "\n"}},
       "content/help/help00.txt:3: ", "wider than the world map description allows"},
  };
  for (const Case& c : cases) {
    World w(c.name);
    for (const auto& [rel, text] : c.files) w.Put(rel, text);
    content::ContentCheckReport r = w.Check();
    EXPECT_TRUE(Has(r, w.Path(c.where), c.message)) << c.name << ": expected " << c.where << c.message
                                                    << ", got:" << Joined(r.errors);
  }
}

}  // namespace

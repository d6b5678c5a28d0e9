// The content check on small worlds, each broken in one way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tools/content_check.h"

namespace {

namespace fs = std::filesystem;

// C++20 gives u8 literals their own character type, which std::string does not accept; the cast
// keeps the UTF-8 bytes as they are.
std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// A world in a folder of its own: content/ sources and a data/ folder. The folder
// is named for the process too, so suites run side by side never share one.
class World {
 public:
  // Lays down a small world that the tests then change file by file. Two live worlds of one name
  // in one process would share a folder, so each test or case picks its own name.
  explicit World(const std::string& name)
      : root_(fs::path(testing::TempDir()) / ("world_" + std::to_string(::getpid()) + "_" + name)) {
    // Clears what an earlier run that ended before its destructor may have left under the same
    // name.
    fs::remove_all(root_);
    // Only tile values 0 and 256 get pictures here, so a map that uses another value, such as 300,
    // is an error.
    Put("content/art/tiles.txt", "0 grass \"grass\"\n256 grass+tree \"tree\"\n");
    // Map 0 is 4 by 3 with trees around two grass tiles, (1, 1) and (2, 1). The arrival cases
    // below depend on this shape.
    Put("content/map/map0000.txt", "tile . 0\ntile T 256\ngrid\nTTTT\nT..T\nTTTT\n");
    Put("content/event/event0000.txt", "on load start\nstart:\n  end\n");
    // An empty file is enough for this picture: the whole world below names character 20 and must
    // pass.
    Put("data/character/mapcharacter20", "");
  }
  ~World() { fs::remove_all(root_); }
  // Replaces a file of the same name completely, which is how a case overrides the starting world.
  // The stream is a temporary, so it is closed and the text written out before a later Check reads
  // it. Binary mode keeps the line ends as given.
  void Put(const std::string& rel, const std::string& text) {
    fs::create_directories((root_ / rel).parent_path());
    std::ofstream(root_ / rel, std::ios::binary) << text;
  }
  std::string Path(const std::string& rel) const { return (root_ / rel).string(); }
  // Builds a new report from the files on each call, so one world can be checked with coverage off
  // and then on.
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
  // Takes the place of the starting event 0, so the two maps lead to each other. The world's
  // commands are now text, char_init and change_map, the 3 counted below; change_map stands in
  // both events but counts once.
  w.Put("content/event/event0000.txt",
        U8(u8"on load start\nstart:\n  text 0, center, 320, 400, screen, \"ようこそ、$nさん。\"\n  change_map 1, 1, 1\n"));
  content::ContentCheckReport r = w.Check();
  EXPECT_TRUE(r.errors.empty()) << Joined(r.errors);
  ASSERT_FALSE(r.notes.empty());
  // The notes are searched as one joined text, so the test does not depend on their order.
  EXPECT_NE(Joined(r.notes).find("event commands used: 3 of 45"), std::string::npos) << Joined(r.notes);
  EXPECT_NE(Joined(r.notes).find("maps: 2 reached from map 0, of 2"), std::string::npos);
  // Coverage is a failure only when asked for.
  r = w.Check(true);
  EXPECT_TRUE(Has(r, w.Path("content/event") + ":0: ", "event commands the world never uses:")) << Joined(r.errors);
  EXPECT_TRUE(Has(r, w.Path("content/event") + ":0: ", "window types the world never opens:"));
  EXPECT_TRUE(Has(r, w.Path("content/map") + ":0: ", "2 maps are reached; the world needs 12"));
  EXPECT_TRUE(Has(r, w.Path("content/event") + ":0: ", "0 companions join; the world needs 7"));
}

TEST(ContentCheck, EachBrokenWorldNamesTheFileAndLine) {
  // Sixty letters, too wide for a small map's message area and for a help line; the overlong
  // screen text needs it twice.
  const std::string longLine(60, 'x');
  // Each case spoils one thing. For the arrivals, (0, 1) on map 0 is the first letter of the row
  // T..T, a tree of value 256, and column 4 lies past the last column, 3. The story battle puts in
  // its enemy, pictures, battlefield and the other music file, so that the absence of 16.ogg is
  // what gets reported.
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
    // These go over the files the constructor wrote; a path not named in the case keeps its
    // starting text.
    for (const auto& [rel, text] : c.files) w.Put(rel, text);
    content::ContentCheckReport r = w.Check();
    // Asks only that the expected error is among those found, since one broken file may cause
    // others. The line suffix goes through Path with the file name and stays at its end.
    EXPECT_TRUE(Has(r, w.Path(c.where), c.message)) << c.name << ": expected " << c.where << c.message
                                                    << ", got:" << Joined(r.errors);
  }
}

// Gives the first note that begins with `start`, or an empty string when there is none, which then
// fails the caller's comparison or assertion.
std::string NoteWith(const content::ContentCheckReport& r, const std::string& start) {
  for (const std::string& n : r.notes)
    if (n.rfind(start, 0) == 0) return n;
  return "";
}

// Actions count when an enemy fought can choose them (a skill its action table gives a
// priority on some turn) or a member can take them: an innate skill, the skills an
// innate ability brings, and the skills of the goods handed out, through the hero's free
// space. A skill an enemy holds but never chooses, or an enemy nobody fights, shows nothing.
TEST(ContentCheck, BattleActionsComeFromEnemiesFoughtAndWhatThePartyGets) {
  World w("actions");
  const std::string stats = "hp 10\nattack 5\ndefense 1\naccuracy 80\nevasion 5\nspeed 20\nendurance 10\n";
  // Enemy 3 holds three skills but its action table names only 94 and 16, which leaves 95 held and
  // never chosen.
  w.Put("content/enemy/enemy003.txt",
        stats + "skill 94 3\nskill 95 2\nskill 16 1\nai all: 94 5 single, 16 1 single\n");
  w.Put("content/enemy/enemy004.txt", stats + "skill 96 3\nai all: 96 5 single\n");  // never fought
  // One event supplies the three sources under test: a fight with enemy 3, a newcomer with an
  // innate ability, and a gift that carries a skill.
  w.Put("content/event/event0000.txt",
        "start:\n  battle 3, 0, 0, 0, 0\n  join 1, 0, 0, 0, 0, 0\n  give_item item(69), 1, 1\n  end\n");
  content::ContentCheckReport r = w.Check(true);
  const std::string note = NoteWith(r, "battle actions shown by an enemy or the party: ");
  ASSERT_FALSE(note.empty()) << Joined(r.notes);
  struct Case {
    int id;
    bool shown;
    const char* why;
  } cases[] = {
      {94, true, "the enemy chooses it"},
      {16, true, "the enemy chooses it at a low priority"},
      {95, false, "the enemy holds it but never chooses it"},
      {96, false, "only an enemy nobody fights has it"},
      {17, true, "the joining swordsman's innate ability brings it"},
      {26, true, "the gift's skill, in the hero's free space"},
      {2, false, "nobody has it"},
  };
  const size_t list = note.find("never shown:");
  ASSERT_NE(list, std::string::npos) << note;
  // Starting 11 characters in keeps the colon and the space after it, so the first id also has a
  // space before it, like the rest.
  const std::string neverShown = note.substr(list + 11) + ",";
  for (const Case& c : cases) {
    // The spaces on both sides make the id match whole: 2 is not found inside 26 or 102.
    const bool missing = neverShown.find(" " + std::to_string(c.id) + " ") != std::string::npos;
    EXPECT_EQ(!missing, c.shown) << c.id << ": " << c.why << "\n" << note;
  }
  // The list in the error begins with 2, the action the table above says nobody has.
  EXPECT_TRUE(Has(r, w.Path("content/enemy") + ":0: ", "battle actions no enemy or party member shows: 2 "))
      << Joined(r.errors);
  EXPECT_FALSE(Has(w.Check(false), w.Path("content/enemy") + ":0: ", "battle actions"));
}

// A battle's own condition counts, and so does what its map's field turns into one: a
// weather, the darkness, a location with a condition of its own.
TEST(ContentCheck, BattleConditionsFromTheBattleAndItsField) {
  World w("conditions");
  w.Put("content/enemy/enemy003.txt", "hp 10\n");
  w.Put("content/map/map0001.txt", "tile . 0\ngrid\n...\n");
  w.Put("content/map/map0002.txt", "tile . 0\ngrid\n...\n");
  // The change_map lines chain the maps 0, 1 and 2, so the battles of all three events are on maps
  // the player can reach. The weather is set before the battles that should feel it, as are the
  // darkness and the location in the next two events.
  w.Put("content/event/event0000.txt",
        "start:\n  weather 2\n  battle 3, 0, 0, 0, 0\n  battle 3, 0, 0, 3, 0\n  battle 3, 0, 0, boss, 0\n"
        "  change_map 1, 1, 0\n");
  w.Put("content/event/event0001.txt", "start:\n  darkness wide\n  battle 3, 0, 0, 0, 0\n  change_map 2, 1, 0\n");
  w.Put("content/event/event0002.txt", "start:\n  location 28\n  battle 3, 0, 0, 0, 12\n  darkness off\n");
  content::ContentCheckReport r = w.Check(true);
  const std::string note = NoteWith(r, "battle conditions met: ");
  // Cuts the note at the semicolon to compare the count exactly. The six numbers looked for next
  // are the unmet ones, so the five met are 2, 3, 4, 6 and 7.
  EXPECT_EQ(note.substr(0, note.find(';')), "battle conditions met: 5 of 11") << note;
  for (const char* unmet : {" 1 ", " 5 ", " 8 ", " 9 ", " 10 ", " 11 "})
    EXPECT_NE(note.find(unmet), std::string::npos) << unmet << " in " << note;
  EXPECT_TRUE(Has(r, w.Path("content/event") + ":0: ", "battle conditions no battle meets: 1 ")) << Joined(r.errors);
}

// Enemies are counted when fought and drawn by a recipe no other enemy fought shares.
TEST(ContentCheck, EnemiesWithPicturesOfTheirOwn) {
  World w("enemy_pictures");
  // Monsters 103 and 104 differ only in their trailing remarks, so they count as one recipe shared
  // by two enemies; 105 has another body colour.
  w.Put("content/art/monsters.txt",
        "monster 103 slime body=#102030 belly=#405060 eye=#FFFFFF   # one\n"
        "monster 104 slime body=#102030 belly=#405060 eye=#FFFFFF   # its twin\n"
        "monster 105 slime body=#AA2030 belly=#405060 eye=#FFFFFF\n");
  w.Put("content/art/people.txt", "battle 106 knight\n");
  // A picture's number is the enemy's plus 100, so enemy 3 uses recipe 103. Enemy 7 gets a source
  // but no recipe.
  for (int e : {3, 4, 5, 6, 7}) w.Put("content/enemy/enemy00" + std::to_string(e) + ".txt", "hp 10\n");
  w.Put("content/event/event0000.txt", "start:\n  battle 3, 4, 5, 0, 0\n  battle 6, 7, 0, 0, 0\n");
  content::ContentCheckReport r = w.Check(true);
  const std::string note = NoteWith(r, "enemies fought: ");
  // Of the five fought, 3 and 4 share a recipe and 7 has none, which leaves 5 and 6.
  EXPECT_EQ(note.substr(0, note.find(';')), "enemies fought: 5, 2 with a picture of their own") << note;
  EXPECT_TRUE(Has(r, w.Path("content/enemy") + ":0: ",
                  "2 enemies with pictures of their own are fought; the world needs 25"))
      << Joined(r.errors);
}

// Goods are a report: gifts and chests, and the weapon and items a newcomer brings.
TEST(ContentCheck, GoodsHandedOutAreCounted) {
  World w("goods");
  w.Put("content/event/event0000.txt",
        "start:\n  give_item item(5), 1, 1\n  give_item item(5), 2, 1\n  give_item weapon(3), 1, 1\n"
        "  join 2, 8, 1, 7, 0, 0\n");
  content::ContentCheckReport r = w.Check(true);
  EXPECT_EQ(NoteWith(r, "goods handed out"),
            "goods handed out by gifts, chests and newcomers (the markets resell them): 3 of 132 item rows, "
            "2 of 128 weapons; item rows 0 5 6; weapon rows 3 7");
  // Coverage is on here, yet goods must appear in the notes and never among the errors.
  for (const std::string& e : r.errors) EXPECT_EQ(e.find("goods handed"), std::string::npos) << e;
}

}  // namespace

// Save files: the whole state survives a save and a load, old and damaged files load
// as far as they go, a game without a location loads back intact, and a save that
// cannot be finished leaves the previous one in place.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/packed_text.h"
#include "core/save_file.h"
#include "core/tables.h"
#include "platform/files.h"
#include "tests/common/fixtures.h"
#include "tests/core/tonvox_recorder.h"

namespace {

// The names in the save folder, sorted.
std::vector<std::string> SaveFolder() {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator("save")) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Sets every saved field to a value of its own, inside what the file can carry
// (byte fields as bytes, the market supply as a signed byte, flags as 0 or 1).
void FillSavedFields(CGameState& s) {
  s.location = 42;
  s.playTime = 123456;
  s.money = 98765;
  s.nextMap = 12;
  s.resumeBgm = 0;  // no music: the load then asks the sound library for nothing
  s.otherMap = 13;
  s.startTileX = 21;
  s.startTileY = 22;
  s.otherTileX = 23;
  s.otherTileY = 24;
  s.leaderCharacter = 3;
  s.donationTotal = 4321;
  s.musicOn = 0;
  s.soundOn = 0;
  s.battleSpeed = 4;
  s.battleCamera = 0;
  s.hiSpeedRate = 1;
  s.autoSave = 3;
  s.backgroundId = 17;
  s.formation = 6;
  s.countDisplay = 0;
  const int8_t members[8] = {3, 5, -1, 7, 2, 9, -1, 11};
  for (int p = 0; p < 8; ++p) {
    s.party[p] = members[p];
    s.partyWeapon[p] = uint8_t(p * 30 + 1);
    for (int k = 0; k < 4; ++k) s.partyEquip[p][k] = 10 * p + k;
    s.reserveParty[p] = int8_t(15 - p);
  }
  s.partyWeapon[6] = 255;
  for (int c = 0; c < 16; ++c) {
    s.available[c] = c * 3 - 5;
    s.savedWeapon[c] = uint8_t(255 - c * 9);
    for (int k = 0; k < 4; ++k) s.savedEquip[c][k] = 200 + 4 * c + k;
    s.innateVariant[c] = c % 3 - 1;
  }
  for (int e = 0; e < 384; ++e) {
    s.owned[e] = e % 5;
    s.favourite[e] = e % 3 == 0;
    s.obtainedTime[e] = e * 1000 - 5000;
    s.marketSupply[e] = e % 7 - 2;
  }
  for (int m = 0; m < 16; ++m) {
    s.marketGoods[m] = 300 + m;
    s.marketPrice[m] = 1000 + 37 * m;
  }
  for (int k = 0; k < 8; ++k) s.marketReserved[k] = k % 2 ? 300 + k : -1;
  for (int i = 0; i < 254; ++i) s.skillKnown[i] = i % 4 == 1;
  for (int i = 0; i < 12; ++i) s.fieldSkillLearned[i] = i % 2 == 0;
  s.fieldSkillKey[0] = 3;
  s.fieldSkillKey[1] = 7;
  s.fieldSkillKey[2] = 11;
  s.freeSpaceSkill = 150;
  for (int v = 0; v < 1024; ++v) s.variables[v] = v * 7919 - 3000000;
}

#define EXPECT_SAME_FIELD(a, b, field) \
  EXPECT_EQ(0, std::memcmp(&(a).field, &(b).field, sizeof((a).field))) << #field

void ExpectSavedFieldsEqual(const CGameState& a, const CGameState& b) {
  EXPECT_SAME_FIELD(a, b, location);
  EXPECT_SAME_FIELD(a, b, playTime);
  EXPECT_SAME_FIELD(a, b, money);
  EXPECT_SAME_FIELD(a, b, nextMap);
  EXPECT_SAME_FIELD(a, b, resumeBgm);
  EXPECT_SAME_FIELD(a, b, otherMap);
  EXPECT_SAME_FIELD(a, b, startTileX);
  EXPECT_SAME_FIELD(a, b, startTileY);
  EXPECT_SAME_FIELD(a, b, otherTileX);
  EXPECT_SAME_FIELD(a, b, otherTileY);
  EXPECT_SAME_FIELD(a, b, leaderCharacter);
  EXPECT_SAME_FIELD(a, b, donationTotal);
  EXPECT_SAME_FIELD(a, b, musicOn);
  EXPECT_SAME_FIELD(a, b, soundOn);
  EXPECT_SAME_FIELD(a, b, battleSpeed);
  EXPECT_SAME_FIELD(a, b, battleCamera);
  EXPECT_SAME_FIELD(a, b, hiSpeedRate);
  EXPECT_SAME_FIELD(a, b, autoSave);
  EXPECT_SAME_FIELD(a, b, backgroundId);
  EXPECT_SAME_FIELD(a, b, formation);
  EXPECT_SAME_FIELD(a, b, countDisplay);
  EXPECT_SAME_FIELD(a, b, party);
  EXPECT_SAME_FIELD(a, b, partyWeapon);
  EXPECT_SAME_FIELD(a, b, partyEquip);
  EXPECT_SAME_FIELD(a, b, reserveParty);
  EXPECT_SAME_FIELD(a, b, available);
  EXPECT_SAME_FIELD(a, b, savedWeapon);
  EXPECT_SAME_FIELD(a, b, savedEquip);
  EXPECT_SAME_FIELD(a, b, owned);
  EXPECT_SAME_FIELD(a, b, favourite);
  EXPECT_SAME_FIELD(a, b, obtainedTime);
  EXPECT_SAME_FIELD(a, b, marketSupply);
  EXPECT_SAME_FIELD(a, b, marketGoods);
  EXPECT_SAME_FIELD(a, b, marketPrice);
  EXPECT_SAME_FIELD(a, b, marketReserved);
  EXPECT_SAME_FIELD(a, b, skillKnown);
  EXPECT_SAME_FIELD(a, b, fieldSkillLearned);
  EXPECT_SAME_FIELD(a, b, fieldSkillKey);
  EXPECT_SAME_FIELD(a, b, freeSpaceSkill);
  EXPECT_SAME_FIELD(a, b, innateVariant);
  EXPECT_SAME_FIELD(a, b, variables);
}

std::vector<int32_t> FileWords(const std::string& path) {
  std::vector<uint8_t> b = testutil::ReadFile(path);
  std::vector<int32_t> w(b.size() / 4);
  for (size_t i = 0; i < w.size(); ++i)
    w[i] = int32_t(uint32_t(b[4 * i]) | uint32_t(b[4 * i + 1]) << 8 | uint32_t(b[4 * i + 2]) << 16 |
                   uint32_t(b[4 * i + 3]) << 24);
  return w;
}

// Word index of the first setting: after the 13 head words and the name.
int SettingsWord(const char* name) { return 13 + int(std::strlen(name)) / 3 + 1; }

class SaveFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.MakeDir("save");
    hero_ = gCharacterTable[0];
    gCharacterTable[0].SetName("abc");
    gCharacterTable[0].SetMale(true);
    testutil::ClearSoundCalls();
  }
  void TearDown() override { gCharacterTable[0] = hero_; }

  // Loads a slot file into a state the way the load screen does.
  static bool Load(CGameState& s, int slot) {
    char path[32];
    SaveSlotPath(slot, path, sizeof path);
    FILE* f = plat::OpenFile(path, "rb");
    if (!f) return false;
    s.ReadSave(f);
    return true;
  }

  testutil::TempDir dir_;
  CCharacterData hero_;
};

TEST_F(SaveFileTest, EverySavedFieldRoundTrips) {
  auto saved = std::make_unique<CGameState>();
  FillSavedFields(*saved);
  gCharacterTable[0].SetName("勇者アレン");
  gCharacterTable[0].SetMale(false);
  ASSERT_TRUE(saved->WriteSaveSlot(2));
  EXPECT_EQ(FileWords("save/save2").size(), 2681u + std::strlen("勇者アレン") / 3 + 1);

  gCharacterTable[0].SetName("x");
  gCharacterTable[0].SetMale(true);
  auto loaded = std::make_unique<CGameState>();
  // The load ends with a market restock; the same restock on the saved state, from
  // the same seed, gives what the loaded state must hold.
  std::srand(99);
  ASSERT_TRUE(Load(*loaded, 2));
  std::srand(99);
  saved->RestockMarket();

  ExpectSavedFieldsEqual(*saved, *loaded);
  EXPECT_STREQ(gCharacterTable[0].GetName(), "勇者アレン");
  EXPECT_FALSE(gCharacterTable[0].IsMale());
  EXPECT_EQ(loaded->mapLoadPending, 1);
  EXPECT_EQ(loaded->leaderChanged, 1);
}

TEST_F(SaveFileTest, WordLayout) {
  struct Case {
    const char* name;
    int location;
  } cases[] = {
      {"abc", 7},
      {"アレンとリナ" /* six double-byte characters */, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = std::make_unique<CGameState>();
    gCharacterTable[0].SetName(c.name);
    s->location = c.location;
    s->playTime = 5555;
    s->battleSpeed = 3;
    s->favourite[10] = 1;
    s->obtainedTime[10] = 1000;
    s->marketSupply[11] = 200;
    s->countDisplay = 1;
    ASSERT_TRUE(s->WriteSaveSlot(0));
    std::vector<int32_t> w = FileWords("save/save0");
    int b = SettingsWord(c.name);
    ASSERT_EQ(int(w.size()), b + 2668);
    EXPECT_EQ(w[0], 256 + c.location);
    EXPECT_EQ(w[1], 5555);
    EXPECT_EQ(w[b + 2], 3);                     // battle speed
    EXPECT_EQ(w[b + 8], -1);                    // party slot 0 empty
    EXPECT_EQ(w[b + 9], -1);                    // no weapon (255) written as -1
    EXPECT_EQ(w[b + 160 + 3 * 10 + 1], 2001);   // favourite + 2 x obtained time
    EXPECT_EQ(w[b + 160 + 3 * 11 + 2], 200);
    EXPECT_EQ(w[b + 1606], 1);                  // field skill 0 learned
    EXPECT_EQ(w[b + 2667], 1);

    auto loaded = std::make_unique<CGameState>();
    ASSERT_TRUE(Load(*loaded, 0));
    EXPECT_EQ(loaded->location, c.location);
    EXPECT_EQ(loaded->marketSupply[11], -56);  // only the low byte is kept, as a signed byte
  }
}

// A game saved before any location was set comes back exactly as it was; every
// form of word 0 a file may hold reads with the right version and location.
TEST_F(SaveFileTest, VersionAndLocationWord) {
  struct Case {
    const char* what;
    int location;     // in the saved state
    int head;         // word 0 written over the file's, 0 to keep it
    bool dropMarket;  // remove the market block (a version-0 file)
    int wantHead;     // word 0 as the writer stored it
    int wantLocation;
    bool marketFromFile;
  } cases[] = {
      {"location 7", 7, 0, false, 263, 7, true},
      {"no location", -1, 0, false, 511, -1, true},
      {"no location, stored as 255 alone", -1, 255, false, 511, -1, true},
      {"version 0", 7, 7, true, 263, 7, false},
      {"version 0, location byte 255", -1, 255, true, 511, -1, false},
      {"version above 1", 9, 2 * 256 + 9, false, 265, 9, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto saved = std::make_unique<CGameState>();
    saved->location = c.location;
    for (int m = 0; m < 16; ++m) saved->marketPrice[m] = 500 + m;
    for (int k = 0; k < 8; ++k) saved->marketReserved[k] = 30 + k;
    for (int v = 0; v < 1024; ++v) saved->variables[v] = 3 * v + 1;
    saved->freeSpaceSkill = 77;
    saved->countDisplay = 0;
    ASSERT_TRUE(saved->WriteSaveSlot(1));

    std::vector<int32_t> w = FileWords("save/save1");
    EXPECT_EQ(w[0], c.wantHead);
    if (c.head) w[0] = c.head;
    int market = SettingsWord("abc") + 1312;
    if (c.dropMarket) w.erase(w.begin() + market, w.begin() + market + 40);
    dir_.WriteWords("save/save1", w);

    auto loaded = std::make_unique<CGameState>();
    for (int m = 0; m < 16; ++m) loaded->marketPrice[m] = 9000 + m;
    ASSERT_TRUE(Load(*loaded, 1));
    EXPECT_EQ(loaded->location, c.wantLocation);
    EXPECT_EQ(loaded->freeSpaceSkill, 77);
    EXPECT_EQ(0, std::memcmp(loaded->variables, saved->variables, sizeof saved->variables));
    EXPECT_EQ(loaded->countDisplay, 0);
    // A version-0 file brings no market, and the one left in memory is dropped.
    EXPECT_EQ(loaded->marketPrice[5], c.marketFromFile ? 505 : 0);
    EXPECT_EQ(loaded->marketReserved[2], c.marketFromFile ? 32 : -1);
  }
}

// A version-0 file has no market block: the load stocks the market from the file's
// supplies, and neither the placeholder slots of a fresh record nor what another
// game left in memory is ever on offer.
TEST_F(SaveFileTest, VersionZeroFileLoadsWithAStockedMarket) {
  int good = -1;
  for (int e = 0; e < 256 && good < 0; ++e)
    if (ItemRecord(e)->price > 0 && ItemRecord(e)->price < 500) good = e;
  ASSERT_GE(good, 0);
  auto saved = std::make_unique<CGameState>();
  saved->marketSupply[good] = 6;
  ASSERT_TRUE(saved->WriteSaveSlot(2));
  std::vector<int32_t> w = FileWords("save/save2");
  w[0] = 7;  // version 0, location 7
  int market = SettingsWord("abc") + 1312;
  w.erase(w.begin() + market, w.begin() + market + 40);
  dir_.WriteWords("save/save2", w);

  for (unsigned seed = 0; seed < 20; ++seed) {
    SCOPED_TRACE(seed);
    auto loaded = std::make_unique<CGameState>();  // slots hold ItemIndex 0 at price 0
    loaded->marketReserved[0] = 0;                 // a reservation of an earlier game
    std::srand(seed);
    ASSERT_TRUE(Load(*loaded, 2));
    int offered = 0;
    for (int m = 0; m < 16; ++m) {
      if (loaded->marketGoods[m] < 0) continue;
      ++offered;
      EXPECT_EQ(loaded->marketGoods[m], good) << m;
      EXPECT_GT(loaded->marketPrice[m], 0) << m;
    }
    EXPECT_GT(offered, 0);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(loaded->marketReserved[k], -1) << k;
  }
}

// Words past the end read as -1; what came before the cut is loaded.
TEST_F(SaveFileTest, ShortFileReadsMinusOne) {
  auto saved = std::make_unique<CGameState>();
  for (int v = 0; v < 1024; ++v) saved->variables[v] = v;
  saved->money = 300;
  saved->countDisplay = 0;
  ASSERT_TRUE(saved->WriteSaveSlot(3));
  const std::vector<int32_t> full = FileWords("save/save3");
  int b = SettingsWord("abc");
  int firstVariable = b + 1643;

  struct Case {
    int words;        // words kept
    int money;        // loaded
    int lastKept;     // variables below this keep their values
    uint8_t countDisplay;
  } cases[] = {
      {0, -1, 0, 1},
      {firstVariable + 500, 300, 500, 1},
      {int(full.size()) - 1, 300, 1024, 1},  // only the count-display flag is missing: -1 reads as set
      {int(full.size()), 300, 1024, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    dir_.WriteWords("save/save3", std::vector<int32_t>(full.begin(), full.begin() + c.words));
    auto loaded = std::make_unique<CGameState>();
    ASSERT_TRUE(Load(*loaded, 3));
    EXPECT_EQ(loaded->money, c.money);
    for (int v = 0; v < 1024; ++v) {
      ASSERT_EQ(loaded->variables[v], v < c.lastKept ? v : -1) << "variable " << v;
    }
    EXPECT_EQ(loaded->countDisplay, c.countDisplay);
    EXPECT_LE(std::strlen(gCharacterTable[0].GetName()), 23u);
    if (c.words == 0) {
      EXPECT_EQ(loaded->location, -1);
      EXPECT_EQ(loaded->party[0], -1);
      EXPECT_EQ(loaded->partyWeapon[0], 255);
      EXPECT_EQ(loaded->obtainedTime[0], -1);
    }
  }
}

// A stored name without its terminator is cut to the hero's field, and the words
// after the 167 the name reader takes are read as the rest of the file.
TEST_F(SaveFileTest, OverlongStoredNameIsCut) {
  auto saved = std::make_unique<CGameState>();
  saved->money = 4444;
  for (int v = 0; v < 1024; ++v) saved->variables[v] = v + 7;
  ASSERT_TRUE(saved->WriteSaveSlot(0));
  std::vector<int32_t> w = FileWords("save/save0");
  // "abc" takes words 13 and 14; 167 words of "aaa" without a terminator replace them.
  int aaa = ('a' ^ 0x80) | ('a' ^ 0x80) << 10 | ('a' ^ 0x80) << 20;
  w.erase(w.begin() + 13, w.begin() + 15);
  w.insert(w.begin() + 13, kPackedTextMaxReadWords, aaa);
  dir_.WriteWords("save/save0", w);

  auto loaded = std::make_unique<CGameState>();
  ASSERT_TRUE(Load(*loaded, 0));
  EXPECT_EQ(std::string(gCharacterTable[0].GetName()), std::string(23, 'a'));
  EXPECT_EQ(loaded->money, 4444);
  EXPECT_EQ(loaded->variables[1023], 1030);
}

TEST_F(SaveFileTest, KeepSettingsOnLoad) {
  auto saved = std::make_unique<CGameState>();
  FillSavedFields(*saved);
  ASSERT_TRUE(saved->WriteSaveSlot(5));

  for (uint8_t keep : {uint8_t(0), uint8_t(1)}) {
    SCOPED_TRACE(int(keep));
    auto loaded = std::make_unique<CGameState>();
    loaded->keepSettingsOnLoad = keep;
    loaded->musicOn = 0;  // no music requests either way
    ASSERT_TRUE(Load(*loaded, 5));
    auto defaults = std::make_unique<CGameState>();
    const CGameState& want = keep ? *defaults : *saved;
    EXPECT_SAME_FIELD(*loaded, want, soundOn);
    EXPECT_SAME_FIELD(*loaded, want, battleSpeed);
    EXPECT_SAME_FIELD(*loaded, want, battleCamera);
    EXPECT_SAME_FIELD(*loaded, want, hiSpeedRate);
    EXPECT_SAME_FIELD(*loaded, want, autoSave);
    EXPECT_SAME_FIELD(*loaded, want, countDisplay);
    // Background and formation travel with the game, not with the settings.
    EXPECT_EQ(loaded->backgroundId, 17);
    EXPECT_EQ(loaded->formation, 6);
    EXPECT_EQ(loaded->money, saved->money);
  }
}

TEST_F(SaveFileTest, LoadAsksForTheSavedMusic) {
  auto saved = std::make_unique<CGameState>();
  saved->resumeBgm = 3;
  ASSERT_TRUE(saved->WriteSaveSlot(0));
  auto loaded = std::make_unique<CGameState>();
  testutil::ClearSoundCalls();
  ASSERT_TRUE(Load(*loaded, 0));
  EXPECT_EQ(loaded->currentBgm, 3);
  EXPECT_EQ(testutil::PlayedChannels(), std::vector<int>{3});
}

// Makes writes past a file size fail, as a full disk does, for the scope's life.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    previousHandler_ = signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit r = previous_;
    r.rlim_cur = bytes;
    ok_ = setrlimit(RLIMIT_FSIZE, &r) == 0;
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    signal(SIGXFSZ, previousHandler_);
  }
  bool ok() const { return ok_; }

 private:
  rlimit previous_{};
  sighandler_t previousHandler_;
  bool ok_ = false;
};

TEST_F(SaveFileTest, InterruptedSaveKeepsThePreviousGame) {
  auto first = std::make_unique<CGameState>();
  FillSavedFields(*first);
  ASSERT_TRUE(first->WriteSaveSlot(1));
  const std::vector<uint8_t> before = testutil::ReadFile("save/save1");

  const rlim_t limits[] = {0, 4096, rlim_t(before.size() - 2)};
  for (rlim_t limit : limits) {
    SCOPED_TRACE(limit);
    auto second = std::make_unique<CGameState>();
    second->money = 1;
    bool written;
    {
      FileSizeLimit full(limit);
      ASSERT_TRUE(full.ok());
      written = second->WriteSaveSlot(1);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(testutil::ReadFile("save/save1"), before);
    EXPECT_EQ(SaveFolder(), std::vector<std::string>{"save1"}) << "no temporary file is left";

    second->lastSaveSlot = 1;
    {
      FileSizeLimit full(limit);
      EXPECT_FALSE(second->AutoSave());
    }
    EXPECT_EQ(testutil::ReadFile("save/save1"), before);
  }

  auto loaded = std::make_unique<CGameState>();
  std::srand(5);
  ASSERT_TRUE(Load(*loaded, 1));
  std::srand(5);
  first->RestockMarket();
  ExpectSavedFieldsEqual(*first, *loaded);
}

TEST_F(SaveFileTest, SlotWritesAndAutoSave) {
  auto s = std::make_unique<CGameState>();
  s->money = 777;

  // Nothing to write to: no slot yet, a slot out of range.
  EXPECT_FALSE(s->AutoSave());
  EXPECT_FALSE(s->WriteSaveSlot(6));
  EXPECT_FALSE(s->WriteSaveSlot(-1));

  // A temporary file left by a save that was killed neither shows nor blocks.
  dir_.Write("save/save4.new", {1, 2, 3});
  s->lastSaveSlot = 4;
  EXPECT_TRUE(s->AutoSave());
  EXPECT_EQ(SaveFolder(), (std::vector<std::string>{"save4", "save4.new"}));
  auto loaded = std::make_unique<CGameState>();
  ASSERT_TRUE(Load(*loaded, 4));
  EXPECT_EQ(loaded->money, 777);
}

TEST_F(SaveFileTest, TwoGamesSavingOneSlotEachWriteAWholeFileOfTheirOwn) {
  // Another game is half way through saving slot 2 when this one saves it: each
  // writes its own temporary file, so the slot ends as one whole game or the
  // other, never a mix, and each finished save reads back as its own game.
  std::string otherTemp;
  FILE* other = plat::CreateFileBeside("save\\save2", &otherTemp);
  ASSERT_NE(other, nullptr);
  auto mine = std::make_unique<CGameState>();
  mine->money = 111;
  auto theirs = std::make_unique<CGameState>();
  theirs->money = 222;
  std::fputc(0x55, other);  // a first byte of the other game's file

  ASSERT_TRUE(mine->WriteSaveSlot(2));
  auto loaded = std::make_unique<CGameState>();
  ASSERT_TRUE(Load(*loaded, 2));
  EXPECT_EQ(loaded->money, 111);

  std::rewind(other);
  ASSERT_TRUE(theirs->WriteSave(other));  // closes the file
  ASSERT_EQ(std::rename(otherTemp.c_str(), "save/save2"), 0);
  loaded = std::make_unique<CGameState>();
  ASSERT_TRUE(Load(*loaded, 2));
  EXPECT_EQ(loaded->money, 222);
  EXPECT_EQ(SaveFolder(), std::vector<std::string>{"save2"});

  // Every temporary name is new, and made beside the slot.
  std::string a, b;
  FILE* fa = plat::CreateFileBeside("save\\save2", &a);
  FILE* fb = plat::CreateFileBeside("save\\save2", &b);
  ASSERT_TRUE(fa && fb);
  EXPECT_NE(a, b);
  EXPECT_EQ(a.rfind("save/save2.", 0), 0u) << a;
  std::fclose(fa);
  std::fclose(fb);
}

TEST(SaveFileNoFolder, SaveWithoutTheFolderWritesNothing) {
  testutil::TempDir dir;
  auto s = std::make_unique<CGameState>();
  EXPECT_FALSE(s->WriteSaveSlot(0));
  EXPECT_FALSE(plat::FileExists("save"));
}

TEST_F(SaveFileTest, SlotHeader) {
  SaveSlotHeader h;
  EXPECT_FALSE(ReadSaveSlotHeader(0, &h));
  EXPECT_EQ(h.location, -1);

  auto s = std::make_unique<CGameState>();
  s->playTime = 208800;
  gCharacterTable[0].SetName("リナ");
  ASSERT_TRUE(s->WriteSaveSlot(0));
  ASSERT_TRUE(ReadSaveSlotHeader(0, &h));
  EXPECT_EQ(h.location, -1);  // a file saved before any location
  EXPECT_EQ(h.playTime, 208800);
  EXPECT_STREQ(h.name, "リナ");

  // A stored name longer than the entry is cut before a character that does not fit.
  std::vector<int32_t> w = FileWords("save/save0");
  w[0] = 256 + 12;
  std::vector<int32_t> name = PackText("aアアアアアアアアアアアアアアアア");  // 1 + 2 x 16 bytes
  w.erase(w.begin() + 13, w.begin() + 15);  // "リナ": four bytes, two words
  w.insert(w.begin() + 13, name.begin(), name.end());
  dir_.WriteWords("save/save0", w);
  ASSERT_TRUE(ReadSaveSlotHeader(0, &h));
  EXPECT_EQ(h.location, 12);
  EXPECT_STREQ(h.name, "aアアアアアアアアアアアアアアア");  // 1 + 2 x 15 bytes
}

}  // namespace

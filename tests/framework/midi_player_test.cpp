#include <gtest/gtest.h>

#include <vector>

#include "framework/dx_system.h"
#include "tests/common/fixtures.h"

namespace {

// A format-0 file: one note on channel 0, a quarter note long at 96 ticks per beat.
std::vector<uint8_t> OneNoteSong() {
  std::vector<uint8_t> track = {0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00};
  std::vector<uint8_t> f = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,
                            'M', 'T', 'r', 'k', 0, 0, 0, uint8_t(track.size())};
  for (uint8_t b : track) f.push_back(b);
  return f;
}

TEST(MidiPlayer, LoadsPlaysAndRefusesWhatIsNoMidiFile) {
  testutil::TempDir dir;
  dir.Write("music\\song.mid", OneNoteSong());
  dir.Write("music\\noise.mid", {1, 2, 3, 4, 5, 6, 7, 8});

  CMidi before;
  EXPECT_FALSE(before.Load("music\\song.mid", false));  // nothing initialised yet

  ASSERT_TRUE(InitDirectMusic(nullptr));
  {
    CMidi song, noise, missing;
    EXPECT_TRUE(song.Load("music\\song.mid", true));  // Windows-style path
    EXPECT_TRUE(song.Play());
    EXPECT_TRUE(song.Play());  // again from the top
    EXPECT_FALSE(noise.Load("music\\noise.mid", false));
    EXPECT_FALSE(noise.Play());
    EXPECT_FALSE(missing.Load("music\\missing.mid", false));
    song.Unload();
    EXPECT_FALSE(song.Play());
  }
  // Files that start as MIDI files but do not hold together are refused.
  {
    std::vector<uint8_t> good = OneNoteSong();
    struct Case {
      const char* what;
      std::vector<uint8_t> bytes;
    } cases[] = {
        {"the header alone", {'M', 'T', 'h', 'd'}},
        {"a track longer than the file", [&] { auto f = good; f[21] = 0x7F; return f; }()},
        {"a data byte with no status before it", [&] { auto f = good; f[23] = 0x40; return f; }()},
        {"a track cut inside an event", [&] { auto f = good; f.resize(f.size() - 5); f[21] = uint8_t(f.size() - 22); return f; }()},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      dir.Write("music\\broken.mid", c.bytes);
      CMidi broken;
      EXPECT_FALSE(broken.Load("music\\broken.mid", false));
    }
  }
  // A player still holding a segment when the music is released is unloaded with it.
  CMidi held;
  EXPECT_TRUE(held.Load("music\\song.mid", false));
  ReleaseDirectMusic();
  EXPECT_FALSE(held.Play());
}

}  // namespace

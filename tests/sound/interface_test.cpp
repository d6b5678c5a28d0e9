// What a client relies on beyond the exported names: the answers without a
// manager, the reader interface's slot order, and a reader's life ending in
// its own destructor.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <ostream>
#include <string>

#include <tonvox/tonvox.h>
#include <tonvox/tonvox_class.h>

#include "sound/audio_file.h"
#include "tests/sound/sound_fixtures.h"

namespace soundtest {
namespace {

// Every answer of the plain functions about one channel.
struct Answers {
  bool unload, play, stop, pause, resume, volumeSet, panSet, frequencySet, seek;
  int volume, pan, frequency;
  unsigned long ms;
  std::string name;
  bool operator==(const Answers&) const = default;
};

void PrintTo(const Answers& a, std::ostream* os) {
  *os << "{unload " << a.unload << " play " << a.play << " stop " << a.stop << " pause " << a.pause << " resume "
      << a.resume << " ctrl " << a.volumeSet << a.panSet << a.frequencySet << " seek " << a.seek << " volume "
      << a.volume << " pan " << a.pan << " hz " << a.frequency << " ms " << a.ms << " name \"" << a.name << "\"}";
}

Answers Ask(int ch) {
  Answers a;
  a.volumeSet = Tonvox_CtrlVolume(ch, 40);
  a.panSet = Tonvox_CtrlPan(ch, 500);
  a.frequencySet = Tonvox_SetFrequency(ch, 8000);
  a.volume = Tonvox_GetVolume(ch);
  a.pan = Tonvox_GetPan(ch);
  a.frequency = Tonvox_GetFrequency(ch);
  a.seek = Tonvox_SeekToTime(ch, 1000);
  a.play = Tonvox_Play(ch, true);
  a.pause = Tonvox_Pause(ch);
  a.resume = Tonvox_Resume(ch);
  a.ms = Tonvox_GetPlayingTimeByMSec(ch);
  const char* name = Tonvox_GetAudioName(ch);
  a.name = name ? name : "(null)";
  a.stop = Tonvox_Stop(ch);
  a.unload = Tonvox_Unload(ch);
  return a;
}

class WithoutManager : public SoundTest {};

TEST_F(WithoutManager, ChannelsAnswerAsEmptyOnesOfAManager) {
  dir_.Write("a.wav", MakeWav(ToBytes(Pattern(100))));
  ASSERT_TRUE(Tonvox_Deinitialize());
  ASSERT_EQ(gSound.manager, nullptr);

  // Nothing can be loaded, whatever the file.
  EXPECT_FALSE(Tonvox_Load(0, "a.wav", false));
  EXPECT_FALSE(Tonvox_Load_UsePlugin(0, "a.wav", true, "any"));
  EXPECT_FALSE(Tonvox_Load(1, "song.mid", false));
  EXPECT_FALSE(Tonvox_Load(-1, "a.wav", false));

  const Answers empty{false, true, true, false, false, true, true, true, false, 100, 0, 0, 0, ""};
  Answers outside = empty;
  outside.play = false;  // Play checks the channel number
  const struct {
    int channel;
    const Answers& want;
  } rows[] = {{0, empty}, {37, empty}, {255, empty}, {-1, outside}, {256, outside}};

  Answers without[std::size(rows)];
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].channel);
    without[i] = Ask(rows[i].channel);
    EXPECT_EQ(without[i], rows[i].want);
  }
  EXPECT_TRUE(Tonvox_StopAll());
  EXPECT_TRUE(Tonvox_PauseAll());
  EXPECT_TRUE(Tonvox_ResumeAll());
  Tonvox_CallByFrame();
  EXPECT_EQ(gSound.manager, nullptr);

  // A manager's empty channels answer the same.
  ASSERT_TRUE(Tonvox_Initialize(false));
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].channel);
    EXPECT_EQ(Ask(rows[i].channel), without[i]);
  }
}

// A reader that counts its destructions, holding a member with a destructor of its own.
class CountedReader : public CQaAudioFile {
 public:
  static int destroyed;
  ~CountedReader() override { ++destroyed; }
  bool Open(const char* path) override {
    if (path) name = strdup(path);
    tag_ = "opened";
    return true;
  }
  bool Read(uint32_t, void* dst, uint32_t* n) override {
    std::memset(dst, 0, *n);
    return true;
  }
  bool Close() override {
    std::free(name);
    name = nullptr;
    return true;
  }
  CQaAudioFile* CreateInstance() override { return new CountedReader; }
  WAVEFORMATEX* GetFormat() override { return &format_; }
  uint32_t GetSize() override { return 400; }
  uint32_t GetLengthMSec() override { return 2; }

 private:
  std::string tag_ = std::string(64, 'x');  // heap storage that only the destructor frees
  WAVEFORMATEX format_{WAVEFORMATEX::kPcm, 2, 44100, 176400, 4, 16, 0};
};
int CountedReader::destroyed = 0;

class ReaderLife : public SoundTest {};

TEST_F(ReaderLife, TheLibraryEndsEveryReaderItMadeThroughItsDestructor) {
  int before = CountedReader::destroyed;
  {
    CountedReader mine;
    ASSERT_TRUE(Tonvox_RegisterAudioFormat("cnt", &mine));
  }
  EXPECT_EQ(CountedReader::destroyed, before + 1);  // only the caller's own object
  ASSERT_TRUE(Tonvox_Load(3, "a.cnt", false));
  EXPECT_STREQ(Tonvox_GetAudioName(3), "a.cnt");
  ASSERT_TRUE(Tonvox_Unload(3));
  EXPECT_EQ(CountedReader::destroyed, before + 2);  // the channel's reader
  ASSERT_TRUE(Tonvox_Load(3, "b.cnt", false));
  ASSERT_TRUE(Tonvox_Load(3, "c.cnt", false));
  EXPECT_EQ(CountedReader::destroyed, before + 3);  // replaced by the next load
  CountedReader again;
  ASSERT_TRUE(Tonvox_RegisterAudioFormat("CNT", &again));
  EXPECT_EQ(CountedReader::destroyed, before + 4);  // the replaced prototype
  ASSERT_TRUE(Tonvox_Deinitialize());
  EXPECT_EQ(CountedReader::destroyed, before + 5);  // the channel's reader at close
}

// A pointer to a virtual member holds 1 + the slot's byte offset in the table.
template <typename Member>
size_t SlotOf(Member m) {
  struct {
    uintptr_t ptr, adjust;
  } rep;
  static_assert(sizeof m == sizeof rep);
  std::memcpy(&rep, &m, sizeof rep);
  return (rep.ptr - 1) / sizeof(void*);
}

TEST(ReaderInterface, OperationsKeepTheirSlotsAheadOfTheDestructor) {
  EXPECT_EQ(SlotOf(&CQaAudioFile::Open), 0u);
  EXPECT_EQ(SlotOf(&CQaAudioFile::Read), 1u);
  EXPECT_EQ(SlotOf(&CQaAudioFile::Close), 2u);
  EXPECT_EQ(SlotOf(&CQaAudioFile::CreateInstance), 3u);
  EXPECT_EQ(SlotOf(&CQaAudioFile::GetName), 4u);
  EXPECT_EQ(SlotOf(&CQaAudioFile::GetFormat), 5u);
  EXPECT_EQ(SlotOf(&CQaAudioFile::GetSize), 6u);
  EXPECT_EQ(SlotOf(&CQaAudioFile::GetLengthMSec), 7u);
}

}  // namespace
}  // namespace soundtest

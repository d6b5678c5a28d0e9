// The format registry: lookups by extension without regard to case.
#include <gtest/gtest.h>

#include "sound/audio_format_registry.h"
#include "sound/ogg_audio_file.h"
#include "sound/wave_audio_file.h"

namespace {

// Counts what the registry does with its prototypes.
class CountingFile : public CQaAudioFile {
 public:
  static int made, closed;
  bool Open(const char*) override { return false; }
  bool Read(uint32_t, void*, uint32_t* n) override {
    *n = 0;
    return false;
  }
  bool Close() override {
    ++closed;
    return true;
  }
  CQaAudioFile* CreateInstance() override {
    ++made;
    return new CountingFile;
  }
  WAVEFORMATEX* GetFormat() override { return nullptr; }
  uint32_t GetSize() override { return 0; }
  uint32_t GetLengthMSec() override { return 0; }
};
int CountingFile::made = 0;
int CountingFile::closed = 0;

template <typename T>
bool MadeA(CQaAudioFile* r) {
  bool is = dynamic_cast<T*>(r) != nullptr;
  DestroyAudioFile(r);
  return is;
}

TEST(FormatRegistry, FindsReadersWithoutRegardToCase) {
  CAudioFormatRegistry reg;
  CWaveAudioFile wave;
  COggAudioFile ogg;
  ASSERT_TRUE(reg.Register("wav", wave));
  ASSERT_TRUE(reg.Register("Ogg", ogg));
  for (const char* ext : {"wav", "WAV", "Wav", "wAv"}) EXPECT_TRUE(MadeA<CWaveAudioFile>(reg.CreateForExtension(ext))) << ext;
  for (const char* ext : {"ogg", "OGG"}) EXPECT_TRUE(MadeA<COggAudioFile>(reg.CreateForExtension(ext))) << ext;
  for (const char* ext : {"mp3", "wa", "wavx", ""}) EXPECT_EQ(reg.CreateForExtension(ext), nullptr) << ext;
  EXPECT_EQ(reg.CreateForExtension(nullptr), nullptr);

  // The extension in capitals replaces the reader registered in small letters.
  ASSERT_TRUE(reg.Register("WAV", ogg));
  EXPECT_TRUE(MadeA<COggAudioFile>(reg.CreateForExtension("wav")));
  EXPECT_STREQ(reg.entries[0].extension, "WAV");
  EXPECT_EQ(reg.entries[2].prototype, nullptr);
}

TEST(FormatRegistry, DoubleByteCharactersDoNotFold) {
  // The second byte of a Shift-JIS character may look like an ASCII letter.
  EXPECT_FALSE(TextEqualsNoCase("\x83\x41", "\x83\x61"));
  EXPECT_TRUE(TextEqualsNoCase("\x83\x41Wav", "\x83\x41wAV"));
  EXPECT_FALSE(TextEqualsNoCase("\x83", "\x83\x41"));
  EXPECT_TRUE(TextEqualsNoCase("", ""));
}

TEST(FormatRegistry, HoldsFiftyExtensionsAndItsOwnCopies) {
  int made = CountingFile::made, closed = CountingFile::closed;
  {
    CAudioFormatRegistry reg;
    CountingFile mine;
    for (int i = 0; i < CAudioFormatRegistry::kEntries; ++i)
      ASSERT_TRUE(reg.Register(("e" + std::to_string(i)).c_str(), mine)) << i;
    EXPECT_FALSE(reg.Register("e50", mine));
    EXPECT_TRUE(reg.Register("E7", mine));  // replacing still works when full
    EXPECT_EQ(CountingFile::made - made, 51);
    EXPECT_EQ(CountingFile::closed - closed, 1);  // the replaced prototype
    CQaAudioFile* fresh = reg.CreateForExtension("e49");
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, reg.entries[49].prototype);
    DestroyAudioFile(fresh);
  }
  // Destroying the registry ends every prototype.
  EXPECT_EQ(CountingFile::closed - closed, 2 + 50);
}

}  // namespace

// A client program of the installed Tonvox, built from nothing but the
// installed files: it plays a WAV through every member of CTonvox, then a sound
// of its own format through a reader it registers with the plain functions.
// Prints each failed check and exits 1 if any failed.
#include <SDL.h>
#include <tonvox/tonvox.h>
#include <tonvox/tonvox_class.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int failures = 0;
#define CHECK(cond)                                                       \
  do {                                                                    \
    if (!(cond)) {                                                        \
      std::fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #cond); \
      ++failures;                                                         \
    }                                                                     \
  } while (0)

void Put16(std::vector<uint8_t>& v, uint32_t x) { v.insert(v.end(), {uint8_t(x), uint8_t(x >> 8)}); }
void Put32(std::vector<uint8_t>& v, uint32_t x) {
  Put16(v, x & 0xFFFF);
  Put16(v, x >> 16);
}

// seconds of 44,100 Hz 16-bit stereo in a plain RIFF WAVE file.
void WriteWav(const char* path, int seconds) {
  const uint32_t data = 44100u * 4 * seconds;
  std::vector<uint8_t> f;
  f.insert(f.end(), {'R', 'I', 'F', 'F'});
  Put32(f, 36 + data);
  f.insert(f.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(f, 16);
  Put16(f, 1);
  Put16(f, 2);
  Put32(f, 44100);
  Put32(f, 44100 * 4);
  Put16(f, 4);
  Put16(f, 16);
  f.insert(f.end(), {'d', 'a', 't', 'a'});
  Put32(f, data);
  for (uint32_t i = 0; i < data / 2; ++i) Put16(f, uint16_t(int16_t((i % 200) * 100 - 10000)));
  FILE* out = std::fopen(path, "wb");
  std::fwrite(f.data(), 1, f.size(), out);
  std::fclose(out);
}

// "Tone" files: one line "<hz> <milliseconds>", played as a mono 22,050 Hz
// square wave.
class ToneFile : public CQaAudioFile {
 public:
  static int opened, closed, destroyed;
  static uint32_t delivered;

  ~ToneFile() override { ++destroyed; }
  bool Open(const char* path) override {
    if (path) {
      std::free(name);
      name = strdup(path);
    }
    if (!name) return false;
    FILE* in = std::fopen(name, "r");
    if (!in) return false;
    int ok = std::fscanf(in, "%u %u", &hz_, &ms_);
    std::fclose(in);
    if (ok != 2 || hz_ == 0) return false;
    ++opened;
    pos_ = 0;
    return true;
  }
  bool Read(uint32_t position, void* dst, uint32_t* inOutBytes) override {
    if (position == kFromStart) pos_ = 0;
    else if (position != kContinue) pos_ = BytesFor(position);
    uint32_t n = std::min(*inOutBytes, GetSize() - std::min(pos_, GetSize())) & ~1u;
    auto* s = static_cast<int16_t*>(dst);
    for (uint32_t i = 0; i < n / 2; ++i) {
      uint32_t frame = pos_ / 2 + i;
      s[i] = (frame * hz_ * 2 / format_.samplesPerSec) % 2 ? 8000 : -8000;
    }
    pos_ += n;
    delivered += n;
    *inOutBytes = n;
    return n > 0;
  }
  bool Close() override {
    ++closed;
    std::free(name);
    name = nullptr;
    return true;
  }
  CQaAudioFile* CreateInstance() override { return new ToneFile; }
  TonvoxWaveFormat* GetFormat() override { return &format_; }
  uint32_t GetSize() override { return BytesFor(ms_); }
  uint32_t GetLengthMSec() override { return ms_; }

 private:
  uint32_t BytesFor(uint32_t ms) const {
    return uint32_t(uint64_t(ms) * format_.avgBytesPerSec / 1000) & ~uint32_t(format_.blockAlign - 1);
  }

  TonvoxWaveFormat format_{TonvoxWaveFormat::kPcm, 1, 22050, 44100, 2, 16, 0};
  std::string label_ = "a member with a destructor of its own, run by the library";
  uint32_t hz_ = 0, ms_ = 0, pos_ = 0;
};
int ToneFile::opened = 0, ToneFile::closed = 0, ToneFile::destroyed = 0;
uint32_t ToneFile::delivered = 0;

// A WAV through the class: a copy of gSound shares its manager.
void PlayWav(CTonvox& sound) {
  WriteWav("three.wav", 3);
  const int ch = 5;
  CHECK(sound.Load(ch, "three.wav", false, nullptr));
  CHECK(std::strcmp(sound.GetAudioName(ch), "three.wav") == 0);
  CHECK(sound.GetFrequency(ch) == 44100);
  CHECK(sound.SeekToTime(ch, 2900));
  CHECK(sound.GetPlayingTimeByMSec(ch) == 2000);  // a static seek lands on a whole second
  CHECK(sound.CtrlVolume(ch, 50) && sound.GetVolume(ch) == 50);
  CHECK(sound.CtrlPan(ch, -2500) && sound.GetPan(ch) == -2500);
  CHECK(sound.SetFrequency(ch, 22050) && sound.GetFrequency(ch) == 22050);
  CHECK(sound.Play(ch, true));
  CHECK(sound.Pause(ch));   // answers true only for a playing channel
  CHECK(!sound.Pause(ch));
  CHECK(sound.Resume(ch));
  CHECK(sound.PauseAll() && sound.ResumeAll());
  CHECK(sound.Pause(ch) && sound.Resume(ch));  // ResumeAll played it again
  CHECK(sound.Stop(ch) && sound.StopAll());
  CHECK(!sound.Resume(ch));

  CHECK(sound.Load(6, "three.wav", true, "any plugin"));
  CHECK(sound.Play(6, false));
  sound.CallByFrame();
  CHECK(sound.Unload(6));
  CHECK(sound.Unload(ch));
  CHECK(!sound.Unload(ch));
}

// A sound of the client's own format through the plain functions.
void PlayTone() {
  FILE* f = std::fopen("beep.TONE", "w");
  std::fputs("440 500\n", f);
  std::fclose(f);
  const int ch = 200;
  CHECK(Tonvox_Load(ch, "beep.TONE", false));  // the extension matches in any case
  CHECK(ToneFile::opened == 1);
  CHECK(ToneFile::delivered == 22050u);  // the whole half second went to the channel
  CHECK(std::strcmp(Tonvox_GetAudioName(ch), "beep.TONE") == 0);
  CHECK(Tonvox_GetFrequency(ch) == 22050);  // the format record the reader reported
  CHECK(Tonvox_Play(ch, false));
  CHECK(Tonvox_Pause(ch) && Tonvox_Resume(ch));
  CHECK(Tonvox_Stop(ch));
  int destroyedBefore = ToneFile::destroyed;
  CHECK(Tonvox_Unload(ch));
  CHECK(ToneFile::closed == 1);
  CHECK(ToneFile::destroyed == destroyedBefore + 1);
  CHECK(!Tonvox_Load(ch, "missing.tone", false));
}

}  // namespace

int main() {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);

  // Registering needs no device, so it comes before Initialize.
  {
    ToneFile mine;
    CHECK(gSound.RegisterAudioFormat("tone", mine));
  }
  CHECK(ToneFile::destroyed == 1);  // only the client's own object: the library keeps a copy

  // Initialize binds the device to a window of this process.
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("Tonvox client", 0, 0, 64, 64, SDL_WINDOW_SHOWN);
  CHECK(window != nullptr);
  CHECK(Tonvox_Initialize(false));
  CHECK(!gSound.Initialize(false));  // already up

  CTonvox shared;
  shared = gSound;
  CHECK(shared.manager == gSound.manager && shared.manager != nullptr);
  CTonvox made = gSound;
  CHECK(made.manager == gSound.manager);
  PlayWav(shared);
  PlayTone();

  CHECK(gSound.Deinitialize());
  CHECK(gSound.manager == nullptr);
  SDL_DestroyWindow(window);
  SDL_Quit();
  if (failures == 0) std::puts("client: all checks passed");
  return failures == 0 ? 0 : 1;
}

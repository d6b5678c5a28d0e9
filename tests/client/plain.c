/* A C11 client of the installed Tonvox: it calls every plain function before
 * Initialize, when no channel can hold a sound, and checks the answers. */
#include <stdio.h>
#include <string.h>
#include <tonvox/tonvox.h>

static int failures = 0;
#define CHECK(cond)                                                           \
  do {                                                                        \
    if (!(cond)) {                                                            \
      fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #cond);      \
      ++failures;                                                             \
    }                                                                         \
  } while (0)

int main(void) {
  static const int channels[] = {0, 255, -1, 256};
  for (size_t i = 0; i < sizeof channels / sizeof channels[0]; ++i) {
    int ch = channels[i];
    bool inRange = ch >= 0 && ch <= 255;
    CHECK(!Tonvox_Load(ch, "any.wav", false));
    CHECK(!Tonvox_Load_UsePlugin(ch, "any.mid", true, "plugin"));
    CHECK(Tonvox_Play(ch, true) == inRange);
    CHECK(!Tonvox_Pause(ch));
    CHECK(!Tonvox_Resume(ch));
    CHECK(Tonvox_Stop(ch));
    CHECK(!Tonvox_Unload(ch));
    CHECK(Tonvox_CtrlVolume(ch, 50) && Tonvox_GetVolume(ch) == 100);
    CHECK(Tonvox_CtrlPan(ch, 500) && Tonvox_GetPan(ch) == 0);
    CHECK(Tonvox_SetFrequency(ch, 8000) && Tonvox_GetFrequency(ch) == 0);
    CHECK(!Tonvox_SeekToTime(ch, 1000));
    CHECK(Tonvox_GetPlayingTimeByMSec(ch) == 0);
    CHECK(strcmp(Tonvox_GetAudioName(ch), "") == 0);
  }
  CHECK(Tonvox_StopAll() && Tonvox_PauseAll() && Tonvox_ResumeAll());
  Tonvox_CallByFrame();
  CHECK(!Tonvox_RegisterAudioFormat("none", NULL));
  CHECK(Tonvox_Deinitialize());
  /* Taking the address of Tonvox_Initialize links it too, without opening a device. */
  bool (*volatile initialize)(bool) = Tonvox_Initialize;
  CHECK(initialize != NULL);
  if (failures == 0) puts("plain C client: all checks passed");
  return failures == 0 ? 0 : 1;
}

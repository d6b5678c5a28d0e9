// A small MIDI file player on FluidSynth's own file player, with its own SDL
// audio output. Nothing in the game plays MIDI through it.
#include <SDL.h>
#include <fluidsynth.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/dx_system.h"
#include "platform/files.h"
#include "platform/midi_out.h"

namespace {

struct Segment {
  std::string path;           // host form of the file's path
  fluid_player_t* player = nullptr;
};

bool gMusicReady = false;
fluid_settings_t* gSettings = nullptr;
fluid_synth_t* gSynth = nullptr;
SDL_AudioDeviceID gAudio = 0;
std::vector<CMidi*> gLoaded;  // players that hold a segment, unloaded on release

void Render(void*, Uint8* stream, int len) {
  fluid_synth_write_s16(gSynth, len / 4, stream, 0, 2, stream, 1, 2);
}

// FluidSynth's players tick inside the synthesiser's rendering, which runs on the
// audio thread: players are made and dropped only while that thread is held.
class AudioHold {
 public:
  AudioHold() {
    if (gAudio) SDL_LockAudioDevice(gAudio);
  }
  ~AudioHold() {
    if (gAudio) SDL_UnlockAudioDevice(gAudio);
  }
};

void DropPlayer(Segment* s) {
  if (!s->player) return;
  AudioHold hold;
  fluid_player_stop(s->player);
  delete_fluid_player(s->player);
  s->player = nullptr;
  fluid_synth_all_sounds_off(gSynth, -1);
}

}  // namespace

bool InitDirectMusic(WindowHandle) {
  if (gMusicReady) return true;
  gSettings = new_fluid_settings();
  if (!gSettings) return false;
  fluid_settings_setnum(gSettings, "synth.sample-rate", 44100.0);
  gSynth = new_fluid_synth(gSettings);
  if (!gSynth) {
    ReleaseDirectMusic();
    return false;
  }
  if (const char* font = plat::MidiSoundFontPath()) fluid_synth_sfload(gSynth, font, 1);

  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    ReleaseDirectMusic();
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = Render;
  SDL_AudioSpec have{};
  gAudio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (gAudio == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ReleaseDirectMusic();
    return false;
  }
  SDL_PauseAudioDevice(gAudio, 0);
  gMusicReady = true;
  return true;
}

void ReleaseDirectMusic() {
  gMusicReady = false;
  if (gAudio) {
    SDL_CloseAudioDevice(gAudio);  // waits for a running callback
    gAudio = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  while (!gLoaded.empty()) gLoaded.back()->Unload();
  if (gSynth) delete_fluid_synth(gSynth);
  gSynth = nullptr;
  if (gSettings) delete_fluid_settings(gSettings);
  gSettings = nullptr;
}

CMidi::CMidi() : segment(nullptr), loop(false) {}
CMidi::~CMidi() { Unload(); }

bool CMidi::Load(const char* path, bool loopForever) {
  Unload();
  if (!gMusicReady || !path) return false;
  std::string host = plat::HostPath(path);
  if (!fluid_is_midifile(host.c_str())) return false;
  segment = new Segment{host, nullptr};
  loop = loopForever;
  gLoaded.push_back(this);
  return true;
}

bool CMidi::Play() {
  auto* s = static_cast<Segment*>(segment);
  if (!s || !gMusicReady) return false;
  // Every play starts from the top on a fresh player.
  DropPlayer(s);
  AudioHold hold;
  s->player = new_fluid_player(gSynth);
  if (!s->player) return false;
  if (fluid_player_add(s->player, s->path.c_str()) != FLUID_OK) {
    delete_fluid_player(s->player);
    s->player = nullptr;
    return false;
  }
  fluid_player_set_loop(s->player, loop ? -1 : 1);
  return fluid_player_play(s->player) == FLUID_OK;
}

void CMidi::Unload() {
  auto* s = static_cast<Segment*>(segment);
  if (!s) return;
  DropPlayer(s);
  delete s;
  segment = nullptr;
  gLoaded.erase(std::remove(gLoaded.begin(), gLoaded.end(), this), gLoaded.end());
}

#include "platform/midi_file_player.h"

#include <SDL.h>
#include <fluidsynth.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/midi_out.h"
#include "platform/midi_synth_settings.h"

namespace plat {

struct MidiSong::State {
  std::string path;  // host form of the file's path
  bool loop = false;
  fluid_player_t* player = nullptr;
};

namespace {

bool gReady = false;
fluid_settings_t* gSettings = nullptr;
fluid_synth_t* gSynth = nullptr;
SDL_AudioDeviceID gAudio = 0;
std::vector<MidiSong::State*> gSongs;  // every song alive, so closing stops them all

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

void DropPlayer(MidiSong::State* s) {
  if (!s->player) return;
  AudioHold hold;
  fluid_player_stop(s->player);
  delete_fluid_player(s->player);
  s->player = nullptr;
  fluid_synth_all_sounds_off(gSynth, -1);
}

void FreeSynth() {
  if (gSynth) delete_fluid_synth(gSynth);
  gSynth = nullptr;
  if (gSettings) delete_fluid_settings(gSettings);
  gSettings = nullptr;
}

}  // namespace

bool OpenMidiFilePlayer() {
  if (gReady) return true;
  gSettings = new_fluid_settings();
  if (!gSettings) return false;
  ApplySynthSettings(gSettings);
  gSynth = new_fluid_synth(gSettings);
  if (!gSynth) {
    FreeSynth();
    return false;
  }
  ApplySynthInterpolation(gSynth);
  if (const char* font = MidiSoundFontPath()) fluid_synth_sfload(gSynth, font, 1);

  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    FreeSynth();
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
    FreeSynth();
    return false;
  }
  SDL_PauseAudioDevice(gAudio, 0);
  gReady = true;
  return true;
}

void CloseMidiFilePlayer() {
  if (!gReady) return;
  gReady = false;
  for (MidiSong::State* s : gSongs) DropPlayer(s);
  SDL_CloseAudioDevice(gAudio);  // waits for a running callback
  gAudio = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  FreeSynth();
}

MidiSong* MidiSong::Load(const char* path, bool loop) {
  if (!gReady || !path) return nullptr;
  std::string host = HostPath(path);
  if (!fluid_is_midifile(host.c_str())) return nullptr;
  MidiSong* song = new MidiSong;
  song->state_ = new State{host, loop, nullptr};
  gSongs.push_back(song->state_);
  return song;
}

MidiSong::~MidiSong() {
  DropPlayer(state_);
  gSongs.erase(std::remove(gSongs.begin(), gSongs.end(), state_), gSongs.end());
  delete state_;
}

bool MidiSong::Play() {
  if (!gReady) return false;
  // Every play starts from the top on a fresh player.
  DropPlayer(state_);
  AudioHold hold;
  state_->player = new_fluid_player(gSynth);
  if (!state_->player) return false;
  if (fluid_player_add(state_->player, state_->path.c_str()) != FLUID_OK) {
    delete_fluid_player(state_->player);
    state_->player = nullptr;
    return false;
  }
  fluid_player_set_loop(state_->player, state_->loop ? -1 : 1);
  return fluid_player_play(state_->player) == FLUID_OK;
}

}  // namespace plat

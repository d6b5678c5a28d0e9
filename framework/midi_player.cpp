// The framework's small MIDI file player (nothing in the game plays MIDI through it).
#include "framework/dx_system.h"
#include "platform/midi_file_player.h"

bool InitDirectMusic(WindowHandle) { return plat::OpenMidiFilePlayer(); }
void ReleaseDirectMusic() { plat::CloseMidiFilePlayer(); }

CMidi::CMidi() : segment(nullptr), loop(false) {}
CMidi::~CMidi() { Unload(); }

bool CMidi::Load(const char* path, bool loopForever) {
  Unload();
  plat::MidiSong* song = plat::MidiSong::Load(path, loopForever);
  if (!song) return false;
  segment = song;
  loop = loopForever;
  return true;
}

bool CMidi::Play() {
  auto* song = static_cast<plat::MidiSong*>(segment);
  return song && song->Play();
}

void CMidi::Unload() {
  delete static_cast<plat::MidiSong*>(segment);
  segment = nullptr;
}

// A small player of Standard MIDI Files on FluidSynth's own file player, with its
// own audio output. The framework's MIDI player stands on it.
#pragma once

namespace plat {

// Opens the synthesiser (with the GM soundfont when there is one) and an audio
// output; true when ready. A second call while open answers true.
bool OpenMidiFilePlayer();
// Stops every song and closes the output; songs stay, but play nothing until reopened.
void CloseMidiFilePlayer();

class MidiSong {
 public:
  // A MIDI file by its host path; false (and no song) for anything else.
  static MidiSong* Load(const char* path, bool loop);
  ~MidiSong();
  MidiSong(const MidiSong&) = delete;
  MidiSong& operator=(const MidiSong&) = delete;

  // Plays from the top; false when the player is closed or the file cannot be read.
  bool Play();

 struct State;

 private:
  MidiSong() = default;
  State* state_ = nullptr;
};

}  // namespace plat

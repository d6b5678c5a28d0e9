// A small player of Standard MIDI Files (formats 0 and 1) on the wavetable
// synthesiser, with its own audio output. The framework's MIDI player stands
// on it.
#pragma once

namespace plat {

// Opens the synthesiser (with the GM soundfont when there is one) and an audio
// output; true when ready. A second call while open answers true.
bool OpenMidiFilePlayer();
// Stops every song and closes the output; songs stay, but play nothing until reopened.
void CloseMidiFilePlayer();

class MidiSong {
 public:
  // A MIDI file by its path; false (and no song) for anything that cannot be
  // read as one.
  static MidiSong* Load(const char* path, bool loop);
  ~MidiSong();
  MidiSong(const MidiSong&) = delete;
  MidiSong& operator=(const MidiSong&) = delete;

  // Plays from the top; false when the player is closed.
  bool Play();

 struct State;

 private:
  MidiSong() = default;
  State* state_ = nullptr;
};

}  // namespace plat

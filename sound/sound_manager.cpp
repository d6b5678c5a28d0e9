/*
 * Runs the sound device and a table of channels, turning calls that carry a channel number into
 * work on a sound buffer or on the MIDI sequencer. Initialize must come first: it makes the device
 * and primary buffer, opens the MIDI output and registers the wav and ogg readers. Load chooses by
 * file name which kind of sound a channel holds, and the channel's isMidi flag then steers
 * playing, pausing, seeking and unloading. A streamed channel also depends on regular CallByFrame
 * calls while it plays.
 */
#include "sound/sound_manager.h"

#include <cstring>

#include "platform/dialog.h"
#include "platform/window_lookup.h"
#include "sound/audio_format_registry.h"
#include "sound/midi_sequencer.h"
#include "sound/ogg_audio_file.h"
#include "sound/wave_audio_file.h"

uint8_t gSoundInitialized = 0;
uint32_t gLastRefill = 0;

namespace {

void ErrorBox(const char* text) { plat::MessageBox(nullptr, text, "Error", plat::MB_OK); }

// The methods that take a channel number call this before they index channels, so a bad number
// ends in a fixed answer and not in a stray access.
bool InRange(int channel) { return channel >= 0 && channel < CSoundManager::kChannels; }

// "mid" or "MID" exactly, as the last three characters.
bool IsMidiPath(const char* path) {
  if (!path) return false;
  size_t len = std::strlen(path);
  if (len < 3) return false;
  // At least three characters are certain here, so tail cannot start before path. The dot is not
  // checked: "songmid" counts as MIDI, while "song.Mid" does not.
  const char* tail = path + len - 3;
  return std::strcmp(tail, "mid") == 0 || std::strcmp(tail, "MID") == 0;
}

}  // namespace

bool CSoundManager::Initialize(bool /*flag*/) {
  // The flag is global, so a second set-up is refused even from another manager object until
  // Deinitialize clears it.
  if (gSoundInitialized) return false;

  // The cooperative level below needs a window handle; each wider lookup runs only when the one
  // before it found nothing.
  plat::WindowHandle window = plat::GetActiveWindow();
  if (!window) window = plat::GetForegroundWindow();
  if (!window) window = plat::FindWindow(nullptr, nullptr);
  if (!window) {
    ErrorBox("Tonvox_Initialize()\nCannotGetHWND-Error.");
    return false;
  }

  device = plat::AudioDevice::Create();
  if (!device) {
    ErrorBox("DirectSoundCreate()\nError.");
    return false;
  }
  if (!device->SetCooperativeLevel(window, plat::SB_COOP_PRIORITY)) {
    ErrorBox("DirectSoundCreate()\nError.");
    return false;
  }

  plat::BufferDesc desc;
  desc.flags = plat::SB_PRIMARY;
  primary = device->CreateSoundBuffer(desc);
  if (!primary) {
    ErrorBox("CreatePrimaryBuffer()\nError.");
    return false;
  }
  primaryFormat.formatTag = plat::WAVE_FORMAT_PCM;
  primaryFormat.channels = 2;
  primaryFormat.samplesPerSec = 44100;
  primaryFormat.bitsPerSample = 16;
  // Follows from the fields above: 2 channels x 16 bits / 8 = 4 bytes a frame, and 44100 x 4 =
  // 176400 bytes a second. Change them together.
  primaryFormat.blockAlign = 4;
  primaryFormat.avgBytesPerSec = 176400;
  primaryFormat.extraSize = 0;
  primary->SetFormat(&primaryFormat);
  // Set before the MIDI output is opened, so a false answer from that step still leaves the device
  // in use, and another Initialize needs a Deinitialize first.
  gSoundInitialized = 1;

  // Without a MIDI output the library stays up but registers no reader.
  if (!MidiOpenDevice()) return false;

  CWaveAudioFile wave;
  gAudioFormatRegistry.Register("wav", wave);
  COggAudioFile ogg;
  gAudioFormatRegistry.Register("ogg", ogg);
  return true;
}

bool CSoundManager::Deinitialize() {
  MidiStop();
  MidiCloseDevice();
  // The channels give up their buffers before the device that made them is released.
  for (CSoundChannel& c : channels) c.Release();
  if (primary) primary->Release();
  primary = nullptr;
  if (device) device->Release();
  device = nullptr;
  gSoundInitialized = 0;
  return true;
}

bool CSoundManager::Load(int channel, const char* path, bool streamed, const char* /*plugin*/) {
  if (!InRange(channel)) return false;
  CSoundChannel& c = channels[channel];
  if (IsMidiPath(path)) {
    // A MIDI channel plays from the sequencer's slot, so the reader and buffer of an earlier sound
    // are freed here and the pointers cleared against a second release.
    if (c.reader) {
      DestroyAudioFile(c.reader);
      c.reader = nullptr;
      if (c.buffer) c.buffer->Release();
      c.buffer = nullptr;
    }
    MidiLoad(channel, path);
    c.isMidi = true;
    return true;
  }
  c.isMidi = false;
  c.streamed = streamed;
  return c.Load(path, device);
}

bool CSoundManager::Unload(int channel) {
  if (!InRange(channel)) return false;
  CSoundChannel& c = channels[channel];
  if (c.isMidi) {
    MidiUnload(channel);
    return true;
  }
  return c.Release();
}

bool CSoundManager::Play(int channel, bool loop) {
  if (!InRange(channel)) return false;
  CSoundChannel& c = channels[channel];
  // Playing a channel that already sounds restarts it from the top.
  c.StopBuffer();
  c.loop = loop;
  if (c.isMidi) {
    c.state = CHANNEL_PLAYING;
    MidiPlay(channel, loop ? 1 : 0);
    return true;
  }
  c.SetPosition(0);
  // The ring of a streamed channel may hold data from the middle of the file, so it is filled
  // again before the buffer starts.
  if (c.streamed) c.FillWhole();
  c.Start(0);
  return true;
}

bool CSoundManager::Stop(int channel) {
  if (!InRange(channel)) return true;
  CSoundChannel& c = channels[channel];
  // MidiStop takes no channel, so this test also keeps a stop on an idle MIDI channel from
  // silencing another channel's tune.
  if (!c.IsLoaded() || c.state != CHANNEL_PLAYING) return true;
  c.state = CHANNEL_STOPPED;
  if (c.isMidi)
    MidiStop();
  else
    c.StopBuffer();
  c.SetPosition(0);
  return true;
}

bool CSoundManager::StopAll() {
  for (int i = 0; i < kChannels; ++i) Stop(i);
  return true;
}

bool CSoundManager::Pause(int channel) {
  if (!InRange(channel)) return false;
  CSoundChannel& c = channels[channel];
  // Only a playing channel can be paused. PauseAll relies on this to pass over empty, stopped and
  // already paused channels.
  if (!c.IsLoaded() || c.state != CHANNEL_PLAYING) return false;
  bool ok = c.isMidi ? MidiPause() != 0 : c.Pause();
  c.state = CHANNEL_PAUSED;
  return ok;
}

bool CSoundManager::Resume(int channel) {
  if (!InRange(channel)) return false;
  CSoundChannel& c = channels[channel];
  if (!c.IsLoaded() || c.state != CHANNEL_PAUSED) return false;
  c.state = CHANNEL_PLAYING;
  return c.isMidi ? MidiResume() != 0 : c.Resume();
}

bool CSoundManager::PauseAll() {
  for (int i = 0; i < kChannels; ++i) Pause(i);
  return true;
}

// Channels paused one by one are resumed too, since nothing records which call paused them.
bool CSoundManager::ResumeAll() {
  for (int i = 0; i < kChannels; ++i) Resume(i);
  return true;
}

bool CSoundManager::CtrlVolume(int channel, int volume) {
  if (!InRange(channel)) return true;
  if (volume < 0) volume = 0;
  if (volume > 100) volume = 100;
  // Maps 0 to 100 onto -10000 to 0 hundredths of a decibel: 75 gives 7500 - 10000 = -2500, and 100
  // leaves the sound unweakened.
  channels[channel].SetVolume(volume * 100 - 10000);
  return true;
}

bool CSoundManager::CtrlPan(int channel, int pan) {
  if (!InRange(channel)) return true;
  if (pan < -10000) pan = -10000;
  if (pan > 10000) pan = 10000;
  channels[channel].SetPan(pan);
  return true;
}

int CSoundManager::GetVolume(int channel) {
  if (!InRange(channel)) return 100;
  // The inverse of CtrlVolume: -2500 / 100 + 100 = 75.
  return channels[channel].GetVolumeDb() / 100 + 100;
}

int CSoundManager::GetPan(int channel) {
  if (!InRange(channel)) return 0;
  return channels[channel].GetPanValue();
}

bool CSoundManager::SetFrequency(int channel, int hz) {
  if (!InRange(channel)) return true;
  channels[channel].SetFrequency(uint32_t(hz));
  return true;
}

int CSoundManager::GetFrequency(int channel) {
  if (!InRange(channel)) return 0;
  return int(channels[channel].GetFrequencyHz());
}

// Must run often enough that no ring plays out between two top-ups; static channels hold their
// whole sound and are passed over.
void CSoundManager::CallByFrame() {
  for (CSoundChannel& c : channels)
    if (c.IsLoaded() && c.state == CHANNEL_PLAYING && c.streamed) c.Refill();
}

unsigned long CSoundManager::GetPlayingTimeByMSec(int channel) {
  if (!InRange(channel)) return 0;
  CSoundChannel& c = channels[channel];
  if (c.isMidi) return MidiGetElapsedMs();
  return c.GetPositionMs();
}

bool CSoundManager::SeekToTime(int channel, unsigned long ms) {
  if (!InRange(channel)) return false;
  CSoundChannel& c = channels[channel];
  if (c.isMidi) return false;
  // unsigned long can be wider than 32 bits, so larger times are clamped and do not wrap round to
  // an early position.
  return c.Seek(ms > 0xFFFFFFFFul ? 0xFFFFFFFFu : uint32_t(ms));
}

const char* CSoundManager::GetAudioName(int channel) {
  if (!InRange(channel)) return "";
  CSoundChannel& c = channels[channel];
  if (!c.reader) return "";
  return c.reader->GetName();
}

bool CSoundManager::RegisterAudioFormat(const char* extension, CQaAudioFile& reader) {
  return gAudioFormatRegistry.Register(extension, reader);
}

/*
 * Offers the sound library as a C++ object, CTonvox, and as plain C functions that pass their
 * arguments to the one global gSound. Initialize creates the manager that does the work and
 * Deinitialize destroys it; between the two, calls go straight through. Outside that span the
 * manager pointer is null and calls give fixed answers, so a caller may use them in any order.
 * Registering an audio format bypasses the manager and works at any time.
 */
#include <tonvox/tonvox.h>
#include <tonvox/tonvox_class.h>

#include <new>

#include "sound/audio_format_registry.h"
#include "sound/sound_manager.h"

CTonvox gSound;

// The null pointer is what marks the library as not set up; the members below test it before they
// forward.
CTonvox::CTonvox() : manager(nullptr) {}

// Copies the pointer alone, so both objects then work on the same manager and the same channels.
CTonvox& CTonvox::operator=(const CTonvox& other) {
  manager = other.manager;
  return *this;
}

bool CTonvox::Initialize(bool flag) {
  // Tested before the manager is touched, so a repeated call leaves a running set-up and its
  // channels as they are.
  if (gSoundInitialized) return false;
  if (manager) {
    // Left by an earlier set-up that stopped: start afresh.
    manager->Deinitialize();
    // CSoundManager has no destructor that frees its device and buffers, so Deinitialize has to
    // come before the delete.
    delete manager;
    manager = nullptr;
  }
  // The nothrow form turns a lack of memory into a false answer, so no exception crosses the C
  // interface from here.
  manager = new (std::nothrow) CSoundManager;
  if (!manager) return false;
  // The manager is kept even when this fails. If set-up stopped before the primary buffer was
  // ready, the next Initialize discards it; if only the MIDI output failed, gSoundInitialized is 1
  // and Deinitialize must come first.
  return manager->Initialize(flag);
}

bool CTonvox::Deinitialize() {
  // Nothing to take down counts as success, so a second call in a row does no harm.
  if (!manager) return true;
  bool ok = manager->Deinitialize();
  delete manager;
  // Cleared so that later calls take the answers for a missing manager and do not reach freed
  // memory.
  manager = nullptr;
  return ok;
}

bool CTonvox::RegisterAudioFormat(const char* extension, CQaAudioFile& reader) {
  // The registry lives with the library, not with the manager.
  return gAudioFormatRegistry.Register(extension, reader);
}

// Every other member needs a manager (a preceding Initialize). Without one no
// channel can hold a sound: Load answers false, and the others answer as they
// do for an empty channel (Play true for 0 to 255, false outside).
#define TONVOX_FORWARD(call, none) \
  do {                             \
    if (!manager) return none;     \
    return manager->call;          \
  } while (0)

// The commas sit inside the parentheses of the call, so the macro still sees two arguments: the
// call and the answer without a manager.
bool CTonvox::Load(int ch, const char* path, bool streamed, const char* plugin) {
  TONVOX_FORWARD(Load(ch, path, streamed, plugin), false);
}
bool CTonvox::Unload(int ch) { TONVOX_FORWARD(Unload(ch), false); }
bool CTonvox::Play(int ch, bool loop) {
  TONVOX_FORWARD(Play(ch, loop), ch >= 0 && ch < CSoundManager::kChannels);
}
bool CTonvox::Stop(int ch) { TONVOX_FORWARD(Stop(ch), true); }
bool CTonvox::StopAll() { TONVOX_FORWARD(StopAll(), true); }
bool CTonvox::Pause(int ch) { TONVOX_FORWARD(Pause(ch), false); }
bool CTonvox::Resume(int ch) { TONVOX_FORWARD(Resume(ch), false); }
bool CTonvox::PauseAll() { TONVOX_FORWARD(PauseAll(), true); }
bool CTonvox::ResumeAll() { TONVOX_FORWARD(ResumeAll(), true); }
bool CTonvox::CtrlVolume(int ch, int volume) { TONVOX_FORWARD(CtrlVolume(ch, volume), true); }
bool CTonvox::CtrlPan(int ch, int pan) { TONVOX_FORWARD(CtrlPan(ch, pan), true); }
// 100 is full volume, which is also what the manager answers for a channel out of range.
int CTonvox::GetVolume(int ch) { TONVOX_FORWARD(GetVolume(ch), 100); }
int CTonvox::GetPan(int ch) { TONVOX_FORWARD(GetPan(ch), 0); }
// The macro returns a value, so this void member tests the pointer itself; a frame tick before
// Initialize does nothing.
void CTonvox::CallByFrame() {
  if (manager) manager->CallByFrame();
}
unsigned long CTonvox::GetPlayingTimeByMSec(int ch) { TONVOX_FORWARD(GetPlayingTimeByMSec(ch), 0); }
bool CTonvox::SeekToTime(int ch, unsigned long ms) { TONVOX_FORWARD(SeekToTime(ch, ms), false); }
const char* CTonvox::GetAudioName(int ch) { TONVOX_FORWARD(GetAudioName(ch), ""); }
bool CTonvox::SetFrequency(int ch, int hz) { TONVOX_FORWARD(SetFrequency(ch, hz), true); }
int CTonvox::GetFrequency(int ch) { TONVOX_FORWARD(GetFrequency(ch), 0); }

#undef TONVOX_FORWARD

// ---- plain interface -------------------------------------------------------

TONVOX_API bool Tonvox_Initialize(bool flag) { return gSound.Initialize(flag); }
TONVOX_API bool Tonvox_Deinitialize() { return gSound.Deinitialize(); }
TONVOX_API bool Tonvox_Load(int ch, const char* path, bool streamed) {
  // The manager ignores the plugin argument, so this and Tonvox_Load_UsePlugin load a file in the
  // same way.
  return gSound.Load(ch, path, streamed, nullptr);
}
TONVOX_API bool Tonvox_Load_UsePlugin(int ch, const char* path, bool streamed, const char* plugin) {
  return gSound.Load(ch, path, streamed, plugin);
}
TONVOX_API bool Tonvox_Unload(int ch) { return gSound.Unload(ch); }
TONVOX_API bool Tonvox_Play(int ch, bool loop) { return gSound.Play(ch, loop); }
TONVOX_API bool Tonvox_Stop(int ch) { return gSound.Stop(ch); }
TONVOX_API bool Tonvox_StopAll() { return gSound.StopAll(); }
TONVOX_API bool Tonvox_Pause(int ch) { return gSound.Pause(ch); }
TONVOX_API bool Tonvox_Resume(int ch) { return gSound.Resume(ch); }
TONVOX_API bool Tonvox_PauseAll() { return gSound.PauseAll(); }
TONVOX_API bool Tonvox_ResumeAll() { return gSound.ResumeAll(); }
TONVOX_API bool Tonvox_CtrlVolume(int ch, int volume) { return gSound.CtrlVolume(ch, volume); }
TONVOX_API bool Tonvox_CtrlPan(int ch, int pan) { return gSound.CtrlPan(ch, pan); }
TONVOX_API int Tonvox_GetVolume(int ch) { return gSound.GetVolume(ch); }
TONVOX_API int Tonvox_GetPan(int ch) { return gSound.GetPan(ch); }
TONVOX_API void Tonvox_CallByFrame() { gSound.CallByFrame(); }
TONVOX_API unsigned long Tonvox_GetPlayingTimeByMSec(int ch) { return gSound.GetPlayingTimeByMSec(ch); }
TONVOX_API bool Tonvox_SeekToTime(int ch, unsigned long ms) { return gSound.SeekToTime(ch, ms); }
TONVOX_API const char* Tonvox_GetAudioName(int ch) { return gSound.GetAudioName(ch); }
TONVOX_API bool Tonvox_RegisterAudioFormat(const char* extension, CQaAudioFile* reader) {
  // The member takes a reference, which must not be made from a null pointer, so null is refused
  // here.
  if (!reader) return false;
  return gSound.RegisterAudioFormat(extension, *reader);
}
TONVOX_API bool Tonvox_SetFrequency(int ch, int hz) { return gSound.SetFrequency(ch, hz); }
TONVOX_API int Tonvox_GetFrequency(int ch) { return gSound.GetFrequency(ch); }

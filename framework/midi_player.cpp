// Placeholder MIDI file player.
#include "framework/dx_system.h"

bool InitDirectMusic(WindowHandle) { return false; }
void ReleaseDirectMusic() {}
CMidi::CMidi() : segment(nullptr), loop(false) {}
CMidi::~CMidi() { Unload(); }
bool CMidi::Load(const char*, bool) { return false; }
bool CMidi::Play() { return false; }
void CMidi::Unload() {}
